// The General tab: sound, music, animations, card flights, cursors, the
// button look, network play, the window size, the language, the card speed
// and the passport.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>

#include "options/options_tab.h"
#include "widgets/button.h"

namespace options {

class TGeneralTab : public TOptionsTab {
public:
    explicit TGeneralTab(TFormOptions& dialog);

    void Caption() override;
    void Fill() override;
    // On showing: the stored size picked in the list and applied once
    // while the list is not ready, so only the previews are redrawn.
    void ShowWindowSize();
    void WindowSizeChanged(int index);

    bool SizeListReady() const { return sizeListReady_; }
    int SizeItemsShown() const { return sizeItems_; }

    QGroupBox* soundGroup = nullptr;
    QCheckBox* soundBox = nullptr;
    QCheckBox* musicBox = nullptr;
    QCheckBox* animationsBox = nullptr;
    QCheckBox* flyCardsBox = nullptr;
    QCheckBox* cursorBox = nullptr;
    QCheckBox* newButtonsBox = nullptr;
    QCheckBox* netModeBox = nullptr;
    QComboBox* sizeList = nullptr;
    QComboBox* languageList = nullptr;
    widgets::TQulCardsButton* speedButton = nullptr;
    widgets::TQulCardsButton* passportButton = nullptr;

private:
    void LanguageChanged(int index);

    bool sizeListReady_ = false;
    int sizeItems_ = 5;
};

}  // namespace options
