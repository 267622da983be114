// The Design tab: the menu, table and dialog designs, the click bursts, and
// the design library's download button. The purple designs live in that
// library; without it they fall back to the plain ones.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>

#include "options/options_tab.h"

namespace options {

class TDesignTab : public TOptionsTab {
public:
    explicit TDesignTab(TFormOptions& dialog);

    void Caption() override;
    void Fill() override;
    // The burst boxes need the design library.
    void LibraryPresent(bool present);

    QGroupBox* menuGroup = nullptr;
    QComboBox* menuList = nullptr;
    QGroupBox* tableGroup = nullptr;
    QComboBox* tableList = nullptr;
    QGroupBox* dialogGroup = nullptr;
    QComboBox* dialogList = nullptr;
    QGroupBox* burstGroup = nullptr;
    QCheckBox* burstButtonsBox = nullptr;
    QCheckBox* burstCardsBox = nullptr;

private:
    // A titled group for one list.
    QGroupBox* ListGroup(const char* name);
    void MenuDesignChanged(int index);
    void TableDesignChanged(int index);
    void DialogDesignChanged(int index);
    bool ProbeDesignLibrary();
    void DesignFallback();
};

}  // namespace options
