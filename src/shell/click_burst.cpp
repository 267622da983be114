/*
 * Plays a short frame animation over the top-level window at the mouse cursor. A strip picture is
 * loaded from a resource library, and a child widget centred on the cursor is stepped through the
 * strip's frames, with a blocking wait after each repaint. Returns false without drawing anything
 * when the window is null or the strip cannot be loaded.
 */
#include "shell/click_burst.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QPainter>

#include "media/event_wait.h"
#include "widgets/resources.h"

namespace shell {
namespace {

// Shows one BurstSize square cut from the strip, with Frame choosing the column; for example,
// Frame 3 shows x 300 to 399 of the strip.
class TBurstFrame : public QWidget {
public:
    TBurstFrame(QWidget* parent, QImage strip) : QWidget(parent), strip_(std::move(strip)) {
        // Clicks pass through to the widgets beneath the square.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    int Frame = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawImage(QPoint(0, 0), strip_, QRect(Frame * BurstSize, 0, BurstSize, BurstSize));
    }

private:
    QImage strip_;
};

}  // namespace

bool ClickBurst(QWidget* window, const QStringList& libraryDirs) {
    if (!window) {
        return false;
    }
    QImage strip;
    if (auto library = widgets::ResourceLibrary::Open("QulCGraph1.dll", libraryDirs)) {
        strip = widgets::LoadPicture(library->Root(), "GTouch");
    }
    if (strip.isNull()) {
        return false;
    }
    QWidget* top = window->window();
    const QPoint centre = top->mapFromGlobal(QCursor::pos());
    TBurstFrame frame(top, strip);
    frame.setGeometry(centre.x() - BurstSize / 2, centre.y() - BurstSize / 2, BurstSize, BurstSize);
    frame.show();
    frame.raise();
    // The burst holds up what clicked for its 360 ms like any other wait:
    // the windows keep painting, their input is dropped.
    media::TWaiting waiting;
    for (int i = 0; i < BurstFrames; ++i) {
        frame.Frame = i;
        // The frame is painted at once rather than queued, because the loop blocks until the burst
        // ends.
        frame.repaint();
        if (!waiting.For(BurstFrameMs)) {
            break;
        }
    }
    frame.hide();
    return true;
}

}  // namespace shell
