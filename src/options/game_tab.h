// The Game tab: what an ace counts in the hand left at the end of a game, and
// how strongly the computer seats play at a table of one's own.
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
    QGroupBox* strengthGroup = nullptr;
    std::array<QRadioButton*, 3> strengthItems{};   // easy, standard, expert
};

}  // namespace options
