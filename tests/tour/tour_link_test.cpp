// Three table links in memory with the table server's relay played by the
// test: the sit-down, the deal cut between reads, moves padded and relayed,
// chat, the ends "e", "a" and "T", the own time-out, a relayed move that does
// not fit and a connection that breaks mid-game.
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "computer/move_policy.h"
#include "engine/headless_events.h"
#include "net/deal_message.h"
#include "net/table_records.h"
#include "tour/tour_link.h"

namespace {

using tour::TableEnd;

// MemoryLink replaces TTourLink's network and screen outputs with records, so each written record,
// close, deal, chat line and table end is kept for the tests to check.
class MemoryLink : public tour::TTourLink {
public:
    MemoryLink(engine::URummyInt& game, tour::TTourState& state) : TTourLink(game, state) {}
    std::vector<std::string> Written;
    int Closed = 0;
    int FirstDeals = 0;
    int Deals = 0;
    std::vector<std::pair<int, std::string>> Chat;
    std::vector<std::pair<TableEnd, int>> Ends;

protected:
    void Write(const std::string& bytes) override { Written.push_back(bytes); }
    void CloseConnection() override { ++Closed; }
    void FirstDeal() override { ++FirstDeals; }
    void Dealt() override { ++Deals; }
    void ChatArrived(int position, const std::string& text) override { Chat.emplace_back(position, text); }
    void GameEnded(TableEnd how, int position) override { Ends.emplace_back(how, position); }
};

// Stands for one client at a table: its own game on headless events, its tour state and its link;
// relayed counts how many of its written records Relay has passed on.
struct Player {
    engine::HeadlessEvents events{false};
    engine::URummyInt game{events};
    tour::TTourState state;
    MemoryLink link{game, state};
    std::size_t relayed = 0;

    explicit Player(int position) {
        // Card flights are off, so moves apply at once.
        game.State().FlyCards = false;
        state.OnlineSeat = position;
        state.OnlineTable = 1;
        // OnlineState starts at 1, and ConnectionOpen's sit-down moves it to 2.
        state.OnlineState = 1;
    }
};

class TourLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int p = 1; p <= 3; ++p) {
            players_.push_back(std::make_unique<Player>(p));
            // ConnectionOpen writes the sit-down record for each position.
            players_.back()->link.ConnectionOpen();
        }
        engine::TableState deck;
        // The deck is shuffled with a fixed seed and encoded once, so all three players receive
        // the same deal bytes.
        std::mt19937_64 rng(77);
        engine::ShuffleDeck(deck, rng);
        deal_ = netproto::EncodeOnlineDeal(engine::DeckOf(deck));
    }

    void DealAll() {
        for (auto& p : players_) {
            p->link.Received(deal_);
        }
    }

    // The server's relay: each record written since the last call goes to
    // the other two as the server sends it.
    void Relay() {
        // Passes repeat until one finds nothing to relay, because records delivered to a player
        // can make it write new ones.
        for (bool more = true; more;) {
            more = false;
            for (auto& from : players_) {
                while (from->relayed < from->link.Written.size()) {
                    const std::string record = from->link.Written[from->relayed++];
                    // Only records starting with 'h' are passed on; the sit-down and the other
                    // records are not relayed.
                    if (record[0] != 'h') {
                        continue;
                    }
                    more = true;
                    for (auto& to : players_) {
                        if (to != from) {
                            // The first 36 characters are relayed, without the padding, tagged
                            // with the sender's position.
                            to->link.Received(netproto::ServerActionRecord(record.substr(0, 36),
                                                                           from->state.OnlineSeat));
                        }
                    }
                }
            }
        }
    }

    // Each game sees its own seat as seat 3, so phase 3 or 13 marks the player whose local seat is
    // in turn; the first such player is returned.
    Player* InTurn() {
        for (auto& p : players_) {
            const int phase = p->game.State().TurnPhase;
            if (phase == 3 || phase == 13) {
                return p.get();
            }
        }
        return nullptr;
    }

    // One operation of the player in turn, by the computer player.
    bool Step() {
        Player* p = InTurn();
        if (!p) {
            return false;
        }
        engine::TableState& s = p->game.State();
        // A dealt round that is waiting to start is begun first.
        if (s.DealState == engine::DealtWaiting) {
            p->game.ApplyMove(3, engine::Move::Begin());
        } else {
            engine::Move m = computer::ComputerMove(s, 3);
            // When the computer's move is refused, the player draws from the stock in phase 3 or
            // discards its first card otherwise, so the game keeps moving.
            if (p->game.ApplyMove(3, m) != engine::MoveCheck::Ok) {
                p->game.ApplyMove(3, s.TurnPhase == 3 ? engine::Move::Take(engine::DrawSource::Stock)
                                                      : engine::Move::Discard(s.HandCards[3][1]));
            }
        }
        // Relaying after each move keeps the other two games in step before the next InTurn.
        Relay();
        return true;
    }

    std::vector<std::unique_ptr<Player>> players_;
    std::string deal_;
};

