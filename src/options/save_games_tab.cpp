/*
 * The Save games tab edits three settings fields: SaveAsGif, GifCapture and GifDelay. Fill copies
 * them into the controls and then calls ShowView, which enables the controls from WindowSize and
 * SaveAsGif. The tick box's handler also calls ShowView, so the dependent controls follow the
 * player's choice at once.
 */
#include "options/save_games_tab.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include <algorithm>

#include "options/options_dialog.h"
#include "widgets/texts.h"

namespace options {

TSaveGamesTab::TSaveGamesTab(TFormOptions& dialog) : TOptionsTab(dialog, "TabSave") {
    auto* column = new QVBoxLayout(this);
    group = new QGroupBox(this);
    group->setObjectName("GroupBoxSG");
    auto* inner = new QGridLayout(group);
    saveBox = MakeBox(group, "CheckBoxSG1", filling_, [this](bool on) {
        st_.SaveAsGif = on;
        ShowView();
    });
    captureList = MakeList(group, "ComboBoxSG1", 2, filling_, [this](int index) {
        if (index >= 0) {
            // List entries 0 and 1 are stored as 1 and 2. The -1 sent when the list has no current
            // entry is ignored.
            st_.GifCapture = index + 1;
        }
    });
    delayLabel = new QLabel(group);
    delayLabel->setWordWrap(true);
    delaySpin = new QSpinBox(group);
    delaySpin->setObjectName("SpinEditSG1");
    delaySpin->setRange(10, 5000);
    inner->addWidget(saveBox, 0, 0, 1, 2);
    inner->addWidget(captureList, 1, 0, 1, 2);
    inner->addWidget(delayLabel, 2, 0);
    inner->addWidget(delaySpin, 2, 1);
    column->addWidget(group);
    column->addStretch();
    connect(delaySpin, &QSpinBox::valueChanged, this, [this](int value) {
        if (!filling_.Active() && value >= 10 && value <= 5000) {
            st_.GifDelay = value;
        }
    });
}

void TSaveGamesTab::Caption() {
    group->setTitle(widgets::UiWord(292));
    saveBox->setText(widgets::UiWord(293));
    captureList->setItemText(0, widgets::UiWord(294));
    captureList->setItemText(1, widgets::UiWord(295));
    delayLabel->setText(widgets::UiWord(296));
}

void TSaveGamesTab::Fill() {
    saveBox->setChecked(st_.SaveAsGif);
    // Any stored value other than 2, including 0, shows the first entry.
    captureList->setCurrentIndex(st_.GifCapture == 2 ? 1 : 0);
    // A stored delay outside 10..5000 is shown as the nearest bound; for example, 0 shows as 10.
    delaySpin->setValue(std::clamp(st_.GifDelay, 10, 5000));
    ShowView();
}

void TSaveGamesTab::ShowView() {
    // Recording can be switched on only for window size 1, but the other controls follow SaveAsGif
    // alone.
    saveBox->setEnabled(st_.WindowSize == 1);
    for (QWidget* w : std::initializer_list<QWidget*>{captureList, delayLabel, delaySpin}) {
        w->setEnabled(st_.SaveAsGif);
    }
}

}  // namespace options
