// The online tournament against a morvane-service the test starts: the
// game's own table session (the lobby, the seat and the table link on its
// socket, in this process) at one table with two morvane-bot players, each
// game played to its end or ended early, and the tournament scores the
// service then reports.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QThread>

#include <chrono>
#include <map>
#include <memory>
#include <sstream>

#include "computer/move_policy.h"
#include "engine/headless_events.h"
#include "net/table_records.h"
#include "online/service_account.h"
#include "online/service_client.h"
#include "online/service_requests.h"
#include "service_harness.h"
#include "tour/lobby.h"
#include "tour/tour_service.h"
#include "tour/tour_session.h"

namespace {

using tour::TableEnd;

// The bots are started with this table number and the own player seats himself at the same table,
// so all three clients meet there. The lobby's buttons are indexed by table minus one.
constexpr int TestTable = 3;

// Runs the Qt event loop for a fixed time and does not check any condition. Each pass handles
// events for at most 10 ms and then sleeps 2 ms, so the real time spent can run past `ms` by about
// one pass.
void Pump(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
}

// Checks `done` before every pass and returns true as soon as it answers true. It returns false
// only once the deadline has passed with `done` still false. A predicate that is already true
// returns true even with `ms` zero. The predicates passed in often act as well as test, as `Step`
// and `TakeSeat` do, so this loop also drives the player.
template <typename Done>
bool PumpUntil(Done done, int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

// The game's side, as the window runs it, with the moves of the bottom seat
// made by the computer player in place of the mouse.
struct OwnPlayer {
    // Members are built in declaration order. `game` takes `events`, `lobby` takes `state`, and
    // `session` takes both `game` and `state`, so these declarations must stay ahead of the
    // members that use them.
    engine::HeadlessEvents events{false};
    engine::URummyInt game{events};
    tour::TTourState state;
    tour::TLobby lobby{state};
    // Created only by `LogIn`. `TakeSeat`, `Tour` and the lobby reads dereference it, so `LogIn`
    // must succeed first.
    std::unique_ptr<tour::TTourService> service;
    online::TAccount account;
    tour::TTourSession session{game, state};
    std::vector<TableEnd> ends;
    bool idle = false;   // the player never draws: his clock runs out

    // Every `TableEnded` signal is recorded in `ends`. A game played to its end leaves `ends`
    // empty, while an early end such as a timeout adds exactly one entry.
    OwnPlayer() {
        game.State().FlyCards = false;
        QObject::connect(&session, &tour::TTourSession::TableEnded,
                         [this](TableEnd how, int) { ends.push_back(how); });
    }

    bool LogIn(const std::string& base, const std::string& nick) {
        // The account and tour addresses both come from the one service base URL. The tour service
        // is set up before the login, so it exists even when the login fails. In that case the
        // lobby is left unopened.
        const auto a = online::AddressesFor(base);
        account.Address = a.Account;
        service = std::make_unique<tour::TTourService>(a.Tour);
        if (!account.Login(nick, "secret1")) {
            return false;
        }
        lobby.Open(account.User, "127.0.0.1", service->ReadTourRating(nick));
        return true;
    }

    // Reads the lobby and takes the next free seat of the table.
    bool TakeSeat(int table) {
        // The lobby is read again on each call, because the bots may have taken seats since the
        // last attempt, and `PumpUntil` keeps retrying this method.
        lobby.ApplyRead(tour::ReadLobby(*service), nullptr);
        // The seat taken is the first whose button offers "take place", is enabled, and which the
        // service accepts with result 0. For example, if the bots hold seats 1 and 2, only k=3 can
        // pass.
        for (int k = 1; k <= 3; ++k) {
            const auto& b = lobby.Buttons()[static_cast<std::size_t>(table - 1)][static_cast<std::size_t>(k - 1)];
            if (b.Caption == tour::SeatCaption::TakePlace && b.Enabled &&
                service->SetClient(k, table, tour::CanTake, state.OwnClient) == 0) {
                lobby.SeatTaken(table, k);
                // The session leaves lobby mode before it opens the link to the table server at
                // this table's port.
                session.SetInLobby(false);
                session.Open(QString::fromStdString(state.TableServerAddress), lobby.TablePort(table));
                return true;
            }
        }
        return false;
    }

    bool InTurn() const {
        const engine::TableState& s = game.State();
        // Only these two phases are handled by `Step`. Its fallback draws from the stock in phase
        // 3 and discards in the other phase.
        return s.GameActive && (s.TurnPhase == 3 || s.TurnPhase == 13);
    }

    // One operation of the bottom seat when it is in turn.
    void Step() {
        engine::TableState& s = game.State();
        // The player acts only while `OnlineState` is 2, the value the tests wait for once the own
        // player is seated.
        if (!InTurn() || state.OnlineState != 2) {
            return;
        }
        // The deal is begun even when `idle` is set, so an idle player still starts the round and
        // his move clock can later run out.
        if (s.DealState == engine::DealtWaiting) {
            game.ApplyMove(3, engine::Move::Begin());
            return;
        }
        if (idle) {
            return;
        }
        const engine::Move m = computer::ComputerMove(s, 3);
        // If the computer's move is refused, one fallback is tried: a draw from the stock in phase
        // 3, otherwise a discard of the hand's second card. So each call makes at most two moves.
        if (game.ApplyMove(3, m) != engine::MoveCheck::Ok) {
            game.ApplyMove(3, s.TurnPhase == 3 ? engine::Move::Take(engine::DrawSource::Stock)
                                               : engine::Move::Discard(s.HandCards[3][1]));
        }
    }

    bool Over() const {
        // `OnlineState` 10 is the state the tests wait for when a table is ended early, so an
        // early end also counts as over.
        return game.State().TurnPhase == engine::PhaseOver || state.OnlineState == 10;
    }

    long long Score(int position) const {
        // Positions 1 to 3 are mapped to local seats through the own online seat. This lets the
        // scores be compared with the position-ordered scores the bots print.
        return game.State().SeatScore[engine::LocalSeatOf(position, state.OnlineSeat)];
    }
};

// One line of bot output: whitespace-separated key=value fields. `Scores` starts at zero.
struct GameLine {
    std::map<std::string, std::string> Fields;
    std::array<long long, 3> Scores{};
};

// A token without '=' rejects the whole line, and a repeated key keeps its last value. The
// "scores" and "end" fields are required. Scores that fail to parse stay 0. For example, "end=out
// table=3 seat=2 tour=5 scores=5,-5" yields Scores {5,-5,0}.
std::optional<GameLine> ParseLine(const std::string& line) {
    GameLine g;
    std::istringstream in(line);
    std::string field;
    while (in >> field) {
        const auto eq = field.find('=');
        if (eq == std::string::npos) {
            return std::nullopt;
        }
        g.Fields[field.substr(0, eq)] = field.substr(eq + 1);
    }
    if (!g.Fields.count("scores") || !g.Fields.count("end")) {
        return std::nullopt;
    }
    std::sscanf(g.Fields["scores"].c_str(), "%lld,%lld,%lld", &g.Scores[0], &g.Scores[1], &g.Scores[2]);
    return g;
}

class TourOnlineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The fixed seed keeps the service's behaviour the same from run to run.
        service_ = std::make_unique<harness::ServiceProcess>(std::string{}, std::vector<std::string>{"--seed", "4242"});
        ASSERT_TRUE(service_->Running()) << service_->Error();
        base_ = "http://127.0.0.1:" + std::to_string(service_->HttpPort()) + "/";
        // The "stranger" account is created but never logged in; that test connects with a raw
        // socket instead.
        for (const char* nick : {"own", "botone", "bottwo", "stranger"}) {
            ASSERT_EQ(servicecodec::CreateAccountResult(
                          service_->Post("/acc.php", servicecodec::CreateAccountRequest(harness::TestUser(nick)).Body)
                              .Body),
                      0)
                << nick;
        }
        // Cookies are cleared so that no session left over from an earlier test carries into this
        // login.
        online::ClearCookies();
        ASSERT_TRUE(own_.LogIn(base_, "own"));
        // A new account starts with both tournament values at zero, which the later tests compare
        // against.
        EXPECT_EQ(own_.state.OwnClient.Score, 0);
        EXPECT_EQ(own_.state.OwnClient.Kon, 0);
    }

