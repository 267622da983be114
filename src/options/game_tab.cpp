/*
 * Holds two radio groups. One sets what an ace is worth, stored in st_.AcePoints as 1 or 11. The
 * other sets the computer's strength, stored as a word in the host's extra settings. Fill selects
 * the items from the stored values and Caption names them.
 */
#include "options/game_tab.h"

#include "widgets/texts.h"

namespace options {

namespace {

// The strength items top to bottom, as the settings file names them.
constexpr std::array<const char*, 3> StrengthNames = {"easy", "standard", "expert"};

}  // namespace

TGameTab::TGameTab(TFormOptions& dialog) : TOptionsTab(dialog, "TabGame") {
    aceGroup = MakeRadioGroup(this, "RadioGroup3", aceItems, filling_,
                              [this](int item) { st_.AcePoints = item == 0 ? 1 : 11; });
    aceGroup->setGeometry(10, 50, 340, 80);
    strengthGroup = MakeRadioGroup(this, "RadioGroupStrength", strengthItems, filling_, [this](int item) {
        // The item index picks the word, so the radio items must stay in StrengthNames' order.
        host_.OptionExtraSettings().ComputerStrength = StrengthNames[static_cast<std::size_t>(item)];
    });
    strengthGroup->setGeometry(10, 140, 340, 100);
}

void TGameTab::Caption() {
    aceGroup->setTitle(widgets::GameWord(441));
    aceItems[0]->setText(widgets::GameWord(442));
    aceItems[1]->setText(widgets::GameWord(443));
    strengthGroup->setTitle(widgets::OwnWord(0));
    for (std::size_t i = 0; i < strengthItems.size(); ++i) {
        strengthItems[i]->setText(widgets::OwnWord(static_cast<int>(i) + 1));
    }
}

void TGameTab::Fill() {
    // Any AcePoints other than 11 selects the 1-point item.
    aceItems[st_.AcePoints == 11 ? 1 : 0]->setChecked(true);
    // A word the file does not know plays standard, and shows so.
    std::size_t chosen = 1;
    // The loop runs through all names, so a later match would win; with distinct names at most one
    // matches.
    for (std::size_t i = 0; i < StrengthNames.size(); ++i) {
        if (host_.OptionExtraSettings().ComputerStrength == StrengthNames[i]) {
            chosen = i;
        }
    }
    strengthItems[chosen]->setChecked(true);
}

}  // namespace options
