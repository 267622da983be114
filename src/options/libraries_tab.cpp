/*
 * Builds the DLL tab as a three-by-three grid of download buttons with a two-item radio group
 * beneath it. Each button is captioned with its file name up to the first dot. The radio group
 * stores where the station list comes from and tells the host on every change. Caption sets the
 * group's texts, and Fill checks the item that matches the stored flag.
 */
#include "options/libraries_tab.h"

#include <QGridLayout>

#include <utility>

#include "options/option_choices.h"
#include "options/options_dialog.h"
#include "widgets/texts.h"

namespace options {

TLibrariesTab::TLibrariesTab(TFormOptions& dialog) : TOptionsTab(dialog, "TabDLL") {
    auto* grid = new QGridLayout(this);
    // Object name and download number for each grid cell. The grid fills row by row, so entry 5
    // lands in row 1, column 2.
    const std::pair<const char*, int> buttons[9] = {
        {"ButtonDLLCardsA", 1}, {"ButtonDLLCardsB", 2}, {"ButtonDLLCardsC", 8},
        {"ButtonDLLBackG", 3},  {"ButtonDLLCalendar", 4}, {"ButtonDLLGraph", 9},
        {"ButtonRADRadio", 5},  {"ButtonDLLRadio", 6},  {"ButtonDLLVoice", 7}};
    for (int i = 0; i < 9; ++i) {
        const QString caption = DownloadFile(buttons[i].second).section('.', 0, 0);
        grid->addWidget(dialog_.MakeDownloadButton(this, buttons[i].first, buttons[i].second, caption), i / 3, i % 3);
    }
    radioGroup = MakeRadioGroup(this, "RGRadio", radioItems, filling_, [this](int item) {
        st_.RadioListFromServer = item == 0;
        host_.RadioListChanged();
    });
    grid->addWidget(radioGroup, 3, 0, 1, 3);
}

void TLibrariesTab::Caption() {
    radioGroup->setTitle(widgets::UiWord(301));
    radioItems[0]->setText(widgets::UiWord(302));
    radioItems[1]->setText(widgets::UiWord(303));
}

void TLibrariesTab::Fill() { radioItems[st_.RadioListFromServer ? 0 : 1]->setChecked(true); }

}  // namespace options
