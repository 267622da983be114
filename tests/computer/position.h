// Table positions for the computer player's tests, written in the ASCII card
// notation so that each case reads like the table it describes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "computer/hand_analysis.h"
#include "engine/rummy_game.h"
#include "engine/headless_events.h"
#include "support/card_text.h"

namespace computertest {

using namespace engine;

using testsupport::C;
using testsupport::Cards;

// "5h 6h 7h" for a group; "-" for a blank record.
inline std::string GroupText(const computer::TCombH& g) {
    std::vector<CardCode> cards;
    for (int j = 1; j <= computer::MaxGroupCards; ++j) {
        if (!g.Comb[j].IsEmpty()) cards.push_back(g.Comb[j]);
    }
    return cards.empty() ? "-" : CardsToAscii(cards);
}

// The groups of a split joined by " | ", blank records left out.
inline std::string SplitText(const computer::TBestSplit& split) {
    std::string out;
    for (int r = 1; r <= computer::SplitRecords; ++r) {
        if (split[r].Comb[1].IsEmpty()) continue;
        if (!out.empty()) out += " | ";
        out += GroupText(split[r]);
    }
    return out;
}

// A running round: the cards a case does not place lie in the stock.
struct Position {
    HeadlessEvents events{false};
    URummyInt game{events};
    TableState& s = game.State();
    // The selection the computer player writes when it decides a play.
    engine::Selection sel;

    explicit Position(int acePoints = 1) {
        s.AcePoints = static_cast<std::uint8_t>(acePoints);
        s.GameActive = true;
        s.DealState = 2;
        s.PlayerName = "Tester";
        Stock();
    }

    CardSlot Slot(const CardCode& c) const { return MakeCardSlot(c, s.AcePoints); }

    // The seat's hand, sorted as the game keeps it.
    void Hand(int seat, const std::string& ascii) {
        for (int i = 1; i <= 11; ++i) SetHandSlot(s, seat, i, CardSlot{});
        int i = 0;
        for (const CardCode& c : Cards(ascii)) SetHandSlot(s, seat, ++i, Slot(c));
        s.HandCount[seat] = static_cast<std::uint8_t>(i);
        SortHand(s, seat);
        Stock();
    }
    void Meld(int first, const std::string& ascii) {
        int slot = first;
        for (const CardCode& c : Cards(ascii)) SetTableSlot(s, slot++, Slot(c));
        Stock();
    }
    void Pile(const std::string& ascii) {
        for (const CardCode& c : Cards(ascii)) SetPileSlot(s, ++s.PileCount, Slot(c));
        Stock();
    }
    // The stock: every card placed nowhere else.
    void Stock() {
        std::vector<bool> used(53, false);
        for (int seat = 1; seat <= 3; ++seat)
            for (int i = 1; i <= s.HandCount[seat]; ++i) used[CardNumberOf(s.HandCards[seat][i])] = true;
        for (int i = 1; i <= s.PileCount; ++i) used[CardNumberOf(s.PileCards[i])] = true;
        for (int i = 1; i <= TableSlots; ++i)
            if (!s.TableCards[i].IsEmpty()) used[CardNumberOf(s.TableCards[i])] = true;
        std::vector<CardSlot> rest;
        for (int n = 1; n <= 52; ++n)
            if (!used[n]) rest.push_back(CardFromNumber(n, s.AcePoints));
        s.StockCount = static_cast<std::uint8_t>(rest.size());
        s.StockNext = static_cast<std::uint8_t>(53 - rest.size());
        for (std::size_t k = 0; k < rest.size(); ++k) {
            s.DeckCards[s.StockNext + k] = rest[k].Code;
            s.DeckRank[s.StockNext + k] = rest[k].Rank;
            s.DeckPoints[s.StockNext + k] = rest[k].Points;
        }
    }

    // Evaluates the cards in the order given, as a hand of no seat.
    std::int32_t Evaluate(const std::string& ascii, computer::TBestSplit& split) const {
        CardArray hand;
        ByteArray ranks;
        ByteArray points;
        hand.fill(EmptyCard);
        ranks.fill(EmptyValue);
        points.fill(EmptyValue);
        int i = 0;
        for (const CardCode& c : Cards(ascii)) {
            const CardSlot slot = Slot(c);
            ++i;
            hand[i] = slot.Code;
            ranks[i] = slot.Rank;
            points[i] = slot.Points;
        }
        return computer::EvaluateHand(s, hand, ranks, points, split);
    }

    std::string HandText(int seat) const {
        std::vector<CardCode> cards(s.HandCards[seat].begin() + 1,
                                    s.HandCards[seat].begin() + 1 + s.HandCount[seat]);
        return CardsToAscii(cards);
    }
    int HandSlotOf(int seat, const std::string& ascii) const {
        for (int i = 1; i <= s.HandCount[seat]; ++i)
            if (s.HandCards[seat][i] == C(ascii)) return i;
        return 0;
    }
    std::string TableText() const {
        std::string out;
        for (int i = 1; i <= TableSlots; ++i) {
            if (s.TableCards[i].IsEmpty()) continue;
            if (!out.empty()) out += ' ';
            out += std::to_string(i) + ":" + CardToAscii(s.TableCards[i]);
        }
        return out;
    }
};

}  // namespace computertest
