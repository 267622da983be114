// Three players at one table of the service: the same deal, a whole round
// played by the computer player, every move seen once and in order by the
// other two; refused moves end the game with "e", a dropped player gives "a";
// a seat reserved by a player who never comes is given back.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <thread>

#include "engine/rules.h"
#include "net/deal_message.h"
#include "net/table_records.h"
#include "online/service_records.h"
#include "online/service_requests.h"
#include "pg_cluster.h"
#include "service_harness.h"
#include "table_bot.h"

namespace {

using namespace servicecodec;

// Results and freed seats are stored just after the relay: waits up to five
// seconds for `done`.
template <typename Done>
bool Eventually(Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

class TableServerTest : public ::testing::Test {
protected:
    void SetUp() override { Start({}); }

    void Start(std::vector<std::string> extra, const std::string& database = {}) {
        extra.insert(extra.end(), {"--seed", "4242"});
        service_ = std::make_unique<harness::ServiceProcess>(database, extra);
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

    // Player `seat` logs in (once) and takes the seat, as the game does.
    int Reserve(int table, int seat) {
        TQulClient c;
        c.Nick = "player" + std::to_string(seat);
        c.IP = "127.0.0.1";
        c.Sex = 'M';
        return SetClientResult(service_->Post("/tour.php", SetClientRequest(seat, table, 1, c).Body,
                                              {}, Session(seat))
                                   .Body);
    }

    const std::string& Session(int player) {
        std::string& cookie = sessions_[player];
        if (cookie.empty()) {
            cookie = service_->Login("player" + std::to_string(player));
        }
        return cookie;
    }

    // Player `position`'s tournament score and games.
    std::pair<long long, long long> Tour(int position) {
        TQulClient c;
        const long long score = ReadTourRatingAnswer(
            service_->Post("/tour.php", ReadTourRatingRequest("player" + std::to_string(position)).Body).Body, c);
        return {score, c.Kon};
    }

    std::array<TQulTable_3, 10> Tables() {
        return ReadTablesAnswer(service_->Post("/tour.php", ReadTablesRequest().Body).Body);
    }

    // Takes the three seats of `table` and sits the players down.
    void SitDown(int table) {
        for (int p = 1; p <= 3; ++p) {
            ASSERT_EQ(Reserve(table, p), 0);
            players_.push_back(std::make_unique<harness::TableBot>(p, service_->TableBase() + table));
            ASSERT_TRUE(players_.back()->Socket().Connected());
            ASSERT_TRUE(players_.back()->Send("connect" + std::to_string(p)));
        }
        for (auto& player : players_) {
            const std::string deal = player->Next();
            ASSERT_EQ(deal.size(), netproto::OnlineDealLength);
            const auto decoded = netproto::DecodeDeal(deal);
            ASSERT_TRUE(decoded);
            ASSERT_TRUE(player->Table().ReceiveDeal(decoded->Deck, 1));
            deals_.push_back(deal);
        }
    }

    harness::TableBot* Opener() {
        for (auto& player : players_) {
            if (player->Table().State().TurnPhase == 3) {
                return player.get();
            }
        }
        return nullptr;
    }

    std::unique_ptr<harness::ServiceProcess> service_;
    std::map<int, std::string> sessions_;
    std::vector<std::unique_ptr<harness::TableBot>> players_;
    std::vector<std::string> deals_;
};

TEST_F(TableServerTest, ThreePlayersPlayAWholeRound) {
    SitDown(1);
    ASSERT_EQ(players_.size(), 3u);
    EXPECT_EQ(deals_[0], deals_[1]);
    EXPECT_EQ(deals_[1], deals_[2]);
    // Seats stay taken while the game runs.
    auto tables = Tables();
    EXPECT_EQ(tables[0].Seats[2].Nick, "player3");
    EXPECT_EQ(SetClientResult(service_->Post("/tour.php", SetClientRequest(3, 1, 0, ClearedClient()).Body,
                                             {}, Session(3))
                                  .Body),
              1);

    // Each player runs on its own, as the three programs would.
    std::string errors[3];
    {
        std::vector<std::thread> threads;
        for (int i = 0; i < 3; ++i) {
            threads.emplace_back([&, i] {
                if (!players_[i]->PlayRound(&errors[i])) {
                    players_[i]->Socket().Close();   // the others stop waiting
                }
            });
        }
        for (auto& t : threads) {
            t.join();
        }
    }
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(errors[i].empty()) << errors[i];
        EXPECT_EQ(players_[i]->Table().State().TurnPhase, 6);
    }
    EXPECT_GT(players_[0]->Seen().size(), 10u);
    EXPECT_EQ(harness::CheckSameRound({players_[0].get(), players_[1].get(), players_[2].get()}), "");
    for (auto& p : players_) {
        EXPECT_TRUE(p->Socket().Read(1, 300).empty()) << "a move arrived twice";
    }
    // Scores went to storage and the seats are free again.
    EXPECT_TRUE(Eventually([this] {
        TQulClient c;
        ReadTourRatingAnswer(service_->Post("/tour.php", ReadTourRatingRequest("player3").Body).Body, c);
        return c.Kon == 1 && Tables()[0].Seats[2].Nick == "X";
    }));
    long long total = 0;
    for (auto& p : players_) {
        TQulClient c;
        const long long score = ReadTourRatingAnswer(
            service_->Post("/tour.php", ReadTourRatingRequest("player" + std::to_string(p->Position())).Body).Body, c);
        EXPECT_EQ(c.Kon, 1);
        EXPECT_EQ(score, p->Table().State().SeatScore[3]);
        total += score;
    }
    EXPECT_EQ(total, 0);
    tables = Tables();
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(tables[0].Seats[k].Nick, "X");
    }
}

TEST_F(TableServerTest, IllegalMoveEndsTheGame) {
    SitDown(2);
    harness::TableBot* opener = Opener();
    ASSERT_NE(opener, nullptr);
    harness::TableBot* other = nullptr;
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
        EXPECT_EQ(record[0], 'e') << "position " << p->Position();
    }
    EXPECT_EQ(service_->Get("/health").Status, 200);
}

