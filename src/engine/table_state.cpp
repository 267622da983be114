/*
 * Builds the empty table and gives the small helpers every other part uses on a TableState:
 * reading and writing one card across the three parallel arrays (code, rank, points) of a hand,
 * the pile, the meld row or the deck, telling the kind of game from the mode flags, mapping roles
 * and phases to seats, and sorting a hand. The slot accessors take indexes from 1, as the
 * containers do, and check no bounds.
 */
#include "table_state.h"

namespace engine {

// Seat 0's hand is emptied as well, though hands are used from seat 1; the deck arrays keep their
// value-initialised contents.
TableState::TableState() {
    PileCards.fill(EmptyCard);
    PileRank.fill(EmptyValue);
    PilePoints.fill(EmptyValue);
    TableCards.fill(EmptyCard);
    TableRank.fill(EmptyValue);
    TablePoints.fill(EmptyValue);
    for (int seat = 0; seat < 4; ++seat) {
        HandCards[seat].fill(EmptyCard);
        HandRank[seat].fill(EmptyValue);
        HandPoints[seat].fill(EmptyValue);
    }
}

CardSlot HandSlot(const TableState& state, int seat, int i) {
    return CardSlot{state.HandCards[seat][i], state.HandRank[seat][i], state.HandPoints[seat][i]};
}

void SetHandSlot(TableState& state, int seat, int i, const CardSlot& card) {
    state.HandCards[seat][i] = card.Code;
    state.HandRank[seat][i] = card.Rank;
    state.HandPoints[seat][i] = card.Points;
}

CardSlot PileSlot(const TableState& state, int i) {
    return CardSlot{state.PileCards[i], state.PileRank[i], state.PilePoints[i]};
}

void SetPileSlot(TableState& state, int i, const CardSlot& card) {
    state.PileCards[i] = card.Code;
    state.PileRank[i] = card.Rank;
    state.PilePoints[i] = card.Points;
}

CardSlot TableSlot(const TableState& state, int i) {
    return CardSlot{state.TableCards[i], state.TableRank[i], state.TablePoints[i]};
}

void SetTableSlot(TableState& state, int i, const CardSlot& card) {
    state.TableCards[i] = card.Code;
    state.TableRank[i] = card.Rank;
    state.TablePoints[i] = card.Points;
}

CardSlot DeckSlot(const TableState& state, int i) {
    return CardSlot{state.DeckCards[i], state.DeckRank[i], state.DeckPoints[i]};
}

// OnlineMode wins over NetMode, and AccountState 3 counts only when neither flag is set.
GameMode GameModeOf(const TableState& state) {
    if (state.OnlineMode) {
        return GameMode::Tourney;
    }
    if (state.NetMode) {
        return GameMode::Net;
    }
    return state.AccountState == 3 ? GameMode::Account : GameMode::Local;
}

bool IsLocalPlay(const TableState& state) {
    const GameMode mode = GameModeOf(state);
    return mode == GameMode::Local || mode == GameMode::Account;
}

void SortHand(TableState& state, int seat) {
    // By rank, or by suit and then rank with hearts, clubs, diamonds, spades:
    // the colours alternate in the hand. Cards of equal key keep their order;
    // a card whose rank or suit is none of the game's is dropped.
    static constexpr int SuitOrder[4] = {1, 3, 2, 4};
    // Insertion sort on Key: the strict > in the shift loop leaves cards with equal keys in their
    // old order.
    struct Keyed {
        int Key;
        CardSlot Card;
    };
    std::array<Keyed, HandSortSlots> sorted{};
    int n = 0;
    for (int i = 1; i <= HandSortSlots; ++i) {
        const int rank = state.HandRank[seat][i];
        if (state.HandCards[seat][i].IsEmpty() || rank < 1 || rank > RankCount) {
            continue;
        }
        int key = rank;
        if (state.SortOrder != 1) {
            int order = -1;
            for (int j = 0; j < 4 && order < 0; ++j) {
                if (state.HandCards[seat][i].Suit == SuitChars[SuitOrder[j]]) {
                    order = j;
                }
            }
            if (order < 0) {
                continue;
            }
            // Steps of 16 exceed the 13 ranks, so suits never interleave: with SuitOrder {1, 3, 2,
            // 4}, a king of the first suit keys 13 and a five of the second keys 5 + 16 = 21.
            key += order * 16;
        }
        int at = n++;
        for (; at > 0 && sorted[static_cast<std::size_t>(at - 1)].Key > key; --at) {
            sorted[static_cast<std::size_t>(at)] = sorted[static_cast<std::size_t>(at - 1)];
        }
        sorted[static_cast<std::size_t>(at)] = Keyed{key, HandSlot(state, seat, i)};
    }
    // Slots after the n kept cards get a default CardSlot, and HandCount drops to n, so any
    // dropped card leaves the hand for good.
    for (int i = 1; i <= HandSortSlots; ++i) {
        SetHandSlot(state, seat, i, i <= n ? sorted[static_cast<std::size_t>(i - 1)].Card : CardSlot{});
    }
    state.HandCount[seat] = static_cast<std::uint8_t>(n);
}

int LocalSeatOf(int role, int ownRole) {
    // Adding 3 corrects C++'s negative remainder: role 1 seen from own role 3 gives (-2 % 3 + 3) %
    // 3 = 1, seat 1; own role itself gives 0, seat 3.
    const int seat = ((role - ownRole) % 3 + 3) % 3;
    return seat == 0 ? 3 : seat;
}

int OwnRole(const TableState& state) {
    return state.OnlineMode ? state.OnlineSeat : state.NetRole;
}

// Play phase 12 gives seat 2; phases below 11, including 0, 4 and 6, come back unchanged.
int SeatOfPhase(int turnPhase) {
    return turnPhase >= 11 ? turnPhase - 10 : turnPhase;
}

void ResetSelection(Selection& selection) {
    selection = Selection{};
}

DeckImage DeckOf(const TableState& state) {
    DeckImage deck;
    deck.Cards = state.DeckCards;
    deck.Rank = state.DeckRank;
    deck.Points = state.DeckPoints;
    return deck;
}

}  // namespace engine
