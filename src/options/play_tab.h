// The Extras tab: the play aids, each with its own tick box, kept in
// "Morvane.extra" beside the game's settings file.
#pragma once

#include <QCheckBox>

#include <array>

#include "options/options_tab.h"
#include "settings/extra_settings.h"

namespace options {

class TPlayTab : public TOptionsTab {
public:
    TPlayTab(TFormOptions& dialog, settings::TExtraSettings& extra);

    void Caption() override;
    void Fill() override;

    // Play log, round summary, undo, hints, keyboard play.
    std::array<QCheckBox*, 5> boxes{};

private:
    settings::TExtraSettings& extra_;
};

}  // namespace options
