// A plain player for whole scripted rounds: takes the pile top when it makes a
// meld, lays the largest legal meld, then any legal lay-off, and discards its
// most expensive card. It finds its plays through the engine's own CheckMove,
// so it never asks for anything the rules refuse.
#pragma once

#include <vector>

#include "engine/rummy_game.h"

namespace enginetest {

using namespace engine;

// A play of `seat`: the cards in the order they are clicked (table order) and
// the slot, or a discard (Slot 0, one card).
struct SimplePlay {
    std::vector<CardCode> Cards;
    int Slot = 0;
};

inline std::vector<CardCode> HandOf(const TableState& s, int seat) {
    return std::vector<CardCode>(s.HandCards[seat].begin() + 1,
                                 s.HandCards[seat].begin() + 1 + s.HandCount[seat]);
}

// The cards of `mask` (bits over hand positions) put into table order: a run
// whose ace is last and follows no king plays the ace low, in front.
inline std::vector<CardCode> MeldCards(const std::vector<CardCode>& hand, unsigned mask) {
    std::vector<CardCode> cards;
    for (std::size_t i = 0; i < hand.size(); ++i)
        if (mask & (1u << i)) cards.push_back(hand[i]);
    std::sort(cards.begin(), cards.end(), [](CardCode a, CardCode b) {
        return RankValueOf(a.Rank) < RankValueOf(b.Rank);
    });
    if (cards.size() >= 3 && cards.back().Rank == AceChar &&
        cards[cards.size() - 2].Rank != KingChar && cards[0].Suit == cards.back().Suit) {
        std::rotate(cards.begin(), cards.end() - 1, cards.end());
    }
    return cards;
}

inline SimplePlay ChoosePlay(const URummyInt& game, int seat) {
    const TableState& s = game.State();
    const std::vector<CardCode> hand = HandOf(s, seat);
    const int n = static_cast<int>(hand.size());
    SimplePlay best;
    for (unsigned mask = 1; mask < (1u << n); ++mask) {
        const int size = __builtin_popcount(mask);
        if (size < 3 || size <= static_cast<int>(best.Cards.size())) continue;
        const std::vector<CardCode> cards = MeldCards(hand, mask);
        const int kind = IsSetMeld(cards) ? 2 : 3;
        const Move lay = Move::Lay(cards, static_cast<SelectionKind>(kind), NextMeldSlot(s));
        if (game.CheckMove(seat, lay) == MoveCheck::Ok) {
            best = SimplePlay{cards, lay.Slot};
        }
    }
    if (!best.Cards.empty()) return best;
    for (const CardCode& card : hand) {
        for (const MeldSpan& meld : TableMelds(s)) {
            const int slot = LayOffTarget(s, MakeCardSlot(card, s.AcePoints), meld);
            const Move lay = Move::Lay({card}, SelectionKind::Single, slot);
            if (slot && game.CheckMove(seat, lay) == MoveCheck::Ok) {
                return SimplePlay{{card}, slot};
            }
        }
    }
    int worst = 1;
    for (int i = 1; i <= s.HandCount[seat]; ++i)
        if (s.HandPoints[seat][i] > s.HandPoints[seat][worst]) worst = i;
    return SimplePlay{{s.HandCards[seat][worst]}, 0};
}

inline int ChooseDraw(const TableState& s, int seat) {
    if (s.PileCount == 0) return 2;
    std::vector<CardCode> hand = HandOf(s, seat);
    hand.push_back(s.PileCards[s.PileCount]);
    const unsigned top = 1u << (hand.size() - 1);
    for (unsigned mask = top; mask < (top << 1); ++mask) {
        if (__builtin_popcount(mask) == 3 && IsValidMeld(MeldCards(hand, mask))) return 1;
    }
    return s.StockCount > 0 ? 2 : 1;
}

inline int HandSlotOf(const TableState& s, int seat, CardCode card) {
    for (int i = 1; i <= s.HandCount[seat]; ++i)
        if (s.HandCards[seat][i] == card) return i;
    return 0;
}

class SimpleSeat : public SeatController {
public:
    explicit SimpleSeat(const URummyInt& game) : game_(game) {}
    Move Decide(const TableState& state, int seat) override {
        if (IsDrawPhase(state.TurnPhase)) return Move::Take(static_cast<DrawSource>(ChooseDraw(state, seat)));
        const SimplePlay play = ChoosePlay(game_, seat);
        if (play.Slot == 0) return Move::Discard(play.Cards[0]);
        const SelectionKind kind = play.Cards.size() < 3  ? SelectionKind::Single
                                   : IsSetMeld(play.Cards) ? SelectionKind::Set
                                                           : SelectionKind::Run;
        return Move::Lay(play.Cards, kind, play.Slot);
    }

private:
    const URummyInt& game_;
};

}  // namespace enginetest