    // Bots that are still running are killed here. `BotLines` has already waited for the others to
    // finish.
    void TearDown() override {
        for (auto& bot : bots_) {
            if (bot->state() != QProcess::NotRunning) {
                bot->kill();
                bot->waitForFinished(3000);
            }
        }
    }

    // The bots join the test table, may wait 30 for it and tick every 20. Any `extra` options are
    // appended after these. A failed start is only an `EXPECT`, so the process is still kept and
    // later cleaned up.
    QProcess* StartBot(const std::string& nick, QStringList extra = {}) {
        auto bot = std::make_unique<QProcess>();
        QStringList args{"online", "--service", QString::fromStdString(base_), "--nick", QString::fromStdString(nick),
                         "--password", "secret1", "--table", QString::number(TestTable), "--wait", "30",
                         "--tick", "20"};
        args += extra;
        bot->start(MORVANE_BOT_BIN, args);
        EXPECT_TRUE(bot->waitForStarted(5000));
        bots_.push_back(std::move(bot));
        return bots_.back().get();
    }

    // The bots finish; the one line each printed.
    std::vector<GameLine> BotLines(int timeoutMs = 30000) {
        std::vector<GameLine> lines;
        for (auto& bot : bots_) {
            EXPECT_TRUE(PumpUntil([&] { return bot->state() == QProcess::NotRunning; }, timeoutMs));
            const std::string out = bot->readAllStandardOutput().toStdString();
            const std::string err = bot->readAllStandardError().toStdString();
            EXPECT_EQ(bot->exitCode(), 0) << err;
            auto line = ParseLine(out);
            EXPECT_TRUE(line) << "output: " << out << " errors: " << err;
            if (line) {
                lines.push_back(*line);
            }
        }
        return lines;
    }

