/*
 * Shows a frameless, tooltip-style hint window next to a control, with a rounded body and a
 * triangular arrow pointing at that control, an optional coloured icon, a bold title and a
 * word-wrapped text. ShowBalloon stores the content and style, sizes the window with BalloonSize,
 * masks it to the Outline shape, places it next to the control, and starts the close timer.
 * BodyRect and Outline both derive from the current size and arrow_, so they are valid only after
 * the resize in ShowBalloon. The balloon closes when the timer fires, or when the event filter
 * sees the control lose the mouse or become hidden.
 */
#include "widgets/balloon.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace widgets {
namespace {

// Height of the arrow strip added above or below the body; BodyRect leaves it out of the body.
constexpr int ArrowHeight = 12;
constexpr int Padding = 8;
constexpr int IconSize = 18;
// Texts are wrapped at this width when measured, which limits how wide the balloon can grow.
constexpr int MaxTextWidth = 420;

QFont TitleFont(const BalloonStyle& style) {
    QFont font(style.FontName);
    font.setPointSize(style.FontSize);
    font.setBold(true);
    return font;
}

QFont TextFont(const BalloonStyle& style) {
    QFont font(style.FontName);
    font.setPointSize(style.FontSize);
    return font;
}

bool ArrowOnTop(BalloonArrow arrow) { return arrow == BalloonArrow::TopLeft || arrow == BalloonArrow::TopRight; }
bool ArrowLeft(BalloonArrow arrow) { return arrow == BalloonArrow::TopLeft || arrow == BalloonArrow::BottomLeft; }

}  // namespace

THintBalloon::THintBalloon(QWidget* parent) : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint) {
    setAttribute(Qt::WA_TranslucentBackground);
    // Showing without activation leaves keyboard focus in the window that owns the control.
    setAttribute(Qt::WA_ShowWithoutActivating);
    closeTimer_.setSingleShot(true);
    // One-shot timer, so each ShowBalloon call restarts the countdown rather than adding another.
    connect(&closeTimer_, &QTimer::timeout, this, &QWidget::hide);
}

QSize THintBalloon::BalloonSize() const {
    const QFontMetrics title(TitleFont(style_));
    const QFontMetrics text(TextFont(style_));
    // The 1000-pixel height is only a measuring box for the wrapped text; the returned rectangle
    // gives its real height.
    const QRect textBox = text.boundingRect(QRect(0, 0, MaxTextWidth, 1000), Qt::TextWordWrap, text_);
    // An icon takes 18 pixels plus a 6-pixel gap, matching the x advance in paintEvent.
    const int iconWidth = icon_ == BalloonIcon::None ? 0 : IconSize + 6;
    // The body's frame takes a pixel of the width, and a text measured to
    // the pixel wraps its last word ("1 / 20" lost its "20"): a few pixels
    // of room keep every measured line on one line.
    const int width = std::max(title.horizontalAdvance(title_) + iconWidth, textBox.width()) + 2 * Padding + 4;
    // Example: a 16-pixel title and a 30-pixel text give 20 + 30 + 16 = 66, and the arrow brings
    // the window to 78; without a title the first 20 drop out.
    const int height = (title_.isEmpty() ? 0 : title.height() + 4) + textBox.height() + 2 * Padding;
    // The width never falls below 60, so a very short text still leaves room for the arrow, which
    // sits 16 pixels in from an edge.
    return QSize(std::max(width, 60), height + ArrowHeight);
}

QRect THintBalloon::BodyRect() const {
    // Width and height lose one pixel so the 1-pixel border drawn on the body stays inside the
    // window; the body starts at y 12 when the arrow is on top.
    return ArrowOnTop(arrow_) ? QRect(0, ArrowHeight, width() - 1, height() - ArrowHeight - 1)
                              : QRect(0, 0, width() - 1, height() - ArrowHeight - 1);
}

