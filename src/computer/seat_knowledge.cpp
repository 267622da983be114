/*
 * Records the cards seats take from the pile, turns a table into one seat's view of it, and deals
 * a full table that fits that view. PileMemory must Watch the live state before takes are noted;
 * RoundDealt clears it and TurnRestored trims it. KnowledgeOf copies the public parts of a state
 * and, given a memory, infers which taken cards the other seats still hold. DealWorld rebuilds a
 * running table from that knowledge and spreads every unplaced card over the other hands and the
 * stock.
 */
#include "seat_knowledge.h"

#include <algorithm>

#include "computer/hand_analysis.h"

namespace computer {

using engine::CardCode;
using engine::CardSlot;
using engine::TableState;

// The mark is the number of takes before this take is noted, so TurnRestored drops the local
// seat's take and every take after it, whatever the source.
void PileMemory::MovePlayed(int seat, const engine::Move& move, engine::MoveOrigin /*origin*/) {
    if (seat == engine::LocalSeat && move.Kind == engine::MoveKind::Take) {
        localTurnTakes_ = takes_.size();
    }
    // The top card sits at index PileCount, so this read holds only while the taken card is still
    // on the pile.
    if (state_ == nullptr || move.Kind != engine::MoveKind::Take ||
        move.Source != engine::DrawSource::Pile || state_->PileCount == 0) {
        return;
    }
    NoteTake(seat, state_->PileCards[state_->PileCount]);
}

void PileMemory::RoundDealt(const engine::DeckImage& /*deck*/, bool /*dealtHere*/) {
    Forget();
}

// Example: with five takes noted and a mark of 3, the last two go; a mark above the size leaves
// the takes as they are.
void PileMemory::TurnRestored() {
    // An undone turn starts before the local seat's draw, so what it took is
    // back on the pile.
    takes_.resize(std::min(takes_.size(), localTurnTakes_));
}

SeatKnowledge KnowledgeOf(const TableState& state, int seat, const PileMemory* memory) {
    SeatKnowledge k;
    k.Seat = seat;
    k.TurnPhase = state.TurnPhase;
    k.AcePoints = state.AcePoints;
    k.SortOrder = state.SortOrder;
    k.StockNext = state.StockNext;
    k.StockCount = state.StockCount;
    k.HandCount = state.HandCount;
    k.HasLaid = state.HasLaid;
    for (int i = 1; i <= state.HandCount[seat]; ++i) {
        k.Hand.push_back(engine::HandSlot(state, seat, i));
    }
    for (int i = 1; i <= state.PileCount; ++i) {
        k.Pile.push_back(engine::PileSlot(state, i));
    }
    for (int i = 1; i <= engine::TableSlots; ++i) {
        k.Table[i] = engine::TableSlot(state, i);
    }
    if (memory == nullptr) {
        return k;
    }

    // Indexed by card number 1..52; empty table slots mark index 0, which is never read.
    std::array<bool, 53> visible{};
    for (const CardSlot& c : k.Hand) visible[engine::CardNumberOf(c.Code)] = true;
    for (const CardSlot& c : k.Pile) visible[engine::CardNumberOf(c.Code)] = true;
    for (int i = 1; i <= engine::TableSlots; ++i) visible[engine::CardNumberOf(k.Table[i].Code)] = true;
    // The latest take of a card names its holder; a card seen again since
    // (on the pile, the table or in this hand) is held by nobody.
    std::array<int, 53> holder{};
    // Later entries overwrite earlier ones, so each card ends with the seat of its latest take.
    for (const auto& [taker, card] : memory->Takes()) {
        const int n = engine::CardNumberOf(card);
        if (n != 0) {
            holder[n] = taker;
        }
    }
    // A take counts only if it is the card's latest take, the card is not in sight, and the taker
    // is another seat in 1..3. Example: seat 2 takes a card and discards it, then seat 3 takes it;
    // holder is 3, so only seat 3 holds it. The find drops a second take of the same card by the
    // same seat.
    for (const auto& [taker, card] : memory->Takes()) {
        const int n = engine::CardNumberOf(card);
        if (n == 0 || visible[n] || holder[n] != taker || taker == seat || taker < 1 || taker > 3) {
            continue;
        }
        std::vector<CardCode>& held = k.Held[taker];
        if (std::find(held.begin(), held.end(), card) == held.end()) {
            held.push_back(card);
        }
    }
    for (int other = 1; other <= 3; ++other) {
        std::vector<CardCode>& held = k.Held[other];
        // A seat cannot hold more than its count; the latest takes are kept.
        if (held.size() > k.HandCount[other]) {
            // Held lists cards in take order, so erasing from the front keeps the newest. Example:
            // four held and a count of 2 keep the last two.
            held.erase(held.begin(), held.end() - k.HandCount[other]);
        }
    }
    return k;
}

TableState DealWorld(const SeatKnowledge& k, std::mt19937_64& rng, int handChoices) {
    TableState w;
    w.AcePoints = k.AcePoints;
    w.SortOrder = k.SortOrder;
    w.TurnPhase = k.TurnPhase;
    w.DealState = engine::RoundRunning;
    w.GameActive = true;
    w.FlyCards = false;
    w.HasLaid = k.HasLaid;

    std::array<bool, 53> used{};
    const auto mark = [&](CardCode code) {
        const int n = engine::CardNumberOf(code);
        if (n != 0) used[n] = true;
    };
    for (std::size_t i = 0; i < k.Hand.size(); ++i) {
        engine::SetHandSlot(w, k.Seat, static_cast<int>(i) + 1, k.Hand[i]);
        mark(k.Hand[i].Code);
    }
    w.HandCount[k.Seat] = static_cast<std::uint8_t>(k.Hand.size());
    for (const CardSlot& c : k.Pile) {
        engine::SetPileSlot(w, ++w.PileCount, c);
        mark(c.Code);
    }
    for (int i = 1; i <= engine::TableSlots; ++i) {
        engine::SetTableSlot(w, i, k.Table[i]);
        mark(k.Table[i].Code);
    }
    for (int other = 1; other <= 3; ++other) {
        for (CardCode c : k.Held[other]) mark(c);
    }

    // The unseen cards in card order, so that the draw never depends on where
    // they really are.
    std::vector<int> unseen;
    // Built in card number order before shuffling, so the result depends only on the knowledge and
    // the generator.
    for (int n = 1; n <= 52; ++n) {
        if (!used[n]) unseen.push_back(n);
    }
    std::shuffle(unseen.begin(), unseen.end(), rng);
    std::size_t next = 0;
    for (int other = 1; other <= 3; ++other) {
        if (other == k.Seat) continue;
        int count = 0;
        for (CardCode c : k.Held[other]) {
            engine::SetHandSlot(w, other, ++count, engine::MakeCardSlot(c, k.AcePoints));
        }
        // Capped by the cards still unplaced, so when too few remain a hand is dealt short.
        const int need = std::min<int>(std::max(0, k.HandCount[other] - count),
                                       static_cast<int>(unseen.size() - next));
        // Of several draws of the missing cards keep the one that makes the
        // best hand: a seat keeps its useful cards and gives back the rest,
        // so its hand is seldom as loose as a random one.
        std::vector<int> best;
        // Below -1, so the first draw wins even when EvaluateHand answers -1.
        std::int32_t bestScore = -2;
        for (int choice = 0; choice < std::max(1, handChoices); ++choice) {
            std::vector<int> pool(unseen.begin() + static_cast<std::ptrdiff_t>(next), unseen.end());
            // A partial Fisher–Yates shuffle: pool[0..need) ends as a uniform pick of need cards.
            for (int j = 0; j < need; ++j) {
                std::uniform_int_distribution<std::size_t> pick(static_cast<std::size_t>(j), pool.size() - 1);
                std::swap(pool[static_cast<std::size_t>(j)], pool[pick(rng)]);
            }
            pool.resize(static_cast<std::size_t>(need));
            if (handChoices <= 1) {
                best = pool;
                break;
            }
            TableState trial = w;
            int at = count;
            for (int n : pool) engine::SetHandSlot(trial, other, ++at, engine::CardFromNumber(n, k.AcePoints));
            trial.HandCount[other] = static_cast<std::uint8_t>(at);
            engine::SortHand(trial, other);
            TBestSplit split{};
            const std::int32_t score = EvaluateHand(trial, trial.HandCards[other], trial.HandRank[other],
                                                    trial.HandPoints[other], split);
            if (score > bestScore) {
                bestScore = score;
                best = pool;
            }
        }
        // Each chosen card is swapped to position next and skipped, so unseen[next..] stays the
        // pool for later seats and the stock.
        for (int n : best) {
            engine::SetHandSlot(w, other, ++count, engine::CardFromNumber(n, k.AcePoints));
            std::iter_swap(std::find(unseen.begin() + static_cast<std::ptrdiff_t>(next), unseen.end(), n),
                           unseen.begin() + static_cast<std::ptrdiff_t>(next));
            ++next;
        }
        w.HandCount[other] = static_cast<std::uint8_t>(count);
        engine::SortHand(w, other);
    }
    // What is left is the stock, drawn from StockNext on.
    const int stock = std::min<int>(k.StockCount, static_cast<int>(unseen.size() - next));
    // The stock fills deck slots 53-stock..52; example: 20 cards give StockNext 33 and slots
    // 33..52.
    w.StockNext = static_cast<std::uint8_t>(53 - stock);
    w.StockCount = static_cast<std::uint8_t>(stock);
    for (int d = w.StockNext; d <= 52; ++d) {
        const CardSlot c = engine::CardFromNumber(unseen[next++], k.AcePoints);
        w.DeckCards[d] = c.Code;
        w.DeckRank[d] = c.Rank;
        w.DeckPoints[d] = c.Points;
    }
    return w;
}

}  // namespace computer
