// The Background tab: the texture and the colour of the table and the
// menu, with the background library's download button.
#pragma once

#include <QComboBox>
#include <QGroupBox>

#include "options/options_tab.h"

namespace options {

class TBackgroundTab : public TOptionsTab {
public:
    explicit TBackgroundTab(TFormOptions& dialog);

    void Caption() override;
    void Fill() override;
    // The stored texture and colour shown in the lists.
    void ShowChoice();
    // The purple menu and table bring their own background: the lists rest.
    void UpdateLists();

    QGroupBox* group = nullptr;
    QComboBox* textureList = nullptr;
    QComboBox* colourList = nullptr;

private:
    void BackgroundChanged();
};

}  // namespace options