void THintBalloon::ShowBalloon(const QString& title, const QString& text, QWidget* control,
                               BalloonArrow arrow, BalloonIcon icon, const BalloonStyle& style) {
    title_ = title;
    text_ = text;
    arrow_ = arrow;
    icon_ = icon;
    style_ = style;
    // control_ is a QPointer, so a control destroyed since the last call reads as null and is not
    // touched.
    if (control_) {
        control_->removeEventFilter(this);
    }
    control_ = control;
    const QSize size = BalloonSize();
    // The resize has to come before the mask, because Outline and BodyRect read width() and
    // height().
    resize(size);
    // Without a compositing window manager a translucent window shows black
    // where it is clear: the window takes the balloon's own shape.
    setMask(QRegion(Outline().toFillPolygon().toPolygon()).united(QRegion(BodyRect().adjusted(2, 2, -2, -2))));
    // With no control the balloon stays where it already is and nothing is watched.
    if (control) {
        control->installEventFilter(this);
        const QRect area(control->mapToGlobal(QPoint(0, 0)), control->size());
        // The arrow tip aims at a point a quarter of the control's width in from its left or right
        // end. Since Outline puts the tip 16 pixels from the balloon's own edge, the window is
        // shifted by 16. Example: a TopLeft balloon on an 80×20 control at global (100, 200) gives
        // tipX 120, x 104 and y 219, the control's bottom row.
        const int tipX = ArrowLeft(arrow) ? area.left() + area.width() / 4 : area.right() - area.width() / 4;
        const int x = ArrowLeft(arrow) ? tipX - 16 : tipX - size.width() + 16;
        const int y = ArrowOnTop(arrow) ? area.bottom() : area.top() - size.height();
        move(x, y);
    }
    show();
    raise();
    update();
    closeTimer_.start(style.DurationMs);
}

bool THintBalloon::eventFilter(QObject* watched, QEvent* event) {
    // Both a Leave and a Hide of the watched control close the balloon early and remove the
    // filter, so later events from that control are not inspected.
    if (watched == control_ && (event->type() == QEvent::Leave || event->type() == QEvent::Hide)) {
        hide();
        closeTimer_.stop();
        control_->removeEventFilter(this);
    }
    // The event is never consumed, so the control still gets its own Leave and Hide handling.
    return QWidget::eventFilter(watched, event);
}

QPainterPath THintBalloon::Outline() const {
    const QRect body = BodyRect();
    QPainterPath shape;
    // The half-pixel inset puts the 1-pixel pen on pixel centres, so the border is drawn crisp
    // with antialiasing on.
    shape.addRoundedRect(QRectF(body).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    const int tipX = ArrowLeft(arrow_) ? 16 : width() - 16;
    QPainterPath arrow;
    if (ArrowOnTop(arrow_)) {
        arrow.moveTo(tipX, 0.5);
        // The arrow's base runs from 2 to 14 pixels beside the tip and reaches one pixel into the
        // body, so the union of the two shapes has no seam between them.
        arrow.lineTo(tipX + (ArrowLeft(arrow_) ? 14 : -14), body.top() + 1);
        arrow.lineTo(tipX + (ArrowLeft(arrow_) ? 2 : -2), body.top() + 1);
    } else {
        arrow.moveTo(tipX, height() - 0.5);
        arrow.lineTo(tipX + (ArrowLeft(arrow_) ? 14 : -14), body.bottom() - 1);
        arrow.lineTo(tipX + (ArrowLeft(arrow_) ? 2 : -2), body.bottom() - 1);
    }
    arrow.closeSubpath();
    return shape.united(arrow);
}

void THintBalloon::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect body = BodyRect();
    p.setPen(QPen(style_.Border, 1));
    p.setBrush(style_.Background);
    p.drawPath(Outline());

    // Content starts Padding in from the body's corner; the icon and the title move x and y in the
    // same steps that BalloonSize used to measure them.
    int x = body.left() + Padding;
    int y = body.top() + Padding;
    if (icon_ != BalloonIcon::None) {
        const QColor iconColour = icon_ == BalloonIcon::Info      ? QColor(30, 90, 200)
                                  : icon_ == BalloonIcon::Warning ? QColor(230, 160, 0)
                                                                  : QColor(200, 0, 0);
        p.setPen(Qt::NoPen);
        p.setBrush(iconColour);
        p.drawEllipse(QRect(x, y, IconSize, IconSize));
        p.setPen(Qt::white);
        QFont mark = TitleFont(style_);
        mark.setPixelSize(IconSize - 4);
        p.setFont(mark);
        p.drawText(QRect(x, y, IconSize, IconSize), Qt::AlignCenter,
                   icon_ == BalloonIcon::Info ? "i" : icon_ == BalloonIcon::Warning ? "!" : "x");
        x += IconSize + 6;
    }
    if (!title_.isEmpty()) {
        p.setFont(TitleFont(style_));
        p.setPen(style_.TitleColour);
        const QFontMetrics fm(p.font());
        p.drawText(QPoint(x, y + fm.ascent()), title_);
        // The title line takes its height plus 4 pixels, as in BalloonSize, so the text starts
        // directly below it.
        y += fm.height() + 4;
    }
    p.setFont(TextFont(style_));
    p.setPen(style_.TextColour);
    // The text starts at the body's left padding, not after the icon, and wraps within the body's
    // inner width.
    p.drawText(QRect(body.left() + Padding, y, body.width() - 2 * Padding, body.bottom() - y),
               Qt::TextWordWrap, text_);
}

}  // namespace widgets
