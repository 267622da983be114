#include "engine/rules.h"

#include "fixture.h"

namespace {

using namespace enginetest;

// Clicks hand cards of seat 3 one after the other; each outcome is '+'
// (added), '-' (removed) or 'x' (refused).
std::string ClickAll(TestTable& t, const std::string& clicks) {
    std::string outcomes;
    for (const CardCode& c : Cards(clicks)) {
        int slot = 0;
        for (int i = 1; i <= t.s.HandCount[3]; ++i)
            if (t.s.HandCards[3][i] == c) slot = i;
        const SelectionClick r = ClickSelection(t.s, t.sel, 3, slot);
        outcomes += r == SelectionClick::Add ? '+' : r == SelectionClick::Remove ? '-' : 'x';
    }
    return outcomes;
}

TEST(SelectionRules, RunsAndSets) {
    struct Case { const char* hand; const char* clicks; const char* outcomes; int kind; };
    const Case cases[] = {
        {"Ah 2h 3h", "Ah 2h 3h", "+++", 3},           // a low ace starts a run
        {"Ah 2h 3h", "2h Ah", "+x", 1},               // but cannot follow the two
        {"Qs Ks As", "Qs Ks As", "+++", 3},           // the ace above the king
        {"Ks As 2s", "Ks As 2s", "++x", 3},           // never round the corner
        {"As 2s 3s", "As 2s 3s", "+++", 3},
        {"7h 7d 7c 7s 8h", "7h 7d 7c 7s", "++++", 2},
        {"7h 7d 7c 7s 8h", "7h 7d 8h", "++x", 2},     // a set takes only its rank
        {"7h 7d 7c 7s", "7h 7d 7c 7d", "+++-", 2},    // any card leaves a set
        {"7h 7d 7c", "7h 7d 7h", "++-", 1},           // back to one card
        {"5h 6h 7h 8h", "5h 6h 7h 6h", "+++x", 3},    // only the last leaves a run
        {"5h 6h 7h 8h", "5h 6h 7h 7h 7h", "+++-+", 3},
        {"5h 6h 7h", "5h 7h", "+x", 1},               // no gaps
        {"5h 6d", "5h 6d", "+x", 1},                  // no change of suit
        {"5h 5d 6h", "5h 5d 6h", "++x", 2},
        {"5h 6h", "5h 5h", "+-", 1},
    };
    for (const auto& c : cases) {
        TestTable t;
        t.Hand(3, c.hand);
        EXPECT_EQ(ClickAll(t, c.clicks), c.outcomes) << c.hand << " / " << c.clicks;
        EXPECT_EQ(t.sel.SelKind, c.kind) << c.hand << " / " << c.clicks;
    }
}

TEST(SelectionRules, RemovalClosesUpInOrder) {
    TestTable t;
    t.Hand(3, "9h 9d 9c 9s");
    ClickAll(t, "9s 9d 9h 9c 9d");
    ASSERT_EQ(t.sel.SelCount, 3);
    const CardCode expected[] = {C("9s"), C("9h"), C("9c")};
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(t.s.HandCards[3][t.sel.SelIndex[k]], expected[k - 1]) << k;
    }
    EXPECT_EQ(t.sel.SelIndex[4], 0);
}

TEST(NewMeld, LowAceMovesToTheFront) {
    struct Case { const char* hand; const char* selection; int kind; const char* laid; };
    const Case cases[] = {
        {"2c 3c Ac", "2c 3c Ac", 3, "Ac 2c 3c"},   // the ace plays low
        {"Qc Kc Ac", "Qc Kc Ac", 3, "Qc Kc Ac"},   // after a king it stays high
        {"Ac 2c 3c", "Ac 2c 3c", 3, "Ac 2c 3c"},
        {"Ah Ac Ad", "Ah Ac Ad", 2, "Ah Ac Ad"},   // a set is never reordered
    };
    for (const auto& c : cases) {
        TestTable t;
        t.Hand(3, c.hand);
        t.Select(3, c.selection);
        t.sel.SelKind = static_cast<std::uint8_t>(c.kind);
        std::vector<CardCode> laid;
        for (int slot : NewMeldOrder(t.s, t.sel, 3)) laid.push_back(t.s.HandCards[3][slot]);
        EXPECT_EQ(CardsToAscii(laid), c.laid) << c.selection;
    }
}

TEST(LayOff, EveryRowOfTheTable) {
    // The meld lies in slots 4.. ; the answer is the slot the card goes to.
    struct Case { const char* meld; const char* card; int slot; };
    const Case cases[] = {
        {"7h 7d 7c", "7s", 7},     // set: the missing suit, after the last card
        {"7h 7d 7c", "7h", 0},     // set: not a suit it already has
        {"7h 7d 7c", "8h", 0},
        {"4d 5d 6d", "3d", 4},     // run: one below the first card, in front
        {"4d 5d 6d", "7d", 7},     // run: one above the last card, at the end
        {"4d 5d 6d", "3h", 0},     // run: other suit
        {"4d 5d 6d", "8d", 0},
        {"Ad 2d 3d", "Kd", 0},     // nothing below a low ace
        {"Ad 2d 3d", "4d", 7},
        {"2c 3c 4c", "Ac", 4},     // an ace in front of a two
        {"Jc Qc Kc", "Ac", 7},     // an ace after a king
        {"Jc Qc Kc", "10c", 4},
        {"Qc Kc Ac", "Jc", 4},
        {"Qc Kc Ac", "2c", 0},     // no card after a high ace
        {"2c 3c 4c", "Ad", 0},
    };
    for (const auto& c : cases) {
        TestTable t;
        t.Meld(4, c.meld);
        const auto meld = MeldAt(t.s, 5);
        ASSERT_TRUE(meld.has_value());
        EXPECT_EQ(meld->First, 4);
        EXPECT_EQ(LayOffTarget(t.s, t.Slot(c.card), *meld), c.slot) << c.meld << " + " << c.card;
    }
}

