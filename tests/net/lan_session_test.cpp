// Three programs of a LAN table in one process, on real sockets over the
// loopback: the host session and two joiner sessions, each with its own
// table played by the bot's computer player.
#include "net/lan_session.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <sys/socket.h>
#include <netinet/in.h>
#include <arpa/inet.h>
#include <unistd.h>
#include <functional>
#include <memory>

#include "engine/invariants.h"
#include "morvane-bot/bot_table.h"
#include "identity/identity.h"
#include "net/lan_messages.h"
#include "same_table.h"

namespace {

using netproto::LanLoss;
using lantest::SameTable;

bool SpinUntil(const std::function<bool()>& done, int ms = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms) return false;
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    return true;
}

void SpinFor(int ms) {
    SpinUntil([] { return false; }, ms);
}

struct Program {
    bot::BotTable table;
    std::vector<std::pair<int, QByteArray>> chats;
    std::vector<LanLoss> losses;
};

struct Table {
    int argc = 1;
    char name[6] = "tests";
    char* argv[1] = {name};
    QCoreApplication app{argc, argv};
    Program host;
    net::LanHostSession hostSession{host.table.Game()};
    std::vector<std::unique_ptr<Program>> joiners;
    std::vector<std::unique_ptr<net::LanJoinSession>> sessions;
    int moves = 0;

    explicit Table(int joinerCount) {
        host.table.Game().SetShuffleSeed(23);
        QObject::connect(&hostSession, &net::LanHostSession::ChatLineArrived,
                         [this](int kind, const QByteArray& text) { host.chats.emplace_back(kind, text); });
        QObject::connect(&hostSession, &net::LanHostSession::ConnectionLost,
                         [this](LanLoss loss, const QString&) { host.losses.push_back(loss); });
        QString error;
        EXPECT_TRUE(hostSession.Listen(QHostAddress::LocalHost, 0, "Hostess", &error)) << error.toStdString();
        for (int i = 0; i < joinerCount; ++i) {
            joiners.push_back(std::make_unique<Program>());
            Program& p = *joiners.back();
            sessions.push_back(std::make_unique<net::LanJoinSession>(p.table.Game()));
            net::LanJoinSession& s = *sessions.back();
            const std::string name = i == 0 ? "Ann" : "Bob";
            QObject::connect(&s, &net::LanJoinSession::SeatGiven, [&p, name](int) { p.table.SitDown(name); });
            QObject::connect(&s, &net::LanJoinSession::ChatLineArrived,
                             [&p](int kind, const QByteArray& text) { p.chats.emplace_back(kind, text); });
            QObject::connect(&s, &net::LanJoinSession::ConnectionLost,
                             [&p](LanLoss loss, const QString&) { p.losses.push_back(loss); });
            s.Join("127.0.0.1", hostSession.Port(), QByteArray::fromStdString(name));
            EXPECT_TRUE(SpinUntil([&] { return p.table.State().NetState == 2; })) << name << " got no seat";
        }
    }

    std::vector<bot::BotTable*> All() {
        std::vector<bot::BotTable*> all{&host.table};
        for (auto& j : joiners) all.push_back(&j->table);
        return all;
    }

    bool AllAgree() {
        for (auto& j : joiners) {
            if (!SameTable(host.table.State(), j->table.State())) return false;
        }
        return true;
    }

    ::testing::AssertionResult Agree() {
        for (auto& j : joiners) {
            const auto same = SameTable(host.table.State(), j->table.State());
            if (!same) return same;
        }
        return ::testing::AssertionSuccess();
    }

    // Each program's tick in turn; after every move the others are given
    // the time to receive it and must then hold the same table.
    void PlaySession() {
        for (int guard = 0; guard < 3000 && !host.table.SessionOver(); ++guard) {
            bool acted = false;
            for (bot::BotTable* t : All()) {
                if (!t->Tick()) continue;
                acted = true;
                ++moves;
                SpinUntil([&] { return AllAgree(); }, 3000);
                ASSERT_TRUE(Agree()) << "after move " << moves;
            }
            if (host.table.Game().MayDealNext()) {
                host.table.Game().NextGame();
                acted = true;
                SpinUntil([&] { return AllAgree(); }, 3000);
                ASSERT_TRUE(Agree()) << "after the deal of round 2";
            }
            ASSERT_TRUE(acted) << "nobody can move";
        }
    }
};

