#include "shell/title_screen.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

#include "widgets/resources.h"
#include "words/words.h"

namespace shell {

namespace {

QString Product() {
    const std::string_view name = words::ProductName();
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

}  // namespace

TTitleScreen::TTitleScreen(QWidget* parent) : QWidget(parent) { setMouseTracking(true); }

void TTitleScreen::Animate() {
    phase_ = (phase_ + 1) % 200;
    update();
}

void TTitleScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QImage picture = widgets::LoadPicture(":", "GTitleScreen");
    if (picture.isNull()) {
        p.fillRect(rect(), QColor(0, 90, 0));
    } else {
        p.drawImage(rect(), picture);
    }
    // A soft light band sweeps across the picture, once every four seconds.
    const int band = width() / 6;
    const int x = (phase_ * (width() + 2 * band)) / 200 - band;
    QLinearGradient light(x, 0, x + band, 0);
    light.setColorAt(0, QColor(255, 255, 255, 0));
    light.setColorAt(0.5, QColor(255, 255, 220, 60));
    light.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(QRect(x, 0, band, height()), light);

    QFont font("Comic Sans MS");
    font.setPixelSize(std::max(12, height() / 28));
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(255, 230, 120));
    p.drawText(rect().adjusted(0, 0, -height() / 40, -height() / 50), Qt::AlignRight | Qt::AlignBottom,
               VersionText);
}

void TTitleScreen::mouseReleaseEvent(QMouseEvent*) { emit Clicked(); }

void TTitleScreen::mouseMoveEvent(QMouseEvent* event) {
    if (event->position().y() < height() / 5.0) {
        QToolTip::showText(event->globalPosition().toPoint(), Product(), this);
    } else {
        QToolTip::hideText();
    }
}

}  // namespace shell
