#include "easy_policy.h"

#include <algorithm>
#include <array>
#include <vector>

#include "computer/hand_analysis.h"
#include "computer/move_policy.h"
#include "engine/rules.h"

namespace computer {

namespace {

using engine::CardSlot;
using engine::Move;
using engine::TableState;

// Whether the card makes a set or a run of three with two cards of the hand:
// the only reason a beginner takes the pile top.
bool CompletesMeld(const TableState& state, int seat, const CardSlot& card) {
    const int rank = engine::RankValueOf(card.Code.Rank);
    int sameRank = 0;
    std::array<bool, 15> suitHas{};   // rank value 1..13, 0 = the ace below the two
    for (int i = 1; i <= state.HandCount[seat]; ++i) {
        const engine::CardCode c = state.HandCards[seat][i];
        if (c.Rank == card.Code.Rank) ++sameRank;
        if (c.Suit == card.Code.Suit) {
            const int r = engine::RankValueOf(c.Rank);
            suitHas[r] = true;
            if (r == engine::AceValue) suitHas[0] = true;
        }
    }
    if (sameRank >= 2) return true;
    const auto has = [&](int r) { return r >= 0 && r <= 13 && suitHas[r]; };
    const int low = rank == engine::AceValue ? 0 : rank;   // try the ace low as well
    for (int r : {rank, low}) {
        if ((has(r - 2) && has(r - 1)) || (has(r - 1) && has(r + 1)) || (has(r + 1) && has(r + 2))) {
            return true;
        }
    }
    return false;
}

bool EndIsClose(const TableState& state, int seat) {
    if (state.StockNext >= EasyHoldStockNext) return true;
    for (int other = 1; other <= 3; ++other) {
        if (other != seat && state.HandCount[other] <= EasyHoldHandCount) return true;
    }
    return false;
}

}  // namespace

Move EasyMove(const TableState& state, int seat, std::mt19937_64& rng) {
    if (engine::IsDrawPhase(state.TurnPhase)) {
        const bool pile = state.PileCount > 0 &&
                          (state.StockCount == 0 ||
                           CompletesMeld(state, seat, engine::PileSlot(state, state.PileCount)));
        return Move::Take(pile ? engine::DrawSource::Pile : engine::DrawSource::Stock);
    }
    const int count = state.HandCount[seat];
    if (count <= 1) {
        return Move::Discard(state.HandCards[seat][1]);
    }
    // The standard computer's play; a lay is followed only when it leads out
    // of the hand this turn or the round is about to end.
    const Move standard = ComputerMove(state, seat);
    const std::vector<std::pair<std::int32_t, int>> discards = ScoredDiscards(state, seat);
    if (standard.Kind == engine::MoveKind::Lay) {
        TBestSplit split{};
        const bool goesOut =
            EvaluateHand(state, state.HandCards[seat], state.HandRank[seat], state.HandPoints[seat],
                         split) == AllPlaceable ||
            discards.front().first == AllPlaceable;
        if (goesOut || EndIsClose(state, seat)) {
            return standard;
        }
    }
    std::size_t pick = 0;
    if (std::uniform_int_distribution<int>(0, 1)(rng) == 1) {
        const std::size_t choices = std::min<std::size_t>(EasyDiscardChoices, discards.size());
        pick = std::uniform_int_distribution<std::size_t>(0, choices - 1)(rng);
    }
    return Move::Discard(state.HandCards[seat][discards[pick].second]);
}

Move EasySeat::Decide(const TableState& state, int seat) {
    return EasyMove(state, seat, rng_);
}

}  // namespace computer
