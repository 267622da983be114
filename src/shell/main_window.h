// The main window hosts the three screens and switches between them: the
// title, the main menu (its pictures and its club buttons) and the card
// table against the two computer seats. It reads and writes the settings,
// checks the club files at start-up, opens the dialogs of the menu and the
// popup menu, asks the club session who sits down, and is what the options
// dialog acts on.
#pragma once

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "club/club_session.h"
#include "computer/strength.h"
#include "engine/rummy_game.h"
#include "identity/identity.h"
#include "media/fetch.h"
#include "media/melody.h"
#include "records/club_file.h"
#include "settings/extra_settings.h"
#include "settings/settings.h"
#include "historyview/history_viewer.h"
#include "net/lan_session.h"
#include "online/online_widgets.h"
#include "online/world_top.h"
#include "options/options_host.h"
#include "paths/file_lock.h"
#include "shell/dialogs.h"
#include "shell/help_windows.h"
#include "shell/menu_buttons.h"
#include "shell/menu_screen.h"
#include "shell/send_button.h"
#include "shell/session_records.h"
#include "shell/title_screen.h"
#include "widgets/button.h"
#include "table/table_input.h"
#include "table/table_view.h"

namespace calendarview {
class TCalendarPanels;
}
namespace chat {
class TNewsChat;
}
namespace recording {
class TGifRecorder;
}
namespace playview {
class TPlayAids;
}
namespace tourview {
class TTourController;
}
namespace media {
class TMusicPlayer;
class TRadioControl;
}

namespace shell {

// The game screen of the main window: the table view that also tells the
// window when the engine changed the buttons or the main timer.
class TGameTable : public table::TTableView {
public:
    using table::TTableView::TTableView;
    std::function<void()> OnControlsChanged;
    // Every deal shows the game screen; the round recording starts there.
    std::function<void()> OnDeal;
    void ControlsChanged() override;
    void ShowGameScreen() override;
};

// Tells the window when a round was dealt, from here or from a LAN host.
class TDealWatch : public engine::GameListener {
public:
    std::function<void()> OnDealt;
    void RoundDealt(const engine::DeckImage&, bool) override {
        if (OnDealt) {
            OnDealt();
        }
    }
};

class TForm1 : public QWidget, public options::TOptionsHost {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // Window flags.
    bool TitleShown = true;
    bool MenuShown = false;
    bool FirstPaint = true;
    // The start-up checks stopped the program (a missing or damaged club).
    bool Stopped = false;
    // The first paint's steps have run and the title screen waits.
    bool StartupDone = false;

    settings::TSettings Settings;
    // Morvane.extra: read with the settings, written when the options close
    // and with the settings.
    settings::TExtraSettings Extra;
    records::TClubRun ClubRun;
    // Another copy of the program holds the data folder and the player chose
    // to play on: this copy leaves the settings file alone.
    bool SettingsSaveOff = false;
    // Where a hosted LAN session listens; tests keep it on the loopback.
    QHostAddress LanListenAddress = QHostAddress::Any;

    engine::URummyInt& Game() { return *game_; }
    TGameTable* View() const { return view_; }
    table::TTableInput* Input() const { return input_; }
    TTitleScreen* TitleScreen() const { return titleScreen_; }
    TMenuScreen* MenuScreen() const { return menuScreen_; }
    const TMenuButtons& MenuButtons() const { return *menuButtons_; }
    recording::TGifRecorder* Recorder() const { return gifRecorder_; }
    calendarview::TCalendarPanels* Calendar() const { return calendar_; }
    const historyview::THistoryViewerState& HistoryState() const { return historyState_; }
    int LastOptionsPage() const { return lastOptionsPage_; }
    TSendButton* SendButton() const { return sendButton_; }
    // The chat input of a LAN table (BitBtn1 is the send button).
    QLineEdit* ChatEdit() const { return chatEdit_; }
    net::LanHostSession* LanHost() const { return lanHost_.get(); }
    net::LanJoinSession* LanJoin() const { return lanJoin_.get(); }
    QMenu* PopupMenu() const { return popupMenu_; }
    QAction* CountItem() const { return countItem_; }
    QAction* QuitItem() const { return quitItem_; }
    QAction* ChangeNameItem() const { return changeNameItem_; }
    QAction* SpeedItem() const { return speedItem_; }
    QTimer& Timer1() { return timer1_; }
    // The play log, round summary, undo, hints and keyboard play.
    playview::TPlayAids& PlayAids() const { return *playAids_; }
    QTimer& Timer2() { return timer2_; }
    media::TMelody& Melody() { return melody_; }
    media::TMusicPlayer* MusicPlayer() const { return musicPlayer_; }
    media::TRadioControl* Radio() const { return radio_; }
    QAction* RadioItem() const { return radioItem_; }
    // How the menu music, the playlist and the station list are fetched;
    // the libcurl fetcher on a worker thread unless replaced before the
    // first paint.
    media::TFetch Fetch;
    // Where the melody file goes; the system's temporary folder unless set.
    QString MelodyFolder;
    // How strongly the computer seats of the current session play.
    computer::Strength SeatStrength() const { return seatStrength_; }
    // Tests run the turns faster than the game's 200 ms; 0 keeps the game's pace.
    void SetRoundTickMs(int ms) { roundTickMs_ = ms; SyncTimer(); }

