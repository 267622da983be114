/*
 * Builds cursors from the program's own pictures, caching each one by name, maps each CursorKind
 * to that picture or to a system cursor depending on the option, and gives every widget in a
 * dialog the cursor that suits its type.
 */
#include "table/cursors.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QHash>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QStringList>
#include <QTabBar>
#include <QWidget>

#include "table/resources.h"

namespace table {

QCursor ProgramCursor(const QString& name) {
    // The cache is never emptied. Only successful loads are stored, so a missing picture is looked
    // up again on every call.
    static QHash<QString, QCursor> loaded;
    if (const auto it = loaded.constFind(name); it != loaded.constEnd()) {
        return *it;
    }
    const QImage strip = LoadPicture(":", name);
    if (strip.isNull()) {
        return QCursor(Qt::ArrowCursor);
    }
    // The first square frame of a strip: a 128 x 32 strip yields its left 32 x 32 square.
    const int side = std::min(strip.height(), strip.width());
    const QImage frame = strip.copy(0, 0, side, side);
    int hotX = 0;
    int hotY = 0;
    // The hot spot must read "x,y". Any other shape leaves it at 0,0, an unreadable number becomes
    // 0, and both values are clamped into the frame.
    const QStringList hot = strip.text("HotSpot").split(',');
    if (hot.size() == 2) {
        hotX = std::clamp(hot[0].trimmed().toInt(), 0, side - 1);
        hotY = std::clamp(hot[1].trimmed().toInt(), 0, side - 1);
    }
    const QCursor cursor(QPixmap::fromImage(frame), hotX, hotY);
    loaded.insert(name, cursor);
    return cursor;
}

QCursor CursorFor(CursorKind kind, bool custom) {
    // This switch names every kind, so with the option on the system cursors below are not
    // reached.
    if (custom) {
        switch (kind) {
            case CursorKind::Arrow: return ProgramCursor("CURARROW");
            case CursorKind::Hand: return ProgramCursor("CURHAND");
            case CursorKind::Wait: return ProgramCursor("CURWAIT");
            case CursorKind::Edit: return ProgramCursor("CUREDIT");
        }
    }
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
    // findChildren searches all descendants, so nested widgets are covered too, and any cursor set
    // on them earlier is replaced. Text and number fields are tested first.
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

}  // namespace table
