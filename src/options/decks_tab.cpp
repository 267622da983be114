#include "options/decks_tab.h"

#include <QVBoxLayout>

#include <algorithm>

#include "options/cards_tab.h"
#include "options/option_choices.h"
#include "options/options_dialog.h"
#include "widgets/texts.h"

namespace options {

namespace {

constexpr int BackStyleWords[13] = {304, 305, 327, 357, 358, 359, 360, 361, 352, 353, 356, 354, 355};

}  // namespace

TDecksTab::TDecksTab(TFormOptions& dialog) : TOptionsTab(dialog, "TabDecks") {
    auto* column = new QVBoxLayout(this);
    backList = MakeList(this, "ComboBox2", 13, filling_, [this](int index) { BackStyleChanged(index); });
    changeGroup = MakeRadioGroup(this, "RadioGroup2", changeItems, filling_,
                                 [this](int item) { st_.BackChange = item == 1; });
    column->addWidget(backList);
    column->addWidget(changeGroup);
    column->addWidget(dialog_.MakeDownloadButton(this, "ButtonDLLCardsB_2", 2, "06B"));
}

void TDecksTab::Caption() {
    for (int i = 0; i < 13; ++i) {
        backList->setItemText(i, widgets::UiWord(BackStyleWords[i]));
    }
    changeGroup->setTitle(widgets::UiWord(278));
    for (int i = 0; i < 3; ++i) {
        changeItems[static_cast<std::size_t>(i)]->setText(widgets::UiWord(279 + i));
    }
}

void TDecksTab::Fill() {
    backList->setCurrentIndex(std::clamp(st_.BackStyle, 0, 12));
    ApplyBackChangeView();
}

void TDecksTab::ApplyBackChangeView() {
    const TBackChangeView view = BackChangeView(st_.BackStyle, st_.BackChange);
    const TFilling::Scope fill(filling_);
    for (std::size_t i = 0; i < changeItems.size(); ++i) {
        changeItems[i]->setEnabled(view.Enabled[i]);
    }
    changeItems[static_cast<std::size_t>(view.Selected)]->setChecked(true);
}

void TDecksTab::BackStyleChanged(int index) {
    if (index < 0) {
        return;
    }
    st_.BackStyle = index;
    ApplyBackChangeView();
    host_.SyncGraphicsChoice();
    const bool loaded = host_.OptionGraphics().LoadBacks();
    host_.SyncSettingsChoice();
    if (!loaded) {
        dialog_.ShowCardChoice();
        dialog_.Cards().DrawCardPreview();
    }
    host_.CardsChanged();
}

}  // namespace options