TEST(LanSession, TwoJoinersPlayATwoRoundSessionOverLoopback) {
    Table t(2);
    EXPECT_EQ(t.hostSession.Joined(), 2);
    t.host.table.SitDown("Hostess");
    ASSERT_TRUE(SpinUntil([&] { return t.AllAgree(); })) << t.Agree();
    t.PlaySession();
    for (bot::BotTable* table : t.All()) {
        EXPECT_TRUE(table->SessionOver());
        EXPECT_EQ(table->RoundsPlayed(), 2);
        EXPECT_TRUE(engine::CheckInvariants(table->State()).empty());
    }
    EXPECT_TRUE(t.host.losses.empty());
    EXPECT_TRUE(t.joiners[0]->losses.empty());
    EXPECT_TRUE(t.joiners[1]->losses.empty());
}

TEST(LanSession, AChatLineReachesBothOthersOnce) {
    Table t(2);
    t.host.table.SitDown("Hostess");
    ASSERT_TRUE(t.sessions[1]->SendChatLine("hi from Bob"));
    ASSERT_TRUE(SpinUntil([&] { return !t.host.chats.empty() && !t.joiners[0]->chats.empty(); }));
    SpinFor(100);
    using Lines = std::vector<std::pair<int, QByteArray>>;
    EXPECT_EQ(t.host.chats, (Lines{{3, "hi from Bob"}}));
    EXPECT_EQ(t.joiners[0]->chats, (Lines{{3, "hi from Bob"}}));
    EXPECT_TRUE(t.joiners[1]->chats.empty());
}

TEST(LanSession, AKilledJoinerGivesTheHostTheLossAndTheOtherAbort) {
    Table t(2);
    t.host.table.SitDown("Hostess");
    ASSERT_TRUE(SpinUntil([&] { return t.AllAgree(); }));
    // Some moves into the first round.
    for (int i = 0; i < 40 && t.moves < 6; ++i) {
        for (bot::BotTable* table : t.All()) {
            if (table->Tick()) {
                ++t.moves;
                SpinUntil([&] { return t.AllAgree(); }, 3000);
            }
        }
    }
    ASSERT_GE(t.moves, 6);
    t.sessions[1].reset();   // Bob's program ends: its socket is torn down
    ASSERT_TRUE(SpinUntil([&] { return !t.host.losses.empty() && !t.joiners[0]->losses.empty(); }));
    EXPECT_EQ(t.host.losses, std::vector<LanLoss>{LanLoss::PlayerLeft});
    EXPECT_EQ(t.joiners[0]->losses, std::vector<LanLoss>{LanLoss::Aborted});
    EXPECT_FALSE(t.host.table.State().GameActive);
    EXPECT_FALSE(t.joiners[0]->table.State().GameActive);
    EXPECT_TRUE(t.hostSession.HostCloseDue());
}

TEST(LanSession, AFourthProgramIsRefused) {
    Table t(2);
    Program extra;
    net::LanJoinSession session(extra.table.Game());
    std::vector<LanLoss> losses;
    QObject::connect(&session, &net::LanJoinSession::ConnectionLost,
                     [&](LanLoss loss, const QString&) { losses.push_back(loss); });
    session.Join("127.0.0.1", t.hostSession.Port(), "Eve");
    ASSERT_TRUE(SpinUntil([&] { return !losses.empty(); }));
    EXPECT_EQ(losses[0], LanLoss::NoGame);
    EXPECT_EQ(extra.table.State().NetState, 1) << "never seated";
    EXPECT_EQ(t.hostSession.Joined(), 2);
}

TEST(LanSession, WithOneJoinerTheHostsComputerPlaysTheThirdRole) {
    Table t(1);
    t.host.table.SitDown("Hostess");
    ASSERT_TRUE(SpinUntil([&] { return t.AllAgree(); }));
    EXPECT_EQ(t.joiners[0]->table.State().SeatName[1], "PC    ");
    t.PlaySession();
    EXPECT_TRUE(t.joiners[0]->table.SessionOver());
    EXPECT_TRUE(t.host.losses.empty());
    EXPECT_TRUE(t.joiners[0]->losses.empty());
}

