// The DLL tab: one download button for each optional library, and where
// the radio's station list comes from.
#pragma once

#include <QGroupBox>
#include <QRadioButton>

#include <array>

#include "options/options_tab.h"

namespace options {

class TLibrariesTab : public TOptionsTab {
public:
    explicit TLibrariesTab(TFormOptions& dialog);

    void Caption() override;
    void Fill() override;

    QGroupBox* radioGroup = nullptr;
    std::array<QRadioButton*, 2> radioItems{};   // from the server, from the library
};

}  // namespace options
