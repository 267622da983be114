/*
 * Helpers shared by the online tests: a screenshot saver, a timer-driven script that answers modal
 * windows, a loop that plays a table round with the computer policy, a typing helper and a guard
 * that names the test service in the environment. ModalScript checks every 5 ms for the active
 * modal widget and passes each new one to its handlers from a zero-delay single shot, so the
 * answer runs inside the event loop that the modal window itself is running.
 * PlayRoundThroughTheEngine drives the game state directly and waits on its turn phase between
 * moves. StartOnlineAndWait turns the window's callback-based online start into a blocking step
 * for the tests.
 */
#include "online_support.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPointer>
#include <QTest>

#include "computer/move_policy.h"
#include "media/event_wait.h"
#include "shell_support.h"

namespace shelltest {

// The folder is created on each call, so the first shot of a run needs no setup.
void SaveShot(QWidget* widget, const QString& name) {
    QDir().mkpath(MORVANE_SCREEN_DIR);
    widget->grab().toImage().save(QString(MORVANE_SCREEN_DIR) + "/" + name + ".png");
}

ModalScript::ModalScript(std::vector<Handler> handlers) : handlers_(std::move(handlers)) {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
    // The timer starts in the constructor, so the script must be built before the call that opens
    // the modal window.
    timer_.start();
}

void ModalScript::Tick() {
    // Inside a wait for the service the script waits too, as a user would.
    QWidget* modal = QApplication::activeModalWidget();
    // Hidden windows, windows already being handled and windows opened during a service wait are
    // skipped, so no window is answered twice across ticks.
    if (media::WaitRunning() || !modal || !modal->isVisible() || handling_.contains(modal)) {
        return;
    }
    handling_.insert(modal);
    QPointer<QWidget> guard(modal);
    // The deferred call lets the 5 ms tick return at once; the guard tells whether the window was
    // deleted meanwhile. The window leaves handling_ afterwards, so one still open can be taken
    // again on a later tick.
    QTimer::singleShot(0, [this, modal, guard] {
        Handle(modal, guard);
        handling_.remove(modal);
    });
}

void ModalScript::Handle(QWidget* modal, const QPointer<QWidget>& guard) {
    if (!guard) {
        return;
    }
    // Handlers are tried in order, and the first one returning true ends the handling.
    for (Handler& h : handlers_) {
        if (h(modal)) {
            return;
        }
    }
    // An unclaimed message box has its text logged in Messages, then Ok or else Yes is clicked; a
    // box with neither is closed. Other unclaimed windows stay open.
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        Messages << box->text();
        QAbstractButton* b = box->button(QMessageBox::Ok);
        if (!b) {
            b = box->button(QMessageBox::Yes);
        }
        if (b) {
            b->click();
        } else {
            box->close();
        }
    }
}

void PlayRoundThroughTheEngine(shell::TForm1& form) {
    auto& s = form.Game().State();
    computer::ComputerSeat own;
    QTest::mouseClick(form.View()->Button7(), Qt::LeftButton);
    // Button7 starts the round; whenever the phase is 3, 13 or over, the local seat's move comes
    // from a computer seat. At most 2000 turns are played, and the round must be over by then.
    for (int turn = 0; turn < 2000 && s.TurnPhase != engine::PhaseOver; ++turn) {
        ASSERT_TRUE(WaitUntil([&] {
            return s.TurnPhase == 3 || s.TurnPhase == 13 || s.TurnPhase == engine::PhaseOver;
        }));
        if (s.TurnPhase == engine::PhaseOver) {
            break;
        }
        const engine::Move move = own.Decide(s, engine::LocalSeat);
        if (form.Game().ApplyMove(engine::LocalSeat, move) != engine::MoveCheck::Ok) {
            // A move the game rejects is replaced by discarding the card at index 1 of the local
            // hand.
            form.Game().ApplyMove(engine::LocalSeat, engine::Move::Discard(s.HandCards[engine::LocalSeat][1]));
        }
    }
    ASSERT_EQ(s.TurnPhase, engine::PhaseOver);
}

void Type(QLineEdit* edit, const QString& text) {
    edit->clear();
    bool latin = true;
    for (const QChar c : text) {
        // Key-by-key typing is used only when every character is below 128.
        latin = latin && c.unicode() < 128;
    }
    if (latin) {
        QTest::keyClicks(edit, text);
    } else {
        // setText plus an emitted textEdited imitates a user edit, so slots tied to user edits
        // still run.
        edit->setText(text);
        emit edit->textEdited(text);
    }
}

ServiceEnv::ServiceEnv(int port) {
    // The address ends with a slash; the destructor removes the variable, so it applies only while
    // the guard is in scope.
    qputenv("MORVANE_SERVICE", ("http://127.0.0.1:" + std::to_string(port) + "/").c_str());
}

ServiceEnv::~ServiceEnv() { qunsetenv("MORVANE_SERVICE"); }

void StartOnlineAndWait(shell::TForm1& form) {
    bool done = false;
    // done is set by the completion; the wait fails the test if the online start never completes.
    form.StartOnline([&] { done = true; });
    ASSERT_TRUE(WaitUntil([&] { return done; }));
}

}  // namespace shelltest
