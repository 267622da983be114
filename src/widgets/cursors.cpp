/*
 * Loads the program's cursor pictures once per name, cuts each one into square frames and hands
 * them out as cursors. A 100 ms timer moves any animated cursor shown under the mouse to its next
 * frame, which it finds by matching the shown pixmap against the cached frames. CursorFor chooses
 * a program or system cursor by kind, and ApplyDialogCursors gives those cursors to a whole dialog
 * tree.
 */
#include "widgets/cursors.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QStringList>
#include <QTabBar>
#include <QTimer>
#include <QVector>
#include <QWidget>

#include "widgets/resources.h"

namespace widgets {

namespace {

struct CursorStrip {
    QVector<QCursor> Frames;   // empty when the picture is missing
};

// The cache hands out references into the hash. A missing picture returns the shared empty strip
// each time and is not cached, so the picture is still found if it is registered later.
const CursorStrip& Strip(const QString& name) {
    static QHash<QString, CursorStrip> loaded;
    if (const auto it = loaded.constFind(name); it != loaded.constEnd()) {
        return *it;
    }
    static const CursorStrip missing;
    const QImage picture = LoadPicture(":", name);
    if (picture.isNull()) {
        return missing;   // not remembered: the pictures may be registered later
    }
    CursorStrip strip;
    // Frames are squares as tall as the picture, cut from left to right. A 96 x 32 strip gives
    // three 32 x 32 frames, and any width left over that is narrower than a frame is dropped.
    const int side = std::min(picture.height(), picture.width());
    int hotX = 0;
    int hotY = 0;
    const QStringList hot = picture.text("HotSpot").split(',');
    if (hot.size() == 2) {
        // The hot spot is clamped into the frame, so a bad "HotSpot" text cannot place it outside
        // the frame; without the key it stays at the top left.
        hotX = std::clamp(hot[0].trimmed().toInt(), 0, side - 1);
        hotY = std::clamp(hot[1].trimmed().toInt(), 0, side - 1);
    }
    for (int x = 0; x + side <= picture.width(); x += side) {
        strip.Frames.push_back(QCursor(QPixmap::fromImage(picture.copy(x, 0, side, side)), hotX, hotY));
    }
    return *loaded.insert(name, strip);
}

constexpr const char* AnimatedCursors[] = {"CURHAND", "CURWAIT", "CUREDIT"};

}  // namespace

QCursor ProgramCursor(const QString& name, int frame) {
    const CursorStrip& strip = Strip(name);
    if (strip.Frames.isEmpty()) {
        return QCursor(Qt::ArrowCursor);
    }
    return strip.Frames[frame % strip.Frames.size()];
}

bool AdvanceCursorFrame(QWidget* widget) {
    if (widget == nullptr || widget->cursor().shape() != Qt::BitmapCursor) {
        return false;
    }
    // A frame is recognised by its pixmap's cache key, so only a cursor set from one of the cached
    // frames matches; after the last frame it wraps to the first.
    const qint64 shown = widget->cursor().pixmap().cacheKey();
    for (const char* name : AnimatedCursors) {
        const CursorStrip& strip = Strip(name);
        for (int i = 0; i < strip.Frames.size(); ++i) {
            if (strip.Frames[i].pixmap().cacheKey() == shown) {
                widget->setCursor(strip.Frames[(i + 1) % strip.Frames.size()]);
                return true;
            }
        }
    }
    return false;
}

void StartCursorAnimation() {
    static QTimer* timer = [] {
        auto* t = new QTimer(QCoreApplication::instance());
        t->setInterval(100);
        QObject::connect(t, &QTimer::timeout, [] {
            AdvanceCursorFrame(QApplication::widgetAt(QCursor::pos()));
        });
        t->start();
        return t;
    }();
    (void)timer;
}

QCursor CursorFor(CursorKind kind, bool custom) {
    if (custom) {
        switch (kind) {
            case CursorKind::Arrow: return ProgramCursor("CURARROW");
            case CursorKind::Hand: return ProgramCursor("CURHAND");
            case CursorKind::Wait: return ProgramCursor("CURWAIT");
            case CursorKind::Edit: return ProgramCursor("CUREDIT");
        }
    }
    // This switch is reached when custom is off, since the custom switch returns for every listed
    // kind.
    switch (kind) {
        case CursorKind::Hand: return QCursor(Qt::PointingHandCursor);
        case CursorKind::Wait: return QCursor(Qt::WaitCursor);
        case CursorKind::Edit: return QCursor(Qt::IBeamCursor);
        case CursorKind::Arrow: break;
    }
    return QCursor(Qt::ArrowCursor);
}

void ApplyDialogCursors(QWidget* dialog, bool custom) {
    const QCursor arrow = CursorFor(CursorKind::Arrow, custom);
    const QCursor hand = CursorFor(CursorKind::Hand, custom);
    const QCursor edit = CursorFor(CursorKind::Edit, custom);
    dialog->setCursor(arrow);
    // findChildren is recursive, so nested widgets get cursors too. Text fields are tested first,
    // so the line edit inside an editable combo box keeps the edit cursor.
    for (QWidget* w : dialog->findChildren<QWidget*>()) {
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w)) {
            w->setCursor(edit);
        } else if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) ||
                   qobject_cast<QTabBar*>(w)) {
            w->setCursor(hand);
        } else {
            w->setCursor(arrow);
        }
    }
}

}  // namespace widgets