TEST_F(TourLinkTest, SitDownIsPaddedWithThePositionDigit) {
    for (auto& p : players_) {
        ASSERT_EQ(p->link.Written.size(), 1u);
        const std::string& r = p->link.Written[0];
        // The sit-down is 50 bytes: "connect" and the position digit, then 41 '#', then the digit
        // again in the last byte.
        EXPECT_EQ(r.size(), 50u);
        EXPECT_EQ(r.substr(0, 8), "connect" + std::to_string(p->state.OnlineSeat));
        EXPECT_EQ(r.substr(8, 41), std::string(41, '#'));
        EXPECT_EQ(r[49], '0' + p->state.OnlineSeat);
        EXPECT_EQ(p->state.OnlineState, 2);
    }
    // A second "open" does not sit down twice.
    players_[0]->link.ConnectionOpen();
    EXPECT_EQ(players_[0]->link.Written.size(), 1u);
}

TEST_F(TourLinkTest, ADealCutBetweenReadsDealsOnceAndAWholeGameStaysInStep) {
    Player& p1 = *players_[0];
    // The first 100 bytes alone do not deal; the rest completes the deal, and it happens exactly
    // once.
    p1.link.Received(deal_.substr(0, 100));
    EXPECT_EQ(p1.link.Deals, 0);
    p1.link.Received(deal_.substr(100));
    EXPECT_EQ(p1.link.FirstDeals, 1);
    EXPECT_EQ(p1.link.Deals, 1);
    players_[1]->link.Received(deal_);
    players_[2]->link.Received(deal_);
    for (auto& p : players_) {
        EXPECT_TRUE(p->game.State().OnlineMode);
        EXPECT_EQ(p->game.State().HandCount[3], 7);
        EXPECT_EQ(p->state.WaitTable, 0);
    }
    // Every position sees the same table turned to its own seat.
    int steps = 0;
    // Play runs for up to 1000 steps, until position 1's game is over.
    while (players_[0]->game.State().TurnPhase != engine::PhaseOver && steps < 1000) {
        ASSERT_TRUE(Step()) << "nobody is in turn";
        ++steps;
    }
    ASSERT_LT(steps, 1000);
    for (auto& p : players_) {
        const engine::TableState& s = p->game.State();
        EXPECT_EQ(s.TurnPhase, engine::PhaseOver) << "position " << p->state.OnlineSeat;
        EXPECT_TRUE(p->link.Ends.empty());
        for (int q = 1; q <= 3; ++q) {
            // LocalSeatOf turns a position into the seat it has in a given player's game, so
            // scores are compared seat by seat across all three views.
            EXPECT_EQ(s.SeatScore[engine::LocalSeatOf(q, p->state.OnlineSeat)],
                      players_[0]->game.State().SeatScore[engine::LocalSeatOf(q, 1)]);
        }
        for (const std::string& r : p->link.Written) {
            EXPECT_EQ(r.size(), 50u);
            // Every record a player wrote, moves included, is 50 bytes and ends with its position
            // digit.
            EXPECT_EQ(r[49], '0' + p->state.OnlineSeat);
        }
    }
    // Only position 1 reports the result: "o" and three scores of five.
    const auto& w1 = players_[0]->link.Written;
    const auto result = netproto::ParseClientRecord(w1.back());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->Kind, netproto::RecordKind::RoundResult);
    // Scores[1] holds position 2's score as seen at position 1.
    EXPECT_EQ(result->Scores[1], players_[0]->game.State().SeatScore[engine::LocalSeatOf(2, 1)]);
    for (int i = 1; i < 3; ++i) {
        for (const std::string& r : players_[static_cast<std::size_t>(i)]->link.Written) {
            // Positions 2 and 3 write no 'o' record.
            EXPECT_NE(r[0], 'o');
        }
    }
    // A connection closed after a finished game breaks nothing.
    EXPECT_FALSE(players_[1]->link.Disconnected(false));
    EXPECT_TRUE(players_[1]->link.Ends.empty());
}

