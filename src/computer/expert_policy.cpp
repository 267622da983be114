#include "expert_policy.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "computer/hand_analysis.h"
#include "computer/move_policy.h"
#include "engine/rules.h"

namespace computer {

namespace {

using engine::CardCode;
using engine::CardSlot;
using engine::Move;
using engine::TableState;

// A table that tells nobody anything: rollouts run thousands of moves.
class SilentEvents : public engine::TableEvents {
public:
    void ShowGameScreen() override {}
    void HideGameScreen() override {}
    void RepaintHand(int, bool) override {}
    void RepaintDeckArea() override {}
    void RepaintTable() override {}
    void RepaintPlates() override {}
    void RepaintCounter() override {}
    void ShowPlate(int, engine::PlateText, int) override {}
    void ControlsChanged() override {}
    void FlyCard(const engine::FlightPath&, const CardCode&) override {}
    void PlayEffect(std::string_view, bool) override {}
    void Pause(int) override {}
    void RoundEnded(engine::RoundEnd) override {}
    void ShowMenuScreen() override {}
};

// Plays moves on a copy of a dealt world through the engine's own entry.
class Rollout {
public:
    explicit Rollout(int limit) : limit_(limit) {}

    bool Accepts(const TableState& world, int seat, const Move& move) {
        game_.State() = world;
        return game_.CheckMove(seat, move) == engine::MoveCheck::Ok;
    }