    // The own player takes a seat once the bots have had theirs (they take
    // the seats in order; the own player the one left).
    void SeatOwnPlayer() {
        // Seat taking is retried until it succeeds, because the bots must first take their seats
        // in order.
        ASSERT_TRUE(PumpUntil([&] { return own_.TakeSeat(TestTable); }, 20000)) << "no seat for the own player";
    }

    void PlayUntilOver(int timeoutMs = 60000) {
        ASSERT_TRUE(PumpUntil(
            [&] {
                // `Step` runs inside the predicate, so the own seat plays each time the loop
                // polls.
                own_.Step();
                return own_.Over();
            },
            timeoutMs))
            << "the game did not end; phase " << own_.game.State().TurnPhase;
    }

    std::pair<long long, long long> Tour(const std::string& nick) {
        const auto c = own_.service->ReadTourRating(nick);
        // (-1, -1) means the rating could not be read. A second value of 1 is taken as the service
        // having counted one game.
        return c ? std::make_pair(c->Score, c->Kon) : std::make_pair(-1LL, -1LL);
    }

    std::unique_ptr<harness::ServiceProcess> service_;
    std::string base_;
    OwnPlayer own_;
    std::vector<std::unique_ptr<QProcess>> bots_;
};

TEST_F(TourOnlineTest, ThreeClientsPlayAGameToTheEndAndTheirScoresChange) {
    StartBot("botone");
    StartBot("bottwo", {"--pad-hash"});   // this one writes "#" in the fillers
    SeatOwnPlayer();
    PlayUntilOver();
    EXPECT_EQ(own_.game.State().TurnPhase, engine::PhaseOver);
    EXPECT_TRUE(own_.ends.empty());
    const auto lines = BotLines();
    ASSERT_EQ(lines.size(), 2u);
    long long sum = 0;
    for (int p = 1; p <= 3; ++p) {
        sum += own_.Score(p);
    }
    // The three positions' scores sum to zero.
    EXPECT_EQ(sum, 0);
    // Somebody won points and somebody lost them.
    EXPECT_TRUE(own_.Score(1) != 0 || own_.Score(2) != 0 || own_.Score(3) != 0)
        << "stock left " << own_.game.State().StockCount;
    for (const GameLine& g : lines) {
        EXPECT_EQ(g.Fields.at("end"), "out");
        EXPECT_EQ(g.Fields.at("table"), std::to_string(TestTable));
        for (int p = 1; p <= 3; ++p) {
            EXPECT_EQ(g.Scores[static_cast<std::size_t>(p - 1)], own_.Score(p)) << "position " << p;
        }
        const int seat = std::stoi(g.Fields.at("seat"));
        // Each bot's "tour" field must match its own seat's score.
        EXPECT_EQ(std::stoll(g.Fields.at("tour")), own_.Score(seat));
    }
    // The service counted the game for each as their tables did.
    ASSERT_TRUE(PumpUntil([&] { return Tour("own").second == 1; }, 5000));
    EXPECT_EQ(Tour("own").first, own_.Score(own_.state.OnlineSeat));
    for (const char* nick : {"botone", "bottwo"}) {
        EXPECT_EQ(Tour(nick).second, 1) << nick;
    }
    EXPECT_EQ(Tour("own").first + Tour("botone").first + Tour("bottwo").first, 0);
}

