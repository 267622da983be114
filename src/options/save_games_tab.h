// The Save games tab: rounds recorded as animated pictures (small window
// only), what is captured and the delay between frames.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>

#include "options/options_tab.h"

namespace options {

class TSaveGamesTab : public TOptionsTab {
public:
    explicit TSaveGamesTab(TFormOptions& dialog);

    void Caption() override;
    void Fill() override;
    // Which controls can be used for the window size and the recording choice.
    void ShowView();

    QGroupBox* group = nullptr;
    QCheckBox* saveBox = nullptr;
    QComboBox* captureList = nullptr;
    QLabel* delayLabel = nullptr;
    QSpinBox* delaySpin = nullptr;
};

}  // namespace options
