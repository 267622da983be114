// The computer player's decisions: which card to draw, which group to put on
// the table, when to keep melds in hand and which card to discard. All
// judgement comes from EvaluateHand; the policy has no levels and no
// randomness, so the same table always gives the same decision.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "computer/hand_analysis.h"
#include "engine/events.h"
#include "engine/move.h"
#include "engine/table_state.h"

namespace computer {

// The pile top is taken only when it raises the best score by more than this.
inline constexpr std::int32_t DrawThreshold = 10'000;
// Melds are kept in hand until the stock is this far drawn or another seat
// holds this few cards.
inline constexpr int HoldBackStockNext = 35;
inline constexpr int HoldBackHandCount = 3;

// One decision of `seat`. kind 1 (draw): 1 takes the top of the discard pile,
// 2 the stock. kind 2 (play): writes the seat's selection into `sel` and
// answers 0 to discard the one selected card, or the table slot at which to
// lay the selection (a new meld, or a lay-off of one card). A play always
// fits into table slots 1..30; when the chosen group would not, the seat
// discards instead. The table itself is never changed.
std::uint8_t ComputerDecide(const engine::TableState& state, engine::Selection& sel, int seat,
                            int kind);

// The hand's score without each of its cards, as (score, hand slot), the
// best first; a tie keeps the lower slot first.
std::vector<std::pair<std::int32_t, int>> ScoredDiscards(const engine::TableState& state, int seat);

// The decision of `seat` in its draw or play phase as the move it makes.
engine::Move ComputerMove(const engine::TableState& state, int seat);

// The standard decision, except that melds stay in hand until the whole
// hand can leave it in this turn: the standard computer lays them once the
// end looks near, which lets the others lay off on them and go out sooner.
engine::Move HoldingMove(const engine::TableState& state, int seat);

// Selects the first group of `split` whose Close is set and answers its table
// slot: a new meld (three cards or more) goes three slots after the last card
// on the table, a card lays off where LayOffSlot puts it (the group's second
// card when the first does not lay off). 0 with an empty selection when no
// group is Close.
int ComputerPlace(const engine::TableState& state, engine::Selection& sel, int seat,
                  const TBestSplit& split);

// The slot at which the card is laid off: after the last card of a set of its
// rank or of a run it extends at the top, the run's first slot when it goes in
// front; 0 when no meld takes it. The melds are read as LayOffKind reads them,
// and the top of a run is tried before its bottom.
int LayOffSlot(const engine::TableState& state, engine::CardCode card, int rank);

// The computer player as the engine's main timer asks it.
class ComputerSeat : public engine::SeatController {
public:
    engine::Move Decide(const engine::TableState& state, int seat) override;
};

}  // namespace computer
