#include "move_policy.h"

#include <algorithm>

#include "engine/rules.h"
#include "table_view.h"

namespace computer {

namespace {

using engine::CardSlot;
using engine::Selection;
using engine::TableState;

struct HandImage {
    engine::CardArray Cards;
    engine::ByteArray Rank;
    engine::ByteArray Points;
};

HandImage HandOf(const TableState& state, int seat) {
    return HandImage{state.HandCards[seat], state.HandRank[seat], state.HandPoints[seat]};
}

// Scores hands that lack one card. Each trial starts from the same image,
// empties one slot and sorts the hand again as the game would, on a scratch
// copy of the table so that the real hands never change.
class Trials {
public:
    Trials(const TableState& state, int seat, const HandImage& base)
        : scratch_(state), seat_(seat), base_(base) {}

    std::int32_t Without(int slot, TBestSplit& split) {
        scratch_.HandCards[seat_] = base_.Cards;
        scratch_.HandRank[seat_] = base_.Rank;
        scratch_.HandPoints[seat_] = base_.Points;
        engine::SetHandSlot(scratch_, seat_, slot, CardSlot{});
        engine::SortHand(scratch_, seat_);
        return EvaluateHand(scratch_, scratch_.HandCards[seat_], scratch_.HandRank[seat_],
                            scratch_.HandPoints[seat_], split);
    }

private:
    TableState scratch_;
    int seat_;
    const HandImage& base_;
};

std::int32_t EvaluateSeat(const TableState& state, int seat, TBestSplit& split) {
    return EvaluateHand(state, state.HandCards[seat], state.HandRank[seat], state.HandPoints[seat],
                        split);
}

std::uint8_t DrawChoice(const TableState& state, int seat) {
    // The stock never runs dry at a draw (its last card ends the round at the
    // discard), nor the pile (every turn ends by feeding it); the guards keep
    // a damaged table from drawing beyond either.
    if (state.PileCount == 0) {
        return 2;
    }
    if (state.StockCount == 0) {
        return 1;
    }
    TBestSplit split{};
    const std::int64_t current = EvaluateSeat(state, seat, split);

    HandImage withTop = HandOf(state, seat);
    const int count = state.HandCount[seat];
    const CardSlot top = engine::PileSlot(state, state.PileCount);
    withTop.Cards[count + 1] = top.Code;
    withTop.Rank[count + 1] = top.Rank;
    withTop.Points[count + 1] = top.Points;

    // The card just taken is never the one given back.
    Trials trials(state, seat, withTop);
    std::int64_t best = -1;
    for (int i = 1; i <= count; ++i) {
        const std::int64_t score = trials.Without(i, split);
        best = score > best ? score : best;
    }
    return current + DrawThreshold < best ? 1 : 2;
}

std::uint8_t Discard(Selection& sel, int slot) {
    engine::ResetSelection(sel);
    sel.SelCount = 1;
    sel.SelIndex[1] = static_cast<std::uint8_t>(slot);
    sel.SelKind = 1;
    return 0;
}

// The play ComputerPlace chooses, or 0 with an empty selection when it would
// not fit into table slots 1..30.
int PlaceIfFits(const TableState& state, Selection& sel, int seat, const TBestSplit& split) {
    const int slot = ComputerPlace(state, sel, seat, split);
    const bool fits = slot != 0 && (sel.SelCount >= 3 ? engine::NewMeldFits(slot, sel.SelCount)
                                                      : engine::LayOffFits(state, slot));
    if (!fits) {
        engine::ResetSelection(sel);
        return 0;
    }
    return slot;
}

bool AnyClose(const TBestSplit& split) {
    for (int r = 1; r <= SplitRecords; ++r) {
        if (!split[r].Comb[1].IsEmpty() && split[r].Close) {
            return true;
        }
    }
    return false;
}

// The end of the round looks near: the stock is well drawn or one of the
// other seats is close to going out.
bool EndLooksNear(const TableState& state, int seat) {
    if (state.StockNext >= HoldBackStockNext) {
        return true;
    }
    for (int other = 1; other <= 3; ++other) {
        if (other != seat && state.HandCount[other] <= HoldBackHandCount) {
            return true;
        }
    }
    return false;
}

// With `holdAll` the melds stay in hand, however near the end looks, until
// the whole hand can leave it.
std::uint8_t PlayChoice(const TableState& state, Selection& sel, int seat, bool holdAll = false) {
    const int count = state.HandCount[seat];
    // The last card is always discarded, never laid off.
    if (count <= 1) {
        return Discard(sel, 1);
    }
    TBestSplit current{};
    const bool wholeHand = EvaluateSeat(state, seat, current) == AllPlaceable;
    if (wholeHand) {
        if (const int slot = PlaceIfFits(state, sel, seat, current)) {
            return static_cast<std::uint8_t>(slot);
        }
    }

    // Which card to give back: the lowest slot wins a tie.
    const HandImage base = HandOf(state, seat);
    Trials trials(state, seat, base);
    std::int32_t best = -1;
    int discard = 1;
    TBestSplit split{};
    for (int i = 1; i <= count; ++i) {
        const std::int32_t score = trials.Without(i, split);
        if (score > best) {
            best = score;
            discard = i;
            current = split;
        }
    }
    if (!wholeHand && (best == AllPlaceable || (!holdAll && AnyClose(current) && EndLooksNear(state, seat)))) {
        if (const int slot = PlaceIfFits(state, sel, seat, current)) {
            return static_cast<std::uint8_t>(slot);
        }
    }
    return Discard(sel, discard);
}

int HandSlotOf(const TableState& state, int seat, engine::CardCode card) {
    for (int slot = 1; slot <= 11; ++slot) {
        if (state.HandCards[seat][slot] == card) {
            return slot;
        }
    }
    return 0;
}

}  // namespace

std::uint8_t ComputerDecide(const TableState& state, Selection& sel, int seat, int kind) {
    if (kind == 1) {
        engine::ResetSelection(sel);
        return DrawChoice(state, seat);
    }
    return PlayChoice(state, sel, seat);
}

std::vector<std::pair<std::int32_t, int>> ScoredDiscards(const TableState& state, int seat) {
    const HandImage base = HandOf(state, seat);
    Trials trials(state, seat, base);
    TBestSplit split{};
    std::vector<std::pair<std::int32_t, int>> scored;
    for (int i = 1; i <= state.HandCount[seat]; ++i) {
        scored.emplace_back(trials.Without(i, split), i);
    }
    std::stable_sort(scored.begin(), scored.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    return scored;
}

namespace {

engine::Move MoveOf(const TableState& state, int seat, bool holdAll) {
    Selection sel;
    if (engine::IsDrawPhase(state.TurnPhase)) {
        return engine::Move::Take(static_cast<engine::DrawSource>(ComputerDecide(state, sel, seat, 1)));
    }
    const int slot = PlayChoice(state, sel, seat, holdAll);
    const std::vector<engine::CardCode> cards = engine::SelectedCards(state, sel, seat);
    if (slot == 0) {
        return engine::Move::Discard(cards.empty() ? state.HandCards[seat][1] : cards[0]);
    }
    return engine::Move::Lay(cards, static_cast<engine::SelectionKind>(sel.SelKind), slot);
}

}  // namespace

engine::Move ComputerMove(const TableState& state, int seat) {
    return MoveOf(state, seat, false);
}

engine::Move HoldingMove(const TableState& state, int seat) {
    return MoveOf(state, seat, true);
}

int ComputerPlace(const TableState& state, Selection& sel, int seat, const TBestSplit& split) {
    engine::ResetSelection(sel);
    const TCombH* group = nullptr;
    for (int r = 1; r <= SplitRecords && group == nullptr; ++r) {
        if (!split[r].Comb[1].IsEmpty() && split[r].Close) {
            group = &split[r];
        }
    }
    if (group == nullptr) {
        return 0;
    }
    const auto& comb = group->Comb;
    int cards = 0;
    for (int j = 1; j <= MaxGroupCards; ++j) {
        cards += comb[j].IsEmpty() ? 0 : 1;
    }

    if (!comb[2].IsEmpty() && !comb[3].IsEmpty()) {
        const int target = engine::NextMeldSlot(state);
        int selected = 0;
        for (int slot = 1; slot <= 11; ++slot) {
            const engine::CardCode card = state.HandCards[seat][slot];
            bool inGroup = false;
            for (int j = 1; j <= MaxGroupCards; ++j) {
                inGroup = inGroup || (!card.IsEmpty() && comb[j] == card);
            }
            if (inGroup) {
                sel.SelIndex[++selected] = static_cast<std::uint8_t>(slot);
            }
        }
        sel.SelCount = static_cast<std::uint8_t>(cards);
        sel.SelKind = comb[1].Rank == comb[2].Rank ? 2 : comb[1].Suit == comb[2].Suit ? 3 : 1;
        return target;
    }

    for (int j = 1; j <= 2 && !comb[j].IsEmpty(); ++j) {
        const int handSlot = HandSlotOf(state, seat, comb[j]);
        const int target =
            handSlot == 0 ? 0 : LayOffSlot(state, comb[j], state.HandRank[seat][handSlot]);
        if (target != 0 || j == 2 || comb[2].IsEmpty()) {
            if (handSlot != 0) {
                sel.SelCount = 1;
                sel.SelIndex[1] = static_cast<std::uint8_t>(handSlot);
                sel.SelKind = 1;
            }
            return target;
        }
    }
    return 0;
}

int LayOffSlot(const TableState& state, engine::CardCode card, int rank) {
    return detail::TableView(state).FindLayOff(card, rank).Slot;
}

engine::Move ComputerSeat::Decide(const TableState& state, int seat) {
    return ComputerMove(state, seat);
}

}  // namespace computer
