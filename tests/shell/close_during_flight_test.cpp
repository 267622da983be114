// Closing the main window while a card is in flight: the flight and the
// sound after it end at once, the move completes, the program leaves its
// event loop within a second, and the settings file is written once and
// whole. And the main timer, which keeps ticking while a move waits, never
// starts a move inside it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

#include <array>
#include <optional>

#include "engine/invariants.h"
#include "media/effects.h"
#include "media/event_wait.h"
#include "paths/atomic_file.h"
#include "shell_support.h"

namespace {

using namespace shelltest;

ino_t FileId(const std::filesystem::path& file) {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST(CloseDuringFlight, TheProgramLeavesAtOnceAndWritesItsSettingsWhole) {
    // The large window and the slowest speed: a flight takes about a second.
    DataDir data(5);
    data.Configure([](settings::TSettings& st) {
        st.FlyCards = true;
        st.FlySpeed = 1;
        st.SoundOn = true;
    });
    // Waiting sounds take their own length, as in the program.
    media::SetWaitFunction(nullptr);
    shell::TForm1 form;
    form.SetRoundTickMs(1);
    Start(form);
    ASSERT_TRUE(form.StartupDone);
    NewPlayerSession(form, "Tester", "ab");
    const engine::TableState& s = form.Game().State();
    ASSERT_TRUE(s.GameActive);
    const std::filesystem::path settingsFile = data.Path() / "Morvane.ini";

    QElapsedTimer clock;
    qint64 closedAt = -1;
    int pollsInFlight = 0;
    engine::TableState atFlightStart;
    bool changedInFlight = false;
    ino_t writtenOnClose = 0;
    QString question;
    QTimer watch;
    watch.setInterval(1);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (closedAt >= 0 || !form.View()->FlightActive()) {
            return;
        }
        // The main timer ticks every millisecond; inside the flight it must
        // not start another move.
        if (pollsInFlight++ == 0) {
            atFlightStart = s;
        } else if (s.StockCount != atFlightStart.StockCount || s.PileCount != atFlightStart.PileCount ||
                   s.HandCount != atFlightStart.HandCount || s.TurnPhase != atFlightStart.TurnPhase) {
            changedInFlight = true;
        }
        if (pollsInFlight == 20) {
            AnswerMessage(&question, QMessageBox::Yes);
            closedAt = clock.elapsed();
            form.close();
            writtenOnClose = FileId(settingsFile);
            // A second close while the interrupted move unwinds.
            QTimer::singleShot(0, &form, [&] { form.close(); });
        }
    });
    // "To Begin": from then on the computer seats play on the main timer.
    QTimer::singleShot(0, [&] { QTest::mouseClick(form.View()->Button7(), Qt::LeftButton); });
    // A program that does not leave fails below instead of hanging.
    QTimer::singleShot(30000, qApp, &QCoreApplication::quit);
    clock.start();
    watch.start();
    QApplication::exec();
    const qint64 leftAt = clock.elapsed();
    watch.stop();

    ASSERT_GE(closedAt, 0) << "no flight was seen";
    EXPECT_LT(leftAt - closedAt, 1000);
    EXPECT_FALSE(question.isEmpty());
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.View()->FlightActive());
    EXPECT_FALSE(changedInFlight);
    // The interrupted move completed: the table is whole.
    EXPECT_TRUE(engine::CheckInvariants(s).empty());

    // Written once, on the first close, complete, and read back the same.
    EXPECT_NE(writtenOnClose, 0u);
    EXPECT_EQ(FileId(settingsFile), writtenOnClose);
    const auto bytes = paths::ReadWholeFile(settingsFile);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, settings::BuildSettingsText(form.Settings));
    EXPECT_EQ(settings::ReadSettingsText(*bytes), form.Settings);
    EXPECT_TRUE(form.Settings.FlyCards);
    // No temporary file of an atomic write is left behind.
    for (const auto& entry : std::filesystem::directory_iterator(data.Path())) {
        EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
    }
}

TEST(CloseDuringFlight, TheMainTimerStartsNoMoveInsideTheUsersMove) {
    DataDir data(1);
    data.Configure([](settings::TSettings& st) {
        st.FlyCards = true;
        st.FlySpeed = 5;
        st.SoundOn = true;
    });
    media::SetWaitFunction(nullptr);
    shell::TForm1 form;
    form.SetRoundTickMs(1);
    Start(form);
    NewPlayerSession(form, "Tester", "ab");
    const engine::TableState& s = form.Game().State();
    QTest::mouseClick(form.View()->Button7(), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return s.TurnPhase == 3; }));

    // While the user's moves wait (their flights and sounds), the one-
    // millisecond main timer keeps ticking; no computer seat may draw.
    int pollsInWait = 0;
    bool seatMovedInWait = false;
    const auto computerSeats = [&] { return std::array<int, 3>{s.StockCount, s.HandCount[1], s.HandCount[2]}; };
    std::optional<std::array<int, 3>> before;
    QTimer watch;
    watch.setInterval(1);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (before && media::WaitRunning()) {
            ++pollsInWait;
            seatMovedInWait = seatMovedInWait || computerSeats() != *before;
        }
    });
    watch.start();
    ClickView(form, StockPoint(form));
    ASSERT_EQ(s.TurnPhase, 13);
    before = computerSeats();
    ClickView(form, HandCardPoint(form, 1));
    ASSERT_EQ(form.Input()->Chosen().SelCount, 1);
    // The discard passes the turn to seat 1 before its sound ends.
    ClickView(form, PilePoint(form));
    watch.stop();
    EXPECT_EQ(s.TurnPhase, 1);
    EXPECT_EQ(s.HandCount[1], 7);
    EXPECT_GT(pollsInWait, 10);
    EXPECT_FALSE(seatMovedInWait);
    EXPECT_TRUE(engine::CheckInvariants(s).empty());
    // Afterwards the computer seats play on as ever.
    EXPECT_TRUE(WaitUntil([&] { return s.TurnPhase == 3 || s.TurnPhase == 6; }));
    AnswerMessage(nullptr, QMessageBox::Yes);
    form.close();
}

}  // namespace
