// Three scripted players at one table of the service: the same deal, a whole
// round of legal moves, every move seen once and in order by the other two;
// refused moves end the game with "e", a dropped player gives "a".
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/URummyInt.h"
#include "engine/headless_events.h"
#include "engine/rules.h"
#include "net/deal_message.h"
#include "net/table_records.h"
#include "online/service_records.h"
#include "online/service_requests.h"
#include "service_harness.h"

namespace {

using namespace servicecodec;

// One program at the table: its own engine, seeing the table from its position.
struct Player {
    Player(int position, int port) : Position(position), Socket(port), Table(Events) {
        Table.State().OnlineMode = true;
        Table.State().OnlineSeat = position;
        Table.State().PlayerSlot = 8;
        Table.State().FlyCards = false;
    }

    void Send(const std::string& text) {
        ASSERT_TRUE(Socket.Send(netproto::PadTableRecord(text, Position)));
    }
    // The next message from the server: a deal or a 50-character record.
    std::string Next(int timeoutMs = 5000) {
        std::string head = Socket.Read(1, timeoutMs);
        if (head.empty()) {
            return {};
        }
        return head + Socket.Read((head[0] == 'b' ? netproto::OnlineDealLength : 50) - 1, timeoutMs);
    }
    // Sends whatever the engine asked to send since the last call.
    void Flush() {
        while (sent_ < Events.SentMoves.size()) {
            const std::string& text = Events.SentMoves[sent_++];
            Send(text);
            if (text[0] == 'h') {
                Sent.push_back(text.substr(0, 36));
            }
        }
    }

    int Position;
    harness::TcpClient Socket;
    engine::HeadlessEvents Events{false};
    engine::URummyInt Table;
    std::vector<std::string> Sent;       // own action texts, in order
    std::vector<std::string> Received;   // others' action texts, in order
    std::size_t sent_ = 0;
};

// A plain legal policy for the local seat: draw from the stock, lay the first
// legal meld of three, else lay off a card, else discard the costliest card.
void PlayLocalTurn(engine::URummyInt& table) {
    engine::TableState& s = table.State();
    const int seat = engine::LocalSeat;
    if (s.TurnPhase == seat) {
        table.TakeCard(seat, s.StockCount > 0 ? 2 : 1, true);
        return;
    }
    const int n = s.HandCount[seat];
    const auto tryLay = [&](std::vector<int> slots, int kind, int target) {
        engine::GameAction action;
        action.Kind = engine::ActionKind::Lay;
        action.SelCount = static_cast<int>(slots.size());
        action.SelKind = kind;
        action.Slot = target;
        for (int slot : slots) {
            action.Cards.push_back(s.HandCards[seat][slot]);
        }
        if (table.CheckAction(seat, action) != engine::MoveCheck::Ok) {
            return false;
        }
        engine::ResetSelection(s);
        for (int slot : slots) {
            s.SelIndex[++s.SelCount] = static_cast<std::uint8_t>(slot);
        }
        s.SelKind = static_cast<std::uint8_t>(slots.size() == 1 ? 1 : kind);
        return table.PlayCards(seat, 1, target, true) == engine::PlayResult::Played;
    };
    if (n > 3) {
        for (int a = 1; a <= n; ++a) {
            for (int b = a + 1; b <= n; ++b) {
                for (int c = b + 1; c <= n; ++c) {
                    for (int kind : {2, 3}) {
                        if (tryLay({a, b, c}, kind, engine::NextMeldSlot(s))) {
                            return;
                        }
                    }
                }
            }
        }
        for (int a = 1; a <= n; ++a) {
            for (const engine::MeldSpan meld : engine::TableMelds(s)) {
                const int target = engine::LayOffTarget(s, engine::HandSlot(s, seat, a), meld);
                if (target != 0 && tryLay({a}, 1, target)) {
                    return;
                }
            }
        }
    }
    int worst = 1;
    for (int i = 2; i <= n; ++i) {
        if (s.HandPoints[seat][i] > s.HandPoints[seat][worst]) {
            worst = i;
        }
    }
    engine::ResetSelection(s);
    s.SelIndex[1] = static_cast<std::uint8_t>(worst);
    s.SelCount = 1;
    table.PlayCards(seat, 2, 0, true);
}

class TableServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        service_ = std::make_unique<harness::ServiceProcess>(std::string(),
                                                             std::vector<std::string>{"--seed", "4242"});
        ASSERT_TRUE(service_->Running()) << service_->Error();
        for (int p = 1; p <= 3; ++p) {
            TQulUser u;
            u.Nick = "player" + std::to_string(p);
            u.Pw = "secret1";
            u.City = "Paris";
            u.Country1 = "France";
            u.Country2 = "1-015";
            u.EMail = u.Nick + "@mail.org";
            ASSERT_EQ(CreateAccountResult(service_->Post("/acc.php", CreateAccountRequest(u).Body).Body), 0);
        }
    }

    // Takes the three seats of `table` and sits the players down.
    void SitDown(int table) {
        for (int p = 1; p <= 3; ++p) {
            TQulClient c;
            c.Nick = "player" + std::to_string(p);
            c.IP = "127.0.0.1";
            c.Sex = 'M';
            ASSERT_EQ(SetClientResult(service_->Post("/tour.php", SetClientRequest(p, table, 1, c).Body).Body), 0);
            players_.push_back(std::make_unique<Player>(p, service_->TableBase() + table));
            ASSERT_TRUE(players_.back()->Socket.Connected());
            players_.back()->Send("connect" + std::to_string(p));
        }
        for (auto& player : players_) {
            const std::string deal = player->Next();
            ASSERT_EQ(deal.size(), netproto::OnlineDealLength);
            const auto decoded = netproto::DecodeDeal(deal);
            ASSERT_TRUE(decoded);
            ASSERT_TRUE(player->Table.ReceiveDeal(decoded->Deck, 1));
            deals_.push_back(deal);
        }
    }

    Player* Opener() {
        for (auto& player : players_) {
            if (player->Table.State().TurnPhase == 3) {
                return player.get();
            }
        }
        return nullptr;
    }

    std::unique_ptr<harness::ServiceProcess> service_;
    std::vector<std::unique_ptr<Player>> players_;
    std::vector<std::string> deals_;
};

