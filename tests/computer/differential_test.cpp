// The fast evaluator against the literal one on many random positions: the
// same score and the same best split, record by record.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "computer/hand_analysis.h"
#include "position.h"
#include "reference_eval.h"

namespace computertest {
namespace {

using computer::TBestSplit;

struct Scenario {
    TableState State;
    CardArray Hand;
    ByteArray Ranks;
    ByteArray Points;
};

int Pick(std::mt19937& rng, int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(rng);
}

// Hands drawn from a narrow pool of ranks and suits hold many groups; the
// table holds legal melds (sometimes one that runs up to slot 30, sometimes a
// stretch of odd cards) and the pile may repeat cards of the hand or table.
Scenario RandomScenario(std::mt19937& rng, int minCards, int maxCards) {
    Scenario sc;
    TableState& s = sc.State;
    s.AcePoints = Pick(rng, 0, 1) ? 1 : 11;
    sc.Hand.fill(EmptyCard);
    sc.Ranks.fill(EmptyValue);
    sc.Points.fill(EmptyValue);

    std::vector<bool> taken(53, false);
    std::vector<int> handNumbers;
    const int n = Pick(rng, minCards, maxCards);
    if (Pick(rng, 0, 3) != 0) {
        // Rank values along the cycle A 2 3 ... K A, a window of them, in a
        // few suits.
        static constexpr int Cycle[14] = {13, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
        const int width = Pick(rng, 4, 8);
        const int start = Pick(rng, 0, 14 - width);
        const int suits = Pick(rng, 1, 3);
        std::vector<int> pool;
        const int firstSuit = Pick(rng, 1, 4);
        for (int w = start; w < start + width; ++w)
            for (int k = 0; k < suits; ++k) {
                const int number = 4 * (Cycle[w] - 1) + (firstSuit + k - 1) % 4 + 1;
                if (std::find(pool.begin(), pool.end(), number) == pool.end()) pool.push_back(number);
            }
        std::shuffle(pool.begin(), pool.end(), rng);
        for (int number : pool)
            if (static_cast<int>(handNumbers.size()) < n) handNumbers.push_back(number);
    }
    while (static_cast<int>(handNumbers.size()) < n) {
        const int number = Pick(rng, 1, 52);
        if (std::find(handNumbers.begin(), handNumbers.end(), number) == handNumbers.end())
            handNumbers.push_back(number);
    }
    for (int number : handNumbers) taken[number] = true;

    // Table melds from the cards left.
    const auto free = [&](int rank, int suit) { return !taken[4 * (rank - 1) + suit]; };
    int slot = 1;
    const int melds = Pick(rng, 0, 4);
    for (int m = 0; m < melds; ++m) {
        std::vector<int> meld;
        const int kind = Pick(rng, 0, 9);
        if (kind < 4) {
            const int rank = Pick(rng, 1, 13);
            for (int suit = 1; suit <= 4; ++suit)
                if (free(rank, suit) && static_cast<int>(meld.size()) < Pick(rng, 3, 4))
                    meld.push_back(4 * (rank - 1) + suit);
            if (meld.size() < 3) meld.clear();
        } else if (kind < 9) {
            const int suit = Pick(rng, 1, 4);
            const int length = Pick(rng, 3, 6);
            const int low = Pick(rng, 0, 14 - length);   // 0: the ace below the two
            for (int r = low; r < low + length; ++r) {
                const int rank = r == 0 ? 13 : r;
                if (!free(rank, suit)) {
                    meld.clear();
                    break;
                }
                meld.push_back(4 * (rank - 1) + suit);
            }
        } else {
            for (int k = Pick(rng, 1, 3); k > 0; --k) {
                const int number = Pick(rng, 1, 52);
                if (!taken[number]) meld.push_back(number);
            }
        }
        if (meld.empty()) continue;
        int first = slot;
        if (m == melds - 1 && Pick(rng, 0, 4) == 0) first = std::max(slot, 31 - static_cast<int>(meld.size()));
        if (first + static_cast<int>(meld.size()) - 1 > 30) break;
        for (std::size_t k = 0; k < meld.size(); ++k) {
            taken[meld[k]] = true;
            SetTableSlot(s, first + static_cast<int>(k), CardFromNumber(meld[k], s.AcePoints));
        }
        slot = first + static_cast<int>(meld.size()) + 2;
    }

    // The pile: free cards, sometimes a card of the hand or of the table too,
    // now and then more than 32 of them.
    const int pileSize = Pick(rng, 0, 9) == 0 ? Pick(rng, 30, 40) : Pick(rng, 0, 20);
    for (int k = 0; k < pileSize && s.PileCount < 64; ++k) {
        int number = Pick(rng, 1, 52);
        const int choice = Pick(rng, 0, 19);
        if (choice == 0) number = handNumbers[Pick(rng, 0, n - 1)];
        else if (choice > 2 && taken[number]) continue;
        taken[number] = true;
        SetPileSlot(s, ++s.PileCount, CardFromNumber(number, s.AcePoints));
    }

    // The hand in the game's sort order, or as drawn.
    if (n <= HandSortSlots && Pick(rng, 0, 1) == 0) {
        s.SortOrder = static_cast<std::uint8_t>(Pick(rng, 1, 2));
        for (int i = 0; i < n; ++i) SetHandSlot(s, 1, i + 1, CardFromNumber(handNumbers[i], s.AcePoints));
        SortHand(s, 1);
        sc.Hand = s.HandCards[1];
        sc.Ranks = s.HandRank[1];
        sc.Points = s.HandPoints[1];
        for (int i = 1; i <= HandSortSlots; ++i) SetHandSlot(s, 1, i, CardSlot{});
        s.HandCount[1] = 0;
    } else {
        for (int i = 0; i < n; ++i) {
            const CardSlot card = CardFromNumber(handNumbers[i], s.AcePoints);
            sc.Hand[i + 1] = card.Code;
            sc.Ranks[i + 1] = card.Rank;
            sc.Points[i + 1] = card.Points;
        }
    }
    return sc;
}

std::string Describe(const Scenario& sc) {
    // Appended piece by piece: GCC 12 warns falsely on literal + string here.
    std::string out = "hand:";
    const auto card = [&](const CardCode& c) {
        out += ' ';
        out += CardToAscii(c);
    };
    for (int i = 1; i <= 11; ++i)
        if (!sc.Hand[i].IsEmpty()) card(sc.Hand[i]);
    out += "\ntable:";
    for (int i = 1; i <= 30; ++i) card(sc.State.TableCards[i]);
    out += "\npile:";
    for (int i = 1; i <= sc.State.PileCount; ++i) card(sc.State.PileCards[i]);
    out += "\naces: ";
    out += std::to_string(sc.State.AcePoints);
    return out;
}

// A record that neither evaluator writes, to see what is left untouched.
TBestSplit Sentinel() {
    TBestSplit split{};
    for (int r = 1; r <= computer::SplitRecords; ++r) {
        split[r].Comb[1] = CardCode{'x', 'x'};
        split[r].N = 77;
    }
    return split;
}

void Compare(std::mt19937& rng, int cases, int minCards, int maxCards, std::array<int, 6>& types,
             int& closedPairs) {
    for (int c = 0; c < cases; ++c) {
        const Scenario sc = RandomScenario(rng, minCards, maxCards);
        TBestSplit fast = Sentinel();
        TBestSplit slow = Sentinel();
        const std::int32_t a = computer::EvaluateHand(sc.State, sc.Hand, sc.Ranks, sc.Points, fast);
        const std::int32_t b = reference::EvaluateHand(sc.State, sc.Hand, sc.Ranks, sc.Points, slow);
        ASSERT_EQ(a, b) << Describe(sc);
        for (int r = 1; r <= computer::SplitRecords; ++r) {
            ASSERT_EQ(fast[r], slow[r]) << "record " << r << "\nfast: " << SplitText(fast)
                                        << "\nslow: " << SplitText(slow) << "\n" << Describe(sc);
            if (!fast[r].Comb[1].IsEmpty() && fast[r].Types <= 5) {
                ++types[fast[r].Types];
                closedPairs += fast[r].Close && !fast[r].Comb[2].IsEmpty() && fast[r].Comb[3].IsEmpty();
            }
        }
    }
}

TEST(EvaluateHandDifferential, MatchesLiteralReadingOnRandomPositions) {
    std::mt19937 rng(20240611);
    std::array<int, 6> types{};
    int closedPairs = 0;
    Compare(rng, 30000, 1, 8, types, closedPairs);
    // The positions must have exercised every kind of group, or the
    // comparison proves little.
    for (int t = 0; t <= 5; ++t) EXPECT_GT(types[t], 50) << "Types " << t;
    EXPECT_GT(closedPairs, 5);
}

TEST(EvaluateHandDifferential, MatchesOnNineAndTenCards) {
    std::mt19937 rng(77);
    std::array<int, 6> types{};
    int closedPairs = 0;
    Compare(rng, 1500, 9, 11, types, closedPairs);
}

}  // namespace
}  // namespace computertest
