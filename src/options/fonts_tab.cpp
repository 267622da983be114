/*
 * Lets the user pick one of four font entries and edit that entry's family and size percent. The
 * entry list drives ShowEntry, which copies the entry's stored name and percent into the font box
 * and the spin box under the filling guard. Edits to those two controls write into the matching
 * st_ field for the selected entry, and the host is asked to refresh the menu fonts. The defaults
 * button resets all four entries and shows the current one again.
 */
#include "options/fonts_tab.h"

#include <QGridLayout>

#include <algorithm>
#include <string>

#include "options/options_dialog.h"
#include "widgets/texts.h"

namespace options {

TFontsTab::TFontsTab(TFormOptions& dialog) : TOptionsTab(dialog, "TabFonts") {
    auto* grid = new QGridLayout(this);
    entryList = MakeList(this, "ComboBoxFont", 4, filling_, [this](int index) { ShowEntry(index); });
    fontList = new QFontComboBox(this);
    fontList->setObjectName("FontComboBox1");
    percentSpin = new QSpinBox(this);
    percentSpin->setObjectName("SpinEdit1");
    // FontPercentChanged and ShowEntry keep to the same 50..150 bounds.
    percentSpin->setRange(50, 150);
    percentSpin->setValue(100);
    percentLabel = new QLabel(this);
    defaultsButton = new widgets::TQulCardsButton(this);
    defaultsButton->setObjectName("Button2");
    noteLabel = new QLabel(this);
    noteLabel->setWordWrap(true);
    grid->addWidget(entryList, 0, 0, 1, 2);
    grid->addWidget(fontList, 1, 0, 1, 2);
    grid->addWidget(percentLabel, 2, 0);
    grid->addWidget(percentSpin, 2, 1);
    grid->addWidget(defaultsButton, 3, 0, 1, 2);
    grid->addWidget(noteLabel, 4, 0, 1, 2);
    connect(fontList, &QFontComboBox::currentFontChanged, this, [this](const QFont& font) {
        // These two controls are connected by hand rather than through MakeList, so each checks
        // the filling guard itself; without the check, ShowEntry's updates would be written
        // straight back into st_.
        if (!filling_.Active()) {
            FontNameChanged(font);
        }
    });
    connect(percentSpin, &QSpinBox::valueChanged, this, [this](int value) {
        if (!filling_.Active()) {
            FontPercentChanged(value);
        }
    });
    connect(defaultsButton, &QPushButton::clicked, this, [this] { DefaultFonts(); });
}

void TFontsTab::Caption() {
    entryList->setItemText(0, widgets::UiWord(286));
    entryList->setItemText(1, widgets::UiWord(287));
    entryList->setItemText(2, widgets::UiWord(288) + " 1");
    entryList->setItemText(3, widgets::UiWord(288) + " 2");
    percentLabel->setText(widgets::UiWord(289));
    defaultsButton->setText(widgets::UiWord(290));
    noteLabel->setText(widgets::ForDisplay(widgets::UiWord(291)));
}

void TFontsTab::ShowEntry(int index) {
    const TFilling::Scope fill(filling_);
    // names and pcts must follow the list's entry order: decoration, text, small fixed, large
    // fixed.
    const std::string* names[4] = {&st_.DecorFontName, &st_.TextFontName, &st_.FixedFontSmall, &st_.FixedFontLarge};
    const int pcts[4] = {st_.DecorFontPct, st_.TextFontPct, st_.FixedFontSmallPct, st_.FixedFontLargePct};
    index = std::clamp(index, 0, 3);
    // Names are stored in CP1251 and converted for the controls; FontNameChanged converts back.
    const QString name = widgets::FromCp1251(*names[index]);
    fontList->setCurrentFont(QFont(name));
    // The edit text is set as well, so the box shows the stored name even if setCurrentFont
    // settles on another family.
    fontList->setEditText(name);
    // A stored percent outside 50..150 is shown clamped, so 200 shows as 150, while st_ keeps 200
    // until the spin box is edited.
    percentSpin->setValue(std::clamp(pcts[index], 50, 150));
}

void TFontsTab::FontNameChanged(const QFont& font) {
    // The entry index is clamped, so a -1 from a list with no current item writes entry 0.
    std::string* names[4] = {&st_.DecorFontName, &st_.TextFontName, &st_.FixedFontSmall, &st_.FixedFontLarge};
    *names[std::clamp(entryList->currentIndex(), 0, 3)] = widgets::ToCp1251(font.family());
    host_.MenuFontsChanged();
}

void TFontsTab::FontPercentChanged(int value) {
    if (value < 50 || value > 150) {
        return;
    }
    // The value goes to the entry selected in the list, clamped to 0..3, as in FontNameChanged.
    int* pcts[4] = {&st_.DecorFontPct, &st_.TextFontPct, &st_.FixedFontSmallPct, &st_.FixedFontLargePct};
    *pcts[std::clamp(entryList->currentIndex(), 0, 3)] = value;
    host_.MenuFontsChanged();
}

void TFontsTab::DefaultFonts() {
    // The burst plays only when bursts on buttons are switched on, and before the reset.
    if (st_.BurstOnButtons) {
        host_.ClickBurst();
    }
    st_.DecorFontName = "Comic Sans MS";
    st_.TextFontName = "Comic Sans MS";
    st_.FixedFontSmall = "FixedSys";
    st_.FixedFontLarge = "Courier New";
    // All four percents return to 100.
    st_.DecorFontPct = st_.TextFontPct = st_.FixedFontSmallPct = st_.FixedFontLargePct = 100;
    host_.MenuFontsChanged();
    // ShowEntry fills the controls under the filling guard, so the defaults are not written back a
    // second time.
    ShowEntry(entryList->currentIndex());
}

}  // namespace options