TEST_F(TableServerTest, ThreePlayersPlayAWholeRound) {
    SitDown(1);
    ASSERT_EQ(players_.size(), 3u);
    EXPECT_EQ(deals_[0], deals_[1]);
    EXPECT_EQ(deals_[1], deals_[2]);
    // Seats stay taken while the game runs.
    auto tables = ReadTablesAnswer(service_->Post("/tour.php", ReadTablesRequest().Body).Body);
    EXPECT_EQ(tables[0].Seats[2].Nick, "player3");
    EXPECT_EQ(SetClientResult(service_->Post("/tour.php", SetClientRequest(3, 1, 0, ClearedClient()).Body).Body), 1);

    Player* mover = Opener();
    ASSERT_NE(mover, nullptr);
    mover->Table.BeginRound(true);
    mover->Flush();
    int moves = 0;
    for (; moves < 400; ++moves) {
        // The other two receive the move, apply it and agree on the table.
        for (auto& p : players_) {
            if (p.get() == mover) {
                continue;
            }
            std::size_t expected = 0;
            for (auto& q : players_) {
                if (q != p) {
                    expected += q->Sent.size();
                }
            }
            while (p->Received.size() < expected) {
                const std::string record = p->Next();
                ASSERT_EQ(record.size(), 50u) << "position " << p->Position;
                ASSERT_EQ(record[0], 'h') << record;
                EXPECT_EQ(record[49], static_cast<char>('0' + mover->Position));
                p->Received.push_back(record.substr(0, 36));
                ASSERT_EQ(p->Table.ApplyMoveText(record), engine::MoveCheck::Ok) << record;
            }
        }
        if (mover->Table.State().TurnPhase == 6) {
            break;
        }
        mover = nullptr;
        for (auto& p : players_) {
            const int phase = p->Table.State().TurnPhase;
            if (phase == 3 || phase == 13) {
                mover = p.get();
            }
        }
        ASSERT_NE(mover, nullptr) << "phases " << int(players_[0]->Table.State().TurnPhase) << " "
                                  << int(players_[1]->Table.State().TurnPhase) << " "
                                  << int(players_[2]->Table.State().TurnPhase) << " after "
                                  << moves << " moves";
        PlayLocalTurn(mover->Table);
        mover->Flush();
        if (std::getenv("TABLE_TRACE")) {
            std::fprintf(stderr, "pos %d sent %s phases %d %d %d\n", mover->Position,
                         mover->Sent.empty() ? "-" : mover->Sent.back().c_str(),
                         players_[0]->Table.State().TurnPhase, players_[1]->Table.State().TurnPhase,
                         players_[2]->Table.State().TurnPhase);
        }
    }
    for (auto& p : players_) {
        EXPECT_EQ(p->Table.State().TurnPhase, 6) << "position " << p->Position;
        p->Flush();   // position 1 reports the round result
    }
    // Each player saw the others' moves exactly once, in order: the
    // concatenation of what the others sent, as the turns came.
    for (auto& p : players_) {
        std::size_t othersSent = 0;
        for (auto& q : players_) {
            if (q != p) {
                othersSent += q->Sent.size();
            }
        }
        EXPECT_EQ(p->Received.size(), othersSent);
        EXPECT_TRUE(p->Socket.Read(1, 300).empty()) << "a move arrived twice";
    }
    // Scores went to storage and the seats are free again.
    long long total = 0;
    for (auto& p : players_) {
        TQulClient c;
        const long long score = ReadTourRatingAnswer(
            service_->Post("/tour.php", ReadTourRatingRequest("player" + std::to_string(p->Position)).Body).Body, c);
        EXPECT_EQ(c.Kon, 1);
        EXPECT_EQ(score, p->Table.State().SeatScore[3]);
        total += score;
    }
    EXPECT_EQ(total, 0);
    tables = ReadTablesAnswer(service_->Post("/tour.php", ReadTablesRequest().Body).Body);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(tables[0].Seats[k].Nick, "X");
    }
}