TEST_F(TourOnlineTest, AStrangerCannotSitInAReservedSeatAndTheOwnerPlaysOn) {
    SeatOwnPlayer();   // the first seat of the empty table
    ASSERT_TRUE(PumpUntil([&] { return own_.state.OnlineState == 2; }, 5000));
    const int port = own_.lobby.TablePort(TestTable);
    // Another program, from another address, asks for the owner's seat.
    harness::TcpClient stranger(port, "127.0.0.2");
    ASSERT_TRUE(stranger.Connected());
    ASSERT_TRUE(stranger.Send(netproto::PadTableRecord("connect" + std::to_string(own_.state.OnlineSeat),
                                                       own_.state.OnlineSeat)));
    EXPECT_TRUE(stranger.ClosedByPeer(3000));
    // Gives any drop of the owner's link time to reach the session before `IsOpen` is checked.
    Pump(200);
    EXPECT_TRUE(own_.session.IsOpen()) << "the owner's connection was dropped";
    StartBot("botone");
    StartBot("bottwo");
    PlayUntilOver();
    EXPECT_EQ(own_.game.State().TurnPhase, engine::PhaseOver);
    for (const GameLine& g : BotLines()) {
        EXPECT_EQ(g.Fields.at("end"), "out");
    }
}

TEST_F(TourOnlineTest, ATimedOutGameCountsAsThePlayersWereTold) {
    // Because the player never draws, his move clock runs.
    own_.idle = true;
    StartBot("botone");
    StartBot("bottwo");
    SeatOwnPlayer();
    // The own seat's turn comes; its clock runs out (the test ticks it).
    ASSERT_TRUE(PumpUntil(
        [&] {
            own_.Step();
            return own_.InTurn() && own_.game.MoveClockRunning();
        },
        30000));
    // The clock is ticked by hand, at most 30 times and stopping once the table has ended, so the
    // test need not wait in real time.
    for (int i = 0; i < 30 && own_.state.OnlineState != 10; ++i) {
        own_.session.ClockTick();
    }
    ASSERT_EQ(own_.ends.size(), 1u);
    EXPECT_EQ(own_.ends[0], TableEnd::OwnTimeOut);
    // A stopped table differs from `PhaseOver`, which a game played to its end reaches.
    EXPECT_EQ(own_.game.State().TurnPhase, engine::PhaseStopped);
    const auto lines = BotLines();
    ASSERT_EQ(lines.size(), 2u);
    for (const GameLine& g : lines) {
        EXPECT_EQ(g.Fields.at("end"), "timeout");   // each was told "You won!"
        EXPECT_GT(std::stoll(g.Fields.at("tour")), 0);
    }
    ASSERT_TRUE(PumpUntil([&] { return Tour("own").second == 1; }, 5000));
    EXPECT_LT(Tour("own").first, 0);
    EXPECT_EQ(Tour("own").first + Tour("botone").first + Tour("bottwo").first, 0);
}

