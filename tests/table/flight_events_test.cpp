// Flights, pauses and waiting sounds hold the move that started them for as
// long as ever, but the event loop runs meanwhile: timers fire, other
// windows paint, the table's own input is dropped, and cancelling (the
// window closes) cuts the wait short with the move still completed.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <QtEndian>

#include <utility>
#include <vector>

#include "computer/move_policy.h"
#include "engine/rummy_game.h"
#include "engine/invariants.h"
#include "media/effects.h"
#include "media/event_wait.h"
#include "table/table_input.h"
#include "table/table_view.h"
#include "support/test_resources.h"

namespace {

using namespace table;

// Keeps the ends of every flight that really flies, so a test knows its steps.
class TRecordingView : public TTableView {
public:
    std::vector<std::pair<QPoint, QPoint>> Flights;
    void FlyCard(const engine::FlightPath& path, const engine::CardCode& code) override {
        if (GameScreenShown() && isVisible() && !FlightActive() && !media::WaitsCancelled()) {
            Flights.emplace_back(FlightPoint(path.From, true), FlightPoint(path.To, false));
        }
        TTableView::FlyCard(path, code);
    }
};

// A window beside the table that notes whether it was painted mid-flight
// or during some other wait.
class TProbe : public QWidget {
public:
    explicit TProbe(const TTableView& view) : view_(view) {
        resize(40, 40);
        show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(this));
    }
    int PaintsInFlight = 0;
    int PaintsInWait = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        PaintsInFlight += view_.FlightActive() ? 1 : 0;
        PaintsInWait += media::WaitRunning() ? 1 : 0;
    }

private:
    const TTableView& view_;
};

// Silence of the given length, 8000 frames a second, 8-bit mono.
QByteArray SilentWav(int ms) {
    const QByteArray data(ms * 8, static_cast<char>(128));
    auto put32 = [](QByteArray& b, quint32 v) {
        char raw[4];
        qToLittleEndian(v, raw);
        b.append(raw, 4);
    };
    auto put16 = [](QByteArray& b, quint16 v) {
        char raw[2];
        qToLittleEndian(v, raw);
        b.append(raw, 2);
    };
    QByteArray wav = "RIFF";
    put32(wav, static_cast<quint32>(36 + data.size()));
    wav += "WAVEfmt ";
    put32(wav, 16);
    put16(wav, 1);
    put16(wav, 1);
    put32(wav, 8000);
    put32(wav, 8000);
    put16(wav, 1);
    put16(wav, 8);
    wav += "data";
    put32(wav, static_cast<quint32>(data.size()));
    return wav + data;
}

// The table with the user to draw, at a flight speed, and with the sound a
// laid or drawn card makes ("WHodsDo") lasting `soundMs` (0: sound off).
struct Table {
    struct Ready {
        Ready() { resourcetest::Resources::Get(); }
    } ready;
    TRecordingView view;
    engine::URummyInt game{view};
    computer::ComputerSeat seat1, seat2;
    TTableInput input{view, game};
    QTemporaryDir sounds;