TEST_F(TableServerTest, IllegalMoveEndsTheGame) {
    SitDown(2);
    Player* opener = Opener();
    ASSERT_NE(opener, nullptr);
    Player* other = nullptr;
    for (auto& p : players_) {
        if (p.get() != opener) {
            other = p.get();
        }
    }
    // Out of turn: refused, and the game ends for all three.
    other->Send("hbegin ### ######### ######### #####");
    for (auto& p : players_) {
        const std::string record = p->Next();
        ASSERT_EQ(record.size(), 50u);
        EXPECT_EQ(record[0], 'e') << "position " << p->Position;
    }
    EXPECT_EQ(service_->Get("/health").Status, 200);
}

TEST_F(TableServerTest, DiscardOfACardNotHeldIsRefused) {
    SitDown(3);
    Player* opener = Opener();
    ASSERT_NE(opener, nullptr);
    opener->Table.BeginRound(true);
    opener->Flush();
    opener->Table.TakeCard(3, 2, true);
    opener->Flush();
    // A card from another hand.
    Player* other = opener == players_[0].get() ? players_[1].get() : players_[0].get();
    const engine::CardCode foreign = other->Table.State().HandCards[3][1];
    opener->Send("hputskucha" + foreign.Text() + "######## ######### #####");
    for (auto& p : players_) {
        if (p.get() == opener) {
            continue;
        }
        EXPECT_EQ(p->Next()[0], 'h');   // begin
        EXPECT_EQ(p->Next()[0], 'h');   // draw
        EXPECT_EQ(p->Next()[0], 'e');
    }
    EXPECT_EQ(opener->Next()[0], 'e');
}

TEST_F(TableServerTest, DroppedPlayerGivesTheOthersA) {
    SitDown(4);
    players_[1]->Socket.Close();
    for (int i : {0, 2}) {
        const std::string record = players_[i]->Next();
        ASSERT_EQ(record.size(), 50u);
        EXPECT_EQ(record[0], 'a');
        EXPECT_EQ(record[5], '2');
    }
    const auto tables = ReadTablesAnswer(service_->Post("/tour.php", ReadTablesRequest().Body).Body);
    EXPECT_EQ(tables[3].Seats[0].Nick, "X");
}

TEST_F(TableServerTest, ChatIsRelayedWithTheSenderPosition) {
    SitDown(5);
    players_[2]->Send("shello");
    for (int i : {0, 1}) {
        const std::string record = players_[i]->Next();
        EXPECT_EQ(record.substr(0, record.find('#')), "shello");
        EXPECT_EQ(record[49], '3');
    }
    EXPECT_TRUE(players_[2]->Socket.Read(1, 300).empty());
}

TEST_F(TableServerTest, JunkOnTheTablePortsIsDropped) {
    harness::TcpClient junk(service_->TableBase() + 6);
    ASSERT_TRUE(junk.Connected());
    junk.Send(std::string("\x00\xff\x16\x03junk", 8) + std::string(60, '\x01'));
    EXPECT_TRUE(junk.ClosedByPeer());
    // A sit-down at a seat nobody reserved is refused too.
    harness::TcpClient stranger(service_->TableBase() + 6);
    stranger.Send(netproto::PadTableRecord("connect1", 1));
    EXPECT_TRUE(stranger.ClosedByPeer());
    // A seated player who sends junk is dropped; the others hear he left.
    SitDown(7);
    players_[0]->Socket.Send(std::string(50, '\x02'));
    for (int i : {1, 2}) {
        EXPECT_EQ(players_[i]->Next()[0], 'a');
    }
    EXPECT_EQ(service_->Get("/health").Status, 200);
}

}  // namespace