TEST_F(TableServerTest, DiscardOfACardNotHeldIsRefused) {
    SitDown(3);
    harness::TableBot* opener = Opener();
    ASSERT_NE(opener, nullptr);
    opener->Table().ApplyMove(engine::LocalSeat, engine::Move::Begin());
    opener->Flush();
    opener->Table().ApplyMove(engine::LocalSeat, engine::Move::Take(engine::DrawSource::Stock));
    opener->Flush();
    // A card from another hand.
    harness::TableBot* other = opener == players_[0].get() ? players_[1].get() : players_[0].get();
    const engine::CardCode foreign = other->Table().State().HandCards[3][1];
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
    players_[1]->Socket().Close();
    for (int i : {0, 2}) {
        const std::string record = players_[i]->Next();
        ASSERT_EQ(record.size(), 50u);
        EXPECT_EQ(record[0], 'a');
        EXPECT_EQ(record[5], '2');
    }
    EXPECT_TRUE(Eventually([this] { return Tables()[3].Seats[0].Nick == "X"; }));
}

TEST_F(TableServerTest, ChatIsRelayedWithTheSenderPosition) {
    SitDown(5);
    players_[2]->Send("shello");
    for (int i : {0, 1}) {
        const std::string record = players_[i]->Next();
        EXPECT_EQ(record.substr(0, record.find('#')), "shello");
        EXPECT_EQ(record[49], '3');
    }
    EXPECT_TRUE(players_[2]->Socket().Read(1, 300).empty());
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
    players_[0]->Socket().Send(std::string(50, '\x02'));
    for (int i : {1, 2}) {
        EXPECT_EQ(players_[i]->Next()[0], 'a');
    }
    EXPECT_EQ(service_->Get("/health").Status, 200);
}

// Plays the round of the three players, each on its own thread as the three
// programs would; the errors, empty when all went well.
std::string PlayTogether(std::vector<std::unique_ptr<harness::TableBot>>& players, int timeoutMs = 10000) {
    std::string errors[3];
    std::vector<std::thread> threads;
    for (int i = 0; i < 3; ++i) {
        threads.emplace_back([&, i] {
            if (!players[static_cast<std::size_t>(i)]->PlayRound(&errors[i], timeoutMs)) {
                players[static_cast<std::size_t>(i)]->Socket().Close();   // the others stop waiting
            }
        });
    }
    for (auto& t : threads) {
        t.join();
    }
    return errors[0] + errors[1] + errors[2];
}