    Table(int speed, int soundMs) {
        media::ResumeWaits();
        media::SetWaitFunction(nullptr);
        media::SetSoundOn(false);
        view.Graphics().SetLibraryDirs({});
        view.SetFlySpeed(speed);
        // The computer seats' turns need not take their time.
        view.SetFlightSleep([](int) {});
        view.SetDriveTimer(false);
        view.ApplyWindowSize(1);
        view.AttachGame(&game);
        game.SetSeatController(1, &seat1);
        game.SetSeatController(2, &seat2);
        game.SetShuffleSeed(61);
        game.State().PlayerName = "Player";
        view.show();
        for (int i = 0; i < 5 && !view.windowHandle()->isExposed(); ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        game.DealRound(false);
        game.ApplyMove(engine::LocalSeat, engine::Move::Begin());
        for (int tick = 0; tick < 40 && game.State().TurnPhase != 3; ++tick) {
            game.MainTimerTick();
        }
        EXPECT_EQ(game.State().TurnPhase, 3);
        view.SetFlightSleep(nullptr);
        if (soundMs > 0) {
            QFile file(sounds.filePath("WHodsDo"));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(SilentWav(soundMs));
            file.close();
            media::SetEffectRoot(sounds.path());
            media::SetSoundOn(true);
        }
    }
    ~Table() {
        media::SetSoundOn(false);
        media::SetEffectRoot(":");
        media::ResumeWaits();
    }

    QPoint StockPoint() const {
        const engine::TableState& s = game.State();
        const Rect r = StockTopRect(view.Layout(), s.StockCount);
        return view.ElementRect(Element::Koloda).topLeft() + QPoint(r.Left + r.Width / 2, r.Top + r.Height / 2);
    }

    // The pauses the flights so far have asked for, the way the pacing of
    // `speed` gives them from the first flight on.
    std::vector<int> ExpectedPauses(int speed, std::size_t firstFlight) const {
        FlightPacing pacing{speed};
        std::vector<int> pauses;
        for (std::size_t f = 0; f < Flights().size(); ++f) {
            const auto& [from, to] = Flights()[f];
            const std::size_t steps = FlightLine(from.x(), from.y(), to.x(), to.y()).size() - 1;
            for (std::size_t k = 0; k < steps; ++k) {
                const int pause = pacing.PauseAfterStep();
                if (f >= firstFlight && pause > 0) {
                    pauses.push_back(pause);
                }
            }
        }
        return pauses;
    }
    const std::vector<std::pair<QPoint, QPoint>>& Flights() const { return view.Flights; }
};

TEST(FlightOnEvents, TheLoopRunsWhileTheUsersCardFliesAndItsSoundPlays) {
    Table t(1, 150);
    const engine::TableState& s = t.game.State();
    const int stockBefore = s.StockCount;
    TProbe probe(t.view);

    bool timerInFlight = false;
    QTimer::singleShot(0, [&] {
        timerInFlight = t.view.FlightActive();
        probe.update();
    });
    // The user keeps clicking the stock while the drawn card flies and its
    // sound plays; only the first click may draw.
    int clicksInFlight = 0;
    int clicksInSound = 0;
    QTimer clicker;
    QObject::connect(&clicker, &QTimer::timeout, [&] {
        if (!media::WaitRunning()) {
            return;
        }
        (t.view.FlightActive() ? clicksInFlight : clicksInSound) += 1;
        QTest::mouseClick(&t.view, Qt::LeftButton, {}, t.StockPoint());
    });
    clicker.start(7);

    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(&t.view, Qt::LeftButton, {}, t.StockPoint());
    const qint64 took = clock.elapsed();
    clicker.stop();

    EXPECT_TRUE(timerInFlight);
    EXPECT_GE(probe.PaintsInFlight, 1);
    EXPECT_GE(clicksInFlight, 1);
    EXPECT_GE(clicksInSound, 1);
    EXPECT_EQ(s.HandCount[3], 8);
    EXPECT_EQ(s.StockCount, stockBefore - 1);
    EXPECT_EQ(s.TurnPhase, 13);
    EXPECT_TRUE(engine::CheckInvariants(s).empty());
    EXPECT_FALSE(t.view.FlightActive());
    EXPECT_FALSE(media::WaitRunning());
    // Speed 1 pauses 2 ms after every step, and the sound holds the move too.
    const auto& [from, to] = t.Flights().back();
    const auto steps = static_cast<qint64>(FlightLine(from.x(), from.y(), to.x(), to.y()).size() - 1);
    EXPECT_GE(took, 2 * steps + 150);
}

TEST(FlightOnEvents, EverySpeedKeepsItsStepsAndPauses) {
    for (int speed = 1; speed <= 6; ++speed) {
        Table t(speed, 0);
        const std::size_t first = t.Flights().size();
        std::vector<int> pauses;
        t.view.SetFlightSleep([&](int ms) {
            pauses.push_back(ms);
            EXPECT_TRUE(media::WaitOnEvents(ms));
        });
        ASSERT_EQ(t.game.ApplyMove(3, engine::Move::Take(engine::DrawSource::Stock)), engine::MoveCheck::Ok) << speed;
        ASSERT_EQ(t.Flights().size(), first + 1) << speed;
        // The counters of speeds 3 and 4 ran on through the computer seats' flights.
        EXPECT_EQ(pauses, t.ExpectedPauses(speed, first)) << speed;
        if (speed <= 4) {
            EXPECT_FALSE(pauses.empty()) << speed;
        }
    }
}

TEST(FlightOnEvents, CancellingCutsTheFlightShortAndTheMoveCompletes) {
    Table t(1, 3000);
    const engine::TableState& s = t.game.State();
    bool cancelledInFlight = false;
    QTimer::singleShot(30, [&] {
        cancelledInFlight = t.view.FlightActive();
        media::CancelWaits();
    });
    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(t.game.ApplyMove(3, engine::Move::Take(engine::DrawSource::Stock)), engine::MoveCheck::Ok);
    // In full the flight and the sound take well over three seconds.
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_TRUE(cancelledInFlight);
    EXPECT_EQ(s.HandCount[3], 8);
    EXPECT_EQ(s.TurnPhase, 13);
    EXPECT_TRUE(engine::CheckInvariants(s).empty());
    EXPECT_FALSE(t.view.FlightActive());
    // The hand shows the drawn card in its place.
    const QImage screen = t.view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect hand = t.view.ElementRect(Element::Hand3);
    EXPECT_EQ(screen.copy(hand), t.view.ElementImage(Element::Hand3).convertToFormat(QImage::Format_RGB32));
    // Later waits end at once as well.
    clock.restart();
    t.view.Pause(2000);
    t.view.PlayEffect("WHodsDo", true);
    EXPECT_LT(clock.elapsed(), 500);
}

TEST(WaitsOnEvents, PauseAndWaitingSoundsLetTimersRunAndDropTheTablesInput) {
    struct Case {
        const char* what;
        int ms;
    };
    const Case cases[] = {{"pause", 120}, {"sound", 120}};
    for (const Case& c : cases) {
        Table t(4, c.ms);
        const engine::TableState& s = t.game.State();
        TProbe probe(t.view);
        bool timerInWait = false;
        QTimer::singleShot(5, [&] {
            timerInWait = media::WaitRunning();
            probe.update();
            QTest::mouseClick(&t.view, Qt::LeftButton, {}, t.StockPoint());
        });
        QElapsedTimer clock;
        clock.start();
        if (std::string_view(c.what) == "pause") {
            t.view.Pause(c.ms);
        } else {
            t.view.PlayEffect("WHodsDo", true);
        }
        EXPECT_GE(clock.elapsed(), c.ms) << c.what;
        EXPECT_TRUE(timerInWait) << c.what;
        EXPECT_GE(probe.PaintsInWait, 1) << c.what;
        // The click on the stock during the wait did not draw.
        EXPECT_EQ(s.HandCount[3], 7) << c.what;
        EXPECT_EQ(s.TurnPhase, 3) << c.what;
        // After the wait the same click draws.
        QTest::mouseClick(&t.view, Qt::LeftButton, {}, t.StockPoint());
        EXPECT_EQ(s.HandCount[3], 8) << c.what;
    }
}

TEST(WaitsOnEvents, TheViewsMainTimerStartsNoMoveInsideAWaitingMove) {
    Table t(6, 600);
    engine::TableState& s = t.game.State();
    ASSERT_EQ(t.game.ApplyMove(3, engine::Move::Take(engine::DrawSource::Stock)), engine::MoveCheck::Ok);
    // The view runs the turn machine itself now, every 200 ms.
    t.view.SetDriveTimer(true);
    engine::Selection chosen;
    engine::ClickSelection(s, chosen, 3, 1);
    ASSERT_EQ(chosen.SelCount, 1);
    // The discard passes the turn to seat 1, then its sound holds the move
    // for 600 ms: ticks come, and must leave seat 1 for later.
    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(t.game.ApplyMove(3, engine::Move::Discard(s.HandCards[3][chosen.SelIndex[1]])),
              engine::MoveCheck::Ok);
    EXPECT_GE(clock.elapsed(), 600);
    EXPECT_EQ(s.TurnPhase, 1);
    EXPECT_EQ(s.HandCount[1], 7);
    EXPECT_TRUE(engine::CheckInvariants(s).empty());
    // Outside the wait the next tick plays seat 1.
    EXPECT_TRUE(QTest::qWaitFor([&] { return s.TurnPhase != 1; }, 5000));
    t.view.SetDriveTimer(false);
    EXPECT_TRUE(engine::CheckInvariants(s).empty());
}

}  // namespace