TEST_F(TourLinkTest, TheServersEndsStopTheTableOnce) {
    struct Case {
        const char* name;
        std::string record;
        TableEnd how;
        int position;
        int closes;
    };
    const Case cases[] = {
        {"ended", netproto::ServerEndRecord(), TableEnd::ServerEnded, 0, 0},
        {"left", netproto::ServerLeftRecord(2), TableEnd::PlayerLeft, 2, 1},
        {"time", netproto::ServerTimeOutRecord(3), TableEnd::PlayerTimedOut, 3, 1},
    };
    for (const Case& c : cases) {
        // Each case starts again from a fresh fixture that is dealt and begun.
        players_.clear();
        SetUp();
        DealAll();
        Step();   // the round runs
        Player& p = *players_[0];
        // The end record is followed in the same read by a left record, and only the first counts.
        p.link.Received(c.record + netproto::ServerLeftRecord(3));   // a second end changes nothing
        ASSERT_EQ(p.link.Ends.size(), 1u) << c.name;
        EXPECT_EQ(p.link.Ends[0].first, c.how) << c.name;
        EXPECT_EQ(p.link.Ends[0].second, c.position) << c.name;
        // The server's own end closes nothing, while a player leaving or timing out closes the
        // connection once.
        EXPECT_EQ(p.link.Closed, c.closes) << c.name;
        // Any end leaves OnlineState at 10 and stops the game with RoundOver set.
        EXPECT_EQ(p.state.OnlineState, 10);
        EXPECT_EQ(p.game.State().TurnPhase, engine::PhaseStopped) << c.name;
        EXPECT_TRUE(p.game.State().RoundOver);
    }
}

TEST_F(TourLinkTest, ChatIsCutAtTheFirstHashBothWays) {
    DealAll();
    Player& p = *players_[1];
    p.link.Received(netproto::ServerChatRecord("hello there?", 3));
    ASSERT_EQ(p.link.Chat.size(), 1u);
    EXPECT_EQ(p.link.Chat[0].first, 3);
    // Incoming chat is passed on unchanged, together with its position.
    EXPECT_EQ(p.link.Chat[0].second, "hello there?");
    p.link.SendChat("one#two");
    // Outgoing text is cut at its first '#' and sent as an 's' record padded for position 2.
    EXPECT_EQ(p.link.Written.back(), netproto::PadTableRecord("sone", 2));
}

TEST_F(TourLinkTest, TheOwnClockRunningOutSendsTOutAndCloses) {
    DealAll();
    Step();   // begin: the clock runs for the opener
    Player* p = InTurn();
    ASSERT_NE(p, nullptr);
    // The clock ticks at most 30 times, stopping once the link has ended the table.
    for (int i = 0; i < 30 && p->state.OnlineState != 10; ++i) {
        p->game.MoveClockTick();
    }
    // When the player runs out its own clock, the last record is "TOut" padded for its position.
    EXPECT_EQ(p->link.Written.back(), netproto::PadTableRecord("TOut", p->state.OnlineSeat));
    ASSERT_EQ(p->link.Ends.size(), 1u);
    EXPECT_EQ(p->link.Ends[0].first, TableEnd::OwnTimeOut);
    EXPECT_EQ(p->link.Closed, 1);
    EXPECT_EQ(p->game.State().TurnPhase, engine::PhaseStopped);
    // The clock is stopped: no second time-out.
    const std::size_t sent = p->link.Written.size();
    p->game.MoveClockTick();
    EXPECT_EQ(p->link.Written.size(), sent);
    EXPECT_EQ(p->link.Ends.size(), 1u);
}

TEST_F(TourLinkTest, ARelayedMoveThatDoesNotFitBreaksTheGameOff) {
    DealAll();
    Step();
    Player* inTurn = InTurn();
    Player* other = nullptr;
    for (auto& p : players_) {
        // other ends up as the last player that is not in turn.
        other = p.get() != inTurn ? p.get() : other;
    }
    ASSERT_NE(other, nullptr);
    // A discard of a card that position does not hold, said to come from
    // a position that is not in turn.
    const int notInTurn = 6 - inTurn->state.OnlineSeat - other->state.OnlineSeat;
    // The move is a 36-character take record that cannot be applied from that position, so the
    // link breaks off the game.
    other->link.Received(netproto::ServerActionRecord("htake2#### ######### ######### #####", notInTurn));
    ASSERT_EQ(other->link.Ends.size(), 1u);
    EXPECT_EQ(other->link.Ends[0].first, TableEnd::Broken);
    EXPECT_EQ(other->link.Closed, 1);
}

TEST_F(TourLinkTest, ALostConnectionBreaksOffOnlyARunningGame) {
    // In the lobby: nothing shows.
    EXPECT_FALSE(players_[0]->link.Disconnected(true));
    EXPECT_TRUE(players_[0]->link.Ends.empty());
    DealAll();
    Step();
    Player& p = *players_[2];
    // During a game it returns true, ends the table with ConnectionLost, stops the game and zeroes
    // the move clock; a second call returns false.
    EXPECT_TRUE(p.link.Disconnected(false));
    ASSERT_EQ(p.link.Ends.size(), 1u);
    EXPECT_EQ(p.link.Ends[0].first, TableEnd::ConnectionLost);
    EXPECT_EQ(p.state.OnlineState, 10);
    EXPECT_EQ(p.game.State().TurnPhase, engine::PhaseStopped);
    EXPECT_EQ(p.game.State().MoveClockSecs, 0);
    EXPECT_FALSE(p.link.Disconnected(false));
}

}  // namespace
