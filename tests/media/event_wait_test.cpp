// The game's waits run the event loop for their whole time, drop the input
// of the windows already on the screen, and end at once when cancelled or
// when the application's loop is left.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

#include "media/event_wait.h"

namespace {

// Creates an offscreen QApplication only when none exists yet. TearDown resumes waits so that a
// cancellation in one test does not make every later wait return false at once.
struct EventWait : ::testing::Test {
    static void SetUpTestSuite() {
        if (QApplication::instance()) {
            return;
        }
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "event_wait_tests";
        static char* argv[] = {name, nullptr};
        // Left to the end of the process, like the program's own.
        new QApplication(argc, argv);
    }
    void TearDown() override { media::ResumeWaits(); }
};

TEST_F(EventWait, TimersFireAndEveryWaitLastsItsTime) {
    // Even a 0 ms wait serves the timer queued before it, and does so while WaitRunning reports
    // true.
    for (const int ms : {0, 1, 2, 15, 60}) {
        bool fired = false;
        bool firedInWait = false;
        QTimer::singleShot(0, [&] {
            fired = true;
            firedInWait = media::WaitRunning();
        });
        QElapsedTimer clock;
        clock.start();
        EXPECT_TRUE(media::WaitOnEvents(ms)) << ms;
        EXPECT_GE(clock.elapsed(), ms) << ms;
        EXPECT_TRUE(fired) << ms;
        EXPECT_TRUE(firedInWait) << ms;
        EXPECT_FALSE(media::WaitRunning()) << ms;
    }
}

// KeepAlive, called in a busy loop, serves queued events, so the timer fires although no wait is
// made.
TEST_F(EventWait, WorkThatDoesNotPauseStillServesTheLoop) {
    bool fired = false;
    QTimer::singleShot(0, [&] { fired = true; });
    media::TWaiting waiting;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 50) {
        ASSERT_TRUE(waiting.KeepAlive());
    }
    EXPECT_TRUE(fired);
}

TEST_F(EventWait, InputToWindowsShownBeforeTheWaitIsDropped) {
    QPushButton before("before");
    before.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&before));
    int beforeClicks = 0;
    QObject::connect(&before, &QPushButton::clicked, [&] { ++beforeClicks; });
    std::unique_ptr<QPushButton> during;
    int duringClicks = 0;
    // This runs 5 ms into the wait. The clicks on the earlier window are dropped, while the window
    // opened here gets its click.
    QTimer::singleShot(5, [&] {
        QTest::mouseClick(&before, Qt::LeftButton);
        QTest::keyClick(&before, Qt::Key_Space);
        // A window that opens during the wait (a question) takes its clicks.
        during = std::make_unique<QPushButton>("during");
        QObject::connect(during.get(), &QPushButton::clicked, [&] { ++duringClicks; });
        during->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(during.get()));
        QTest::mouseClick(during.get(), Qt::LeftButton);
    });
    EXPECT_TRUE(media::WaitOnEvents(200));
    EXPECT_EQ(beforeClicks, 0);
    EXPECT_EQ(duringClicks, 1);
    // Once the wait is over, the earlier window takes input again.
    QTest::mouseClick(&before, Qt::LeftButton);
    EXPECT_EQ(beforeClicks, 1);
}

TEST_F(EventWait, CancellingEndsTheRunningWaitsAndEveryLaterOne) {
    bool inner = true;
    // The inner wait runs inside the outer wait's loop, and the cancel at 40 ms ends both with
    // false.
    QTimer::singleShot(5, [&] { inner = media::WaitOnEvents(5000); });
    QTimer::singleShot(40, [] { media::CancelWaits(); });
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(media::WaitOnEvents(5000));
    EXPECT_FALSE(inner);
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_TRUE(media::WaitsCancelled());

    // Cancellation persists: later waits and KeepAlive return false at once until ResumeWaits is
    // called.
    clock.restart();
    EXPECT_FALSE(media::WaitOnEvents(300));
    media::TWaiting waiting;
    EXPECT_FALSE(waiting.KeepAlive());
    EXPECT_LT(clock.elapsed(), 300);

    media::ResumeWaits();
    EXPECT_TRUE(media::WaitOnEvents(5));
}

TEST_F(EventWait, LeavingTheApplicationLoopEndsTheWait) {
    bool result = true;
    // The wait runs inside exec. Quitting at 30 ms ends it with false and leaves waits cancelled,
    // which TearDown undoes.
    QTimer::singleShot(0, [&] { result = media::WaitOnEvents(5000); });
    QTimer::singleShot(30, qApp, &QCoreApplication::quit);
    QElapsedTimer clock;
    clock.start();
    QApplication::exec();
    EXPECT_FALSE(result);
    EXPECT_TRUE(media::WaitsCancelled());
    EXPECT_LT(clock.elapsed(), 1000);
}

}  // namespace
