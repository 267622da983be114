// The options dialog: nine tabs of settings, each control acting at once on
// the main window while the dialog is still open. There is no Cancel: "Ok"
// and Escape only close it, and nothing reaches the settings file until the
// program writes it. The dialog holds the tabs, the title band, the flag,
// the animation and the download buttons; each tab owns its controls.
#pragma once

#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QMovie>
#include <QTabWidget>
#include <QTimer>

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "options/option_choices.h"
#include "options/options_host.h"
#include "options/options_tab.h"
#include "settings/settings.h"
#include "widgets/button.h"

namespace options {

class TGeneralTab;
class TTabRows;
class TCardsTab;
class TDecksTab;
class TGameTab;
class TFontsTab;
class TBackgroundTab;
class TSaveGamesTab;
class TLibrariesTab;
class TDesignTab;
class TPlayTab;
class TDialogTitle;

class TFormOptions : public QDialog {
    Q_OBJECT
public:
    // `lastPage` is the tab shown when the dialog was last closed; it is
    // updated on closing. `musicBoxGuard` swallows the first change of the
    // Music box after start-up.
    TFormOptions(TOptionsHost& host, int& lastPage, bool& musicBoxGuard, QWidget* parent = nullptr);
    ~TFormOptions() override;

    void FillOptions();
    void CaptionOptions();
    void ApplyDialogDesign();
    void ApplyCursors();
    void UpdateLibraryButtons();
    void LoadDesignPictures();
    void LoadAnimation();
    void StyleButtons();
    void DrawFlag();
    // The stored card and back styles shown in their lists, after a load
    // fell back to another one.
    void ShowCardChoice();

    TOptionsHost& Host() { return host_; }
    settings::TSettings& Settings() { return st_; }
    TFilling& Filling() { return filling_; }
    bool& MusicBoxGuard() { return musicBoxGuard_; }

    QTabWidget* Tabs() const { return tabs_; }
    // The tabs as the player sees them: every one at once, in rows.
    TTabRows* TabRows() const { return tabRows_; }
    widgets::TQulCardsButton* OkButton() const { return okButton_; }
    TGeneralTab& General() const { return *general_; }
    TCardsTab& Cards() const { return *cards_; }
    TDecksTab& Decks() const { return *decks_; }
    TGameTab& Game() const { return *game_; }
    TFontsTab& Fonts() const { return *fonts_; }
    TBackgroundTab& Background() const { return *background_; }
    TSaveGamesTab& SaveGames() const { return *saveGames_; }
    TLibrariesTab& Libraries() const { return *libraries_; }
    TDesignTab& Design() const { return *design_; }
    // The Extras tab: the play aids.
    TPlayTab* PlayAids() const { return play_; }

    // A button that downloads file `which`, with the file's name in a balloon
    // while the mouse is over it.
    widgets::TQulCardsButton* MakeDownloadButton(QWidget* page, const QString& name, int which,
                                                 const QString& caption);
    // Every download button with the file number it fetches.
    const std::vector<std::pair<widgets::TQulCardsButton*, int>>& DownloadButtons() const { return downloadButtons_; }
    widgets::TQulCardsButton* DownloadButton(const QString& objectName) const;

    bool SizeListReady() const;
    int SizeItemsShown() const;
    QMovie* Animation() const { return animation_.get(); }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

private:
    void FontsOfButtons();
    // The rows of tabs, the pages under them and the Ok button below.
    void PlaceTabs();
    void RunDownload(int which);
    static constexpr int TabsWidth = 380;

    TOptionsHost& host_;
    settings::TSettings& st_;
    int& lastPage_;
    bool& musicBoxGuard_;
    TFilling filling_;
    bool firstPaint_ = true;
    std::unique_ptr<QMovie> animation_;
    QTimer iconTimer_;
    int iconFrame_ = 1;

    QTabWidget* tabs_ = nullptr;
    TTabRows* tabRows_ = nullptr;
    TDialogDesignLayout designLayout_ = DialogDesignLayout(0);
    widgets::TQulCardsButton* okButton_ = nullptr;
    QLabel* flagLabel_ = nullptr;
    QLabel* animationLabel_ = nullptr;
    TDialogTitle* titleBand_ = nullptr;
    QWidget* redStrip_ = nullptr;
    TGeneralTab* general_ = nullptr;
    TCardsTab* cards_ = nullptr;
    TDecksTab* decks_ = nullptr;
    TGameTab* game_ = nullptr;
    TFontsTab* fonts_ = nullptr;
    TBackgroundTab* background_ = nullptr;
    TSaveGamesTab* saveGames_ = nullptr;
    TLibrariesTab* libraries_ = nullptr;
    TDesignTab* design_ = nullptr;
    TPlayTab* play_ = nullptr;
    std::array<TOptionsTab*, 9> pages_{};
    std::vector<std::pair<widgets::TQulCardsButton*, int>> downloadButtons_;

    QImage designBackground_;   // JPEG "GFormOpt"
    QImage designTitle_;        // PNG "GFormOpt" + language code
    QImage iconStrip_;          // PNG "GIcon48Opt"
    QImage conciseTitle_;       // PNG "Options" + language code
};

// OpenOptions: the sound, the burst, then the dialog modally.
void OpenOptions(TOptionsHost& host, int& lastPage, bool& musicBoxGuard, QWidget* parent);

}  // namespace options
