// The tournament as a player meets it in the main window: logged out the
// icon only asks for a login; logged in, the lobby lists the tables, a seat
// is taken and shows "Log off", two morvane-bot players come, the first deal
// closes the lobby and the table shows the other players' names, pictures
// and the move clock. A whole game ends with "Exit to menu" and the lobby
// again with the changed score; a service stopped mid-game ends the table
// with "Lost connection with the server!" while the window keeps running
// and the local files stay as they were.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

#include "computer/move_policy.h"
#include "media/event_wait.h"
#include "online/service_account.h"
#include "online/service_client.h"
#include "online/service_requests.h"
#include "paths/paths.h"
#include "records/history.h"
#include "service_harness.h"
#include "shell_support.h"
#include "tourview/tour_controller.h"
#include "tourview/tour_lobby.h"

namespace {

using namespace shelltest;

constexpr int TestTable = 2;

void SaveShot(QWidget* widget, const QString& name) {
    QDir().mkpath(MORVANE_SCREEN_DIR);
    widget->grab().toImage().save(QString(MORVANE_SCREEN_DIR) + "/" + name + ".png");
}

struct ServiceEnv {
    explicit ServiceEnv(int port) {
        qputenv("MORVANE_SERVICE", ("http://127.0.0.1:" + std::to_string(port) + "/").c_str());
    }
    ~ServiceEnv() { qunsetenv("MORVANE_SERVICE"); }
};

QByteArray Digest(const std::filesystem::path& path) {
    QFile f(QString::fromStdString(path.string()));
    if (!f.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

class TourWindowTest : public ::testing::Test {
protected:
    // Extra options of the service the test starts.
    virtual std::vector<std::string> ServiceOptions() { return {"--seed", "4242"}; }

    void SetUp() override {
        EnsureApp();
        service_ = std::make_unique<harness::ServiceProcess>(std::string(), ServiceOptions());
        ASSERT_TRUE(service_->Running()) << service_->Error();
        env_ = std::make_unique<ServiceEnv>(service_->HttpPort());
        for (const char* nick : {"Own", "botone", "bottwo"}) {
            ASSERT_EQ(servicecodec::CreateAccountResult(
                          service_->Post("/acc.php", servicecodec::CreateAccountRequest(harness::TestUser(nick)).Body)
                              .Body),
                      0);
        }
        online::ClearCookies();
        data_ = std::make_unique<DataDir>(1);
        form_ = std::make_unique<shell::TForm1>();
        form_->SetRoundTickMs(5);
        Start(*form_);
        bool done = false;
        form_->StartOnline([&] { done = true; });
        ASSERT_TRUE(WaitUntil([&] { return done; }));
        QTest::mouseClick(form_->TitleScreen(), Qt::LeftButton, {}, form_->TitleScreen()->rect().center());
        ASSERT_TRUE(form_->MenuShown);
    }

    void TearDown() override {
        for (auto& bot : bots_) {
            if (bot->state() != QProcess::NotRunning) {
                bot->kill();
                bot->waitForFinished(3000);
            }
        }
        form_.reset();
        data_.reset();
        env_.reset();
    }

    void StartBot(const std::string& nick) {
        auto bot = std::make_unique<QProcess>();
        bot->start(MORVANE_BOT_BIN,
                   {"online", "--service", QString("http://127.0.0.1:%1/").arg(service_->HttpPort()), "--nick",
                    QString::fromStdString(nick), "--password", "secret1", "--table", QString::number(TestTable),
                    "--wait", "30", "--tick", "20"});
        ASSERT_TRUE(bot->waitForStarted(5000));
        bots_.push_back(std::move(bot));
    }

    // Runs `step` on the open lobby every few milliseconds, never inside one
    // of its waits for the service, until it answers true. The lobby's
    // modal loop is below the step, so a step never waits itself.
    std::unique_ptr<QTimer> DriveLobby(std::function<bool(tourview::TFTour3*)> step) {
        auto timer = std::make_unique<QTimer>();
        timer->setInterval(5);
        QTimer* raw = timer.get();
        QObject::connect(raw, &QTimer::timeout, [this, raw, step] {
            tourview::TFTour3* lobby = form_->Tour().Lobby();
            if (!lobby || !lobby->isVisible() || media::WaitRunning()) {
                return;
            }
            raw->stop();
            if (!step(lobby)) {
                raw->start();
            }
        });
        timer->start();
        return timer;
    }

    // The lobby from the menu icon: takes seat 1 of the test table, checks
    // what the lobby shows, then brings the bots; returns when the first
    // deal has closed the lobby.
    void SitDownThroughTheLobby(const QString& shot = {}) {
        int step = 0;
        auto driver = DriveLobby([&](tourview::TFTour3* lobby) {
            if (step == 0) {
                if (!lobby->Lobby().TournamentOpen() || !lobby->Timer2().isActive()) {
                    return false;
                }
                EXPECT_EQ(lobby->SG()->item(0, 1)->text(), "Own");
                EXPECT_EQ(lobby->SG()->item(1, 1)->text(), "0");
                auto* seat = lobby->SeatButton(TestTable, 1);
                EXPECT_EQ(seat->text(), "Take the place of");
                EXPECT_TRUE(seat->isEnabled());
                EXPECT_FALSE(lobby->SeatButton(TestTable, 2)->isEnabled());
                step = 1;
                QTest::mouseClick(seat, Qt::LeftButton);
                EXPECT_EQ(seat->text(), "Log off");
                EXPECT_FALSE(lobby->ButtonOk()->isEnabled());   // waiting: the lobby stays
                EXPECT_FALSE(lobby->SeatButton(TestTable + 1, 1)->isEnabled());
                lobby->reject();
                EXPECT_TRUE(lobby->isVisible());
                return false;
            }
            if (step == 1) {
                if (form_->Tour().State().OnlineState != 2) {
                    return false;
                }
                step = 2;
                StartBot("botone");
                StartBot("bottwo");
                return false;
            }
            if (!shot.isEmpty() && lobby->SeatButton(TestTable, 2)->text().startsWith("bot")) {
                lobby->RefreshLobby();
                SaveShot(lobby, shot);
                return true;
            }
            return shot.isEmpty();
        });
        QTest::mouseClick(form_->MenuScreen()->ImTR(), Qt::LeftButton);
        ASSERT_GE(step, 2);
        ASSERT_TRUE(form_->Game().State().OnlineMode);
        ASSERT_FALSE(form_->MenuShown);
    }

    // The bottom seat's turns by the computer player, as the mouse would make them.
    bool OwnTurn() {
        auto& s = form_->Game().State();
        if (!s.GameActive || (s.TurnPhase != 3 && s.TurnPhase != 13) || form_->Game().MoveInProgress() ||
            media::WaitRunning()) {
            return false;
        }
        if (s.DealState == engine::DealtWaiting) {
            QTest::mouseClick(form_->View()->Button7(), Qt::LeftButton);
            return true;
        }
        computer::ComputerSeat own;
        const engine::Move move = own.Decide(s, engine::LocalSeat);
        if (form_->Game().ApplyMove(engine::LocalSeat, move) != engine::MoveCheck::Ok) {
            form_->Game().ApplyMove(engine::LocalSeat, engine::Move::Discard(s.HandCards[engine::LocalSeat][1]));
        }
        return true;
    }

    void LogIn() {
        ASSERT_TRUE(form_->Account().Login("Own", "secret1"));
    }

    std::unique_ptr<harness::ServiceProcess> service_;
    std::unique_ptr<ServiceEnv> env_;
    std::unique_ptr<DataDir> data_;
    std::unique_ptr<shell::TForm1> form_;
    std::vector<std::unique_ptr<QProcess>> bots_;
};

TEST_F(TourWindowTest, LoggedOutTheIconOnlyAsksForALogin) {
    QString text;
    bool modal = false;
    WhenModal([&](QWidget* w) {
        modal = true;
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            text = box->text();
            box->accept();
        }
    });
    QTest::mouseClick(form_->MenuScreen()->ImTR(), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return modal; }, 5000));
    EXPECT_EQ(text, "Log in to your account!");
    EXPECT_EQ(form_->Tour().Lobby(), nullptr);
    EXPECT_TRUE(form_->MenuShown);
    EXPECT_EQ(form_->Tour().State().OnlineState, 0);
}

