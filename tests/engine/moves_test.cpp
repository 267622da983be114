/*
 * Tests single moves on the TestTable fixture: taking from the pile (source 1) or the stock
 * (source 2), laying off and laying new melds in the table row of slots 1 to 30, discarding, and
 * ending a round by going out, by Rummy or with an empty stock. Each test builds hands, melds,
 * pile and stock from card text, sets TurnPhase, makes one move, then checks the state, the logged
 * flights, effects, plates and round ends, and the invariants. Play takes the seat, a kind (1 lays
 * at a slot, 2 discards with slot 0) and the target slot.
 */
#include "fixture.h"

namespace {

using namespace enginetest;

TEST(TakeCard, FromThePileAndFromTheStock) {
    TestTable t;
    t.Hand(1, "5h 9c 2d 3d 4s 6s Ks");
    t.Hand(2, "5c 9h 2c 3c 4h 6h Kh");
    t.Hand(3, "5d 9d 2s 3s 4d 6d Kd");
    t.Pile("Qh");
    t.Stock("Jd");
    t.s.TurnPhase = 3;

    // Phase 3 is seat 3's draw phase; taking moves it to 13, the same seat's play phase.
    t.Take(3, 1);
    EXPECT_EQ(t.s.PileCount, 0);
    EXPECT_TRUE(t.s.PileCards[1].IsEmpty());
    EXPECT_EQ(t.HandText(3), "Qh 4d 5d 6d 9d Kd 2s 3s");
    EXPECT_EQ(t.s.HandCount[3], 8);
    EXPECT_EQ(t.s.TurnPhase, 13);
    EXPECT_TRUE(t.Controls().Button7Enabled);
    ASSERT_EQ(t.events.Flights.size(), 1u);
    EXPECT_EQ(t.events.Flights[0].From.Where, Spot::PileTop);
    EXPECT_EQ(t.events.Flights[0].To.Where, Spot::HandCard);
    EXPECT_EQ(t.events.Flights[0].To.Slot, 1);   // where the queen now lies
    EXPECT_TRUE(t.events.Flights[0].FaceUp);
    EXPECT_TRUE(t.link.Sent.empty()) << "a local game sends nothing";
    ASSERT_EQ(t.events.Effects.size(), 1u);
    EXPECT_EQ(t.events.Effects[0].Name, "WHodsDo");
    EXPECT_TRUE(t.events.Effects[0].Wait);

    t.events.Clear();
    t.s.TurnPhase = 1;
    // Three 7-card hands plus one pile card leave 52 - 22 = 30 stock cards, so one take leaves 29
    // and moves StockNext to 24.
    t.Take(1, 2);
    EXPECT_EQ(t.s.StockNext, 24);
    EXPECT_EQ(t.s.StockCount, 29);
    EXPECT_EQ(t.HandText(1), "5h 9c 2d 3d Jd 4s 6s Ks");
    // Seat 1 draws in phase 1 and then plays in phase 11.
    EXPECT_EQ(t.s.TurnPhase, 11);
    ASSERT_EQ(t.events.Flights.size(), 1u);
    EXPECT_FALSE(t.events.Flights[0].FaceUp) << "an opponent's stock card flies face down";
    EXPECT_EQ(t.events.Flights[0].To.Where, Spot::HandCentre);
}

TEST(TakeCard, OnlyInTheSeatsDrawPhaseAndFromAFullSource) {
    TestTable t;
    t.Hand(1, "5h");
    t.Hand(2, "6h");
    t.Hand(3, "7h");
    t.Stock();
    t.s.TurnPhase = 2;
    // Refused because the pile is empty; seat 1's take is refused for the phase. Neither moves a
    // card or logs an event.
    EXPECT_EQ(t.Take(2, 1), MoveCheck::SourceEmpty) << "the pile is empty";
    EXPECT_EQ(t.Take(1, 2), MoveCheck::WrongPhase) << "not seat 1's turn";
    EXPECT_EQ(t.s.PileCount, 0);
    // 52 cards minus the three in hand.
    EXPECT_EQ(t.s.StockCount, 49);
    EXPECT_TRUE(t.events.Log.empty());
    t.s.TurnPhase = 12;
    t.Select(2, "6h");
    // A discard by seat 1 in seat 2's play phase is refused and keeps the selection.
    EXPECT_EQ(t.Play(1, 2, 0), MoveCheck::WrongPhase);
    EXPECT_EQ(t.sel.SelCount, 1);
}

TEST(TakeCard, NoFlightWhenFlyingIsOff) {
    TestTable t;
    t.s.FlyCards = false;
    t.Hand(1, "5h");
    t.Hand(2, "6h");
    t.Hand(3, "7h");
    t.Stock();
    t.s.TurnPhase = 2;
    t.Take(2, 2);
    EXPECT_TRUE(t.events.Flights.empty());
    // The card still arrives; only the flight is left out.
    EXPECT_EQ(t.s.HandCount[2], 2);
}

TEST(PlayCards, LayOffShiftsTheRestOfTheRow) {
    TestTable t;
    t.Meld(1, "4d 5d 6d");
    t.Meld(6, "9s 9h 9c");
    t.Meld(11, "Jc Qc Kc");
    t.Hand(1, "3d 8h 8s");
    t.Hand(2, "2h");
    t.Hand(3, "2s");
    t.Stock();
    t.s.TurnPhase = 11;

    t.Select(1, "3d");
    // 3d goes in front of the run at slot 1, and every card from there on moves one slot right:
    // 1-3 to 2-4, 6-8 to 7-9, 11-13 to 12-14.
    EXPECT_EQ(t.Play(1, 1, 1), MoveCheck::Ok);
    EXPECT_EQ(t.TableText(), "1:3d 2:4d 3:5d 4:6d 7:9s 8:9h 9:9c 12:Jc 13:Qc 14:Kc");
    EXPECT_EQ(t.HandText(1), "8h 8s");
    // Laying during the turn sets HasLaid to 1; the turn is not passed.
    EXPECT_EQ(t.s.HasLaid[1], 1);
    EXPECT_EQ(t.s.TurnPhase, 11) << "a lay-off keeps the turn";
    EXPECT_EQ(t.sel.SelCount, 0);
    EXPECT_TRUE(CheckInvariants(t.s).empty());
}

TEST(PlayCards, LayOffAtTheEndOfTheRow) {
    TestTable t;
    t.Meld(27, "4d 5d 6d");   // 27..29
    t.Hand(1, "7d 8s");
    t.Hand(2, "2h");
    t.Hand(3, "2s");
    t.Stock();
    t.s.TurnPhase = 11;
    t.Select(1, "7d");
    // A lay-off on the last card of the row fits when slot 30 is still free.
    EXPECT_EQ(t.Play(1, 1, 30), MoveCheck::Ok);
    EXPECT_EQ(t.TableText(), "27:4d 28:5d 29:6d 30:7d");

    // The row is full to slot 30 now: a further lay-off would push 7d off it.
    t.Hand(1, "3d 8s");
    t.Stock();
    t.Select(1, "3d");
    t.events.Clear();
    // Refused because the shift would move a card beyond slot 30; nothing moves and nothing is
    // logged.
    EXPECT_EQ(t.Play(1, 1, 27), MoveCheck::DoesNotFit);
    EXPECT_EQ(t.TableText(), "27:4d 28:5d 29:6d 30:7d");
    EXPECT_EQ(t.HandText(1), "3d 8s");
    EXPECT_TRUE(t.events.Log.empty()) << "a refused play moves and says nothing";
}

TEST(PlayCards, NewMeldGoesInSelectionOrderCardByCard) {
    TestTable t;
    t.Meld(1, "9s 9h 9c");
    t.Hand(3, "5h 6h 7h 8h Kd");
    t.Hand(1, "2c");
    t.Hand(2, "2h");
    t.Stock();
    t.s.TurnPhase = 13;
    t.Select(3, "5h 6h 7h 8h");
    // Each of the four cards moves separately, so one WHodsDo effect and one flight per card.
    EXPECT_EQ(t.Play(3, 1, 6), MoveCheck::Ok);
    EXPECT_EQ(t.TableText(), "1:9s 2:9h 3:9c 6:5h 7:6h 8:7h 9:8h");
    EXPECT_EQ(t.HandText(3), "Kd");
    EXPECT_EQ(t.EffectCount("WHodsDo"), 4);
    EXPECT_EQ(t.events.Flights.size(), 4u);
    EXPECT_TRUE(t.Controls().Button7Enabled) << "cards are left to sort";
    EXPECT_EQ(t.sel.SelCount, 0);
    // After the play the selection is empty and its kind is back to 1.
    EXPECT_EQ(t.sel.SelKind, 1);

    // A meld that would reach beyond slot 30 is refused before anything moves.
    TestTable full;
    full.Meld(25, "9s 9h 9c");   // the next meld would start at 30
    full.Hand(3, "5h 6h 7h Kd");
    full.Hand(1, "2c");
    full.Hand(2, "2h");
    full.Stock();
    full.s.TurnPhase = 13;
    full.Select(3, "5h 6h 7h");
    // Three cards from slot 30 would reach slot 32.
    EXPECT_EQ(full.Play(3, 1, 30), MoveCheck::DoesNotFit);
    EXPECT_EQ(full.HandText(3), "5h 6h 7h Kd");
    EXPECT_EQ(full.sel.SelCount, 3) << "the selection stays for another try";
}

TEST(PlayCards, LowAceRunIsLaidAceFirst) {
    TestTable t;
    t.Hand(2, "2c 3c Ac 9d");
    t.Hand(1, "2h");
    t.Hand(3, "2s");
    t.Stock();
    t.s.TurnPhase = 12;
    t.Select(2, "2c 3c Ac");
    // Kind 3 marks the selection as a run.
    t.sel.SelKind = 3;
    t.Play(2, 1, 1);
    EXPECT_EQ(t.TableText(), "1:Ac 2:2c 3:3c");
}

TEST(PlayCards, DiscardPassesTheTurn) {
    TestTable t;
    t.Hand(3, "5h 9c");
    t.Hand(1, "2c");
    t.Hand(2, "2h");
    t.Pile("Kd");
    t.Stock();
    t.s.TurnPhase = 13;
    // HasLaid 1 means seat 3 laid during this turn; the discard moves it to 2.
    t.s.HasLaid[3] = 1;
    t.Select(3, "9c");
    t.Play(3, 2, 0);
    EXPECT_EQ(t.s.PileCount, 2);
    EXPECT_EQ(t.s.PileCards[2], C("9c"));
    // The discard passes the turn to seat 1's draw phase.
    EXPECT_EQ(t.s.TurnPhase, 1);
    EXPECT_EQ(t.s.HasLaid[3], 2);
    EXPECT_TRUE(CheckInvariants(t.s).empty());
}

TEST(RoundEnd, GoingOutAndRummy) {
    struct Case {
        const char* name;
        int hasLaidBefore;   // the winner's HasLaid when its last play starts
        bool byDiscard;
        bool rummy;
    };
    // Rummy is scored only when the winner had not laid in an earlier turn (HasLaid 0 or 1 rather
    // than 2).
    const Case cases[] = {
        {"out by discard after laying this turn", 1, true, true},
        {"out by laying in one turn", 0, false, true},
        {"out by discard, laid in an earlier turn", 2, true, false},
        {"out by lay-off, laid earlier", 2, false, false},
    };
    for (const auto& c : cases) {
        TestTable t;
        t.Meld(1, "4d 5d 6d");
        t.Hand(2, c.byDiscard ? "Kh" : "7d");
        t.Hand(1, "5h 7c");     // 12
        t.Hand(3, "Kc Qc 10s"); // 30
        t.Stock();
        t.s.TurnPhase = 12;
        t.s.HasLaid[2] = static_cast<std::uint8_t>(c.hasLaidBefore);
        t.Select(2, c.byDiscard ? "Kh" : "7d");
        // Either discards Kh, or lays 7d at slot 4, just after 4d 5d 6d.
        t.Play(2, c.byDiscard ? 2 : 1, c.byDiscard ? 0 : 4);

        SCOPED_TRACE(c.name);
        EXPECT_EQ(t.s.TurnPhase, 6);
        EXPECT_TRUE(t.s.RoundOver);
        const int factor = c.rummy ? 2 : 1;
        // The losers are charged their hand points, 12 and 30, doubled by Rummy.
        EXPECT_EQ(t.s.PenaltyTotal, (std::array<std::int32_t, 4>{0, 12 * factor, 0, 30 * factor}));
        // Each score is the others' penalty totals minus twice one's own: seat 1 gets 30 - 24 = 6,
        // seat 2 gets 12 + 30 = 42, seat 3 gets 12 - 60 = -48, a sum of 0.
        EXPECT_EQ(t.s.SeatScore, (std::array<std::int32_t, 4>{0, 6 * factor, 42 * factor,
                                                              -48 * factor}));
        EXPECT_EQ(t.EffectCount("WPlMore"), c.rummy ? 1 : 0);
        EXPECT_EQ(t.EffectCount("WKoBadX"), 1);
        bool rummyPlate = false;
        for (const auto& p : t.events.Plates) rummyPlate |= p.Seat == 2 && p.Text == PlateText::Rummy;
        EXPECT_EQ(rummyPlate, c.rummy);
        ASSERT_EQ(t.events.RoundEnds.size(), 1u);
        EXPECT_EQ(t.events.RoundEnds[0], RoundEnd::Won);
        EXPECT_TRUE(CheckInvariants(t.s).empty());
    }
}

TEST(RoundEnd, EmptyStockDiscard) {
    // With an empty stock, discarding one's last card still wins; discarding from a larger hand
    // ends the round as a dead heat.
    for (int cards : {1, 3}) {
        TestTable t;
        t.Hand(1, cards == 1 ? "Kh" : "Kh 2c 7d");
        t.Hand(2, "5h 7c");
        t.Hand(3, "Kc Qc 10s");
        t.Pile("9h");
        t.Stock();
        t.EmptyTheStock();
        t.s.TurnPhase = 11;
        t.s.HasLaid[1] = 2;
        const int pileBefore = t.s.PileCount;
        t.Select(1, "Kh");
        t.Play(1, 2, 0);
        SCOPED_TRACE(cards);
        EXPECT_EQ(t.s.TurnPhase, 6);
        if (cards == 1) {
            EXPECT_EQ(t.s.PileCount, pileBefore + 1);
            EXPECT_EQ(t.events.RoundEnds.at(0), RoundEnd::Won);
            // Seat 2 is charged 5 + 7 = 12.
            EXPECT_EQ(t.s.PenaltyTotal[2], 12);
        } else {
            // In a dead heat the discarded card stays in the hand and no one is charged.
            EXPECT_EQ(t.s.PileCount, pileBefore) << "a dead heat keeps the card";
            EXPECT_EQ(t.HandText(1), "Kh 2c 7d");
            EXPECT_EQ(t.events.RoundEnds.at(0), RoundEnd::DeadHeat);
            EXPECT_EQ(t.EffectCount("WKoloNo"), 1);
            EXPECT_EQ(t.s.PenaltyTotal, (std::array<std::int32_t, 4>{}));
            int deadHeatPlates = 0;
            for (const auto& p : t.events.Plates) deadHeatPlates += p.Text == PlateText::DeadHeat;
            EXPECT_EQ(deadHeatPlates, 3);
        }
        EXPECT_TRUE(CheckInvariants(t.s).empty());
    }
}

TEST(RoundEnd, ADeadHeatAtTheLocalDiscardRepaintsTheHand) {
    TestTable t;
    t.Hand(1, "Kh 2c");
    t.Hand(2, "5h 7c");
    t.Hand(3, "Kc Qc 10s");
    t.Pile("9h");
    t.Stock();
    t.EmptyTheStock();
    t.s.TurnPhase = 13;
    t.Select(3, "Qc");
    // The move itself is accepted even though the round ends in a dead heat.
    ASSERT_EQ(t.Play(3, 2, 0), MoveCheck::Ok);
    ASSERT_EQ(t.events.RoundEnds.at(0), RoundEnd::DeadHeat);
    // The queen stays in the hand; the hand is shown again so that it no
    // longer shows as chosen for the pile.
    EXPECT_EQ(t.HandText(3), "Qc Kc 10s");
    EXPECT_NE(std::find(t.events.Log.begin(), t.events.Log.end(), "RepaintHand 3 up"), t.events.Log.end());
}

}  // namespace
