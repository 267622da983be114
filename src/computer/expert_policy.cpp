#include "expert_policy.h"

#include "computer/move_policy.h"
#include "engine/rules.h"

namespace computer {

using engine::CardSlot;
using engine::Move;
using engine::TableState;

namespace {

// Of the cards the hand score gives back at little cost, the one the next
// seat is least likely to take; a card that costs the hand more than a close
// call goes only when it is much safer. The best by the hand score wins a tie.
Move ExpertDiscard(const SeatKnowledge& knowledge, const ExpertOptions& options,
                   const std::vector<TableState>& worlds) {
    const TableState& any = worlds.front();
    const int seat = knowledge.Seat;
    const auto scored = ScoredDiscards(any, seat);
    const std::int32_t top = scored.front().first;
    int pick = scored.front().second;
    double least = 0.0;
    for (std::size_t c = 0; c < scored.size(); ++c) {
        const auto [score, slot] = scored[c];
        if (score < top - options.WideMargin) {
            break;
        }
        const double value = FeedShare(worlds, seat, engine::HandSlot(any, seat, slot)) +
                             (score < top - options.CloseMargin ? options.WideCost : 0.0);
        if (c == 0 || value < least) {
            least = value;
            pick = slot;
        }
    }
    return Move::Discard(any.HandCards[seat][pick]);
}

}  // namespace

double FeedShare(const std::vector<TableState>& worlds, int seat, const CardSlot& card) {
    if (worlds.empty()) {
        return 0.0;
    }
    const int next = seat % 3 + 1;
    int takes = 0;
    for (const TableState& world : worlds) {
        TableState w = world;
        engine::SetPileSlot(w, ++w.PileCount, card);
        w.TurnPhase = static_cast<std::uint8_t>(engine::DrawPhase(next));
        takes += ComputerMove(w, next).Source == engine::DrawSource::Pile ? 1 : 0;
    }
    return static_cast<double>(takes) / static_cast<double>(worlds.size());
}

Move ExpertMove(const SeatKnowledge& knowledge, const ExpertOptions& options, std::mt19937_64& rng) {
    // The draw and the plays read only the seat's hand, the pile and the
    // table, which every world shares.
    std::vector<TableState> worlds{DealWorld(knowledge, rng, options.HandChoices)};
    const Move own = HoldingMove(worlds.front(), knowledge.Seat);
    // The last card goes out whichever it is.
    if (own.Kind != engine::MoveKind::Discard || knowledge.Hand.size() <= 1) {
        return own;
    }
    while (static_cast<int>(worlds.size()) < options.Samples) {
        worlds.push_back(DealWorld(knowledge, rng, options.HandChoices));
    }
    return ExpertDiscard(knowledge, options, worlds);
}

ExpertSeat::ExpertSeat(std::uint64_t seed, ExpertOptions options) : options_(options), rng_(seed) {}

ExpertSeat::~ExpertSeat() {
    if (game_ != nullptr) {
        game_->RemoveListener(&memory_);
    }
}

void ExpertSeat::Watch(engine::URummyInt& game) {
    if (game_ != nullptr) {
        game_->RemoveListener(&memory_);
    }
    game_ = &game;
    memory_.Watch(game.State());
    game.AddListener(&memory_);
}

Move ExpertSeat::Decide(const TableState& state, int seat) {
    return ExpertMove(KnowledgeOf(state, seat, &memory_), options_, rng_);
}

}  // namespace computer
