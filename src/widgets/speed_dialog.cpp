/*
 * Builds the speed dialog by hand at fixed positions. Every move of the slider both retimes the
 * icon animation and reports the new speed. The Ok button runs OnOk and then accepts, and a timer
 * steps an eight-frame card across the icon square.
 */
#include "widgets/speed_dialog.h"

#include <QLabel>
#include <QPainter>

#include "widgets/resources.h"

namespace widgets {

int SpeedFrameInterval(int speed) {
    // After clamping, index 0 is never reached. Speed 4 gives 80 ms, and values outside 1..6 act
    // as the nearer end.
    static constexpr int Intervals[7] = {110, 110, 95, 80, 65, 40, 25};
    return Intervals[std::clamp(speed, 1, 6)];
}

TFormSpeed::TFormSpeed(int speed, const SpeedTexts& texts, std::function<void(int)> changed,
                       QWidget* parent)
    : QDialog(parent), changed_(std::move(changed)) {
    setWindowTitle(texts.Caption);
    setFixedSize(340, 170);
    auto* prompt = new QLabel(texts.Prompt, this);
    prompt->setGeometry(76, 14, 250, 24);
    trackBar1_ = new QSlider(Qt::Horizontal, this);
    trackBar1_->setRange(1, 6);
    trackBar1_->setPageStep(1);
    trackBar1_->setTickPosition(QSlider::TicksBelow);
    trackBar1_->setTickInterval(1);
    trackBar1_->setValue(std::clamp(speed, 1, 6));
    trackBar1_->setGeometry(76, 44, 240, 30);
    for (int i = 1; i <= 6; ++i) {
        auto* label = new QLabel(QString::number(i), this);
        // The number labels sit 44 pixels apart, from x 80 for 1 to x 300 for 6.
        label->setGeometry(76 + 4 + (i - 1) * 44, 76, 16, 16);
    }
    button1_ = new TQulCardsButton("Ok", this);
    button1_->SetFontColour(Qt::white);
    button1_->setGeometry(130, 120, 80, 30);
    connect(button1_, &QPushButton::clicked, this, [this] {
        if (OnOk) {
            OnOk();
        }
        accept();
    });
    connect(trackBar1_, &QSlider::valueChanged, this, [this](int value) {
        timer_.setInterval(SpeedFrameInterval(value));
        if (changed_) {
            changed_(value);
        }
    });
    connect(&timer_, &QTimer::timeout, this, [this] {
        frame_ = (frame_ + 1) % 8;
        // Each step repaints only the icon square.
        update(QRect(14, 40, 48, 48));
    });
    timer_.start(SpeedFrameInterval(trackBar1_->value()));
}

int TFormSpeed::Speed() const { return trackBar1_->value(); }

void TFormSpeed::paintEvent(QPaintEvent*) {
    // The icon: a card that slides across its 48 x 48 square, one step a frame.
    QPainter p(this);
    const QRect icon(14, 40, 48, 48);
    p.fillRect(icon, QColor(0, 110, 0));
    // The card moves three pixels per frame. At frame 7 its left edge is at 37, so its 22-pixel
    // width ends at 59, inside the square's right edge at 62.
    const int x = icon.left() + 2 + frame_ * 3;
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRect(x, icon.top() + 8, 22, 32), 3, 3);
    p.setPen(Qt::red);
    p.drawText(QRect(x, icon.top() + 8, 22, 32), Qt::AlignCenter, QString(QChar(0x2665)));
}

}  // namespace widgets
