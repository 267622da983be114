// The Game tab: what an ace counts in the hand left at the end of a game.
#pragma once

#include <QGroupBox>
#include <QRadioButton>

#include <array>

#include "options/options_tab.h"

namespace options {

class TGameTab : public TOptionsTab {
public:
    explicit TGameTab(TFormOptions& dialog);

    void Caption() override;
    void Fill() override;

    QGroupBox* aceGroup = nullptr;
    std::array<QRadioButton*, 2> aceItems{};   // 1 point, 11 points
};

}  // namespace options