    std::filesystem::path ClubFile() const;
    std::filesystem::path LanClubFile() const;
    const TSessionRecords& Records() const { return *recorder_; }

    // The steps of the first paint: settings, club checks, menu music.
    void FirstPaintSteps();
    void LeaveTitle();
    void ShowMenu();
    void RefreshClubList();
    void ApplySettings();
    void ApplyWords();

    // The account, the service's addresses and what the service's windows share.
    online::TAccount& Account() { return account_; }
    online::TServiceAddresses& Addresses() { return addresses_; }
    online::TOnlineContext& Online() { return *online_; }
    // The remote configuration and the remembered login, off the GUI thread;
    // `done` runs when both are through (tests wait for it).
    void StartOnline(std::function<void()> done = {});
    // The account window from the menu (`ratedStart` false) or to start a
    // rated session; a rated session starts when the window closes with
    // rating play chosen and the service took the provisional record.
    void AccountClick(bool ratedStart = false);
    void WorldTopClick();
    // The online tournament: lobby, table session, pictures.
    tourview::TTourController& Tour() const { return *tour_; }
    // The service base: $MORVANE_SERVICE, else the settings file's address.
    std::string OnlineBase() const;

    // Menu and popup handlers.
    void ClubButtonClick(int k);
    void NewPlayerClick();
    void TopTenClick();
    void OptionsClick();
    // Morvane.extra written; a notice when the disk refuses it.
    void SaveExtraSettings();
    void HistoryClick();
    void ModeClick();
    void TournamentClick();
    void CountClick();
    void QuitClick();
    void ChangeNameClick();
    void SpeedClick();
    void HelpClick();
    // An HTML page of the game's, beside the executable or in the data folder,
    // shown in the program's help window; a notice when it is missing.
    void OpenPageBeside(const QString& name);
    // The help window while it is open.
    THelpWindow* HelpWindow() const { return helpWindow_; }
    void AboutClick();
    // The popup's "Radio" and the menu's radio icon (left: on and off, right: the dialog).
    void MRadioClick();
    void RadioIconClick();
    // News and chat: the indicators' state, the news page, the chat window
    // (the popup's "Chat" and the indicators), the statistics window.
    chat::TNewsChat* NewsChat() const { return newsChat_; }
    QAction* ChatItem() const { return chatItem_; }
    void ChatClick();
    void StatClick();
    // The world top ten window in the current mode, with the club's champions.
    void OpenWorldTop();
    QVector<online::TChampionRow> ChampionRows(bool lan) const;

protected:
    void showEvent(QShowEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // Full screen follows the maximised window's client area.
    void resizeEvent(QResizeEvent* event) override;

    // TOptionsHost: what the options dialog changes on this window.
    settings::TSettings& OptionSettings() override { return Settings; }
    settings::TExtraSettings& OptionExtraSettings() override { return Extra; }
    table::CardGraphics& OptionGraphics() override;
    bool OptionMenuShown() const override { return MenuShown; }
    void SyncGraphicsChoice() override;
    void SyncSettingsChoice() override;
    void ApplyWindowSizeOption() override;
    void CardsChanged() override;
    bool ReloadBackground() override;
    void ShowMenuAgain() override;
    void MenuFontsChanged() override;
    void CursorsChanged() override;
    void ButtonLookChanged() override;
    void NetModeChanged() override;
    void MusicChanged() override;
    void AnimationsChanged() override;
    void LanguageChanged() override;
    void RadioListChanged() override;
    void OpenPassport() override;
    void OpenSpeed() override;
    void ClickBurst() override;
    void ShowNotice(const QString& text) override;
    void PlayEffect(const char* name) override;
    bool DownloadLibrary(int which) override;
    bool LibraryPresent(const QString& fileName) const override;
    QStringList LibraryDirs() const override;
    QSize ScreenSize() const override;
    void PlayAidsChanged() override;

private:
    void BuildMenu();
    void BuildPopup();
    void LayoutWindow();
    QSize FullScreenClient() const;
    // The menu's controls placed for the current size and calendar.
    void LayoutMenu();
    void ApplyMenuFonts();
    void ApplyMenuColours();
    void ApplyCursors();
    void HideMenu();
    TMenuLook MenuLook() const;
    void RoundFinished();
    void StartSession(const engine::SessionStart& start);
    // The computer seats of a session about to start: the chosen strength at a
    // table of one's own, standard at rated and networked tables.
    void SeatComputers(const engine::SessionStart& start);
    void Timer1Timer();
    void SyncTimer();
    void Button7Click();
    void Button8Click();
    void GameScreenLeft();
    void RemovePlayerFromClub();
    void SetTableItems(bool open);
    bool Ask(const QString& text);
    void Notice(const QString& text);
    // The start-up steps on the data folder's files; false when the program closes.
    bool TakeDataFolder();
    void LoadSettingsFile();
    bool CheckClubFiles();
    void SaveSettingsFile();
    std::optional<records::TClubFile> ReadClub() const;
    void UseClubOfMode();
    TLanFields LanFields() const;
    // Network mode: opens the host's or the joiner's session for the
    // confirmed dialog and waits in the waiting dialog; true when a session
    // began (the host's "Ok", or the joiner's seat, whose session has started).
    bool OpenLanSession(const TFormPassword& dialog);
    // The LAN fields of the player dialog go to the settings; true in network mode.
    bool KeepLanFields(const TFormPassword& dialog);
    // The own-address and router-help buttons of the network fields.
    void PrepareLanDialog(TFormPassword& dialog);
    // After the player dialog: the LAN session it opened, or a table of one's own.
    void StartChosenSession(bool network);
    engine::SessionStart LanStart() const;
    void DropLanSessions();
    void CloseLanSockets();
    void ChatArrived(int kind, const QByteArray& text);
    void SendChat();
    void LanLost(netproto::LanLoss loss);
    void SetChatOpen(bool open);
    // The play aids made and told how to leave the table and where the help is.
    void BuildPlayAids();
    // Escape at the table: after a round the table is left with its records,
    // mid-round the round is abandoned; both ask first.
    void LeaveByKey();
    void KeysHelp();
    void SyncAccountState();
    bool FinishRatedSession(const engine::TableState& state);
    void SendRatingCycle(const engine::TableState& state);
    void OfferWorldTop(const engine::TableState& state);
    TClockFigure ClockFigure(int k);
    // Restarts the menu melody that has come to its end while the menu shows.
    void Timer2Timer();
    void PlacePlayerButtons();
    void RefreshRadioIcon();
    // The notice for a radio without its library or station list.
    void RadioMissingNotice();
    void OpenRadioDialog();

    // Held for the run: a second copy on the same data folder finds it taken.
    std::unique_ptr<paths::TFileLock> folderLock_;
    // Declared before the records, which keep its player record.
    club::TClubSession club_;
    TGameTable* view_ = nullptr;
    std::unique_ptr<engine::URummyInt> game_;
    // Seats 1 and 2 when this program plays them; made for every session,
    // after the game, which they follow.
    std::array<std::unique_ptr<engine::SeatController>, 2> computerSeats_;
    computer::Strength seatStrength_ = computer::Strength::Standard;
    std::unique_ptr<TSessionRecords> recorder_;
    table::TTableInput* input_ = nullptr;
    TTitleScreen* titleScreen_ = nullptr;
    TMenuScreen* menuScreen_ = nullptr;
    std::unique_ptr<TMenuButtons> menuButtons_;
    TSendButton* sendButton_ = nullptr;
    QLineEdit* chatEdit_ = nullptr;
    std::unique_ptr<net::LanHostSession> lanHost_;
    std::unique_ptr<net::LanJoinSession> lanJoin_;
    TFormWait* waitDialog_ = nullptr;
    bool lanStarted_ = false;
    TDealWatch dealWatch_;
    QMenu* popupMenu_ = nullptr;
    QAction* countItem_ = nullptr;
    QAction* quitItem_ = nullptr;
    QAction* changeNameItem_ = nullptr;
    QAction* speedItem_ = nullptr;
    QAction* helpItem_ = nullptr;
    QAction* aboutItem_ = nullptr;
    QAction* radioItem_ = nullptr;
    QAction* chatItem_ = nullptr;
    recording::TGifRecorder* gifRecorder_ = nullptr;
    playview::TPlayAids* playAids_ = nullptr;
    calendarview::TCalendarPanels* calendar_ = nullptr;
    historyview::THistoryViewerState historyState_;
    int lastOptionsPage_ = 0;
    bool musicBoxGuard_ = false;
    QTimer timer1_;
    QTimer timer2_;
    media::TMelody melody_;
    media::TMusicPlayer* musicPlayer_ = nullptr;
    media::TRadioControl* radio_ = nullptr;
    int roundTickMs_ = 0;
    bool closing_ = false;
    QPointer<THelpWindow> helpWindow_;
    online::TAccount account_;
    online::TServiceAddresses addresses_;
    std::unique_ptr<online::TOnlineContext> online_;
    chat::TNewsChat* newsChat_ = nullptr;
    // The start of this run was reported to the statistics.
    bool startReported_ = false;
    // Whether the club's label lets the start be reported.
    bool startReportAllowed_ = false;
    std::unique_ptr<tourview::TTourController> tour_;
    // The tournament controller made and told what the window owns.
    void BuildTour();
    // The second clock's figures as last read, with the time each was asked.
    std::array<TClockFigure, 7> figures_{};
    std::array<qint64, 7> figureAsked_{};
};

}  // namespace shell
