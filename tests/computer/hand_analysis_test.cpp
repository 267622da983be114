#include <gtest/gtest.h>

#include <string>

#include "computer/hand_analysis.h"
#include "position.h"

namespace computertest {
namespace {

using computer::AllPlaceable;
using computer::TBestSplit;

// A table laid from slot 1 with two empty slots between melds.
void LayTable(Position& p, const std::string& melds) {
    int slot = 1;
    std::string meld;
    for (std::size_t i = 0; i <= melds.size(); ++i) {
        if (i == melds.size() || melds[i] == '|') {
            if (!meld.empty()) {
                p.Meld(slot, meld);
                slot += static_cast<int>(Cards(meld).size()) + 2;
            }
            meld.clear();
        } else {
            meld += melds[i];
        }
    }
}

TEST(EvaluateHand, ScoresAndBestSplits) {
    struct Case {
        const char* hand;     // in hand order
        const char* table;    // melds from slot 1, "|" between them
        const char* pile;     // bottom first
        std::int32_t score;
        const char* split;
    };
    const Case cases[] = {
        // Every card placeable at once.
        {"7h 7d 7c", "", "", AllPlaceable, "7h 7d 7c"},
        {"5h 6h 7h", "", "", AllPlaceable, "5h 6h 7h"},
        {"Qs Ks As", "", "", AllPlaceable, "Qs Ks As"},
        {"2h 3h Ah", "", "", AllPlaceable, "2h 3h Ah"},
        {"4h", "Ah 2h 3h", "", AllPlaceable, "4h"},
        {"9c", "9h 9d 9s", "", AllPlaceable, "9c"},
        // Three lone cards without outs: 8 x 10^7 + 100 - 21.
        {"2h 9c Kd", "", "", 80000079, "2h | 9c | Kd"},
        // K-A-2 is no meld; A-2 and K-A score alike and A-2 comes first.
        {"2h Kh Ah", "", "", 98010087, "2h Ah | Kh"},
        // One short inside: the six unseen gives one out, the six on the pile
        // drops the group and leaves 4-5 touching (the three is the out).
        {"4h 5h 7h", "", "", 108010084, "4h 5h 7h"},
        {"4h 5h 7h", "", "6h", 98010084, "4h 5h | 7h"},
        // Two short survives only with both missing cards unseen.
        {"3h 5h 7h", "", "", 108020085, "3h 5h 7h"},
        {"3h 5h 7h", "", "4h", 98010085, "5h 7h | 3h"},
        // Two groups, one of them a lone card that lays off: bonus 9; with a
        // third group the bonus comes from the two open groups.
        {"9c 5d 6d", "9h 9d 9s", "", 109020080, "5d 6d | 9c"},
        {"9c 5d 6d Jh", "9h 9d 9s", "", 98020070, "5d 6d | 9c | Jh"},
        // A pair whose other two cards are seen is dropped.
        {"7h 7d 2c", "7s 8s 9s", "7c", 80000084, "7h | 7d | 2c"},
        {"7h 7d 2c", "", "", 98020084, "7h 7d | 2c"},
        // The pile top copied into the hand counts twice; five sevens seen
        // leave no out rather than a wrapped count.
        {"7h 7d", "", "7h", 108010086, "7h 7d"},
        {"7h 7d", "", "7c 7s 7h", 96000086, "7h | 7d"},
        // A queen bridges to a run that starts with a low ace (the king
        // between unseen).
        {"Qh", "Ah 2h 3h", "", 108010090, "Qh"},
        {"Qh", "Ah 2h 3h", "Kh", 105000090, "Qh"},
        // Pair plus neighbour: the ace below the two is an out.
        {"2h 2d 3h", "", "", 108040093, "2h 2d 3h"},
        {"2h 2d 3h", "", "Ah", 108030093, "2h 2d 3h"},
    };
    for (const Case& c : cases) {
        Position p;
        LayTable(p, c.table);
        p.Pile(c.pile);
        TBestSplit split{};
        EXPECT_EQ(p.Evaluate(c.hand, split), c.score) << c.hand << " / " << c.table << " / " << c.pile;
        EXPECT_EQ(SplitText(split), c.split) << c.hand << " / " << c.table << " / " << c.pile;
    }
}

TEST(EvaluateHand, GroupRecordsCarryTheirShape) {
    struct Case {
        const char* hand;
        const char* pile;
        bool close;
        int types;
        int summ;
        int n;
    };
    const Case cases[] = {
        {"4h 5h 7h", "", false, 4, 16, 1},
        {"3h 5h 7h", "", false, 5, 15, 2},
        {"2h 2d 3h", "", false, 5, 7, 4},
        {"5h 6h 7h 8h", "", true, 0, 0, 0},
        {"5h 6h 8h 9h", "", false, 4, 28, 1},    // missing third place
        {"5h 7h 8h 9h", "", false, 5, 29, 1},    // missing second place
        {"Ah 2h 3h 5h", "", false, 5, 11, 1},    // A-2-3-_-5
        {"10h Jh Qh Ah", "", false, 5, 31, 1},   // missing the king, fourth place
    };
    for (const Case& c : cases) {
        Position p;
        p.Pile(c.pile);
        TBestSplit split{};
        p.Evaluate(c.hand, split);
        EXPECT_EQ(GroupText(split[1]), std::string(c.hand)) << c.hand;
        EXPECT_EQ(split[1].Close, c.close) << c.hand;
        EXPECT_EQ(split[1].Types, c.types) << c.hand;
        EXPECT_EQ(split[1].Summ, c.summ) << c.hand;
        EXPECT_EQ(split[1].N, c.n) << c.hand;
        EXPECT_TRUE(split[2].Comb[1].IsEmpty()) << c.hand;
    }
}

TEST(EvaluateHand, ElevenPointAcesCountInTheScore) {
    Position p(11);
    TBestSplit split{};
    EXPECT_EQ(p.Evaluate("Ah 9c Kd", split), 80000000 + 100 - 30);
    EXPECT_EQ(split[1].Summ, 11);
}

TEST(EvaluateHand, EmptyAndOversizedHandsLeaveTheSplitAlone) {
    Position p;
    TBestSplit split{};
    split[1].Comb[1] = C("Kh");
    split[1].N = 42;
    const TBestSplit before = split;
    EXPECT_EQ(p.Evaluate("", split), -1);
    EXPECT_EQ(p.Evaluate("2h 3h 4h 5h 6h 7h 8h 9h 10h Jh Qh", split), -1);
    EXPECT_EQ(split, before);
    EXPECT_NE(p.Evaluate("2h 3h 4h 5h 6h 7h 8h 9h 10h Jh", split), -1);
}

TEST(EvaluateHand, BestSplitEndsInBlankRecords) {
    Position p;
    TBestSplit split{};
    for (auto& record : split) {
        record.Comb[1] = C("Kh");
        record.Types = 3;
    }
    p.Evaluate("2h 9c Kd", split);
    for (int r = 4; r <= computer::SplitRecords; ++r) {
        EXPECT_EQ(split[r], computer::TCombH{}) << r;
    }
}

TEST(TableReading, LayOffAndGapBridgeKinds) {
    struct Case {
        int first;           // slot of the meld's first card
        const char* meld;
        const char* card;
        int layOff;
        int gapBridge;
    };
    const Case cases[] = {
        {1, "9h 9d 9s", "9c", 1, 0},
        {1, "5h 6h 7h", "8h", 2, 0},
        {1, "5h 6h 7h", "4h", 2, 0},
        {1, "5h 6h 7h", "8d", 0, 0},
        {1, "5h 6h 7h", "9h", 0, 1},
        {1, "5h 6h 7h", "3h", 0, 2},
        {1, "2h 3h 4h", "Ah", 2, 0},     // the ace in front of a two
        {1, "Jh Qh Kh", "Ah", 2, 0},     // the ace after a king
        {1, "Ah 2h 3h", "Kh", 0, 0},     // nothing goes below a low ace...
        {1, "Ah 2h 3h", "Qh", 0, 2},     // ...but the queen counts as two below it
        {1, "Ah 2h 3h", "4h", 2, 0},
        {1, "3h 4h 5h", "Ah", 0, 2},     // the two between
        {1, "10h Jh Qh", "Ah", 0, 1},
        {28, "5h 6h 7h", "8h", 0, 0},    // a stretch still running at slot 30 is not read
        {27, "5h 6h 7h", "8h", 2, 0},
    };
    for (const Case& c : cases) {
        Position p;
        p.Meld(c.first, c.meld);
        const CardSlot card = p.Slot(C(c.card));
        EXPECT_EQ(computer::LayOffKind(p.s, card.Code, card.Rank), c.layOff) << c.meld << " + " << c.card;
        EXPECT_EQ(computer::GapBridgeKind(p.s, card.Code, card.Rank), c.gapBridge)
            << c.meld << " + " << c.card;
    }
}

TEST(TableReading, FirstMeldThatTakesTheCardDecides) {
    Position p;
    p.Meld(1, "9h 9d 9s");
    p.Meld(6, "6c 7c 8c");
    const CardSlot nine = p.Slot(C("9c"));
    EXPECT_EQ(computer::LayOffKind(p.s, nine.Code, nine.Rank), 1);
}

TEST(SeenCards, CountsPileTableAndHand) {
    Position p;
    p.Meld(1, "7s 8s 9s");
    p.Pile("7c 7h");
    CardArray hand;
    hand.fill(EmptyCard);
    hand[1] = C("7h");   // also on the pile: counted twice
    hand[2] = C("7d");
    EXPECT_EQ(computer::UnseenCard(p.s, C("7s"), hand), 0);
    EXPECT_EQ(computer::UnseenCard(p.s, C("7d"), hand), 0);
    EXPECT_EQ(computer::UnseenCard(p.s, C("8h"), hand), 1);
    // 7s, 7c, 7h, 7h, 7d: five seen, no out left.
    EXPECT_EQ(computer::UnseenRank(p.s, '7', hand), 0);
    EXPECT_EQ(computer::UnseenRank(p.s, '8', hand), 3);
    EXPECT_EQ(computer::UnseenRank(p.s, '2', hand), 4);
}

TEST(SeenCards, PileIsReadToSlot32Only) {
    Position p;
    std::string pile;
    for (int i = 0; i < 32; ++i) pile += "2c ";
    p.Pile(pile + "9d");
    CardArray hand;
    hand.fill(EmptyCard);
    EXPECT_EQ(computer::UnseenCard(p.s, C("9d"), hand), 1);
}

}  // namespace
}  // namespace computertest
