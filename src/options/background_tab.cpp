/*
 * Builds the Background page: a texture list of ten entries and a colour list of seven, inside one
 * group, kept in step with st_'s BgTexture and BgColour. Fill shows the stored choice and then
 * enables or disables the lists. A pick in either list writes both values and asks the host to
 * reload the background. If that reload fails, the lists show again whatever st_ then holds. The
 * Design tab calls UpdateLists after each menu or table design change.
 */
#include "options/background_tab.h"

#include <QVBoxLayout>

#include <algorithm>

#include "options/options_dialog.h"
#include "widgets/texts.h"

namespace options {

namespace {

// Word ids of the colour entries 0..6 in list order; they do not run consecutively, so Caption
// looks each one up here instead of adding i to a base.
constexpr int ColourWords[7] = {375, 376, 377, 379, 380, 381, 378};

}  // namespace

TBackgroundTab::TBackgroundTab(TFormOptions& dialog) : TOptionsTab(dialog, "TabBG") {
    auto* column = new QVBoxLayout(this);
    group = new QGroupBox(this);
    group->setObjectName("GroupBoxBG");
    auto* inner = new QVBoxLayout(group);
    // Both lists share one handler, so a change to either stores texture and colour together.
    textureList = MakeList(group, "ComboBoxBG1", 10, filling_, [this](int) { BackgroundChanged(); });
    colourList = MakeList(group, "ComboBoxBG2", 7, filling_, [this](int) { BackgroundChanged(); });
    inner->addWidget(textureList);
    inner->addWidget(colourList);
    column->addWidget(group);
    column->addWidget(dialog_.MakeDownloadButton(this, "ButtonDLLBackG_1", 3, "QulBackG03"));
    column->addStretch();
}

void TBackgroundTab::Caption() {
    group->setTitle(widgets::UiWord(363));
    for (int i = 0; i < 10; ++i) {
        textureList->setItemText(i, widgets::UiWord(365 + i));
    }
    for (int i = 0; i < 7; ++i) {
        colourList->setItemText(i, widgets::UiWord(ColourWords[i]));
    }
}

void TBackgroundTab::Fill() {
    ShowChoice();
    UpdateLists();
}

void TBackgroundTab::ShowChoice() {
    // BgTexture is 1-based while the list is 0-based; a stored value out of range is clamped
    // first, so 12 shows entry 9 (texture 10) and 0 shows entry 0.
    textureList->setCurrentIndex(std::clamp(st_.BgTexture, 1, 10) - 1);
    colourList->setCurrentIndex(std::clamp(st_.BgColour, 0, 6));
}

void TBackgroundTab::UpdateLists() {
    // The lists are disabled only when both the menu and the table use design 1; either one alone
    // leaves them usable.
    const bool locked = st_.MenuDesign == 1 && st_.TableDesign == 1;
    textureList->setEnabled(!locked);
    colourList->setEnabled(!locked);
}

void TBackgroundTab::BackgroundChanged() {
    st_.BgTexture = textureList->currentIndex() + 1;
    st_.BgColour = colourList->currentIndex();
    // With menu design 1 the values are still stored, but no reload is asked for.
    if (st_.MenuDesign == 1) {
        return;
    }
    // The filling scope keeps ShowChoice's index changes from calling back into this handler.
    if (!host_.ReloadBackground()) {
        const TFilling::Scope fill(filling_);
        ShowChoice();
    }
}

}  // namespace options
