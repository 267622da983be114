// The card speed dialog: a track bar 1..6 that sets the flight speed at
// once, and a small card animation that runs at the chosen pace.
#pragma once

#include <QDialog>
#include <QSlider>
#include <QTimer>

#include <functional>

#include "widgets/button.h"

namespace widgets {

struct SpeedTexts {
    QString Caption = "Choice of speed";                  // UI word 299
    QString Prompt = "Select a flight speed of cards:";   // UI word 300
};

// Milliseconds between frames of the dialog's animation at speed 1..6.
int SpeedFrameInterval(int speed);

class TFormSpeed : public QDialog {
    Q_OBJECT
public:
    // `changed` is called with every new position of the track bar.
    TFormSpeed(int speed, const SpeedTexts& texts, std::function<void(int)> changed,
               QWidget* parent = nullptr);

    int Speed() const;
    QSlider* TrackBar1() const { return trackBar1_; }
    TQulCardsButton* Button1() const { return button1_; }
    int Frame() const { return frame_; }
    // Runs when "Ok" is pressed, before the dialog closes (the click burst).
    std::function<void()> OnOk;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSlider* trackBar1_ = nullptr;
    TQulCardsButton* button1_ = nullptr;
    QTimer timer_;
    int frame_ = 0;
    std::function<void(int)> changed_;
};

}  // namespace widgets
