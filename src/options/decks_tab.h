// The Decks tab: the back style list and how the backs change between
// rounds, with the back library's download button.
#pragma once

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

#include <array>

#include "options/options_tab.h"

namespace options {

class TDecksTab : public TOptionsTab {
public:
    explicit TDecksTab(TFormOptions& dialog);

    void Caption() override;
    void Fill() override;
    // The change group enabled and selected for the stored back style.
    void ApplyBackChangeView();
    // The style's first backs side by side, as the small window shows them.
    void DrawBackPreview();

    QComboBox* backList = nullptr;
    QGroupBox* changeGroup = nullptr;
    std::array<QRadioButton*, 3> changeItems{};
    QLabel* preview = nullptr;

private:
    void BackStyleChanged(int index);
};

}  // namespace options
