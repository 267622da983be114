/*
 * Implements the game's waits as nested local event loops over one shared state: a depth count of
 * TWaiting objects, the cancelled flag, the stack of running loops and an input filter. The
 * outermost TWaiting records the visible top-level windows and installs the filter on the
 * application; the last one to end removes it. For runs fresh loops against a precise timer until
 * the time is up. CancelWaits exits every loop on the stack, and after that every wait returns
 * false at once until ResumeWaits.
 */
#include "media/event_wait.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace media {
namespace {

// How long work that does not pause may go without handling events.
constexpr int KeepAliveMs = 10;

// Mouse, wheel, key, context-menu, touch and tablet events count as input; every other event type
// passes through.
bool IsUserInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
            return true;
        default:
            return false;
    }
}

// Drops the user's input to the windows that were on the screen when the
// outermost wait began. Events reach a widget after its window, so looking
// at widgets alone catches everything.
class TInputDrop : public QObject {
public:
    std::vector<QPointer<QWidget>> Frozen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!IsUserInput(event->type()) || !watched->isWidgetType()) {
            return false;
        }
        // A QPointer to a window that has been destroyed is null and matches no live window.
        const QWidget* window = static_cast<QWidget*>(watched)->window();
        return std::any_of(Frozen.begin(), Frozen.end(),
                           [window](const QPointer<QWidget>& w) { return w == window; });
    }
};

struct Waits {
    int depth = 0;
    bool cancelled = false;
    // The local loops running now, innermost last.
    std::vector<QEventLoop*> loops;
    QElapsedTimer sinceEvents;
    std::unique_ptr<TInputDrop> drop;
};

Waits& State() {
    static Waits waits;
    return waits;
}

}  // namespace

TWaiting::TWaiting() {
    Waits& w = State();
    // Only the outermost TWaiting starts the clock and installs the filter; nested ones just
    // count.
    if (w.depth++ > 0) {
        return;
    }
    w.sinceEvents.start();
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        return;
    }
    w.drop = std::make_unique<TInputDrop>();
    // A plain QCoreApplication has no windows, so the filter is installed with an empty list and
    // drops nothing.
    if (qobject_cast<QApplication*>(app)) {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible()) {
                w.drop->Frozen.emplace_back(window);
            }
        }
    }
    app->installEventFilter(w.drop.get());
}

TWaiting::~TWaiting() {
    Waits& w = State();
    if (--w.depth == 0) {
        // Destroying the filter object also takes it off the application.
        w.drop.reset();
    }
}

bool TWaiting::For(int ms) {
    Waits& w = State();
    if (w.cancelled) {
        return false;
    }
    if (!QCoreApplication::instance()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::max(ms, 0)));
        return true;
    }
    QElapsedTimer clock;
    clock.start();
    // The do-while runs at least one loop, so For(0) still handles pending events. Each timer aims
    // at what remains of ms, so a loop that ends early is followed by another for the rest.
    do {
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        timer.setTimerType(Qt::PreciseTimer);
        bool due = false;
        QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
            due = true;
            loop.quit();
        });
        timer.start(static_cast<int>(std::max<qint64>(ms - clock.elapsed(), 0)));
        w.loops.push_back(&loop);
        loop.exec();
        w.loops.pop_back();
        w.sinceEvents.restart();
        if (w.cancelled) {
            return false;
        }
        if (!due) {
            // Only leaving the application's event loop ends every local
            // loop: the program is going.
            CancelWaits();
            return false;
        }
    } while (clock.elapsed() < ms);
    return true;
}

bool TWaiting::KeepAlive() {
    const Waits& w = State();
    if (w.cancelled) {
        return false;
    }
    if (w.sinceEvents.isValid() && w.sinceEvents.elapsed() < KeepAliveMs) {
        return true;
    }
    // Reached only when 10 ms or more have passed since the last loop ended, or when no wait has
    // started the clock yet.
    return For(0);
}

bool WaitOnEvents(int ms) {
    TWaiting waiting;
    return waiting.For(ms);
}

bool WaitRunning() { return State().depth > 0; }

void CancelWaits() {
    Waits& w = State();
    w.cancelled = true;
    // exit() only asks each loop to return; each For sees cancelled once its exec returns.
    for (QEventLoop* loop : w.loops) {
        loop->exit();
    }
}

bool WaitsCancelled() { return State().cancelled; }

void ResumeWaits() { State().cancelled = false; }

}  // namespace media
