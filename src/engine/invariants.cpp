/*
 * Counts every card number found in the stock, pile, hands and table, and reports each broken rule
 * as its own line instead of stopping at the first. The checks for each place come first. The
 * total of 52, the duplicates and the zero score sum are judged afterwards from the counts.
 */
#include "invariants.h"

#include <array>

#include "rules.h"

namespace engine {

std::vector<std::string> CheckInvariants(const TableState& s) {
    std::vector<std::string> broken;
    // Indexed by card number 1..52; a non-card adds a line but no count, so it also makes the
    // total fall short.
    std::array<int, 53> seen{};
    int cards = 0;
    const auto count = [&](const CardCode& code, const char* where) {
        const int n = CardNumberOf(code);
        if (n == 0) {
            broken.push_back(std::string("not a card in ") + where);
            return;
        }
        ++seen[n];
        ++cards;
    };

    // Only a sum of 53 fixes the stock range DeckCards[StockNext..52], e.g. StockNext 22 with
    // StockCount 31; otherwise the stock goes uncounted.
    if (s.StockNext + s.StockCount != 53) {
        broken.push_back("StockNext + StockCount is not 53");
    } else {
        for (int i = s.StockNext; i <= 52; ++i) {
            count(s.DeckCards[i], "the stock");
        }
    }
    for (int i = 1; i <= s.PileCount; ++i) {
        count(s.PileCards[i], "the pile");
    }
    for (int i = s.PileCount + 1; i <= 64; ++i) {
        if (!s.PileCards[i].IsEmpty()) {
            broken.push_back("a card above the pile top");
        }
    }
    for (int seat = 1; seat <= 3; ++seat) {
        const std::string name = "hand " + std::to_string(seat);
        for (int i = 1; i <= s.HandCount[seat]; ++i) {
            count(s.HandCards[seat][i], name.c_str());
        }
        for (int i = s.HandCount[seat] + 1; i <= 64; ++i) {
            if (!s.HandCards[seat][i].IsEmpty()) {
                broken.push_back(name + " is not compacted");
                break;
            }
        }
        // Order is judged by sorting a copy with SortHand and comparing it with the hand as given.
        TableState resorted = s;
        SortHand(resorted, seat);
        if (resorted.HandCards[seat] != s.HandCards[seat] ||
            resorted.HandCount[seat] != s.HandCount[seat]) {
            broken.push_back(name + " is not in sort order");
        }
    }
    // All 64 slots are counted, so a card beyond slot 30 still counts toward the total.
    for (int i = 1; i <= 64; ++i) {
        if (!s.TableCards[i].IsEmpty()) {
            if (i > TableSlots) {
                broken.push_back("a card beyond table slot 30");
            }
            count(s.TableCards[i], "the table");
        }
    }
    for (const MeldSpan& meld : TableMelds(s)) {
        std::vector<CardCode> codes(s.TableCards.begin() + meld.First,
                                    s.TableCards.begin() + meld.Last + 1);
        if (!IsValidMeld(codes)) {
            broken.push_back("an illegal meld at table slot " + std::to_string(meld.First));
        }
    }
    if (cards != 52) {
        broken.push_back(std::to_string(cards) + " cards instead of 52");
    }
    for (int n = 1; n <= 52; ++n) {
        if (seen[n] > 1) {
            broken.push_back(CardToAscii(CardFromNumber(n).Code) + " is on the table twice");
        }
    }
    if (s.SeatScore[1] + s.SeatScore[2] + s.SeatScore[3] != 0) {
        broken.push_back("seat scores do not sum to 0");
    }
    return broken;
}

}  // namespace engine
