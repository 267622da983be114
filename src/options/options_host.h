// What the options dialog changes on the main window. Every call happens
// while the dialog is open; the window redraws what depends on the change.
#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

#include "settings/extra_settings.h"
#include "settings/settings.h"
#include "table/graphics.h"

namespace options {

class TOptionsHost {
public:
    virtual ~TOptionsHost() = default;
    virtual settings::TSettings& OptionSettings() = 0;
    // The choices kept in Morvane.extra; the window writes them when the
    // dialog closes.
    virtual settings::TExtraSettings& OptionExtraSettings() = 0;
    // The window's pictures: the card preview is drawn with them.
    virtual table::CardGraphics& OptionGraphics() = 0;
    virtual bool OptionMenuShown() const = 0;
    // The settings' picture choices are copied into the pictures before a
    // load and back afterwards, so a fallback shows in the settings.
    virtual void SyncGraphicsChoice() = 0;
    virtual void SyncSettingsChoice() = 0;
    // ApplyWindowSize for the settings' size and the menu laid out again.
    virtual void ApplyWindowSizeOption() = 0;
    // The table and menu repainted after a change of the cards or backs.
    virtual void CardsChanged() = 0;
    // The background loaded for the settings; false when it fell back. The
    // window, the menu buttons and the menu pieces are redrawn either way.
    virtual bool ReloadBackground() = 0;
    virtual void ShowMenuAgain() = 0;
    virtual void MenuFontsChanged() = 0;
    virtual void CursorsChanged() = 0;
    virtual void ButtonLookChanged() = 0;
    virtual void NetModeChanged() = 0;
    // Sound or music switched on or off.
    virtual void MusicChanged() = 0;
    virtual void AnimationsChanged() = 0;
    virtual void LanguageChanged() = 0;
    virtual void RadioListChanged() = 0;
    virtual void OpenPassport() = 0;
    virtual void OpenSpeed() = 0;
    virtual void ClickBurst() = 0;
    virtual void ShowNotice(const QString& text) = 0;
    virtual void PlayEffect(const char* name) = 0;
    // Downloads file `which` (1..9) with the wait cursor and the sounds;
    // true when it was saved.
    virtual bool DownloadLibrary(int which) = 0;
    virtual bool LibraryPresent(const QString& fileName) const = 0;
    virtual QStringList LibraryDirs() const = 0;
    // The screen the window sizes must fit on.
    virtual QSize ScreenSize() const = 0;
};

}  // namespace options