TEST_F(TourWindowTest, AWholeGameFromTheLobbyBackToTheLobby) {
    LogIn();
    SitDownThroughTheLobby("tour-lobby-seated");
    auto& s = form_->Game().State();
    // The other players' names and pictures come from the service.
    ASSERT_TRUE(WaitUntil([&] { return s.SeatName[1].rfind("bot", 0) == 0 && s.SeatName[2].rfind("bot", 0) == 0; }));
    EXPECT_EQ(s.SeatName[3], "Own");
    for (const char* nick : {"botone", "bottwo", "Own"}) {
        EXPECT_TRUE(QFile::exists(tourview::TTourController::PictureFile(nick))) << nick;
    }
    // The player's move clock runs in his turn; the plate shows a picture balloon.
    ASSERT_TRUE(WaitUntil([&] {
        if (s.DealState == engine::DealtWaiting) {
            OwnTurn();   // "To Begin" when this seat opens
        }
        return s.DealState == engine::RoundRunning && s.MoveClockSeat == 3 &&
               (s.TurnPhase == 3 || s.TurnPhase == 13) && !form_->Game().MoveInProgress();
    }, 30000));
    EXPECT_TRUE(form_->Game().MoveClockRunning());
    EXPECT_TRUE(form_->Tour().Session().ClockTimer().isActive());
    const QRect plate = form_->View()->ElementRect(table::Element::Say1);
    QTest::mouseMove(form_->View(), plate.center());
    QMouseEvent move(QEvent::MouseMove, QPointF(plate.center()), form_->View()->mapToGlobal(QPointF(plate.center())),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(form_->View(), &move);
    EXPECT_TRUE(form_->Tour().PlateBalloon()->isVisible());
    SaveShot(form_.get(), "tour-table-mid-game");

    ASSERT_TRUE(WaitUntil([&] {
        OwnTurn();
        return s.TurnPhase == engine::PhaseOver;
    }, 60000));
    const int own = s.SeatScore[3];
    ASSERT_TRUE(WaitUntil([&] { return form_->View()->Button8()->isEnabled(); }));
    // "Exit to menu": the session is recorded and the lobby comes again
    // with the new score.
    QString scoreShown;
    auto driver = DriveLobby([&](tourview::TFTour3* lobby) {
        if (!lobby->Timer2().isActive()) {
            return false;
        }
        scoreShown = lobby->SG()->item(1, 1)->text();
        lobby->reject();
        return true;
    });
    QTest::mouseClick(form_->View()->Button8(), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return !scoreShown.isEmpty(); }, 20000));
    EXPECT_EQ(scoreShown, QString::number(own));
    EXPECT_TRUE(WaitUntil([&] { return form_->MenuShown; }));
    EXPECT_FALSE(s.OnlineMode);
}

