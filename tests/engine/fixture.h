// Builds table positions from the ASCII card notation so that cases read like
// the table they describe.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/rummy_game.h"
#include "net/table_link.h"
#include "table/game_controls.h"
#include "engine/headless_events.h"
#include "support/card_text.h"
#include "engine/invariants.h"

namespace enginetest {

using namespace engine;

using testsupport::C;
using testsupport::Cards;

// A table in the middle of a running round. Cards not placed anywhere by the
// case lie in the stock, so the 52 are always all there.
struct TestTable {
    HeadlessEvents events;
    URummyInt game{events};
    TableState& s = game.State();
    // What this program would send to the others of a networked table.
    netproto::OutboxLink link{game};
    // The acting seat's selection, as Select builds it.
    Selection sel;

    explicit TestTable(int acePoints = 1) {
        s.AcePoints = static_cast<std::uint8_t>(acePoints);
        s.GameActive = true;
        s.DealState = 2;
        s.PileCount = 0;
        s.StockNext = 53;
        s.StockCount = 0;
    }

    CardSlot Slot(const std::string& ascii) const { return MakeCardSlot(C(ascii), s.AcePoints); }

    void Hand(int seat, const std::string& ascii) {
        int i = 0;
        for (const CardCode& c : Cards(ascii)) {
            SetHandSlot(s, seat, ++i, MakeCardSlot(c, s.AcePoints));
        }
        s.HandCount[seat] = static_cast<std::uint8_t>(i);
        SortHand(s, seat);
    }
    void Meld(int first, const std::string& ascii) {
        int slot = first;
        for (const CardCode& c : Cards(ascii)) {
            SetTableSlot(s, slot++, MakeCardSlot(c, s.AcePoints));
        }
    }
    void Pile(const std::string& ascii) {
        for (const CardCode& c : Cards(ascii)) {
            SetPileSlot(s, ++s.PileCount, MakeCardSlot(c, s.AcePoints));
        }
    }
    // Every card not placed by the case forms the stock, the `topFirst` cards
    // first in drawing order.
    void Stock(const std::string& topFirst = "") {
        std::vector<CardCode> rest = Cards(topFirst);
        std::vector<bool> used(53, false);
        const auto mark = [&](const CardCode& c) { used[CardNumberOf(c)] = true; };
        for (const CardCode& c : rest) mark(c);
        for (int seat = 1; seat <= 3; ++seat)
            for (int i = 1; i <= s.HandCount[seat]; ++i) mark(s.HandCards[seat][i]);
        for (int i = 1; i <= s.PileCount; ++i) mark(s.PileCards[i]);
        for (int i = 1; i <= TableSlots; ++i)
            if (!s.TableCards[i].IsEmpty()) mark(s.TableCards[i]);
        for (int n = 1; n <= 52; ++n)
            if (!used[n]) rest.push_back(CardFromNumber(n).Code);
        s.StockNext = static_cast<std::uint8_t>(53 - rest.size());
        s.StockCount = static_cast<std::uint8_t>(rest.size());
        for (std::size_t k = 0; k < rest.size(); ++k) {
            const CardSlot card = MakeCardSlot(rest[k], s.AcePoints);
            s.DeckCards[s.StockNext + k] = card.Code;
            s.DeckRank[s.StockNext + k] = card.Rank;
            s.DeckPoints[s.StockNext + k] = card.Points;
        }
    }
    // The stock runs dry: its cards go onto the pile, drawn long ago onto
    // nothing the case tracks.
    void EmptyTheStock() {
        while (s.StockCount > 0) {
            SetPileSlot(s, ++s.PileCount, DeckSlot(s, s.StockNext));
            ++s.StockNext;
            --s.StockCount;
        }
    }
    void Select(int seat, const std::string& ascii) {
        ResetSelection(sel);
        for (const CardCode& c : Cards(ascii)) {
            int slot = 0;
            for (int i = 1; i <= s.HandCount[seat]; ++i)
                if (s.HandCards[seat][i] == c) slot = i;
            ASSERT_NE(slot, 0) << CardToAscii(c) << " not in hand " << seat;
            sel.SelIndex[++sel.SelCount] = static_cast<std::uint8_t>(slot);
        }
        if (sel.SelCount >= 2) {
            const CardCode a = s.HandCards[seat][sel.SelIndex[1]];
            const CardCode b = s.HandCards[seat][sel.SelIndex[2]];
            sel.SelKind = a.Rank == b.Rank ? 2 : 3;
        }
    }

    // A draw of `seat`: source 1 the pile, 2 the stock.
    MoveCheck Take(int seat, int source) {
        return game.ApplyMove(seat, Move::Take(static_cast<DrawSource>(source)));
    }
    // The selection played by `seat`: action 1 lays it at `slot`, 2 discards it.
    MoveCheck Play(int seat, int action, int slot) {
        const std::vector<CardCode> cards = SelectedCards(s, sel, seat);
        const Move move = action == 2 ? Move{MoveKind::Discard, DrawSource::Stock, SelectionKind::Single, 0, cards}
                                      : Move::Lay(cards, static_cast<SelectionKind>(sel.SelKind), slot);
        const MoveCheck check = game.ApplyMove(seat, move);
        if (check == MoveCheck::Ok) {
            ResetSelection(sel);
        }
        return check;
    }
    table::TableControls Controls() const { return table::ControlsOf(game); }

    std::string HandText(int seat) const {
        std::vector<CardCode> cards(s.HandCards[seat].begin() + 1,
                                    s.HandCards[seat].begin() + 1 + s.HandCount[seat]);
        return CardsToAscii(cards);
    }
    // The row as "slot:card" for occupied slots, e.g. "1:Ah 2:2h 3:3h".
    std::string TableText() const {
        std::string out;
        for (int i = 1; i <= TableSlots; ++i) {
            if (!s.TableCards[i].IsEmpty()) {
                if (!out.empty()) out += ' ';
                out += std::to_string(i) + ":" + CardToAscii(s.TableCards[i]);
            }
        }
        return out;
    }
    int EffectCount(const std::string& name) const {
        int n = 0;
        for (const auto& e : events.Effects) n += e.Name == name;
        return n;
    }
};

}  // namespace enginetest
