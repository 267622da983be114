/*
 * Reads a table state into compact views for the computer player. TableView keeps up to 15 melds
 * with their end cards, ranks and slots, and FindLayOff and GapBridgeKind scan them in that order.
 * SeenCards counts the cards found on the pile, the table and one hand, both by rank and by card
 * number.
 */
#include "table_view.h"

#include "engine/rules.h"

namespace computer::detail {

using engine::CardCode;

TableView::TableView(const engine::TableState& state) {
    for (int slot = 1; slot <= engine::TableSlots; ++slot) {
        const auto meld = engine::MeldAt(state, slot);
        if (!meld) {
            continue;
        }
        // Jumping to the meld's last slot lets the loop's increment resume after it, so no meld is
        // read twice.
        slot = meld->Last;
        // A meld ending at slot 30 is skipped, and any meld beyond the fifteenth is dropped.
        if (meld->Last >= engine::TableSlots || count_ == static_cast<int>(melds_.size())) {
            continue;
        }
        melds_[count_++] = Meld{state.TableCards[meld->First], state.TableCards[meld->Last],
                                state.TableRank[meld->First], state.TableRank[meld->Last],
                                meld->First, meld->Last};
    }
}

LayOffPlace TableView::FindLayOff(CardCode card, int rank) const {
    for (int i = 0; i < count_; ++i) {
        const Meld& m = melds_[i];
        // A set takes any card of its rank, whatever the suit, after its last card.
        if (m.FirstRank == m.LastRank && m.LastRank == rank) {
            return {1, m.LastSlot + 1};
        }
        if (m.First.Suit != card.Suit || m.Last.Suit != card.Suit) {
            continue;
        }
        // The top is tried before the bottom: an ace meeting a run from the
        // two up to the king goes after the king.
        if (rank == m.LastRank + 1) {
            return {2, m.LastSlot + 1};
        }
        // A card one below the run's first rank goes in front, unless the run starts with an ace.
        // An ace also goes in front of a two. A run 5-6-7 takes the 4 of its suit at FirstSlot.
        if ((m.FirstRank == rank + 1 && m.First.Rank != engine::AceChar) ||
            (m.First.Rank == engine::TwoChar && card.Rank == engine::AceChar)) {
            return {2, m.FirstSlot};
        }
    }
    return {};
}

int TableView::GapBridgeKind(CardCode card, int rank) const {
    for (int i = 0; i < count_; ++i) {
        const Meld& m = melds_[i];
        if (m.First.Suit != card.Suit || m.Last.Suit != card.Suit) {
            continue;
        }
        // Returns 1 when exactly one card is missing above the run's top (run 5-6-7, card 9).
        // Returns 2 when one is missing below its bottom (card 3), or when an ace meets a three.
        if (rank == m.LastRank + 2) {
            return 1;
        }
        if (m.FirstRank == rank + 2 || (m.First.Rank == '3' && card.Rank == engine::AceChar)) {
            return 2;
        }
    }
    return 0;
}

SeenCards::SeenCards(const engine::TableState& state, const engine::CardArray& hand) {
    int collected = 0;
    const auto see = [&](const CardCode& code) {
        if (code.IsEmpty() || collected == 52) {
            return;
        }
        ++collected;
        const int rank = RankIndex(code.Rank);
        const int suit = SuitIndex(code.Suit);
        // A card without a known rank counts nowhere. A card with a known rank but no known suit
        // counts for its rank only.
        if (rank != 0) {
            ++byRank_[rank];
            if (suit != 0) {
                ++byCard_[CardNumber(rank, suit)];
            }
        }
    };
    for (int i = 1; i <= 32; ++i) {
        see(state.PileCards[i]);
    }
    for (int i = 1; i <= engine::TableSlots; ++i) {
        see(state.TableCards[i]);
    }
    for (int i = 1; i <= 11; ++i) {
        see(hand[i]);
    }
}

}  // namespace computer::detail
