// The rules the engine enforces: building a selection, what a selection may be
// played as, where a single card may be laid off, and the settling of a round.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "table_state.h"

namespace engine {

enum class SelectionClick { Refuse, Add, Remove };

// Whether a click on hand slot `slot` of `seat` may add the card to the
// selection or remove it from it.
SelectionClick CheckSelectionClick(const TableState& state, const Selection& selection, int seat,
                                   int slot);
// Applies an allowed click to the selection and returns what it did.
SelectionClick ClickSelection(const TableState& state, Selection& selection, int seat, int slot);

// Hand slots of the selection in the order its cards go to the table: the
// selection order, except that a run whose last card is an ace while the card
// before it is not a king plays that ace low, in front.
std::vector<int> NewMeldOrder(const TableState& state, const Selection& selection, int seat);

// The cards of a selection of `seat`, in the order chosen.
std::vector<CardCode> SelectedCards(const TableState& state, const Selection& selection, int seat);

// Occupied slots first..last of one meld of the table row.
struct MeldSpan {
    int First = 0;
    int Last = 0;
};

// The meld that occupies `slot`, if any.
std::optional<MeldSpan> MeldAt(const TableState& state, int slot);
// All melds of slots 1..30, left to right.
std::vector<MeldSpan> TableMelds(const TableState& state);
// 0 when the row is empty.
int LastOccupiedSlot(const TableState& state);
// Where a new meld starts: three slots after the last card, or 1.
int NextMeldSlot(const TableState& state);

// The slot at which `card` is laid off on `meld`: meld.First (before the
// first card), meld.Last + 1 (after the last), or 0 when the card does not go
// there. The rows of the lay-off table are tried in order; the first decides.
int LayOffTarget(const TableState& state, const CardSlot& card, MeldSpan meld);

// A play must fit into slots 1..30 so that no card is ever pushed off the row:
// a meld of k cards at t needs t + k - 1 <= 30; a lay-off shifts the row right
// and needs slot 30 empty.
bool NewMeldFits(int slot, int count);
bool LayOffFits(const TableState& state, int slot);

// The slot a one-card or meld selection of `seat` is played at when the user
// aims at table slot d (1..30), or 0 when nothing would be played there.
int TableTargetAt(const TableState& state, const Selection& selection, int seat, int d);

// A set (3 or 4 cards of one rank in different suits) or a run (3 or more of
// one suit in ascending order, the ace either above the king or in front of
// the two), as the cards lie in table order.
bool IsValidMeld(const std::vector<CardCode>& cards);
bool IsSetMeld(const std::vector<CardCode>& cards);

// Points of the cards in a seat's hand slots 1..11.
int HandPenalty(const TableState& state, int seat);

// The outcome of a round that a seat won by going out.
struct Settlement {
    int Winner = 0;
    bool Rummy = false;
    std::array<std::int32_t, 4> Penalty{};   // this round's charge of each seat
};

// Charges the two losers, recomputes the session scores and the player's
// totals. The scores of the three seats always sum to 0.
Settlement SettleRound(TableState& state, int winner, bool rummy);
// SessionScore and TotalScore from the seat scores.
void DeriveTotals(TableState& state);

}  // namespace engine
