// The computer player's judgement of a hand: every group of one to five cards
// that is a meld, a promising part of one or a lone card, every way of
// splitting the hand into such groups, and the score of the best split.
//
// The evaluator has its own view of melds, tuned for planning rather than for
// legality: a meld is three to five cards, the ace is the highest card and
// also the card below the two, and a run never turns from the king over the
// ace to the two.
#pragma once

#include <array>
#include <cstdint>

#include "engine/table_state.h"

namespace computer {

// The score of a hand whose every card can go to the table now.
inline constexpr std::int32_t AllPlaceable = 2'000'000'000;
inline constexpr int SplitRecords = 10;
inline constexpr int MaxGroupCards = 5;

// One group of cards of a split.
struct TCombH {
    // The cards in hand order in 1..5, "##" where there is none; index 0 unused.
    std::array<engine::CardCode, MaxGroupCards + 1> Comb{};
    // The group can go to the table at once: a complete meld, or a card (or
    // touching pair) that lays off onto a meld on the table.
    bool Close = false;
    // 0 complete meld, 1 lone card, 2 lone card one short of a table run,
    // 3 two cards, 4 a run one card short in an inner place, 5 other partial
    // runs and the pair plus a neighbour.
    std::uint8_t Types = 0;
    std::uint8_t Summ = 0;   // points of the cards; 0 for a complete meld
    std::uint8_t N = 0;      // unseen cards that would extend or complete the group

    friend bool operator==(const TCombH&, const TCombH&) = default;
};

// The groups of the best split in records 1..10, blank records after them;
// index 0 unused.
using TBestSplit = std::array<TCombH, SplitRecords + 1>;

// Scores the hand in slots 1..11 of `hand` (packed from slot 1, rank values
// and points beside it) against the discard pile and the table of `state`.
// -1 for an empty hand or one of more than 10 cards, leaving `bestSplit` as
// it was; AllPlaceable when the best split holds only groups that can go to
// the table; otherwise a positive score, higher being better. Among splits of
// equal score the first visited wins. Allocates nothing.
std::int32_t EvaluateHand(const engine::TableState& state, const engine::CardArray& hand,
                          const engine::ByteArray& ranks, const engine::ByteArray& points,
                          TBestSplit& bestSplit);

// 1 when the card lays off onto a set on the table, 2 onto a run, else 0.
// The melds are read left to right; a stretch of cards still running at
// slot 30 is not read; the first meld that takes the card decides.
int LayOffKind(const engine::TableState& state, engine::CardCode card, int rank);

// 1 when the card lies two above the top of a run on the table, 2 when it
// lies two below its bottom (an ace below a run that starts with a three),
// else 0: the card between would join them.
int GapBridgeKind(const engine::TableState& state, engine::CardCode card, int rank);

// The seen cards are the pile slots 1..32, the table slots 1..30 and the hand
// slots 1..11, in that order, at most 52 of them; a card lying in two of
// these places counts twice.
// 1 when the card is not among them, else 0.
int UnseenCard(const engine::TableState& state, engine::CardCode card,
               const engine::CardArray& hand);
// 4 less the seen cards of the rank, never below 0.
int UnseenRank(const engine::TableState& state, char rankChar, const engine::CardArray& hand);

}  // namespace computer
