#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "computer/move_policy.h"
#include "computer/self_play.h"
#include "engine/invariants.h"
#include "engine/rules.h"
#include "position.h"

namespace computertest {
namespace {

using computer::ComputerDecide;
using computer::TBestSplit;

// The selection as "slot,slot,...".
std::string Selection(const engine::Selection& s) {
    std::string out;
    for (int k = 1; k <= s.SelCount; ++k) {
        if (k > 1) out += ',';
        out += std::to_string(s.SelIndex[k]);
    }
    return out;
}

TEST(DrawChoice, PileTopOnlyWhenItGainsMoreThanTheThreshold) {
    struct Case {
        int aces;
        const char* hand;
        const char* table;
        const char* pileTop;
        int expected;
        const char* why;
    };
    const Case cases[] = {
        {1, "7h 7d 2s 5c 9d Jc Ks", "", "7c", 1, "completes a set"},
        {1, "2h 6h Jh 5d Kd 3s 9s", "", "4c", 2, "lowers the points only"},
        // The ten of clubs lies two above 6c-7c-8c with the nine unseen: one
        // more out. Given back for the king it gains exactly 10,000...
        {1, "2h 6h Jh 5d Kd 3s 9s", "6c 7c 8c", "10c", 2, "one out, same points"},
        // ...and for an 11-point ace one point more.
        {11, "2h 6h Jh 5d Ad 3s 9s", "6c 7c 8c", "10c", 1, "one out, fewer points"},
    };
    for (const Case& c : cases) {
        Position p(c.aces);
        p.Hand(1, c.hand);
        if (*c.table) p.Meld(1, c.table);
        p.Pile(std::string("3d ") + c.pileTop);
        p.s.TurnPhase = 1;
        const std::string handBefore = p.HandText(1);
        EXPECT_EQ(ComputerDecide(p.s, p.sel, 1, 1), c.expected) << c.why;
        EXPECT_EQ(p.HandText(1), handBefore) << c.why;
        EXPECT_EQ(p.sel.SelCount, 0) << c.why;
        EXPECT_EQ(p.s.PileCount, 2) << c.why;
    }
}

TEST(PlayChoice, MeldsWaitUntilTheEndLooksNear) {
    struct Case {
        int seat;
        int stockNext;
        int otherCount;    // the seat after `seat`
        int thirdCount;    // the seat after that
        bool lays;
    };
    const Case cases[] = {
        {1, 34, 4, 4, false},
        {1, 35, 4, 4, true},
        {1, 34, 3, 4, true},
        {1, 34, 4, 3, true},
        {2, 34, 4, 4, false},
        {2, 34, 4, 3, true},   // seat 1 close to going out
        {2, 34, 3, 4, true},   // seat 3 close to going out
        {2, 40, 7, 7, true},
    };
    for (const Case& c : cases) {
        Position p;
        p.Hand(c.seat, "7h 7d 7c 2s 4d Qc");
        const int other = c.seat % 3 + 1;
        const int third = other % 3 + 1;
        p.s.HandCount[other] = static_cast<std::uint8_t>(c.otherCount);
        p.s.HandCount[third] = static_cast<std::uint8_t>(c.thirdCount);
        p.s.StockNext = static_cast<std::uint8_t>(c.stockNext);
        p.s.TurnPhase = static_cast<std::uint8_t>(c.seat + 10);
        const int result = ComputerDecide(p.s, p.sel, c.seat, 2);
        if (c.lays) {
            EXPECT_EQ(result, 1) << c.seat << " " << c.stockNext;
            EXPECT_EQ(p.sel.SelKind, 2);
            EXPECT_EQ(Selection(p.sel), "1,2,5") << p.HandText(c.seat);   // 7h 7c Qc 4d 7d 2s
        } else {
            // Keeps the sevens and gives back the queen, the costliest loose card.
            EXPECT_EQ(result, 0) << c.seat << " " << c.stockNext;
            EXPECT_EQ(Selection(p.sel), std::to_string(p.HandSlotOf(c.seat, "Qc")));
            EXPECT_EQ(p.sel.SelKind, 1);
        }
    }
}

TEST(PlayChoice, LaysEverythingDownInOneTurnAndGoesOut) {
    Position p;
    p.Meld(1, "10d Jd Qd");
    p.Hand(1, "5h 6h 7h 9s 9d 9c Kd 3s");
    p.Hand(2, "2c 3c 5c 8c 10c Jc Qc");
    p.Hand(3, "2d 3d 4d 5d 6d 7d 8d");
    p.Pile("4s");
    p.s.TurnPhase = 11;
    computer::ComputerSeat seat;
    p.game.SetSeatController(1, &seat);

    const std::vector<std::string> tables = {
        "1:10d 2:Jd 3:Qd 6:5h 7:6h 8:7h",
        "1:10d 2:Jd 3:Qd 6:5h 7:6h 8:7h 11:9c 12:9d 13:9s",
        "1:10d 2:Jd 3:Qd 4:Kd 7:5h 8:6h 9:7h 12:9c 13:9d 14:9s",
    };
    for (const std::string& expected : tables) {
        p.game.MainTimerTick();
        EXPECT_EQ(p.TableText(), expected);
        EXPECT_EQ(p.s.TurnPhase, 11);
        EXPECT_TRUE(CheckInvariants(p.s).empty());
    }
    p.game.MainTimerTick();
    EXPECT_EQ(p.s.TurnPhase, 6);
    EXPECT_EQ(p.s.HandCount[1], 0);
    EXPECT_EQ(CardToAscii(p.s.PileCards[p.s.PileCount]), "3s");
    // Everything laid in one turn: a "Rummy!", each loser charged double.
    EXPECT_EQ(p.s.PenaltyTotal[2], 2 * (2 + 3 + 5 + 8 + 10 + 10 + 10));
    EXPECT_EQ(p.s.PenaltyTotal[3], 2 * (2 + 3 + 4 + 5 + 6 + 7 + 8));
}

TEST(PlayChoice, LastCardIsAlwaysDiscarded) {
    Position p;
    p.Meld(1, "Ah 2h 3h");
    p.Hand(1, "4h");
    EXPECT_EQ(ComputerDecide(p.s, p.sel, 1, 2), 0);
    EXPECT_EQ(Selection(p.sel), "1");
    EXPECT_EQ(p.sel.SelKind, 1);

    // With a second card to give back the same four is laid off first.
    p.Hand(1, "4h 9s");
    EXPECT_EQ(ComputerDecide(p.s, p.sel, 1, 2), 4);
    EXPECT_EQ(Selection(p.sel), "1");
}

TEST(PlayChoice, LowerSlotWinsATie) {
    // The queen and the jack are worth the same to give back; the one in the
    // lower slot goes, whichever way the hand is sorted.
    for (const int order : {2, 1}) {
        Position p;
        p.s.SortOrder = static_cast<std::uint8_t>(order);
        p.Hand(1, "2h 6h Qh 4c Jd");
        EXPECT_EQ(ComputerDecide(p.s, p.sel, 1, 2), 0);
        const int queen = p.HandSlotOf(1, "Qh");
        const int jack = p.HandSlotOf(1, "Jd");
        EXPECT_EQ(Selection(p.sel), std::to_string(std::min(queen, jack))) << p.HandText(1);
    }
}

TEST(PlayChoice, AcesLayOffAtBothEndsOfRuns) {
    struct Case {
        const char* table;
        const char* hand;
        int result;
        const char* discardOrLay;   // the selected card
    };
    const Case cases[] = {
        {"2h 3h 4h", "Ah 9s", 1, "Ah"},
        {"Jh Qh Kh", "Ah 9s", 4, "Ah"},
        {"Ah 2h 3h", "Kh 9s", 0, "Kh"},   // no king below a low ace: the king goes
        {"Ah 2h 3h", "4h 9s", 4, "4h"},
    };
    for (const Case& c : cases) {
        Position p;
        p.Meld(1, c.table);
        p.Hand(1, c.hand);
        EXPECT_EQ(ComputerDecide(p.s, p.sel, 1, 2), c.result) << c.table << " + " << c.hand;
        ASSERT_EQ(p.sel.SelCount, 1);
        EXPECT_EQ(CardToAscii(p.s.HandCards[1][p.sel.SelIndex[1]]), c.discardOrLay);
    }
}

TEST(LayOffSlot, WhereACardGoes) {
    struct Case {
        int first;
        const char* meld;
        const char* card;
        int slot;
    };
    const Case cases[] = {
        {1, "9h 9d 9s", "9c", 4},
        {4, "5h 6h 7h", "8h", 7},
        {4, "5h 6h 7h", "4h", 4},
        {4, "2h 3h 4h", "Ah", 4},
        {4, "Jh Qh Kh", "Ah", 7},
        {4, "Ah 2h 3h", "Kh", 0},
        {4, "Ah 2h 3h", "4h", 7},
        {4, "5h 6h 7h", "5d", 0},
        // An ace meets the run from the two to the king at both ends: it goes
        // after the king.
        {1, "2h 3h 4h 5h 6h 7h 8h 9h 10h Jh Qh Kh", "Ah", 13},
    };
    for (const Case& c : cases) {
        Position p;
        p.Meld(c.first, c.meld);
        const CardSlot card = p.Slot(C(c.card));
        const int slot = computer::LayOffSlot(p.s, card.Code, card.Rank);
        EXPECT_EQ(slot, c.slot) << c.meld << " + " << c.card;
        // Where the user would be allowed to lay the card too, so that peers
        // that check a received lay-off accept the computer's.
        EXPECT_EQ(slot, LayOffTarget(p.s, card, *MeldAt(p.s, c.first))) << c.meld << " + " << c.card;
    }
}

TEST(LayOffSlot, StretchStillRunningAtSlot30IsNotRead) {
    Position p;
    p.Meld(28, "5h 6h 7h");
    const CardSlot eight = p.Slot(C("8h"));
    EXPECT_EQ(computer::LayOffSlot(p.s, eight.Code, eight.Rank), 0);
    p.Meld(1, "9h 9d 9s");
    const CardSlot nine = p.Slot(C("9c"));
    EXPECT_EQ(computer::LayOffSlot(p.s, nine.Code, nine.Rank), 4);
}

TEST(ComputerPlace, NewMeldsGoThreeSlotsAfterTheLastCard) {
    struct Case {
        const char* table;   // at slot 5 when given
        int slot;
    };
    for (const Case& c : {Case{"", 1}, Case{"9d 9c 9s", 10}}) {
        Position p;
        if (*c.table) p.Meld(5, c.table);
        p.Hand(1, "5h 6h 7h Ks");
        EXPECT_EQ(ComputerDecide(p.s, p.sel, 1, 2), c.slot) << c.table;
        EXPECT_EQ(Selection(p.sel), "1,2,3");
        EXPECT_EQ(p.sel.SelKind, 3);
    }
}

TEST(ComputerPlace, LowAceRunIsSelectedInHandOrder) {
    Position p;
    p.Hand(1, "Ah 2h 3h Ks");   // the hand reads 2h 3h Ah Ks
    EXPECT_EQ(ComputerDecide(p.s, p.sel, 1, 2), 1);
    EXPECT_EQ(Selection(p.sel), "1,2,3");
    EXPECT_EQ(p.sel.SelKind, 3);
    EXPECT_EQ(NewMeldOrder(p.s, p.sel, 1), (std::vector<int>{3, 1, 2}));   // played A-2-3
}

TEST(ComputerPlace, SecondCardOfATouchingPairWhenTheFirstDoesNotLayOff) {
    Position p;
    p.Meld(1, "9s 10s Js");
    TBestSplit split{};
    split[1].Comb[1] = C("8h");
    split[1].Comb[2] = C("Qs");
    split[1].Close = true;
    p.Hand(1, "8h Qs 2c");
    EXPECT_EQ(computer::ComputerPlace(p.s, p.sel, 1, split), 4);
    EXPECT_EQ(CardToAscii(p.s.HandCards[1][p.sel.SelIndex[1]]), "Qs");
    EXPECT_EQ(p.sel.SelCount, 1);
}

TEST(PlayChoice, PlaysThatDoNotFitBecomeDiscards) {
    {
        // The next meld would start at slot 31.
        Position p;
        p.Meld(26, "9d 9c 9s");
        p.Hand(1, "5h 6h 7h Ks");
        EXPECT_EQ(ComputerDecide(p.s, p.sel, 1, 2), 0);
        EXPECT_EQ(Selection(p.sel), std::to_string(p.HandSlotOf(1, "Ks")));
    }
    {
        // A whole hand that would fit nowhere: the best trial discard goes.
        Position p;
        p.Meld(26, "9d 9c 9s");
        p.Hand(1, "5h 6h 7h");
        EXPECT_EQ(ComputerDecide(p.s, p.sel, 1, 2), 0);
        EXPECT_EQ(Selection(p.sel), "3");   // 5h-6h waits at both ends
    }
    {
        // A lay-off pushes the row right and needs slot 30 empty.
        Position p;
        p.Meld(1, "2h 3h 4h");
        p.Meld(28, "9d 9c 9s");
        p.Hand(1, "5h Ks");
        EXPECT_EQ(ComputerDecide(p.s, p.sel, 1, 2), 0);
        EXPECT_EQ(Selection(p.sel), std::to_string(p.HandSlotOf(1, "Ks")));
    }
}

TEST(SelfPlay, RoundsEndSoundlyAndRepeatFromTheSameSeed) {
    computer::SelfPlay first(7, 1);
    computer::SelfPlay second(7, 1);
    int violations = 0;
    int won = 0;
    const auto check = [&](const char*) { violations += !CheckInvariants(first.Game().State()).empty(); };
    for (int round = 0; round < 150; ++round) {
        const computer::RoundOutcome a = first.PlayRound(check);
        const computer::RoundOutcome b = second.PlayRound();
        EXPECT_FALSE(a.Stalled);
        EXPECT_EQ(a.RefusedPlays, 0);
        EXPECT_EQ(a.Winner, b.Winner);
        EXPECT_EQ(a.Operations, b.Operations);
        won += a.End == RoundEnd::Won;
    }
    EXPECT_EQ(violations, 0);
    EXPECT_GT(won, 100);
    // 150 rounds run past the 20-round cycle into new sessions.
    EXPECT_EQ(first.Game().State().GameNo, 150 % CycleLength);
}

}  // namespace
}  // namespace computertest
