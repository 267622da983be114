// The Cards tab: the card style list with its flags, a preview of four
// cards and the card libraries' download buttons.
#pragma once

#include <QComboBox>
#include <QLabel>

#include "options/options_tab.h"

namespace options {

class TCardsTab : public TOptionsTab {
public:
    explicit TCardsTab(TFormOptions& dialog);

    void Caption() override;
    void Fill() override;
    // Four cards of the current style, always at the small size.
    void DrawCardPreview();

    QComboBox* styleList = nullptr;
    QLabel* preview = nullptr;

private:
    void CardStyleChanged(int index);
};

}  // namespace options
