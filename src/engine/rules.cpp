/*
 * Rules shared by every seat: building a hand selection click by click, finding melds on the
 * 30-slot table, choosing where cards go, validating melds and scoring a round. TableState arrays
 * are read from index 1. A Selection keeps SelIndex[1..SelCount] in click order, with SelKind 1
 * for a single card, 2 for a set or 3 for a run.
 */
#include "rules.h"

#include <algorithm>

namespace engine {

namespace {

const CardCode& HandCard(const TableState& state, int seat, int slot) {
    return state.HandCards[seat][slot];
}

int SelectedPosition(const Selection& sel, int slot) {
    for (int k = 1; k <= sel.SelCount; ++k) {
        if (sel.SelIndex[k] == slot) {
            return k;
        }
    }
    return 0;
}

}  // namespace

// Judges a click without changing anything. A second card joins one selected card when it has the
// same rank, is the next rank in that suit, or is a two after an ace of that suit.
SelectionClick CheckSelectionClick(const TableState& state, const Selection& sel, int seat,
                                   int slot) {
    if (slot < 1 || slot > HandSortSlots || HandCard(state, seat, slot).IsEmpty()) {
        return SelectionClick::Refuse;
    }
    const int n = sel.SelCount;
    if (n == 0) {
        return SelectionClick::Add;
    }
    const CardCode c = HandCard(state, seat, slot);
    const int cValue = state.HandRank[seat][slot];
    const int first = sel.SelIndex[1];
    const CardCode s1 = HandCard(state, seat, first);
    const int s1Value = state.HandRank[seat][first];
    const bool selected = SelectedPosition(sel, slot) != 0;

    if (n == 1) {
        if (slot == first) {
            return SelectionClick::Remove;
        }
        const bool sameRank = c.Rank == s1.Rank;
        const bool nextInSuit = c.Suit == s1.Suit && cValue == s1Value + 1;
        const bool twoAfterAce = c.Suit == s1.Suit && c.Rank == TwoChar && s1Value == AceValue;
        return sameRank || nextInSuit || twoAfterAce ? SelectionClick::Add
                                                     : SelectionClick::Refuse;
    }
    // A set may lose any card and gain one of its rank; a run may lose only its last card and gain
    // only the next rank in its suit, so it stays unbroken.
    if (sel.SelKind == 2 && n <= 4) {
        if (selected) {
            return SelectionClick::Remove;
        }
        return c.Rank == s1.Rank ? SelectionClick::Add : SelectionClick::Refuse;
    }
    if (sel.SelKind == 3) {
        const int last = sel.SelIndex[n];
        if (slot == last) {
            return SelectionClick::Remove;
        }
        if (!selected && c.Suit == s1.Suit && cValue == state.HandRank[seat][last] + 1) {
            return SelectionClick::Add;
        }
    }
    return SelectionClick::Refuse;
}

SelectionClick ClickSelection(const TableState& state, Selection& sel, int seat, int slot) {
    const SelectionClick click = CheckSelectionClick(state, sel, seat, slot);
    if (click == SelectionClick::Add) {
        sel.SelIndex[++sel.SelCount] = static_cast<std::uint8_t>(slot);
        if (sel.SelCount >= 2) {
            const CardCode s1 = HandCard(state, seat, sel.SelIndex[1]);
            const CardCode c = HandCard(state, seat, slot);
            // The newest card against the first fixes the kind: same rank is a set.
            sel.SelKind = c.Rank == s1.Rank ? 2 : 3;
        }
    } else if (click == SelectionClick::Remove) {
        const int k = SelectedPosition(sel, slot);
        // Later entries shift down; one card or none goes back to kind 1.
        for (int j = k; j < sel.SelCount; ++j) {
            sel.SelIndex[j] = sel.SelIndex[j + 1];
        }
        sel.SelIndex[sel.SelCount--] = 0;
        if (sel.SelCount <= 1) {
            sel.SelKind = 1;
        }
    }
    return click;
}

std::vector<CardCode> SelectedCards(const TableState& state, const Selection& sel, int seat) {
    std::vector<CardCode> cards;
    for (int k = 1; k <= sel.SelCount && k < static_cast<int>(sel.SelIndex.size()); ++k) {
        cards.push_back(HandCard(state, seat, sel.SelIndex[k]));
    }
    return cards;
}

std::vector<int> NewMeldOrder(const TableState& state, const Selection& sel, int seat) {
    std::vector<int> order(sel.SelIndex.begin() + 1, sel.SelIndex.begin() + 1 + sel.SelCount);
    const int n = static_cast<int>(order.size());
    // A run ending in an ace that does not follow a king plays the ace low: 2,3,A becomes A,2,3.
    if (sel.SelKind == 3 && n >= 2 && HandCard(state, seat, order[n - 1]).Rank == AceChar &&
        HandCard(state, seat, order[n - 2]).Rank != KingChar) {
        std::rotate(order.begin(), order.end() - 1, order.end());
    }
    return order;
}

std::optional<MeldSpan> MeldAt(const TableState& state, int slot) {
    if (slot < 1 || slot > TableSlots || state.TableCards[slot].IsEmpty()) {
        return std::nullopt;
    }
    MeldSpan meld{slot, slot};
    // The unbroken stretch of occupied slots around slot: with cards in 4..7, slot 6 gives {4, 7}.
    while (meld.First > 1 && !state.TableCards[meld.First - 1].IsEmpty()) {
        --meld.First;
    }
    while (meld.Last < TableSlots && !state.TableCards[meld.Last + 1].IsEmpty()) {
        ++meld.Last;
    }
    return meld;
}

std::vector<MeldSpan> TableMelds(const TableState& state) {
    std::vector<MeldSpan> melds;
    for (int slot = 1; slot <= TableSlots; ++slot) {
        if (const auto meld = MeldAt(state, slot)) {
            melds.push_back(*meld);
            slot = meld->Last;
        }
    }
    return melds;
}

int LastOccupiedSlot(const TableState& state) {
    for (int slot = TableSlots; slot >= 1; --slot) {
        if (!state.TableCards[slot].IsEmpty()) {
            return slot;
        }
    }
    return 0;
}

int NextMeldSlot(const TableState& state) {
    const int last = LastOccupiedSlot(state);
    // Two empty slots keep the new meld apart from the last one: a last card at 7 puts it at 10.
    return last == 0 ? 1 : last + 3;
}

// Gives the slot the card would take (First in front, Last + 1 after) or 0. A set takes its rank
// in a suit unlike the first card's. A run takes a card of its suit one below a first card that is
// not an ace, one above the last, or an ace before a two or after a king. E.g. with the run 5-6-7
// at 10..12, the 4 of that suit gets 10.
int LayOffTarget(const TableState& state, const CardSlot& card, MeldSpan meld) {
    const CardCode first = state.TableCards[meld.First];
    const CardCode last = state.TableCards[meld.Last];
    const int firstValue = state.TableRank[meld.First];
    const int lastValue = state.TableRank[meld.Last];
    const CardCode c = card.Code;
    const bool isSet = meld.Last > meld.First && state.TableRank[meld.First + 1] == firstValue;
    if (isSet) {
        return c.Rank == first.Rank && c.Suit != first.Suit ? meld.Last + 1 : 0;
    }
    if (c.Suit != first.Suit) {
        return 0;
    }
    if (card.Rank == firstValue - 1 && first.Rank != AceChar) {
        return meld.First;
    }
    if (card.Rank == lastValue + 1) {
        return meld.Last + 1;
    }
    if (c.Rank == AceChar && first.Rank == TwoChar) {
        return meld.First;
    }
    if (c.Rank == AceChar && last.Rank == KingChar) {
        return meld.Last + 1;
    }
    return 0;
}

// Slot 28 fits a three-card meld ending at 30 but not a four-card one.
bool NewMeldFits(int slot, int count) {
    return slot >= 1 && slot + count - 1 <= TableSlots;
}

bool LayOffFits(const TableState& state, int slot) {
    return slot >= 1 && slot <= TableSlots && state.TableCards[TableSlots].IsEmpty();
}

// free means d and every slot after it are empty; room means the two slots before d are empty
// (slots 1 and 2 when d < 4). With both and three or more cards selected, the selection goes to
// NextMeldSlot whatever d is.
int TableTargetAt(const TableState& state, const Selection& sel, int seat, int d) {
    if (d < 1 || d > TableSlots) {
        return 0;
    }
    const auto empty = [&](int slot) { return state.TableCards[slot].IsEmpty(); };
    bool free = true;
    for (int slot = d; slot <= TableSlots; ++slot) {
        free = free && empty(slot);
    }
    const bool room = d < 4 ? empty(1) && empty(2) : empty(d - 1) && empty(d - 2);
    if (free && room && sel.SelCount >= 3) {
        return NextMeldSlot(state);
    }
    if (sel.SelCount != 1 || (free && room)) {
        return 0;
    }
    // Steps back over up to two empty slots to a meld on the left: with a meld at 4..6, d 8
    // reaches slot 6.
    int aim = d;
    if (empty(aim) && aim > 1) {
        --aim;
    }
    if (empty(aim) && aim > 1) {
        --aim;
    }
    const auto meld = MeldAt(state, aim);
    if (!meld) {
        return 0;
    }
    return LayOffTarget(state, HandSlot(state, seat, sel.SelIndex[1]), *meld);
}

bool IsSetMeld(const std::vector<CardCode>& cards) {
    if (cards.size() < 3 || cards.size() > 4) {
        return false;
    }
    for (std::size_t i = 0; i < cards.size(); ++i) {
        if (!IsCard(cards[i]) || cards[i].Rank != cards[0].Rank) {
            return false;
        }
        for (std::size_t j = 0; j < i; ++j) {
            if (cards[j].Suit == cards[i].Suit) {
                return false;
            }
        }
    }
    return true;
}

bool IsValidMeld(const std::vector<CardCode>& cards) {
    if (IsSetMeld(cards)) {
        return true;
    }
    if (cards.size() < 3 || !IsCard(cards[0])) {
        return false;
    }
    // A low ace in front counts as the rank below the two.
    int previous = cards[0].Rank == AceChar ? 0 : RankValueOf(cards[0].Rank);
    // Each later card needs the first card's suit and a value one above the one before, so K-A
    // ends a run but K-A-2 fails: the two's value 1 is not 14.
    for (std::size_t i = 1; i < cards.size(); ++i) {
        if (!IsCard(cards[i]) || cards[i].Suit != cards[0].Suit ||
            RankValueOf(cards[i].Rank) != previous + 1) {
            return false;
        }
        previous = RankValueOf(cards[i].Rank);
    }
    return true;
}

int HandPenalty(const TableState& state, int seat) {
    int sum = 0;
    for (int i = 1; i <= 11; ++i) {
        if (!state.HandCards[seat][i].IsEmpty()) {
            sum += state.HandPoints[seat][i];
        }
    }
    return sum;
}

void DeriveTotals(TableState& state) {
    state.SessionScore = state.SeatScore[3];
    state.TotalScore = state.StartScore + state.SessionScore;
}

Settlement SettleRound(TableState& state, int winner, bool rummy) {
    Settlement result{winner, rummy, {}};
    for (int seat = 1; seat <= 3; ++seat) {
        if (seat != winner) {
            // Non-winners' hand points, doubled for rummy, add to their running totals; a winner
            // outside 1..3 makes all three pay.
            result.Penalty[seat] = HandPenalty(state, seat) * (rummy ? 2 : 1);
            state.PenaltyTotal[seat] += result.Penalty[seat];
        }
    }
    const auto& total = state.PenaltyTotal;
    for (int seat = 1; seat <= 3; ++seat) {
        // Each seat scores the others' totals minus twice its own, so the scores sum to 0: totals
        // 10, 20, 0 give 0, -30, 30.
        state.SeatScore[seat] = total[1] + total[2] + total[3] - 3 * total[seat];
    }
    DeriveTotals(state);
    return result;
}

}  // namespace engine