TEST(Melds, ValidSetsAndRuns) {
    struct Case { const char* cards; bool valid; };
    const Case cases[] = {
        {"7h 7d 7c", true}, {"7h 7d 7c 7s", true}, {"7h 7d", false}, {"7h 7d 7h", false},
        {"Ah 2h 3h", true}, {"Qh Kh Ah", true}, {"Kh Ah 2h", false}, {"Ah 2h 3h 4h 5h", true},
        {"2h 3h 5h", false}, {"3h 2h 4h", false}, {"2h 3h 4d", false},
        {"10s Js Qs Ks As", true}, {"As 2s 3s 4s 5s 6s 7s 8s 9s 10s Js Qs Ks", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsValidMeld(Cards(c.cards)), c.valid) << c.cards;
    }
}

TEST(TableTarget, AimsAtMeldsAndTheFreeSpace) {
    TestTable t;
    t.Meld(1, "4d 5d 6d");      // slots 1..3
    t.Meld(6, "9s 9h 9c");      // slots 6..8
    struct Case { const char* hand; const char* selection; int d; int slot; };
    const Case cases[] = {
        {"3d", "3d", 2, 1},           // in front of the first meld
        {"7d", "7d", 3, 4},           // after it
        {"7d", "7d", 5, 4},           // two slots to the right still aims at it
        {"9d", "9d", 5, 0},           // ... so not at the set beyond
        {"9d", "9d", 7, 9},
        {"9d", "9d", 10, 9},          // one past the end aims back at the set
        {"9d", "9d", 12, 0},          // far in the free space: nothing
        {"2h 3h 4h", "2h 3h 4h", 12, 11},   // a meld goes three after the last card
        {"2h 3h 4h", "2h 3h 4h", 29, 11},
        {"2h 3h 4h", "2h 3h 4h", 10, 0},    // too close to the set
        {"2h 3h", "2h 3h", 12, 0},    // two cards play nowhere
    };
    for (const auto& c : cases) {
        t.Hand(3, c.hand);
        t.Select(3, c.selection);
        EXPECT_EQ(TableTargetAt(t.s, t.sel, 3, c.d), c.slot) << c.selection << " at " << c.d;
    }
}

TEST(TableRow, PlaysThatWouldLeaveSlot30AreRefused) {
    EXPECT_TRUE(NewMeldFits(28, 3));
    EXPECT_FALSE(NewMeldFits(28, 4));
    EXPECT_FALSE(NewMeldFits(31, 3));
    TestTable t;
    t.Meld(26, "4d 5d 6d");
    EXPECT_TRUE(LayOffFits(t.s, 29));
    EXPECT_TRUE(LayOffFits(t.s, 26));
    t.Meld(28, "4d 5d 6d");   // now 28..30
    EXPECT_FALSE(LayOffFits(t.s, 28));
    EXPECT_FALSE(LayOffFits(t.s, 31));
}

TEST(Scoring, PenaltiesAndZeroSumScores) {
    TestTable t;
    t.Hand(1, "5h 7d");         // 12
    t.Hand(2, "");
    t.Hand(3, "Kc Qc 10s");     // 30
    const Settlement r = SettleRound(t.s, 2, false);
    EXPECT_EQ(r.Penalty[1], 12);
    EXPECT_EQ(r.Penalty[3], 30);
    EXPECT_EQ(t.s.PenaltyTotal, (std::array<std::int32_t, 4>{0, 12, 0, 30}));
    EXPECT_EQ(t.s.SeatScore, (std::array<std::int32_t, 4>{0, 6, 42, -48}));
    EXPECT_EQ(t.s.SessionScore, -48);

    // A second round adds to the totals; Rummy! doubles the charge.
    t.s.StartScore = 100;
    t.Hand(1, "");
    t.Hand(2, "2h");
    const Settlement rummy = SettleRound(t.s, 1, true);
    EXPECT_EQ(rummy.Penalty[2], 4);
    EXPECT_EQ(rummy.Penalty[3], 60);
    EXPECT_EQ(t.s.PenaltyTotal, (std::array<std::int32_t, 4>{0, 12, 4, 90}));
    EXPECT_EQ(t.s.SeatScore[1] + t.s.SeatScore[2] + t.s.SeatScore[3], 0);
    EXPECT_EQ(t.s.SeatScore[3], 12 + 4 - 2 * 90);
    EXPECT_EQ(t.s.TotalScore, 100 + t.s.SeatScore[3]);
}

TEST(Scoring, AcesCostTheirPoints) {
    for (int ace : {1, 11}) {
        TestTable t(ace);
        t.Hand(1, "Ah");
        t.Hand(3, "");
        t.Hand(2, "");
        EXPECT_EQ(SettleRound(t.s, 3, false).Penalty[1], ace);
        EXPECT_EQ(SettleRound(t.s, 3, true).Penalty[1], 2 * ace);
    }
}

}  // namespace