// A program that writes "#" where the layouts have spaces plays like any
// other: the server reads the fields and relays the usual layout.
TEST_F(TableServerTest, APlayerWhoPadsWithHashesPlaysAWholeRound) {
    SitDown(6);
    players_[1]->PadFillersWithHashes();
    ASSERT_EQ(PlayTogether(players_), "");
    for (auto& p : players_) {
        EXPECT_EQ(p->Table().State().TurnPhase, 6);
    }
    // Each bot logs its own moves in the usual layout, so the logs agree
    // only when the others received that layout too.
    EXPECT_EQ(harness::CheckSameRound({players_[0].get(), players_[1].get(), players_[2].get()}), "");
}

// Only a connection from where the seat was reserved sits down at it, and
// a live connection is never replaced.
TEST_F(TableServerTest, AStrangerCannotTakeAReservedSeat) {
    const int port = service_->TableBase() + 8;
    ASSERT_EQ(Reserve(8, 1), 0);
    harness::TcpClient elsewhere(port, "127.0.0.9");
    ASSERT_TRUE(elsewhere.Send(netproto::PadTableRecord("connect1", 1)));
    EXPECT_TRUE(elsewhere.ClosedByPeer());
    players_.push_back(std::make_unique<harness::TableBot>(1, port));
    ASSERT_TRUE(players_.back()->Send("connect1"));
    EXPECT_FALSE(players_.back()->Socket().ClosedByPeer(300));
    // Even from the reserving address, a second connection is refused.
    harness::TcpClient second(port);
    ASSERT_TRUE(second.Send(netproto::PadTableRecord("connect1", 1)));
    EXPECT_TRUE(second.ClosedByPeer());
    // The owner keeps the seat and plays when the table fills.
    for (int p = 2; p <= 3; ++p) {
        ASSERT_EQ(Reserve(8, p), 0);
        players_.push_back(std::make_unique<harness::TableBot>(p, port));
        ASSERT_TRUE(players_.back()->Send("connect" + std::to_string(p)));
    }
    for (auto& player : players_) {
        const std::string deal = player->Next();
        ASSERT_EQ(deal.size(), netproto::OnlineDealLength) << "position " << player->Position();
        const auto decoded = netproto::DecodeDeal(deal);
        ASSERT_TRUE(decoded);
        ASSERT_TRUE(player->Table().ReceiveDeal(decoded->Deck, 1));
    }
    ASSERT_EQ(PlayTogether(players_), "");
    EXPECT_EQ(harness::CheckSameRound({players_[0].get(), players_[1].get(), players_[2].get()}), "");
}

