#include "net/table_link.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/headless_events.h"
#include "engine/invariants.h"
#include "net/deal_message.h"
#include "net/move_text.h"
#include "support/card_text.h"

namespace {

using namespace engine;
using netproto::EncodeMoveText;
using netproto::OutboxLink;
using testsupport::Cards;

// A window whose card flights keep its event loop running: whatever the
// loop delivers meanwhile (a socket read) runs inside the flight.
class FlyingEvents : public HeadlessEvents {
public:
    std::function<void()> DuringFlight;
    void FlyCard(const FlightPath& path, const CardCode& code) override {
        HeadlessEvents::FlyCard(path, code);
        if (DuringFlight) {
            const auto once = std::move(DuringFlight);
            DuringFlight = nullptr;
            once();
        }
    }
};

// A LAN joiner (role 2) in the middle of a round: seat 1 is role 3, seat 2
// the host. Cards not in a hand or on the pile are the stock.
struct JoinedTable {
    FlyingEvents events;
    URummyInt game{events};
    OutboxLink link{game};
    TableState& s = game.State();

    JoinedTable() {
        s.NetMode = true;
        s.NetRole = 2;
        s.GameActive = true;
        s.DealState = RoundRunning;
        const auto hand = [&](int seat, const char* ascii) {
            int i = 0;
            for (const CardCode& c : Cards(ascii)) SetHandSlot(s, seat, ++i, MakeCardSlot(c, 1));
            s.HandCount[seat] = static_cast<std::uint8_t>(i);
            SortHand(s, seat);
        };
        hand(1, "2c 3c 4c 9d");
        hand(2, "5h 6h 7h Kd");
        hand(3, "8s 9s 10s Qd");
        SetPileSlot(s, 1, MakeCardSlot(Cards("Jc")[0], 1));
        s.PileCount = 1;
        std::vector<bool> used(53, false);
        for (int seat = 1; seat <= 3; ++seat)
            for (int i = 1; i <= s.HandCount[seat]; ++i) used[CardNumberOf(s.HandCards[seat][i])] = true;
        used[CardNumberOf(s.PileCards[1])] = true;
        int next = 53;
        for (int n = 52; n >= 1; --n) {
            if (used[n]) continue;
            const CardSlot card = CardFromNumber(n);
            --next;
            s.DeckCards[next] = card.Code;
            s.DeckRank[next] = card.Rank;
            s.DeckPoints[next] = card.Points;
        }
        s.StockNext = static_cast<std::uint8_t>(next);
        s.StockCount = static_cast<std::uint8_t>(53 - next);
    }
};

TEST(TableLink, AMoveArrivingDuringAFlightPlaysAfterItInOrderOnce) {
    JoinedTable t;
    t.s.TurnPhase = 3;
    std::vector<MoveCheck> answers;
    // While the local draw flies, the other programs' next two moves arrive:
    // seat 1 draws from the stock, then lays its run.
    t.events.DuringFlight = [&] {
        EXPECT_TRUE(t.game.MoveInProgress());
        EXPECT_EQ(t.s.HandCount[1], 4) << "nothing of seat 1's move yet";
        answers.push_back(t.link.ReceiveMoveText(EncodeMoveText(Move::Take(DrawSource::Stock))));
        answers.push_back(
            t.link.ReceiveMoveText(EncodeMoveText(Move::Lay(Cards("2c 3c 4c"), SelectionKind::Run, 1))));
    };
    ASSERT_EQ(t.game.ApplyMove(3, Move::Take(DrawSource::Pile)), MoveCheck::Ok);
    // The local draw could only be followed by the local discard, so the
    // arrived moves, which need seat 1's turn, are refused in order once the
    // draw is done; they change nothing.
    EXPECT_EQ(answers, (std::vector<MoveCheck>{MoveCheck::Deferred, MoveCheck::Deferred}));
    EXPECT_EQ(t.s.TurnPhase, 13);
    EXPECT_EQ(t.s.HandCount[1], 4);

    // Now the same moves in their proper turn: the local discard flies, and
    // during its flight seat 1's two moves arrive. They wait for the flight,
    // then play in order, each once.
    t.events.Clear();
    answers.clear();
    t.events.DuringFlight = [&] {
        EXPECT_EQ(t.s.PileCount, 1) << "the discard is still in flight";
        answers.push_back(t.link.ReceiveMoveText(EncodeMoveText(Move::Take(DrawSource::Stock))));
        answers.push_back(
            t.link.ReceiveMoveText(EncodeMoveText(Move::Lay(Cards("2c 3c 4c"), SelectionKind::Run, 1))));
    };
    const std::size_t sentBefore = t.link.Sent.size();
    ASSERT_EQ(t.game.ApplyMove(3, Move::Discard(Cards("Qd")[0])), MoveCheck::Ok);
    EXPECT_EQ(answers, (std::vector<MoveCheck>{MoveCheck::Deferred, MoveCheck::Deferred}));
    EXPECT_EQ(t.s.TurnPhase, 11) << "seat 1 drew and laid; its discard is still to come";
    EXPECT_EQ(t.s.HandCount[1], 2);
    EXPECT_EQ(CardToAscii(t.s.TableCards[1]), "2c");
    EXPECT_EQ(CardToAscii(t.s.TableCards[3]), "4c");
    // Only the local discard goes out; received moves are never sent back.
    ASSERT_EQ(t.link.Sent.size(), sentBefore + 1);
    EXPECT_EQ(t.link.Sent.back(), EncodeMoveText(Move::Discard(Cards("Qd")[0])));
    EXPECT_TRUE(CheckInvariants(t.s).empty());
}

// Refusals found when a waiting move's turn comes reach the listeners.
class RefusalLog : public GameListener {
public:
    std::vector<MoveCheck> Refused;
    void MoveRefused(int, const Move&, MoveOrigin, MoveCheck why) override { Refused.push_back(why); }
};

TEST(TableLink, AWaitingMoveThatTurnsOutIllegalIsReported) {
    JoinedTable t;
    RefusalLog log;
    t.game.AddListener(&log);
    t.s.TurnPhase = 13;
    t.events.DuringFlight = [&] {
        // Seat 1 will hold the four clubs but not a ten of clubs.
        t.link.ReceiveMoveText(EncodeMoveText(Move::Discard(Cards("10c")[0])));
    };
    ASSERT_EQ(t.game.ApplyMove(3, Move::Discard(Cards("Qd")[0])), MoveCheck::Ok);
    EXPECT_EQ(log.Refused, std::vector<MoveCheck>{MoveCheck::WrongPhase});
    EXPECT_EQ(t.s.TurnPhase, 1);
    t.game.RemoveListener(&log);
}

TEST(TableLink, SendsWhatTheOthersMustKnow) {
    JoinedTable t;
    t.s.TurnPhase = 3;
    ASSERT_EQ(t.game.ApplyMove(3, Move::Take(DrawSource::Stock)), MoveCheck::Ok);
    ASSERT_EQ(t.link.Sent.size(), 1u);
    EXPECT_EQ(t.link.Sent[0], "htake2#### ######### ######### #####");

    // A local game sends nothing.
    JoinedTable local;
    local.s.NetMode = false;
    local.s.TurnPhase = 3;
    ASSERT_EQ(local.game.ApplyMove(3, Move::Take(DrawSource::Stock)), MoveCheck::Ok);
    EXPECT_TRUE(local.link.Sent.empty());

    // Position 1 of an online table reports the round's result by position;
    // a running-out clock sends "TOut".
    JoinedTable online;
    online.s.NetMode = false;
    online.s.OnlineMode = true;
    online.s.OnlineSeat = 1;
    online.s.TurnPhase = 13;
    online.s.PenaltyTotal = {0, 0, 0, 0};
    online.s.StockCount = 0;   // the discard meets an empty stock: a dead heat
    online.s.StockNext = 53;
    ASSERT_EQ(online.game.ApplyMove(3, Move::Discard(Cards("Qd")[0])), MoveCheck::Ok);
    ASSERT_EQ(online.link.Sent.size(), 2u);
    EXPECT_EQ(online.link.Sent[1], "o    0    0    0");
}

TEST(TableLink, TheHostSendsItsDeal) {
    HeadlessEvents events;
    URummyInt host(events);
    OutboxLink link(host);
    host.SetShuffleSeed(5);
    host.State().NetMode = true;
    host.State().NetRole = 1;
    host.DealRound(false);
    ASSERT_EQ(link.Deals.size(), 1u);
    const auto deal = netproto::DecodeDeal(link.Deals[0]);
    ASSERT_TRUE(deal.has_value());
    EXPECT_EQ(deal->Deck.Cards, host.State().DeckCards);
}

}  // namespace
