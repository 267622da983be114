// The options dialog: nine tabs of settings, each control acting at once on
// the main window while the dialog is still open. There is no Cancel: "Ok"
// and Escape only close it, and nothing reaches the settings file until the
// program writes it.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMovie>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "settings/settings.h"
#include "widgets/button.h"
#include "table/graphics.h"

namespace shell {

// What the dialog changes on the main window. Every call happens while the
// dialog is open; the window redraws what depends on the change.
class TOptionsHost {
public:
    virtual ~TOptionsHost() = default;
    virtual settings::TSettings& OptionSettings() = 0;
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

// How many items of the window size list (small, full screen, average 1,
// average 2, large) fit on a screen: sizes that do not fit are removed from
// the end of the list, never from its middle.
int FittingWindowSizes(QSize screen);
// "760 x 500", "990 x 650", "1290 x 850", "1520 x 1000"; empty for full screen.
QString WindowSizeHint(int windowSize);

// Card style list: the flag of item i (0 English .. 7 Czech, as the language ids).
int CardStyleFlag(int item);
// The 14 x 12 flag of a language (0..9) from the main window's flag lists,
// pure red made transparent.
QImage LanguageFlag(int langId);

// The back change radio group for a back style: which items are enabled and
// which one is selected for the stored change mode.
struct TBackChangeView {
    std::array<bool, 3> Enabled{};
    int Selected = 0;
};
TBackChangeView BackChangeView(int backStyle, bool backChange);

// The dialog designs: list entry 0 "Gray aristocratic" (DialogDesign 2),
// 1 "Gray concise" (1), 2 "Gray with red ribbons" (3), 3 "Purple" (DialogDesign4).
struct TDialogDesignLayout {
    int ClientHeight;
    int BandHeight;   // 0: no title band
    int StripTop;     // -1: no red strip
    int TabsTop;
    int AnimationTop;
    int OkTop;
};
TDialogDesignLayout DialogDesignLayout(int entry);
int DialogDesignEntry(const settings::TSettings& settings);

// The nine download files with their numbers; the DLL tab has one button each.
struct TDownloadButton {
    int Which;
    const char* File;
};
inline constexpr std::array<TDownloadButton, 9> DownloadFiles = {{{1, "QulCards06A.dll"},
                                                                  {2, "QulCards06B.dll"},
                                                                  {3, "QulBackG03.dll"},
                                                                  {4, "QulCalendar01.dll"},
                                                                  {5, "QulRadio.rad"},
                                                                  {6, "QulRadio02.dll"},
                                                                  {7, "QulCVoice3.dll"},
                                                                  {8, "QulCards06C.dll"},
                                                                  {9, "QulCGraph1.dll"}}};

class TOptionsPage;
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

    // Controls, named as on the form.
    QTabWidget* PageControl1 = nullptr;
    widgets::TQulCardsButton* Button1 = nullptr;   // "Ok"
    QCheckBox *CheckBox1 = nullptr, *CheckBox2 = nullptr, *CheckBox3 = nullptr, *CheckBox4 = nullptr;
    QCheckBox *CheckBoxCur = nullptr, *CheckBoxBut = nullptr, *CheckBoxNet = nullptr;
    widgets::TQulCardsButton *Button3 = nullptr, *Button4 = nullptr;
    QComboBox *ComboBoxWSize = nullptr, *ComboBoxLan = nullptr;
    QComboBox* ComboBox1 = nullptr;   // card styles
    QLabel* Image1 = nullptr;         // card preview
    QComboBox* ComboBox2 = nullptr;   // back styles
    QGroupBox* RadioGroup2 = nullptr;
    std::array<QRadioButton*, 3> BackChangeItems{};
    QGroupBox* RadioGroup3 = nullptr;
    std::array<QRadioButton*, 2> AceItems{};
    QComboBox* ComboBoxFont = nullptr;
    QFontComboBox* FontComboBox1 = nullptr;
    QSpinBox* SpinEdit1 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr;
    widgets::TQulCardsButton* Button2 = nullptr;
    QGroupBox* GroupBoxBG = nullptr;
    QComboBox *ComboBoxBG1 = nullptr, *ComboBoxBG2 = nullptr;
    QGroupBox* GroupBoxSG = nullptr;
    QCheckBox* CheckBoxSG1 = nullptr;
    QComboBox* ComboBoxSG1 = nullptr;
    QSpinBox* SpinEditSG1 = nullptr;
    QLabel* LabelSG1 = nullptr;
    QGroupBox* RGRadio = nullptr;
    std::array<QRadioButton*, 2> RadioItems{};
    QGroupBox *GroupBoxD1 = nullptr, *GroupBoxD2 = nullptr, *GroupBoxD3 = nullptr, *GroupBoxD4 = nullptr;
    QComboBox *ComboBoxD1 = nullptr, *ComboBoxD2 = nullptr, *ComboBoxD3 = nullptr;
    QCheckBox *CheckBoxD1 = nullptr, *CheckBoxD2 = nullptr;
    QLabel* ImFlag = nullptr;
    QLabel* RxGIFAn1 = nullptr;
    // Every download button with the file number it fetches.
    std::vector<std::pair<widgets::TQulCardsButton*, int>> DownloadButtons;
    widgets::TQulCardsButton* DownloadButton(const QString& objectName) const;

    bool SizeListReady() const { return sizeListReady_; }
    int SizeItemsShown() const { return sizeItems_; }
    QMovie* Animation() const { return animation_.get(); }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

private:
    void BuildGeneral();
    void BuildCards();
    void BuildDecks();
    void BuildGame();
    void BuildFonts();
    void BuildBackground();
    void BuildSaveGames();
    void BuildDll();
    void BuildDesign();
    widgets::TQulCardsButton* MakeDownloadButton(QWidget* page, const QString& name, int which,
                                               const QString& caption);

    void WindowSizeChanged(int index);
    void LanguageChanged(int index);
    void CardStyleChanged(int index);
    void BackStyleChanged(int index);
    void ApplyBackChangeView();
    void FontEntryChanged(int index);
    void FontNameChanged(const QFont& font);
    void FontPercentChanged(int value);
    void DefaultFonts();
    void BackgroundChanged();
    void SaveGamesView();
    void MenuDesignChanged(int index);
    void TableDesignChanged(int index);
    void DialogDesignChanged(int index);
    bool ProbeDesignLibrary();
    void DesignFallback();
    void UpdateBackgroundLists();
    void DrawCardPreview();
    void DrawFlag();
    void LoadDesignPictures();
    void LoadAnimation();
    void StyleButtons();
    void FontsOfButtons();
    void RunDownload(int which);

    TOptionsHost& host_;
    settings::TSettings& st_;
    int& lastPage_;
    bool& musicBoxGuard_;
    bool filling_ = false;
    bool sizeListReady_ = false;
    bool firstPaint_ = true;
    int sizeItems_ = 5;
    std::unique_ptr<QMovie> animation_;
    QTimer timer48_;
    int iconFrame_ = 1;
    TDialogTitle* image0_ = nullptr;
    QWidget* panel1_ = nullptr;
    std::array<TOptionsPage*, 9> pages_{};
    QImage designBackground_;   // JPEG "GFormOpt"
    QImage designTitle_;        // PNG "GFormOpt" + language code
    QImage iconStrip_;          // PNG "GIcon48Opt"
    QImage conciseTitle_;       // PNG "Options" + language code
};

// OpenOptions: the sound, the burst, then the dialog modally.
void OpenOptions(TOptionsHost& host, int& lastPage, bool& musicBoxGuard, QWidget* parent);

}  // namespace shell