// A game that ends early counts as the players were told: the one who ran
// out of time, left, or made a refused move lost; the two others won. The
// loser pays twice the points of his hand and each winner gets them.
TEST_F(TableServerTest, AGameEndedEarlyCountsAsThePlayersWereTold) {
    enum class End { TimeOut, Left, Refused };
    struct Case {
        const char* what;
        End how;
        char record;   // what the winners receive
    };
    const Case cases[] = {{"time-out", End::TimeOut, 'T'}, {"left", End::Left, 'a'},
                          {"refused move", End::Refused, 'e'}};
    int table = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::pair<long long, long long> before[4];
        for (int p = 1; p <= 3; ++p) {
            before[p] = Tour(p);
        }
        // The seats of the last game are freed a moment after it ended.
        for (int p = 1; p <= 3; ++p) {
            for (int i = 0; i < 50 && Reserve(table, p) != 0; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        }
        players_.clear();
        deals_.clear();
        for (int p = 1; p <= 3; ++p) {
            players_.push_back(std::make_unique<harness::TableBot>(p, service_->TableBase() + table));
            ASSERT_TRUE(players_.back()->Send("connect" + std::to_string(p)));
        }
        for (auto& player : players_) {
            const auto decoded = netproto::DecodeDeal(player->Next());
            ASSERT_TRUE(decoded);
            ASSERT_TRUE(player->Table().ReceiveDeal(decoded->Deck, 1));
        }
        harness::TableBot* loser = Opener();
        ASSERT_NE(loser, nullptr);
        if (c.how == End::Refused) {
            loser = loser == players_[0].get() ? players_[1].get() : players_[0].get();
        }
        const long long points = engine::HandPenalty(loser->Table().State(), engine::LocalSeat);
        ASSERT_GT(points, 0);
        switch (c.how) {
            case End::TimeOut: loser->Send(netproto::TimeOutText); break;
            case End::Left: loser->Socket().Close(); break;
            case End::Refused: loser->Send("hbegin ### ######### ######### #####"); break;
        }
        for (auto& p : players_) {
            if (p.get() != loser) {
                EXPECT_EQ(p->Next()[0], c.record) << "position " << p->Position();
            }
        }
        // Stored off the relay path: a moment later.
        EXPECT_TRUE(Eventually([&] {
            return Tour(1).second > before[1].second && Tour(2).second > before[2].second &&
                   Tour(3).second > before[3].second;
        }));
        for (int p = 1; p <= 3; ++p) {
            const auto after = Tour(p);
            EXPECT_EQ(after.second, before[p].second + 1) << "position " << p;
            const long long expected = p == loser->Position() ? -2 * points : points;
            EXPECT_EQ(after.first - before[p].first, expected) << "position " << p;
        }
        ++table;
    }
}

// A tournament record never leaves its bounds: a result that would carry a
// score past 100,000,000 is refused and the record stays as it was.
TEST_F(TableServerTest, ATournamentScoreStaysWithinItsBound) {
    const std::string script = service_->DataDir() + "/near.py";
    std::ofstream(script) << "import sqlite3,sys\n"
                             "db=sqlite3.connect(sys.argv[1], timeout=10)\n"
                             "for p in (1,2,3):\n"
                             "    db.execute(\"INSERT INTO tour (nick_key,nick,score,kon,rating) "
                             "VALUES (?,?,99999999,1,0)\", ('player%d'%p,'player%d'%p))\n"
                             "db.commit()\n";
    ASSERT_EQ(std::system(("/usr/bin/python3 " + script + " " + service_->DataDir() + "/test.sqlite").c_str()), 0);
    SitDown(1);
    harness::TableBot* loser = Opener();
    ASSERT_NE(loser, nullptr);
    const long long points = engine::HandPenalty(loser->Table().State(), engine::LocalSeat);
    loser->Socket().Close();
    EXPECT_TRUE(Eventually([&] { return Tour(loser->Position()).second == 2; }));
    // The three are stored by one job; the winners' part may follow the loser's.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(Tour(loser->Position()).first, 99999999 - 2 * points);
    for (int p = 1; p <= 3; ++p) {
        if (p != loser->Position()) {
            EXPECT_EQ(Tour(p), (std::pair<long long, long long>{99999999, 1})) << "position " << p;
        }
    }
}

// Logins derive keys on worker threads and the tables run on their own: a
// round goes on, every move within a short wait, while 100 logins run.
TEST_F(TableServerTest, MovesGoOnWhileManyLogIn) {
    SitDown(9);
    std::atomic<int> answered{0};
    std::vector<std::thread> logins;
    for (int t = 0; t < 4; ++t) {
        logins.emplace_back([&, t] {
            for (int i = 0; i < 25; ++i) {
                // Unknown nicks from many addresses: each costs a full key
                // derivation, and none is locked out.
                const std::string from = "127.0.1." + std::to_string(10 + (t * 25 + i) % 50);
                const auto answer = service_->Post(
                    "/acc.php", LoginRequest("ghost" + std::to_string(t * 25 + i), "guess1").Body, from);
                answered += answer.Status == 200 ? 1 : 0;
            }
        });
    }
    const std::string errors = PlayTogether(players_, 3000);
    for (auto& t : logins) {
        t.join();
    }
    EXPECT_EQ(errors, "");
    EXPECT_EQ(answered.load(), 100);
    EXPECT_EQ(harness::CheckSameRound({players_[0].get(), players_[1].get(), players_[2].get()}), "");
}

