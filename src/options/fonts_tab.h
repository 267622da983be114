// The Fonts tab: the four fonts of the program (decoration, text, small and
// large fixed), each with its name and size in percent, and the defaults.
#pragma once

#include <QComboBox>
#include <QFontComboBox>
#include <QLabel>
#include <QSpinBox>

#include "options/options_tab.h"
#include "widgets/button.h"

namespace options {

class TFontsTab : public TOptionsTab {
public:
    explicit TFontsTab(TFormOptions& dialog);

    void Caption() override;
    // The name and percentage of entry `index` shown in the controls.
    void ShowEntry(int index);

    QComboBox* entryList = nullptr;
    QFontComboBox* fontList = nullptr;
    QLabel* percentLabel = nullptr;
    QSpinBox* percentSpin = nullptr;
    widgets::TQulCardsButton* defaultsButton = nullptr;
    QLabel* noteLabel = nullptr;

private:
    void FontNameChanged(const QFont& font);
    void FontPercentChanged(int value);
    void DefaultFonts();
};

}  // namespace options
