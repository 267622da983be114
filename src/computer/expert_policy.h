// The expert computer. It judges its hand as the standard policy does, with
// two changes that win rounds against standard seats:
// - its melds stay in hand until the whole hand can leave in one turn: a meld
//   on the table gives the others cards to lay off and lets them out sooner;
// - of the cards it can give back at little cost to its hand, it gives the
//   one the next seat is least likely to take. For that it deals the cards it
//   cannot see to the other hands and the stock in many ways that agree with
//   what it knows, and counts the worlds in which the next seat's standard
//   policy would take the card.
// It reads only its own knowledge of the table (seat_knowledge.h), never the
// hidden cards.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "computer/seat_knowledge.h"
#include "engine/events.h"
#include "engine/move.h"
#include "engine/rummy_game.h"
#include "engine/table_state.h"

namespace computer {

struct ExpertOptions {
    // Worlds dealt per discard.
    int Samples = 16;
    // Each other hand of a world is the best of this many draws (DealWorld).
    int HandChoices = 2;
    // A discard whose hand score is within CloseMargin of the best one is as
    // good as the best (the score counts one out as 10,000). One within
    // WideMargin (one group less waiting well) is given back only when the
    // share of worlds in which the next seat takes it is lower by WideCost.
    std::int32_t CloseMargin = 10'000;
    std::int32_t WideMargin = 5'000'000;
    double WideCost = 0.5;
};

// The share of `worlds` in which the seat after `seat`, playing the standard
// policy, would take `card` had `seat` just given it back.
double FeedShare(const std::vector<engine::TableState>& worlds, int seat, const engine::CardSlot& card);

// The expert's decision.
engine::Move ExpertMove(const SeatKnowledge& knowledge, const ExpertOptions& options,
                        std::mt19937_64& rng);

class ExpertSeat : public engine::SeatController {
public:
    explicit ExpertSeat(std::uint64_t seed, ExpertOptions options = {});
    ~ExpertSeat() override;
    ExpertSeat(const ExpertSeat&) = delete;
    ExpertSeat& operator=(const ExpertSeat&) = delete;

    // Follows the moves of `game` to see which cards are taken from the pile.
    void Watch(engine::URummyInt& game);
    engine::Move Decide(const engine::TableState& state, int seat) override;

    PileMemory& Memory() { return memory_; }

private:
    ExpertOptions options_;
    std::mt19937_64 rng_;
    PileMemory memory_;
    engine::URummyInt* game_ = nullptr;
};

}  // namespace computer