// The last history entry: its player field and result.
std::pair<std::string, int> LastHistoryEntry() {
    const auto base = records::HistoryBaseName(paths::ComputerClubFileName);
    const auto files = records::ListHistoryFiles(paths::HistoryDir(), base);
    if (files.empty()) {
        return {"", 0};
    }
    const auto records = records::ReadHistoryRecords(paths::HistoryDir(), base, files.back().Number);
    if (!records || records->empty()) {
        return {"", 0};
    }
    return {records->back().Player, std::stoi(records->back().Result)};
}

TEST_F(TourWindowTest, AGameLostOnTimeIsWrittenToTheHistoryAsTheServiceCountedIt) {
    LogIn();
    SitDownThroughTheLobby();
    auto& s = form_->Game().State();
    ASSERT_TRUE(WaitUntil([&] {
        if (s.DealState == engine::DealtWaiting) {
            OwnTurn();
        }
        return s.DealState == engine::RoundRunning && s.MoveClockSeat == 3 && !form_->Game().MoveInProgress();
    }, 30000));
    QString notice;
    WhenModal([&](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            notice = box->text();
            box->accept();
        }
    });
    for (int i = 0; i < 30 && form_->Tour().State().OnlineState != 10; ++i) {
        form_->Tour().Session().ClockTick();
    }
    ASSERT_TRUE(WaitUntil([&] { return !notice.isEmpty(); }, 5000));
    EXPECT_EQ(notice, "You lose!\nYour time is up!");
    // The table counted nothing; the service charged the player.
    EXPECT_EQ(s.SessionScore, 0);
    ASSERT_TRUE(WaitUntil([&] { return form_->Tour().SessionResult().has_value(); }, 10000));
    const long long charged = form_->Tour().SessionResult()->Score;
    EXPECT_LT(charged, 0);
    auto driver = DriveLobby([&](tourview::TFTour3* lobby) {
        lobby->reject();
        return true;
    });
    ASSERT_TRUE(form_->View()->Button8()->isEnabled());
    QTest::mouseClick(form_->View()->Button8(), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return form_->MenuShown && !form_->Tour().Lobby(); }, 20000));
    const auto [player, result] = LastHistoryEntry();
    EXPECT_NE(player.find("Own"), std::string::npos) << player;
    EXPECT_EQ(result, charged);
}