    // `move` for `seat`, then the standard policy everywhere to the end of
    // the round: the seat's score of the round (0 for a dead heat or a round
    // cut short).
    int Score(const TableState& world, int seat, const Move& move) {
        TableState& s = game_.State();
        s = world;
        if (game_.ApplyMove(seat, move) != engine::MoveCheck::Ok) {
            return 0;
        }
        for (int ops = 0; s.TurnPhase != engine::PhaseOver && ops < limit_; ++ops) {
            const int mover = engine::SeatOfPhase(s.TurnPhase);
            const Move next = ComputerMove(s, mover);
            if (game_.ApplyMove(mover, next) != engine::MoveCheck::Ok &&
                engine::IsPlayPhase(s.TurnPhase)) {
                game_.ApplyMove(mover, Move::Discard(next.Cards.empty() ? s.HandCards[mover][1]
                                                                        : next.Cards[0]));
            }
        }
        return s.TurnPhase == engine::PhaseOver ? s.SeatScore[seat] : 0;
    }

private:
    SilentEvents events_;
    engine::URummyInt game_{events_};
    int limit_;
};

void AddUnique(std::vector<Move>& moves, const Move& move) {
    if (std::find(moves.begin(), moves.end(), move) == moves.end()) {
        moves.push_back(move);
    }
}

// New melds from the hand: every set of three or four of a rank and every
// stretch of three or more cards of a suit in a row (the ace low or high).
std::vector<std::vector<CardCode>> MeldsInHand(const std::vector<CardSlot>& hand) {
    std::vector<std::vector<CardCode>> melds;
    std::array<std::array<CardCode, 5>, 14> byRank{};     // [rank][suit]
    for (const CardSlot& c : hand) {
        const int r = engine::RankValueOf(c.Code.Rank);
        const int s = engine::SuitPositionOf(c.Code.Suit);
        if (r != 0 && s != 0) byRank[r][s] = c.Code;
    }
    for (int r = 1; r <= engine::RankCount; ++r) {
        std::vector<CardCode> same;
        for (int s = 1; s <= 4; ++s) {
            if (!byRank[r][s].IsEmpty()) same.push_back(byRank[r][s]);
        }
        if (same.size() == 4) {
            melds.push_back(same);
        }
        for (std::size_t skip = 0; same.size() >= 3 && skip < same.size(); ++skip) {
            std::vector<CardCode> three;
            for (std::size_t j = 0; j < same.size(); ++j) {
                if (j != skip) three.push_back(same[j]);
            }
            if (three.size() == 3) melds.push_back(three);
        }
    }
    for (int s = 1; s <= 4; ++s) {
        // Positions 0..13: the low ace, then two .. ace.
        std::array<CardCode, 14> line{};
        line[0] = byRank[engine::AceValue][s];
        for (int r = 1; r <= engine::RankCount; ++r) line[r] = byRank[r][s];
        for (int from = 0; from <= 13; ++from) {
            std::vector<CardCode> run;
            for (int to = from; to <= 13 && !line[to].IsEmpty(); ++to) {
                run.push_back(line[to]);
                if (run.size() >= 3) melds.push_back(run);
            }
        }
    }
    return melds;
}

// The score of the hand without each of its cards, as the standard policy
// weighs a discard; the best first, the lower slot first on a tie.
std::vector<int> DiscardOrder(const TableState& world, int seat) {
    std::vector<int> slots;
    for (const auto& entry : ScoredDiscards(world, seat)) slots.push_back(entry.second);
    return slots;
}

std::vector<Move> Candidates(const SeatKnowledge& k, const ExpertOptions& options,
                             const TableState& world, Rollout& rollout) {
    const int seat = k.Seat;
    std::vector<Move> moves;
    const auto add = [&](const Move& move) {
        if (rollout.Accepts(world, seat, move)) AddUnique(moves, move);
    };
    add(ComputerMove(world, seat));
    if (engine::IsDrawPhase(k.TurnPhase)) {
        add(Move::Take(engine::DrawSource::Pile));
        add(Move::Take(engine::DrawSource::Stock));
        return moves;
    }
    // The last card goes out whichever way it leaves the hand.
    if (k.Hand.size() <= 1) {
        return moves;
    }
    const int meldSlot = engine::NextMeldSlot(world);
    for (const std::vector<CardCode>& meld : MeldsInHand(k.Hand)) {
        const bool set = meld[0].Rank == meld[1].Rank;
        add(Move::Lay(meld, set ? engine::SelectionKind::Set : engine::SelectionKind::Run, meldSlot));
    }
    for (const CardSlot& card : k.Hand) {
        for (const engine::MeldSpan& meld : engine::TableMelds(world)) {
            if (const int slot = engine::LayOffTarget(world, card, meld)) {
                add(Move::Lay({card.Code}, engine::SelectionKind::Single, slot));
            }
        }
    }
    int discards = 0;
    for (int slot : DiscardOrder(world, seat)) {
        if (discards++ >= options.Discards) break;
        add(Move::Discard(world.HandCards[seat][slot]));
    }
    return moves;
}

}  // namespace

std::vector<Move> ExpertCandidates(const SeatKnowledge& knowledge, const ExpertOptions& options) {
    // Which moves the table accepts depends only on what the seat sees, so
    // any world will do to ask.
    std::mt19937_64 rng(0);
    const TableState world = DealWorld(knowledge, rng);
    Rollout rollout(options.RolloutLimit);
    return Candidates(knowledge, options, world, rollout);
}

Move ExpertMove(const SeatKnowledge& knowledge, const ExpertOptions& options, std::mt19937_64& rng) {
    Rollout rollout(options.RolloutLimit);
    std::vector<TableState> worlds;
    for (int i = 0; i < std::max(1, options.Samples); ++i) {
        worlds.push_back(DealWorld(knowledge, rng, options.HandChoices));
    }
    const std::vector<Move> moves = Candidates(knowledge, options, worlds.front(), rollout);
    if (moves.size() == 1) {
        return moves.front();
    }
    if (moves.empty()) {
        return ComputerMove(worlds.front(), knowledge.Seat);
    }
    // Each candidate's gain over the standard move (candidate 0), world by
    // world: the same cards on both sides, so the gain is far less noisy
    // than either score.
    const std::size_t n = worlds.size();
    std::vector<double> gain(moves.size(), 0.0);
    std::vector<double> gainSquares(moves.size(), 0.0);
    for (const TableState& world : worlds) {
        const int base = rollout.Score(world, knowledge.Seat, moves[0]);
        for (std::size_t m = 1; m < moves.size(); ++m) {
            const double d = rollout.Score(world, knowledge.Seat, moves[m]) - base;
            gain[m] += d;
            gainSquares[m] += d * d;
        }
    }
    std::size_t best = 0;
    double bestMean = 0.0;
    for (std::size_t m = 1; m < moves.size(); ++m) {
        const double mean = gain[m] / static_cast<double>(n);
        const double variance =
            n > 1 ? std::max(0.0, (gainSquares[m] - n * mean * mean) / static_cast<double>(n - 1)) : 0.0;
        const double error = std::sqrt(variance / static_cast<double>(n));
        if (mean > bestMean && mean > options.Confidence * error) {
            best = m;
            bestMean = mean;
        }
    }
    return moves[best];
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