// A seat taken over HTTP is given back when its player does not reach the
// table in time; a seat whose player sat down is kept.
class SeatSweepTest : public TableServerTest, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        std::string database;
        if (GetParam() == "postgresql") {
            harness::PgCluster* pg = harness::PgCluster::Shared();
            if (!pg->Available()) {
                GTEST_SKIP() << pg->Reason();
            }
            database = pg->FreshDatabase();
            ASSERT_FALSE(database.empty()) << pg->Reason();
        }
        Start({"--seat-timeout", "0.6"}, database);
    }
};

TEST_P(SeatSweepTest, ReservationsWithoutAConnectionAreFreed) {
    ASSERT_EQ(Reserve(8, 1), 0);
    ASSERT_EQ(Reserve(8, 2), 0);
    harness::TableBot seated(1, service_->TableBase() + 8);
    ASSERT_TRUE(seated.Send("connect1"));
    const auto start = std::chrono::steady_clock::now();
    auto tables = Tables();
    while (tables[7].Seats[1].Nick != "X" && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        tables = Tables();
    }
    EXPECT_EQ(tables[7].Seats[1].Nick, "X");
    EXPECT_EQ(tables[7].Seats[0].Nick, "player1");
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
    // The seated player is still at the table, and the freed seat can be
    // taken again and is not swept at once.
    EXPECT_FALSE(seated.Socket().ClosedByPeer(200));
    ASSERT_EQ(Reserve(8, 2), 0);
    EXPECT_EQ(Tables()[7].Seats[1].Nick, "player2");
    // Once the players who came are seated, the game starts as usual.
    harness::TableBot second(2, service_->TableBase() + 8);
    ASSERT_TRUE(second.Send("connect2"));
    ASSERT_EQ(Reserve(8, 3), 0);
    harness::TableBot third(3, service_->TableBase() + 8);
    ASSERT_TRUE(third.Send("connect3"));
    for (harness::TableBot* bot : {&seated, &second, &third}) {
        EXPECT_EQ(bot->Next().size(), netproto::OnlineDealLength) << "position " << bot->Position();
    }
}

INSTANTIATE_TEST_SUITE_P(Storage, SeatSweepTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

// A database from before reservations were timed: seats taken then count as
// reserved long ago and are freed by the first sweep after the upgrade.
TEST_F(TableServerTest, SeatsTakenBeforeTheUpgradeAreFreed) {
    ASSERT_EQ(Reserve(9, 1), 0);
    const std::string folder = harness::MakeTempDir("morvane-upgrade-");
    const std::string db = folder + "/old.sqlite";
    const std::string copy = "import sqlite3,sys\n"
                             "src=sqlite3.connect(sys.argv[1]); dst=sqlite3.connect(sys.argv[2])\n"
                             "src.backup(dst); src.close()\n"
                             "dst.execute('ALTER TABLE seats DROP COLUMN reserved_at')\n"
                             "dst.execute('ALTER TABLE seats DROP COLUMN reserved_from')\n"
                             "dst.execute('DROP TABLE sessions')\n"
                             "dst.execute('DELETE FROM schema_version WHERE version > 1')\n"
                             "dst.commit()\n";
    std::ofstream(folder + "/downgrade.py") << copy;
    ASSERT_EQ(std::system(("/usr/bin/python3 " + folder + "/downgrade.py " + service_->DataDir() +
                           "/test.sqlite " + db).c_str()),
              0);
    service_->Stop();
    service_ = std::make_unique<harness::ServiceProcess>(
        db, std::vector<std::string>{"--seat-timeout", "3600"});
    ASSERT_TRUE(service_->Running()) << service_->Error();
    sessions_.clear();
    const auto start = std::chrono::steady_clock::now();
    while (Tables()[8].Seats[0].Nick != "X" && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(Tables()[8].Seats[0].Nick, "X");
    // A seat taken now is kept for the whole hour.
    ASSERT_EQ(Reserve(9, 1), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(Tables()[8].Seats[0].Nick, "player1");
    service_.reset();
    harness::RemoveTree(folder);
}

}  // namespace
