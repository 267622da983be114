#include "fixture.h"

namespace {

using namespace enginetest;

TEST(TableState, SortHandBySuitAndByRank) {
    struct Case { int order; const char* hand; const char* sorted; };
    const Case cases[] = {
        {2, "Ah 2h 5c Kd", "2h Ah 5c Kd"},
        {1, "Ah 2h 5c Kd", "2h 5c Kd Ah"},
        // Hearts, clubs, diamonds, spades; each suit ascending, aces last.
        {2, "As 2s Kc 3d 9h Ac 10h 4d", "9h 10h Kc Ac 3d 4d 2s As"},
        // Equal ranks keep their present order in the rank sort.
        {1, "7s 7h 7d 2c", "2c 7s 7h 7d"},
        {0, "Ah 2h", "2h Ah"},   // an unknown order sorts by suit
    };
    for (const auto& c : cases) {
        TestTable t;
        t.s.SortOrder = static_cast<std::uint8_t>(c.order);
        t.Hand(1, c.hand);
        EXPECT_EQ(t.HandText(1), c.sorted) << c.hand;
    }
}

TEST(TableState, SortHandCompactsGaps) {
    TestTable t;
    t.Hand(3, "2h 3h 4h 5h");
    SetHandSlot(t.s, 3, 2, CardSlot{});
    SortHand(t.s, 3);
    EXPECT_EQ(t.s.HandCount[3], 3);
    EXPECT_EQ(t.HandText(3), "2h 4h 5h");
    EXPECT_TRUE(t.s.HandCards[3][4].IsEmpty());
    EXPECT_EQ(t.s.HandRank[3][4], EmptyValue);
}

TEST(TableState, SeatMapping) {
    // rows: this machine's role; columns: the roles at local seats 1, 2, 3
    const int expected[4][4] = {{}, {0, 2, 3, 1}, {0, 3, 1, 2}, {0, 1, 2, 3}};
    for (int own = 1; own <= 3; ++own) {
        for (int seat = 1; seat <= 3; ++seat) {
            EXPECT_EQ(LocalSeatOf(expected[own][seat], own), seat) << own << " " << seat;
        }
    }
    EXPECT_EQ(SeatOfPhase(2), 2);
    EXPECT_EQ(SeatOfPhase(13), 3);
}

TEST(TableState, GameModeIsDerived) {
    TableState s;
    EXPECT_EQ(GameModeOf(s), GameMode::Local);
    s.AccountState = 3;
    EXPECT_EQ(GameModeOf(s), GameMode::Account);
    s.NetMode = true;
    EXPECT_EQ(GameModeOf(s), GameMode::Net);
    s.OnlineMode = true;
    EXPECT_EQ(GameModeOf(s), GameMode::Tourney);
}

}  // namespace
