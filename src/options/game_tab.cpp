#include "options/game_tab.h"

#include "widgets/texts.h"

namespace options {

TGameTab::TGameTab(TFormOptions& dialog) : TOptionsTab(dialog, "TabGame") {
    aceGroup = MakeRadioGroup(this, "RadioGroup3", aceItems, filling_,
                              [this](int item) { st_.AcePoints = item == 0 ? 1 : 11; });
    aceGroup->setGeometry(10, 50, 340, 80);
}

void TGameTab::Caption() {
    aceGroup->setTitle(widgets::GameWord(441));
    aceItems[0]->setText(widgets::GameWord(442));
    aceItems[1]->setText(widgets::GameWord(443));
}

void TGameTab::Fill() { aceItems[st_.AcePoints == 11 ? 1 : 0]->setChecked(true); }

}  // namespace options
