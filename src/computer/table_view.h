// What the computer player reads from the table before judging a hand: the
// melds of the row and the cards already seen. Internal to the computer
// player; built once per evaluation, it allocates nothing.
#pragma once

#include <array>
#include <cstdint>

#include "engine/table_state.h"

namespace computer::detail {

struct CharTable {
    std::array<std::uint8_t, 256> Rank{};   // rank value 1..13, 0 for no rank character
    std::array<std::uint8_t, 256> Suit{};   // suit position 1..4, 0 for no suit character
};

constexpr CharTable MakeCharTable() {
    CharTable table{};
    for (int v = 1; v <= 13; ++v) {
        table.Rank[static_cast<unsigned char>(engine::RankChars[v])] = static_cast<std::uint8_t>(v);
    }
    for (int s = 1; s <= 4; ++s) {
        table.Suit[static_cast<unsigned char>(engine::SuitChars[s])] = static_cast<std::uint8_t>(s);
    }
    return table;
}

inline constexpr CharTable Chars = MakeCharTable();

inline int RankIndex(char rankChar) {
    return Chars.Rank[static_cast<unsigned char>(rankChar)];
}
inline int SuitIndex(char suitChar) {
    return Chars.Suit[static_cast<unsigned char>(suitChar)];
}
// Card number 1..52 of a rank value 1..13 and a suit position 1..4.
inline int CardNumber(int rank, int suit) {
    return 4 * (rank - 1) + suit;
}

// A lay-off the table accepts: 1 onto a set, 2 onto a run, and the slot the
// card goes to (after the meld's last card, or its first slot when it goes in
// front).
struct LayOffPlace {
    int Kind = 0;
    int Slot = 0;
};

// The melds of table slots 1..30 as the computer player reads them: left to
// right, each one when the walk reaches the empty slot after it, so a stretch
// that still runs at slot 30 is never read.
class TableView {
public:
    explicit TableView(const engine::TableState& state);

    // The first meld that takes the card decides.
    LayOffPlace FindLayOff(engine::CardCode card, int rank) const;
    int GapBridgeKind(engine::CardCode card, int rank) const;

private:
    struct Meld {
        engine::CardCode First;
        engine::CardCode Last;
        int FirstRank = 0;
        int LastRank = 0;
        int FirstSlot = 0;
        int LastSlot = 0;
    };
    // Melds of at least one card with a gap after each: at most 15 in 30 slots.
    std::array<Meld, 15> melds_{};
    int count_ = 0;
};

// The seen cards: pile slots 1..32, table slots 1..30, hand slots 1..11, in
// that order and at most 52 of them. A card that lies in two places counts
// twice, so the count of a rank can pass 4.
class SeenCards {
public:
    SeenCards(const engine::TableState& state, const engine::CardArray& hand);

    int UnseenCard(int number) const { return byCard_[number] == 0 ? 1 : 0; }
    int UnseenRank(int rank) const { return byRank_[rank] >= 4 ? 0 : 4 - byRank_[rank]; }

private:
    std::array<std::uint8_t, 53> byCard_{};
    std::array<std::uint8_t, 14> byRank_{};
};

}  // namespace computer::detail