TEST_F(TourOnlineTest, AMoveOutOfTurnIsRefusedAndTheGameEndsSoundly) {
    StartBot("botone");
    StartBot("bottwo");
    SeatOwnPlayer();
    // Waits for a moment when another seat is in turn, then draws anyway.
    ASSERT_TRUE(PumpUntil(
        [&] {
            own_.Step();
            const engine::TableState& s = own_.game.State();
            // Waits until the round is running and another seat is in turn.
            return s.GameActive && s.DealState == engine::RoundRunning && !own_.InTurn();
        },
        30000));
    // A take record sent out of turn; the service is expected to end the table.
    own_.session.SendTableMessage("htake2#### ######### ######### #####");
    ASSERT_TRUE(PumpUntil([&] { return own_.state.OnlineState == 10; }, 10000));
    ASSERT_FALSE(own_.ends.empty());
    EXPECT_EQ(own_.ends[0], TableEnd::ServerEnded);
    const auto lines = BotLines();
    ASSERT_EQ(lines.size(), 2u);
    for (const GameLine& g : lines) {
        EXPECT_EQ(g.Fields.at("end"), "ended");
        EXPECT_GT(std::stoll(g.Fields.at("tour")), 0);
    }
    ASSERT_TRUE(PumpUntil([&] { return Tour("own").second == 1; }, 5000));
    EXPECT_LT(Tour("own").first, 0);
    EXPECT_EQ(Tour("own").first + Tour("botone").first + Tour("bottwo").first, 0);
    // The table is free again for the next game.
    own_.lobby.ApplyRead(tour::ReadLobby(*own_.service), nullptr);
    EXPECT_EQ(own_.lobby.Buttons()[TestTable - 1][0].Caption, tour::SeatCaption::TakePlace);
}

TEST_F(TourOnlineTest, AServiceStoppedMidGameEndsTheTableWithALostConnection) {
    StartBot("botone");
    StartBot("bottwo");
    SeatOwnPlayer();
    ASSERT_TRUE(PumpUntil(
        [&] {
            own_.Step();
            return own_.game.State().DealState == engine::RoundRunning;
        },
        30000));
    // Set only after the round has started, so the deal is still begun.
    own_.idle = true;   // keeps the game from ending by itself
    service_->Kill();
    ASSERT_TRUE(PumpUntil([&] { return own_.state.OnlineState == 10; }, 10000));
    ASSERT_EQ(own_.ends.size(), 1u);
    EXPECT_EQ(own_.ends[0], TableEnd::ConnectionLost);
    EXPECT_EQ(own_.game.State().TurnPhase, engine::PhaseStopped);
    EXPECT_FALSE(own_.game.MoveClockRunning());
    EXPECT_FALSE(own_.session.IsOpen());
    for (auto& bot : bots_) {
        EXPECT_TRUE(PumpUntil([&] { return bot->state() == QProcess::NotRunning; }, 15000));
        EXPECT_EQ(bot->exitCode(), 1) << "a bot that lost its table says so";
    }
}

}  // namespace

// The `QCoreApplication` must exist before any test runs, since the processes, sockets and
// `processEvents` calls need it.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
