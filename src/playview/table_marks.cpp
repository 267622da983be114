/*
 * Draws hint marks and the keyboard focus ring on a transparent overlay that always covers its
 * parent view. An event filter makes it follow the view's resizes. It lets mouse events through,
 * and it raises itself on each change so that later children of the view do not hide it. The
 * setters store rectangles and text and schedule a repaint, and paintEvent draws everything in
 * view pixels.
 */
#include "playview/table_marks.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace playview {

TTableMarks::TTableMarks(QWidget* view) : QWidget(view) {
    setObjectName("TableMarks");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    // Starts at the view's full size; the resize filter keeps it there.
    setGeometry(view->rect());
    view->installEventFilter(this);
    raise();
}

bool TTableMarks::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
    }
    return QWidget::eventFilter(watched, event);
}

void TTableMarks::SetFocusRing(const QRect& ring) {
    // An unchanged ring causes no repaint.
    if (ring == focus_) {
        return;
    }
    focus_ = ring;
    raise();
    update();
}

void TTableMarks::SetHint(const std::vector<QRect>& marks, const QString& text) {
    hint_ = marks;
    hintText_ = text;
    raise();
    update();
}

void TTableMarks::ClearHint() {
    // With nothing to clear there is no repaint.
    if (hint_.empty() && hintText_.isEmpty()) {
        return;
    }
    hint_.clear();
    hintText_.clear();
    update();
}

void TTableMarks::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Line widths and radii scale with the view's height at one unit per 500 pixels, never below
    // 1. A 1000-pixel-high view gives unit 2 and so a 6-pixel hint pen.
    const qreal unit = std::max<qreal>(1.0, height() / 500.0);
    for (const QRect& mark : hint_) {
        p.setPen(QPen(QColor(0, 230, 255), 3 * unit));
        p.setBrush(QColor(0, 230, 255, 50));
        p.drawRoundedRect(QRectF(mark).adjusted(-2 * unit, -2 * unit, 2 * unit, 2 * unit), 6 * unit, 6 * unit);
    }
    // The hint text shows only alongside at least one mark.
    if (!hintText_.isEmpty() && !hint_.empty()) {
        QFont font = p.font();
        font.setPixelSize(static_cast<int>(14 * unit));
        font.setBold(true);
        p.setFont(font);
        const QRect band(0, 0, width(), static_cast<int>(22 * unit));
        // The text box is the text centred in a top band 22 units high, widened 8 pixels at each
        // side and 2 at top and bottom, then moved 150 units down.
        const QRect textBox = p.fontMetrics().boundingRect(band, Qt::AlignCenter, hintText_).adjusted(-8, -2, 8, 2);
        const QRect at = textBox.translated(0, static_cast<int>(150 * unit));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 170));
        p.drawRoundedRect(at, 6 * unit, 6 * unit);
        p.setPen(QColor(0, 230, 255));
        p.drawText(at, Qt::AlignCenter, hintText_);
    }
    // The ring is painted last so it lies over the hint marks. A dark 5-unit pen under a 3-unit
    // yellow one keeps it visible on light and dark backgrounds alike.
    if (!focus_.isEmpty()) {
        const QRectF ring = QRectF(focus_).adjusted(-3 * unit, -3 * unit, 3 * unit, 3 * unit);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0, 0, 0, 200), 5 * unit));
        p.drawRoundedRect(ring, 5 * unit, 5 * unit);
        p.setPen(QPen(QColor(255, 220, 0), 3 * unit));
        p.drawRoundedRect(ring, 5 * unit, 5 * unit);
    }
}

}  // namespace playview
