/*
 * Lays out the Design page in a grid: titled lists for the menu, table and dialog designs, two
 * burst boxes and a download button. Each design pick writes st_. When the design library is
 * missing, DesignFallback resets all three designs and lists to the plain ones and shows a notice.
 * After a change the dialog reloads its design pictures or applies its look again, and the
 * Background tab checks again whether its lists are locked. The burst boxes can be used only while
 * the library is present.
 */
#include "options/design_tab.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include "options/background_tab.h"
#include "options/option_choices.h"
#include "options/options_dialog.h"
#include "table/graphics.h"
#include "widgets/texts.h"

namespace options {

TDesignTab::TDesignTab(TFormOptions& dialog) : TOptionsTab(dialog, "TabDesign") {
    auto* grid = new QGridLayout(this);
    menuGroup = ListGroup("GroupBoxD1");
    menuList = MakeList(menuGroup, "ComboBoxD1", 2, filling_, [this](int index) { MenuDesignChanged(index); });
    menuGroup->layout()->addWidget(menuList);
    tableGroup = ListGroup("GroupBoxD2");
    tableList = MakeList(tableGroup, "ComboBoxD2", 2, filling_, [this](int index) { TableDesignChanged(index); });
    tableGroup->layout()->addWidget(tableList);
    dialogGroup = ListGroup("GroupBoxD3");
    // Four entries map onto the stored DialogDesign values plus the DialogDesign4 flag;
    // DialogDesignChanged does the mapping.
    dialogList = MakeList(dialogGroup, "ComboBoxD3", 4, filling_, [this](int index) { DialogDesignChanged(index); });
    dialogGroup->layout()->addWidget(dialogList);
    burstGroup = new QGroupBox(this);
    burstGroup->setObjectName("GroupBoxD4");
    auto* bursts = new QVBoxLayout(burstGroup);
    bursts->setContentsMargins(6, 2, 6, 4);
    burstButtonsBox = MakeBox(burstGroup, "CheckBoxD1", filling_, [this](bool on) { st_.BurstOnButtons = on; });
    burstCardsBox = MakeBox(burstGroup, "CheckBoxD2", filling_, [this](bool on) { st_.BurstOnCards = on; });
    bursts->addWidget(burstButtonsBox);
    bursts->addWidget(burstCardsBox);
    grid->addWidget(menuGroup, 0, 0);
    grid->addWidget(tableGroup, 1, 0);
    grid->addWidget(dialogGroup, 2, 0);
    // The burst group spans rows 0 and 1 of the second column, and the download button sits below
    // it in row 2.
    grid->addWidget(burstGroup, 0, 1, 2, 1);
    grid->addWidget(dialog_.MakeDownloadButton(this, "ButtonDLLGraph_1", 9, "QulCGraph1"), 2, 1);
}

QGroupBox* TDesignTab::ListGroup(const char* name) {
    auto* group = new QGroupBox(this);
    group->setObjectName(name);
    auto* inner = new QVBoxLayout(group);
    inner->setContentsMargins(6, 2, 6, 4);
    return group;
}

void TDesignTab::Caption() {
    menuGroup->setTitle(widgets::UiWord(383));
    tableGroup->setTitle(widgets::UiWord(384));
    dialogGroup->setTitle(widgets::UiWord(385));
    // The menu and table lists share the same two words.
    for (QComboBox* list : {menuList, tableList}) {
        list->setItemText(0, widgets::UiWord(386));
        list->setItemText(1, widgets::UiWord(387));
    }
    // The dialog entries take their words out of order, and entry 3 reuses word 387, the second
    // word of the menu and table lists.
    const int designWords[4] = {389, 388, 390, 387};
    for (int i = 0; i < 4; ++i) {
        dialogList->setItemText(i, widgets::UiWord(designWords[i]));
    }
    burstGroup->setTitle(widgets::UiWord(391));
    burstButtonsBox->setText(widgets::UiWord(392));
    burstCardsBox->setText(widgets::UiWord(393));
}

void TDesignTab::Fill() {
    menuList->setCurrentIndex(st_.MenuDesign == 1 ? 1 : 0);
    tableList->setCurrentIndex(st_.TableDesign == 1 ? 1 : 0);
    dialogList->setCurrentIndex(DialogDesignEntry(st_));
    burstButtonsBox->setChecked(st_.BurstOnButtons);
    burstCardsBox->setChecked(st_.BurstOnCards);
}

void TDesignTab::LibraryPresent(bool present) {
    for (QCheckBox* box : {burstButtonsBox, burstCardsBox}) {
        box->setEnabled(present);
        // A missing library unticks both boxes as well as disabling them.
        if (!present) {
            box->setChecked(false);
        }
    }
}

bool TDesignTab::ProbeDesignLibrary() { return table::DesignLibraryPresent(host_.LibraryDirs()); }

void TDesignTab::DesignFallback() {
    // Design 2 is what entry 0 stores in DialogDesignChanged, so it matches the reset of the
    // dialog list to entry 0 below.
    st_.DialogDesign = 2;
    st_.DialogDesign4 = false;
    st_.TableDesign = 0;
    // The old menu design is read before it is cleared, because only a menu that was on design 1
    // needs its background and menu reloaded.
    const bool menuDesign = st_.MenuDesign == 1;
    st_.MenuDesign = 0;
    {
        // The blockers silence all three lists, so the resets below call none of the change
        // handlers.
        const QSignalBlocker b1(menuList), b2(tableList), b3(dialogList);
        menuList->setCurrentIndex(0);
        tableList->setCurrentIndex(0);
        dialogList->setCurrentIndex(0);
    }
    // The notice is word 93 followed by the library's name.
    host_.ShowNotice(widgets::UiWord(93) + " " + DesignLibrary);
    if (menuDesign) {
        host_.ReloadBackground();
        host_.ShowMenuAgain();
    }
    host_.ButtonLookChanged();
}

void TDesignTab::MenuDesignChanged(int index) {
    st_.MenuDesign = index == 1 ? 1 : 0;
    const bool loaded = host_.ReloadBackground();
    // The rollback runs only for a pick of design 1 whose reload failed and left MenuDesign at 0.
    if (!loaded && st_.MenuDesign == 0 && index == 1) {
        // The purple look lives in the design library; without it the
        // special dialog design goes as well.
        st_.DialogDesign4 = false;
        {
            const TFilling::Scope fill(filling_);
            menuList->setCurrentIndex(0);
            // TableDesign serves directly as the index, which holds for its stored values 0 and 1.
            tableList->setCurrentIndex(st_.TableDesign);
            dialogList->setCurrentIndex(DialogDesignEntry(st_));
        }
        dialog_.ApplyDialogDesign();
    }
    host_.ShowMenuAgain();
    // The background lists lock only when both designs are 1, so they are checked again after
    // every menu change.
    dialog_.Background().UpdateLists();
}

void TDesignTab::TableDesignChanged(int index) {
    st_.TableDesign = index == 1 ? 1 : 0;
    // The library is probed on every table pick, a pick of design 0 included.
    if (!ProbeDesignLibrary()) {
        DesignFallback();
        dialog_.ApplyDialogDesign();
    }
    host_.ButtonLookChanged();
    dialog_.Background().UpdateLists();
}

void TDesignTab::DialogDesignChanged(int index) {
    st_.DialogDesign4 = index == 3;
    // Entry 0 stores 2, entry 1 stores 1, and entries 2 and 3 both store 3; entry 3 also sets
    // DialogDesign4.
    st_.DialogDesign = index == 1 ? 1 : index == 2 ? 3 : 2;
    // Entry 0 needs no library, so only the other entries probe for it.
    if (index != 0 && !ProbeDesignLibrary()) {
        DesignFallback();
    }
    // The pictures are reloaded first, so that applying the look and drawing the flag use the new
    // design.
    dialog_.LoadDesignPictures();
    dialog_.ApplyDialogDesign();
    dialog_.DrawFlag();
    dialog_.update();
}

}  // namespace options
