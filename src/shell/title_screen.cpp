/*
 * Paints the title picture at the device's pixel size, a translucent light band that moves across
 * it, and the version text in the bottom-right corner. Animate advances the band's phase through
 * 200 steps and repaints only the area the band leaves and the area it enters. The scaled picture
 * and the band are cached as pixmaps and rebuilt when the size changes. A mouse release emits
 * Clicked, and hovering over the top fifth shows the product name as a tooltip.
 */
#include "shell/title_screen.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

#include "widgets/resources.h"
#include "words/words.h"

namespace shell {

namespace {

// The length is passed explicitly because a string_view need not end in a null character.
QString Product() {
    const std::string_view name = words::ProductName();
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

}  // namespace

// Tracking lets mouseMoveEvent run with no button held, which the tooltip needs.
TTitleScreen::TTitleScreen(QWidget* parent) : QWidget(parent) { setMouseTracking(true); }

void TTitleScreen::Animate() {
    const QRect before = BandRect(phase_);
    // The phase wraps at 200; for example 198 plus 2 gives 0.
    phase_ = (phase_ + StepsPerTick) % 200;
    // The union covers the old place too, so the band's previous position is repainted without it.
    update(before.united(BandRect(phase_)));
}

QRect TTitleScreen::BandRect(int phase) const {
    const int band = width() / 6;
    // The phase spreads over the width plus two band widths, starting one band to the left. With
    // width 600 the band is 100: phase 0 gives x = -100 (off screen), phase 100 gives 800 * 100 /
    // 200 - 100 = 300.
    const int x = (phase * (width() + 2 * band)) / 200 - band;
    // Clipping to the widget makes the rect empty while the band is fully off screen.
    return QRect(x, 0, band, height()).intersected(rect());
}

void TTitleScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Dropping the picture makes the next paint rebuild it, and the band with it, at the new size.
    picture_ = QPixmap();
}

void TTitleScreen::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.setClipRect(event->rect());
    // The picture is scaled once, to the screen's own pixels, from the
    // larger drawing when the window needs more pixels than the small one.
    const qreal ratio = devicePixelRatioF();
    const QSize device(qRound(width() * ratio), qRound(height() * ratio));
    if (picture_.size() != device) {
        band_ = QPixmap();
        QImage picture;
        // The larger drawing is tried only above 760 x 500 device pixels in either direction; when
        // it is missing, the small drawing is used.
        if (device.width() > 760 || device.height() > 500) {
            picture = widgets::LoadPicture(":", "GTitleScreenX2");
        }
        if (picture.isNull()) {
            picture = widgets::LoadPicture(":", "GTitleScreen");
        }
        picture_ = picture.isNull() ? QPixmap()
                                    : QPixmap::fromImage(picture.scaled(device, Qt::IgnoreAspectRatio,
                                                                        Qt::SmoothTransformation));
        picture_.setDevicePixelRatio(ratio);
    }
    // Without any picture the exposed area is filled with plain dark green.
    if (picture_.isNull()) {
        p.fillRect(event->rect(), QColor(0, 90, 0));
    } else {
        const QRectF area(event->rect());
        // The source rect is the exposed logical rect converted to the pixmap's device pixels.
        p.drawPixmap(area, picture_,
                     QRectF(area.x() * ratio, area.y() * ratio, area.width() * ratio, area.height() * ratio));
    }
    // A soft light band sweeps across the picture, once every four seconds.
    const int band = width() / 6;
    // This is the same placement as BandRect, but unclipped, so part of the band can be drawn off
    // the edge.
    const int x = (phase_ * (width() + 2 * band)) / 200 - band;
    // The band image is rebuilt only when its size changes and it is at least one pixel wide.
    if (band_.size() != QSize(band, height()) && band > 0) {
        QImage light(band, height(), QImage::Format_ARGB32_Premultiplied);
        light.fill(Qt::transparent);
        QPainter lp(&light);
        QLinearGradient gradient(0, 0, band, 0);
        gradient.setColorAt(0, QColor(255, 255, 255, 0));
        gradient.setColorAt(0.5, QColor(255, 255, 220, 60));
        gradient.setColorAt(1, QColor(255, 255, 255, 0));
        lp.fillRect(light.rect(), gradient);
        lp.end();
        band_ = QPixmap::fromImage(light);
    }
    p.drawPixmap(x, 0, band_);

    QFont font("Comic Sans MS");
    // The text height is a 28th of the widget height, but never below 12 pixels.
    font.setPixelSize(std::max(12, height() / 28));
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(255, 230, 120));
    // The text is inset from the corner by a 40th of the height on the right and a 50th at the
    // bottom.
    p.drawText(rect().adjusted(0, 0, -height() / 40, -height() / 50), Qt::AlignRight | Qt::AlignBottom,
               VersionText);
}

// A release of any button, anywhere on the screen, counts as the click.
void TTitleScreen::mouseReleaseEvent(QMouseEvent*) { emit Clicked(); }

void TTitleScreen::mouseMoveEvent(QMouseEvent* event) {
    if (event->position().y() < height() / 5.0) {
        QToolTip::showText(event->globalPosition().toPoint(), Product(), this);
    } else {
        QToolTip::hideText();
    }
}

}  // namespace shell