// A program that joins and then never reads: what the host sends it piles
// up until the host drops it, without a write ever blocking the host's loop
// (a blocking write would hang here). A seat lost while waiting gives the
// seats anew, so the other joiner is sent away with "abort".
TEST(LanSession, APeerThatStopsReadingIsDroppedAndNeverStallsTheHost) {
    Table t(1);
    const int mute = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(mute, 0);
    int small = 4096;
    ::setsockopt(mute, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(t.hostSession.Port());
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(mute, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const std::string join = netproto::EncodeJoinRequest(identity::GameId, "Mute");
    ASSERT_EQ(::send(mute, join.data(), join.size(), 0), static_cast<ssize_t>(join.size()));
    ASSERT_TRUE(SpinUntil([&] { return t.hostSession.Joined() == 2; })) << "the mute program got its seat";

    QStringList log;
    QObject::connect(&t.hostSession, &net::LanHostSession::LogLine, [&](const QString& line) { log << line; });
    int sent = 0;
    for (; sent < 2000000 && t.hostSession.Joined() == 2; ++sent) {
        ASSERT_TRUE(t.hostSession.SendChatLine("line " + QByteArray::number(sent % 1000)));
        if (sent % 50 == 0) QCoreApplication::processEvents();
    }
    EXPECT_LT(sent, 2000000) << "the program that never reads was dropped";
    EXPECT_TRUE(log.join('\n').contains("does not read")) << log.join('\n').toStdString();
    ASSERT_TRUE(SpinUntil([&] { return !t.joiners[0]->losses.empty(); }));
    EXPECT_EQ(t.joiners[0]->losses, std::vector<LanLoss>{LanLoss::Aborted});
    EXPECT_EQ(t.hostSession.Joined(), 0);
    EXPECT_TRUE(t.host.losses.empty()) << "nothing was played: the host goes on waiting";
    ::close(mute);
}

}  // namespace

// A window's cards fly while its event loop turns, in the middle of a move.
// The last move of a session arriving at the host while a card flies there,
// and the joiner leaving the moment its own table has played that move,
// must not look like a player leaving mid-round; nor must the host closing
// the moment its last move is out look like the host leaving to a joiner
// whose card still flies.
TEST(LanSession, LeavingRightAfterTheLastMoveIsNoLossWhileCardsFly) {
    for (const bool slowHost : {true, false}) {
        SCOPED_TRACE(slowHost ? "the host's cards fly" : "the joiner's cards fly");
        Table t(1);
        bot::BotTable& slow = slowHost ? t.host.table : t.joiners[0]->table;
        slow.FlyCards([] { SpinFor(15); });
        net::LanJoinSession& joinSession = *t.sessions[0];
        bool left = false;
        t.host.table.SitDown("Hostess");
        ASSERT_TRUE(SpinUntil([&] { return t.AllAgree(); }));
        for (int guard = 0; guard < 3000 && !left; ++guard) {
            for (bot::BotTable* table : t.All()) table->Tick();
            if (t.host.table.Game().MayDealNext()) t.host.table.Game().NextGame();
            // Each side goes the moment its own table has ended the session.
            if (slowHost && t.joiners[0]->table.SessionOver()) {
                joinSession.Leave();
                left = true;
            } else if (!slowHost && t.host.table.SessionOver()) {
                t.hostSession.Close();
                left = true;
            }
            SpinFor(2);
        }
        ASSERT_TRUE(left) << "the session never ended";
        SpinFor(300);
        EXPECT_TRUE(t.host.losses.empty());
        EXPECT_TRUE(t.joiners[0]->losses.empty());
        EXPECT_TRUE(t.host.table.SessionOver());
        EXPECT_TRUE(t.joiners[0]->table.SessionOver());
    }
}

// Programs tick on their own timers as morvane-bot and the window do. The
// host plays without flights and deals the second round the moment the
// first is over, while the joiner's cards for the round's last move are
// still in flight: the deal waits for that move, and the session goes on.
TEST(LanSession, TheHostsNextDealWaitsForTheJoinersLastFlight) {
    Table t(1);
    Program& joiner = *t.joiners[0];
    joiner.table.FlyCards([] { SpinFor(10); });
    std::vector<QString> joinerLog;
    QObject::connect(t.sessions[0].get(), &net::LanJoinSession::LogLine,
                     [&joinerLog](const QString& line) { joinerLog.push_back(line); });
    QTimer hostTimer;
    QObject::connect(&hostTimer, &QTimer::timeout, [&] {
        t.host.table.Tick();
        if (!t.host.table.SessionOver() && t.host.table.Game().MayDealNext()) t.host.table.Game().NextGame();
    });
    QTimer joinerTimer;
    QObject::connect(&joinerTimer, &QTimer::timeout, [&] { joiner.table.Tick(); });
    t.host.table.SitDown("Hostess");
    hostTimer.start(1);
    joinerTimer.start(1);
    const bool over = SpinUntil(
        [&] { return t.host.table.SessionOver() && joiner.table.SessionOver() && t.AllAgree(); }, 60000);
    hostTimer.stop();
    joinerTimer.stop();
    ASSERT_TRUE(over) << "host round " << int(t.host.table.State().SessionGameNo) << ", joiner round "
                      << int(joiner.table.State().SessionGameNo);
    EXPECT_EQ(joiner.table.State().SessionGameNo, 2);
    EXPECT_TRUE(t.host.losses.empty());
    EXPECT_TRUE(joiner.losses.empty());
    for (const QString& line : joinerLog) {
        EXPECT_FALSE(line.startsWith("host:")) << line.toStdString();
    }
}