TEST_F(TourWindowTest, AServiceStoppedMidGameEndsTheTableAndTheWindowRunsOn) {
    LogIn();
    const std::filesystem::path dir = data_->Path();
    std::map<std::string, QByteArray> before;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.is_regular_file()) {
            before[entry.path().filename().string()] = Digest(entry.path());
        }
    }
    SitDownThroughTheLobby();
    auto& s = form_->Game().State();
    ASSERT_TRUE(WaitUntil([&] {
        OwnTurn();
        return s.DealState == engine::RoundRunning;
    }, 30000));
    QStringList notices;
    WhenModal([&](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            notices << box->text();
            box->accept();
        }
    });
    service_->Kill();
    // The window keeps answering: a timer of its own ticks on time.
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(50);
    ASSERT_TRUE(WaitUntil([&] { return form_->Tour().State().OnlineState == 10; }, 10000));
    WaitUntil([&] { return ticks >= 20; }, 3000);
    EXPECT_GE(ticks, 20);
    EXPECT_EQ(s.TurnPhase, engine::PhaseStopped);
    EXPECT_FALSE(form_->Game().MoveClockRunning());
    EXPECT_FALSE(form_->Tour().Session().ClockTimer().isActive());
    EXPECT_TRUE(form_->View()->Button8()->isEnabled());
    EXPECT_FALSE(form_->ChatEdit()->isEnabled());
    ASSERT_TRUE(WaitUntil([&] { return !notices.isEmpty(); }, 5000));
    EXPECT_EQ(notices.front(), "Lost connection with the server!");
    // Files that were there are as they were.
    for (const auto& [name, digest] : before) {
        EXPECT_EQ(Digest(dir / name), digest) << name;
    }
}

// Tables 6-10 are said to be served by another process at a port where
// nothing listens: the connection to the table server fails.
class TourWindowNoTableServer : public TourWindowTest {
protected:
    std::vector<std::string> ServiceOptions() override {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const int port = probe.serverPort();
        probe.close();
        return {"--seed", "4242", "--own-tables", "1-5", "--other-tables",
                "6-10=127.0.0.1:" + std::to_string(port)};
    }
};

TEST_F(TourWindowNoTableServer, AFailedConnectionIsToldAndTheSeatFreed) {
    LogIn();
    int step = 0;
    QString message;
    auto driver = DriveLobby([&](tourview::TFTour3* lobby) {
        if (step == 0) {
            if (!lobby->Lobby().TournamentOpen() || !lobby->Timer2().isActive()) {
                return false;
            }
            step = 1;
            QTest::mouseClick(lobby->SeatButton(7, 1), Qt::LeftButton);
            return false;
        }
        // The lobby's message box over it.
        if (auto* box = lobby->findChild<QMessageBox*>(); box && box->isVisible()) {
            message = box->text();
            box->accept();
            return false;
        }
        // Timer2 has told the player and the seat is free again.
        if (message.isEmpty() || lobby->SeatButton(7, 1)->text() != "Take the place of") {
            return false;
        }
        EXPECT_TRUE(lobby->SeatButton(7, 1)->isEnabled());
        EXPECT_EQ(form_->Tour().State().WaitTable, 0);
        EXPECT_EQ(form_->Tour().State().OnlineState, 0);
        EXPECT_TRUE(lobby->ButtonOk()->isEnabled());
        lobby->reject();
        return true;
    });
    QTest::mouseClick(form_->MenuScreen()->ImTR(), Qt::LeftButton);
    EXPECT_EQ(message, "Server connection error!");
    EXPECT_TRUE(form_->MenuShown);
    // The service lists the seat as free.
    const auto tables = tour::TTourService(form_->Addresses().Tour).ReadTables();
    ASSERT_TRUE(tables);
    EXPECT_EQ((*tables)[6].Seats[0].Nick, "X");
}

}  // namespace
