/*
 * Builds and drives the game's single main window: it owns the engine, table view and input, the
 * title and menu screens, the session recorder, LAN sessions and the online account, and switches
 * between title, menu and table. The constructor only wires widgets and callbacks;
 * FirstPaintSteps, after the first showing, locks the data folder, loads settings, checks the club
 * files and starts online work. Settings is the shared state that options, layout, fonts and
 * saving read and write. One timer ticks the title, menu or table by screen; a second restarts the
 * menu melody.
 */
#include "shell/main_window.h"

#include "tourview/tour_controller.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QFontInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QResizeEvent>
#include <QScreen>
#include <QUrl>

#include <chrono>
#include <cmath>
#include <thread>

#include "calendarview/calendar_panels.h"
#include "chat/chat_window.h"
#include "chat/news_chat.h"
#include "chat/stat_window.h"
#include "download/download.h"
#include "media/effects.h"
#include "media/event_wait.h"
#include "online/account_window.h"
#include "online/passport_dialog.h"
#include "online/service_requests.h"
#include "online/service_stats.h"
#include "online/service_wait.h"
#include "online/world_top.h"
#include "media/music_player.h"
#include "media/radio.h"
#include "radio/form_radio.h"
#include "options/options_dialog.h"
#include "playview/play_aids.h"
#include "play/statistics.h"
#include "words/play_words.h"
#include "recording/gif_recorder.h"
#include "settings/service_address.h"
#include "shell/click_burst.h"
#include "paths/atomic_file.h"
#include "paths/paths.h"
#include "records/club_file.h"
#include "records/history.h"
#include "shell/dialogs.h"
#include "shell/fonts.h"
#include "shell/help_windows.h"
#include "widgets/texts.h"
#include "widgets/cursors.h"
#include "widgets/hints.h"
#include "widgets/resources.h"
#include "widgets/speed_dialog.h"
#include "words/words.h"

namespace shell {
namespace {

QString PathText(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// The view's bytes are converted with their explicit length, so no terminating zero is needed.
QString Product() {
    const std::string_view name = words::ProductName();
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

QRect ToQRect(const table::Rect& r) { return QRect(r.Left, r.Top, r.Width, r.Height); }

}  // namespace

// The view's own update runs first, then the window's hook, which keeps button 7 and the timer in
// step with the new controls.
void TGameTable::ControlsChanged() {
    TTableView::ControlsChanged();
    if (OnControlsChanged) {
        OnControlsChanged();
    }
}

// The window hook runs after the view has shown its game screen, so it can raise widgets above it.
void TGameTable::ShowGameScreen() {
    TTableView::ShowGameScreen();
    if (OnDeal) {
        OnDeal();
    }
}

// Order matters here: the view and game exist before anything that takes them, the popup is built
// before its radio and chat actions are connected, and the title, menu, send button and chat edit
// exist before LayoutWindow places them. Files, settings and online work wait for FirstPaintSteps.
TForm1::TForm1(QWidget* parent) : QWidget(parent), club_(paths::ComputerClubFile(), ClubRun) {
    widgets::InstallHints();
    setWindowTitle(Product());
    move(0, 0);
    // The design size holds until LayoutWindow applies the chosen window size.
    setFixedSize(table::DesignWidth, table::DesignHeight);
    setFocusPolicy(Qt::StrongFocus);
    QPalette silver = palette();
    silver.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(silver);
    setAutoFillBackground(true);

    view_ = new TGameTable(this);
    view_->SetDriveTimer(false);
    // The engine is built over the view and then attached back to it, so each side can reach the
    // other.
    game_ = std::make_unique<engine::URummyInt>(*view_);
    view_->AttachGame(game_.get());
    // Both computer seats get controllers from a default session start before any session has been
    // chosen.
    SeatComputers(engine::SessionStart{});
    recorder_ = std::make_unique<TSessionRecords>(club_.Player(), ClubRun);
    recorder_->ClubFile = ClubFile();
    recorder_->HistoryDir = paths::HistoryDir();
    recorder_->HistoryBase = records::HistoryBaseName(paths::ComputerClubFileName);
    recorder_->OnDiskError = [this] { Notice(widgets::UiWord(97)); };
    recorder_->OnHistoryError = [this] { Notice(HistoryErrorText); };
    recorder_->OnCloseLanSockets = [this] { CloseLanSockets(); };
    recorder_->OnEndOfCycle = [this](const records::TChampionEntry& entry) {
        // An account state of 2 or more counts as logged in for the end-of-cycle dialog.
        const PlayKind kind = Game().State().AccountState >= 2 ? PlayKind::LocalLoggedIn : PlayKind::Local;
        TFormEndGame dialog(entry.ChampionPlace, entry.ChampionScore, kind, Settings.GifAnimation, this);
        view_->PlayEffect(dialog.View().Sound.toStdString(), false);
        dialog.exec();
    };
    online_ = std::make_unique<online::TOnlineContext>(online::TOnlineContext{account_, addresses_, Settings});
    online_->PlayEffect = [this](const char* effect) { view_->PlayEffect(effect, false); };
    online_->Notice = [this](const QString& text) { Notice(text); };
    online_->Ask = [this](const QString& text) { return Ask(text); };
    // Computed from the settings in memory now; FirstPaintSteps computes them again once the
    // settings file has been read.
    addresses_ = online::AddressesFor(OnlineBase());
    account_.Address = addresses_.Account;
    recorder_->OnAccountGame = [this](const engine::TableState& state) { return FinishRatedSession(state); };
    recorder_->OnAccountRating = [this] { return account_.Game.Rating; };
    recorder_->OnRatingCycle = [this](const engine::TableState& state) { SendRatingCycle(state); };
    recorder_->OnWorldTopOffer = [this](const engine::TableState& state) { OfferWorldTop(state); };
    // The session report goes out in the background; its answer is not used.
    recorder_->OnStatistics = [this](const std::array<long long, 13>& r) {
        const std::string address = addresses_.Stats;
        // The address and result array are copied into the task, so the background work does not
        // read the window's members.
        online::RunAsync<bool>(this, [address, r] { return online::ReportSession(address, r); }, [](bool) {});
    };
    game_->SetRecorder(recorder_.get());
    input_ = new table::TTableInput(*view_, *game_);
    // The click burst follows the card click only when its option is on.
    input_->OnCardClick = [this] {
        if (Settings.BurstOnCards) {
            ClickBurst();
        }
    };
    BuildPlayAids();
    // A change of controls may change button 7 and the table's timer, so both are brought up to
    // date.
    view_->OnControlsChanged = [this] {
        input_->SyncButton7();
        SyncTimer();
    };
    connect(view_, &table::TTableView::Button7Clicked, this, &TForm1::Button7Click);
    connect(view_, &table::TTableView::Button8Clicked, this, &TForm1::Button8Click);
    connect(view_, &table::TTableView::MenuScreenWanted, this, &TForm1::GameScreenLeft);
    connect(view_, &table::TTableView::RoundFinished, this, &TForm1::RoundFinished);

    gifRecorder_ = new recording::TGifRecorder(this, Settings, this);
    view_->OnDeal = [this] {
        // The melody belongs to the menu; a deal stops it.
        melody_.MelodyStop();
        PlacePlayerButtons();
        // The chat edit and send button show only at a LAN or online table; the GameScreenHidden
        // handler hides them again.
        if (Game().State().NetMode || Game().State().OnlineMode) {
            chatEdit_->show();
            sendButton_->show();
            chatEdit_->raise();
            sendButton_->raise();
        }
        // Recording starts with each deal; RoundFinished and the quit and close paths save it.
        gifRecorder_->StartGifRecording();
    };

    menuScreen_ = new TMenuScreen(this);
    calendar_ = new calendarview::TCalendarPanels(this, this);
    calendar_->SetGraphics(&view_->Graphics());
    calendar_->SetFontName("Comic Sans MS");
    // The calendar asks for the menu state through a callback and so always sees the current flag.
    calendar_->SetMenuShownQuery([this] { return MenuShown; });
    connect(menuScreen_->ImHp(), &TMenuPicture::Clicked, this, [this] {
        view_->PlayEffect("WOpenFo", false);
        HelpClick();
    });
    connect(menuScreen_->ImTR(), &TMenuPicture::Clicked, this, &TForm1::TournamentClick);
    connect(menuScreen_->ImAc(), &TMenuPicture::Clicked, this, [this] {
        view_->PlayEffect("WOpenFo", false);
        AccountClick(false);
    });
    connect(menuScreen_->ImageAdvR2(), &TMenuPicture::Clicked, this, &TForm1::WorldTopClick);
    menuScreen_->SetFigureSource([this](int k) { return ClockFigure(k); });
    BuildMenu();
    BuildPopup();
    // News and chat.
    newsChat_ = new chat::TNewsChat(*online_, this);
    newsChat_->MenuShown = [this] { return MenuShown; };
    newsChat_->GameActive = [this] { return Game().State().GameActive; };
    newsChat_->Prepare = [this](chat::TFormChat& window) { widgets::ApplyDialogCursors(&window, Settings.CustomCursor); };
    connect(newsChat_, &chat::TNewsChat::IconsChanged, this,
            [this](bool news, bool chat) { menuScreen_->SetNewsChat(news, chat); });
    connect(menuScreen_->NewsIcon(), &TMenuPicture::Clicked, newsChat_, &chat::TNewsChat::OpenNews);
    connect(menuScreen_->ChatIcon(), &TMenuPicture::Clicked, this, &TForm1::ChatClick);
    connect(menuScreen_->ImNews(), &TMenuPicture::Clicked, this, [this] {
        // The banner is split in two: with a width of 100, a click at x 49 opens the news and one
        // at x 50 opens the chat.
        if (menuScreen_->ImNews()->ClickedAt().x() < menuScreen_->ImNews()->width() / 2) {
            newsChat_->OpenNews();
        } else {
            ChatClick();
        }
    });
    // chatItem_ exists only because BuildPopup ran above.
    connect(chatItem_, &QAction::triggered, this, &TForm1::ChatClick);
    connect(menuScreen_->ImageAdvR3(), &TMenuPicture::Clicked, this, &TForm1::StatClick);
    sendButton_ = new TSendButton(this);
    sendButton_->SetFontColour(Qt::white);
    sendButton_->setFocusPolicy(Qt::StrongFocus);
    sendButton_->hide();
    connect(sendButton_, &TSendButton::CodeTyped, this, [this] {
        bool ok = false;
        // Text that is not a number, or any number other than AccessCode, leaves the table as it
        // was.
        const int value = sendButton_->Typed().toInt(&ok);
        if (!ok || value != AccessCode) {
            return;
        }
        engine::TableState& s = Game().State();
        // Toggles the flag and repaints both computer hands with it.
        s.ShowAllCards = !s.ShowAllCards;
        sendButton_->clearFocus();
        sendButton_->setFocus();
        view_->RepaintHand(1, s.ShowAllCards);
        view_->RepaintHand(2, s.ShowAllCards);
    });

    chatEdit_ = new QLineEdit(this);
    chatEdit_->hide();
    connect(chatEdit_, &QLineEdit::returnPressed, this, &TForm1::SendChat);
    connect(sendButton_, &QPushButton::clicked, this, &TForm1::SendChat);
    // Leaving the game screen hides the chat controls shown by the deal hook.
    connect(view_, &table::TTableView::GameScreenHidden, this, [this] {
        chatEdit_->hide();
        sendButton_->hide();
    });
    dealWatch_.OnDealt = [this] {
        // The chat opens after a deal only when a LAN session object exists in network mode, or in
        // online mode.
        if ((Game().State().NetMode && (lanHost_ || lanJoin_)) || Game().State().OnlineMode) {
            SetChatOpen(true);
        }
    };
    // Removed again in the destructor before the game's helpers go.
    game_->AddListener(&dealWatch_);
    BuildTour();

    titleScreen_ = new TTitleScreen(this);
    connect(titleScreen_, &TTitleScreen::Clicked, this, &TForm1::LeaveTitle);

    // The first layout uses the settings in memory; radio_ and musicPlayer_ do not exist yet,
    // which MenuLook and PlacePlayerButtons allow for.
    LayoutWindow();
    HideMenu();
    titleScreen_->raise();
    // The title lies over the hidden menu until a click or key release leaves it.
    titleScreen_->show();
    connect(&timer1_, &QTimer::timeout, this, &TForm1::Timer1Timer);
    // With the title showing, this picks the title's tick interval.
    SyncTimer();

    Fetch = online::MediaFetch(this);
    // Every 55 ms Timer2Timer checks whether the menu melody has ended and must start again.
    timer2_.setInterval(55);
    connect(&timer2_, &QTimer::timeout, this, &TForm1::Timer2Timer);
    musicPlayer_ = new media::TMusicPlayer(this);
    // The music player's controls are placed once it has built them, since their size depends on
    // the layout.
    connect(musicPlayer_, &media::TMusicPlayer::Built, this, &TForm1::PlacePlayerButtons);
    radio_ = new media::TRadioControl(this);
    // The saved radio starting by itself on leaving the title switches the
    // melody off; the radio switched on by hand leaves it alone.
    radio_->OnAutoStart = [this] {
        if (Settings.MusicOn) {
            Settings.MusicOn = false;
            melody_.MelodyStop();
        }
    };
    connect(radio_, &media::TRadioControl::Changed, this, &TForm1::RefreshRadioIcon);
    // The radio icon reports right clicks, which open the radio dialog; a left click toggles the
    // radio.
    menuScreen_->ImRadio()->TakesRightClick = true;
    connect(menuScreen_->ImRadio(), &TMenuPicture::Clicked, this, &TForm1::RadioIconClick);
    connect(menuScreen_->ImRadio(), &TMenuPicture::RightClicked, this, [this] {
        view_->PlayEffect("WOpenFo", false);
        MRadioClick();
    });
    // radioItem_ was made by BuildPopup; the popup entry opens the same dialog as a right click.
    connect(radioItem_, &QAction::triggered, this, &TForm1::MRadioClick);
}

TForm1::~TForm1() {
    // Timers stop first, so no tick reaches a window being torn down, and the LAN sessions and
    // deal listener are let go before the game's helpers are deleted.
    timer1_.stop();
    timer2_.stop();
    DropLanSessions();
    game_->RemoveListener(&dealWatch_);
    media::StopEffects();
    // The input and the play aids follow the game; they go before the game
    // does, not with the window's and the view's children after it.
    delete playAids_;
    playAids_ = nullptr;
    delete input_;
    input_ = nullptr;
}

std::filesystem::path TForm1::ClubFile() const { return paths::ComputerClubFile(); }
std::filesystem::path TForm1::LanClubFile() const { return paths::NetClubFile(); }

void TForm1::BuildMenu() {
    menuButtons_ = std::make_unique<TMenuButtons>(this);
    // Each of the five club buttons passes its own number, 1 to 5, to ClubButtonClick.
    for (int k = 1; k <= 5; ++k) {
        connect(menuButtons_->ClubButton(k), &QPushButton::clicked, this, [this, k] { ClubButtonClick(k); });
    }
    connect(menuButtons_->HistoryButton(), &QPushButton::clicked, this, &TForm1::HistoryClick);
    connect(menuButtons_->OptionsButton(), &QPushButton::clicked, this, &TForm1::OptionsClick);
    connect(menuButtons_->NewPlayerButton(), &QPushButton::clicked, this, &TForm1::NewPlayerClick);
    connect(menuButtons_->TopTenButton(), &QPushButton::clicked, this, &TForm1::TopTenClick);
    connect(menuButtons_->ModeButton(), &QPushButton::clicked, this, &TForm1::ModeClick);
    connect(menuButtons_->ExitButton(), &QPushButton::clicked, this, [this] { close(); });
}

// Items start without text, which ApplyWords fills in; the table-only, radio and chat items start
// disabled until SetTableItems and LeaveTitle enable them.
void TForm1::BuildPopup() {
    popupMenu_ = new QMenu(this);
    countItem_ = popupMenu_->addAction(QString(), this, &TForm1::CountClick);
    quitItem_ = popupMenu_->addAction(QString(), this, &TForm1::QuitClick);
    changeNameItem_ = popupMenu_->addAction(QString(), this, &TForm1::ChangeNameClick);
    popupMenu_->addSeparator();
    speedItem_ = popupMenu_->addAction(QString(), this, &TForm1::SpeedClick);
    helpItem_ = popupMenu_->addAction(QString(), this, &TForm1::HelpClick);
    aboutItem_ = popupMenu_->addAction(QString(), this, &TForm1::AboutClick);
    popupMenu_->addSeparator();
    radioItem_ = popupMenu_->addAction(QString());
    chatItem_ = popupMenu_->addAction(QString());
    for (QAction* item : {quitItem_, countItem_, changeNameItem_, radioItem_, chatItem_}) {
        item->setEnabled(false);
    }
}

// Full screen is a maximised window: the client area the window manager
// leaves under the title bar and beside the panels is the layout's area.
QSize TForm1::FullScreenClient() const {
    // Once the window is shown maximised, the size the window manager gave it is the answer.
    if (isVisible() && (windowState() & Qt::WindowMaximized)) {
        return size();
    }
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        return {};
    }
    // Before the window manager answers, the usable area less the frame the
    // window has (none before its first showing).
    const QSize frame = frameGeometry().size() - geometry().size();
    // Example: with 1920x1040 available and no frame yet the answer is 1920x1040; once the frame
    // adds 10x30 it becomes 1910x1010.
    return screen->availableGeometry().size() - frame;
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Only the full-screen option, WindowSize 2 as LayoutWindow treats it, follows the window's
    // size, and only while maximised.
    if (Settings.WindowSize != 2 || !(windowState() & Qt::WindowMaximized)) {
        return;
    }
    // The window manager settles the maximised size after the request; the
    // table follows once it has.
    QTimer::singleShot(0, this, [this] {
        const table::TableLayout& l = view_->Layout();
        if (Settings.WindowSize == 2 && (windowState() & Qt::WindowMaximized) && !view_->FlightActive() &&
            size() != QSize(l.TableWidth, l.TableHeight)) {
            ApplyWindowSizeOption();
        }
    });
}

void TForm1::LayoutWindow() {
    int clientWidth = 0;
    int clientHeight = 0;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const bool fullScreen = Settings.WindowSize == 2;
    // Only full screen hands the view a client size; the other sizes pass zeros and the view
    // chooses its own dimensions.
    if (fullScreen) {
        const QSize client = FullScreenClient();
        clientWidth = client.width();
        clientHeight = client.height();
    }
    // The settings' graphics choices go to the view before the size change, and whatever the view
    // settled on is copied back into Settings afterwards.
    SyncGraphicsChoice();
    view_->ApplyWindowSize(Settings.WindowSize, clientWidth, clientHeight);
    SyncSettingsChoice();
    if (Settings.WindowSize != 1) {
        // Round recordings are offered for the small window only.
        Settings.SaveAsGif = false;
    }
    const table::TableLayout& l = view_->Layout();
    // Full screen may grow beyond the design size but not shrink below it; the window is sized to
    // the table first, then maximised, and resizeEvent follows the manager's answer.
    if (fullScreen) {
        setMinimumSize(table::DesignWidth, table::DesignHeight);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        if (!(windowState() & Qt::WindowMaximized)) {
            resize(l.TableWidth, l.TableHeight);
            setWindowState(windowState() | Qt::WindowMaximized);
        }
    } else {
        // Every other size is a fixed, unmaximised window.
        if (windowState() & Qt::WindowMaximized) {
            setWindowState(windowState() & ~Qt::WindowMaximized);
        }
        setFixedSize(l.TableWidth, l.TableHeight);
        if (screen) {
            const QRect area = screen->geometry();
            const QSize frame = frameGeometry().size() - geometry().size() + QSize(l.TableWidth, l.TableHeight);
            // Centred with its frame: on a 1920x1080 screen with a 800x600 table and no frame, the
            // window moves to 560, 240.
            move(area.left() + table::Nearest((area.width() - frame.width()) / 2.0),
                 area.top() + table::Nearest((area.height() - frame.height()) / 2.0));
        }
    }
    QPalette colour = palette();
    // The window's background takes the colour the loaded graphics chose.
    colour.setColor(QPalette::Window, view_->Graphics().WindowColour);
    setPalette(colour);
    view_->move(0, 0);
    titleScreen_->setGeometry(0, 0, l.TableWidth, l.TableHeight);
    menuScreen_->setGeometry(0, 0, l.TableWidth, l.TableHeight);
    // The send button and chat edit take their rectangles from the game screen's layout for this
    // size.
    const table::GameScreen g = table::LayoutGameScreen(l);
    sendButton_->setGeometry(ToQRect(g.BitBtn1));
    chatEdit_->setGeometry(ToQRect(g.Edit1));
    // Fonts first, since the menu layout and the player buttons are placed with them.
    ApplyMenuFonts();
    LayoutMenu();
    PlacePlayerButtons();
}

// newsChat_ and radio_ may still be null when the constructor first lays out the window, and the
// look is built without their parts then.
TMenuLook TForm1::MenuLook() const {
    TMenuLook look;
    look.LangId = words::Language();
    look.CaptionColour = Settings.CaptionColour;
    look.NetMode = Settings.NetMode;
    look.Animations = Settings.GifAnimation;
    look.AccountState = account_.AccountState;
    if (newsChat_) {
        look.NewsWaiting = newsChat_->NewsPending;
        look.ChatWaiting = newsChat_->ChatPending;
    }
    if (radio_) {
        look.RadioState = radio_->IconState();
        look.StationName = widgets::FromCp1251(radio_->Radio.Name);
    }
    return look;
}

void TForm1::LayoutMenu() {
    bool holidays = false;
    // The calendar is shown only with the menu; holidays count when it shows more than two
    // pictures, which changes the menu's layout.
    if (MenuShown) {
        calendar_->SetLanguage(words::Language());
        calendar_->ShowCalendar();
        holidays = calendar_->Shown() && calendar_->PictureCount() > 2;
    }
    const table::TableLayout& l = view_->Layout();
    const table::MenuScreen m = table::LayoutMenuScreen(l, holidays);
    menuButtons_->Place(m);
    menuScreen_->SetLayout(l, m, MenuLook());
    ApplyMenuColours();
}

void TForm1::ApplyMenuFonts() {
    const settings::TSettings& st = Settings;
    // The four font percentages from Settings scale every size FontSize returns.
    const table::FontPercentages pct{st.DecorFontPct, st.TextFontPct, st.FixedFontSmallPct, st.FixedFontLargePct};
    const table::TableLayout& l = view_->Layout();
    // The larger windows use 90% of the scaled decor size: if FontSize gave 20 and ScaleK were
    // 1.5, the buttons would get Nearest(27) in decor type.
    const double f = l.WindowSize == 1 ? 1.0 : 0.9;
    const QFont buttonFont = table::CellFont(
        widgets::FromCp1251(st.DecorFontName),
        table::Nearest(table::FontSize(20, table::FontKind::Decor, pct) * l.ScaleK * f), true);
    // On a scaled screen a bitmap face gives way to a scalable one before
    // the cell is fitted: a bitmap face measured at another ratio shrank
    // the list to one pixel.
    const qreal ratio = devicePixelRatioF();
    // The small window uses the small fixed font at base size 11, not bold; larger windows use the
    // large fixed font at Nearest(ScaleK times 16), bold, so ScaleK 1.25 gives a base of 20.
    const QFont listFont =
        l.WindowSize == 1
            ? table::CellFont(ScalableFamily(widgets::FromCp1251(st.FixedFontSmall), ratio),
                              table::FontSize(11, table::FontKind::Fixed, pct), false)
            : table::CellFont(ScalableFamily(widgets::FromCp1251(st.FixedFontLarge), ratio),
                              table::FontSize(table::Nearest(l.ScaleK * 16), table::FontKind::Conew, pct), true);
    menuButtons_->SetFonts(listFont, buttonFont);
    for (QWidget* w : {view_->Button7(), view_->Button8()}) {
        w->setFont(buttonFont);
    }
    // The table painter takes the same font names and percentages, so table text matches the menu.
    table::TableFonts& fonts = view_->Painter().Fonts;
    fonts.DecorFontName = widgets::FromCp1251(st.DecorFontName);
    fonts.TextFontName = widgets::FromCp1251(st.TextFontName);
    fonts.Pct = pct;
}

void TForm1::ApplyMenuColours() {
    menuButtons_->Paint(Settings.MenuDesign == 1, Settings.NewButtons);
    const bool purpleTable = Settings.TableDesign == 1;
    for (widgets::TQulCardsButton* b : {view_->Button7(), view_->Button8()}) {
        if (purpleTable) {
            // Only table design 1 repaints buttons 7 and 8; the others keep the look the view gave
            // them.
            TMenuButtons::PaintButton(b, widgets::TColorSB::DCards, QColor(200, 175, 50), 0);
        }
    }
    // Every TQulCardsButton in the window, dialogs' buttons aside, takes the NewButtons setting.
    for (auto* b : findChildren<widgets::TQulCardsButton*>()) {
        b->SetNata(Settings.NewButtons);
    }
}

void TForm1::ApplyCursors() {
    const QCursor arrow = widgets::CursorFor(widgets::CursorKind::Arrow, Settings.CustomCursor);
    const QCursor hand = widgets::CursorFor(widgets::CursorKind::Hand, Settings.CustomCursor);
    setCursor(arrow);
    titleScreen_->setCursor(hand);
    menuButtons_->SetHandCursor(hand);
    menuScreen_->SetHandCursor(hand);
    // The input takes the option itself, since it picks its own cursors during play.
    input_->CustomCursor = Settings.CustomCursor;
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // FirstPaint is cleared at once, so showing the window again does not repeat the start-up.
    if (FirstPaint) {
        FirstPaint = false;
        // The children cover the whole client area, so the window itself is
        // never painted: the first paint's steps follow the first showing,
        // once the title is on the screen.
        QTimer::singleShot(0, this, &TForm1::FirstPaintSteps);
    }
}

// Start-up order: lock the data folder, read settings, recompute the service addresses from them,
// check the club files, then go online and start the melody, radio and playlist. A failed lock or
// club check has already closed the window and stops here.
void TForm1::FirstPaintSteps() {
    if (!TakeDataFolder()) {
        return;
    }
    LoadSettingsFile();
    playAids_->Apply();
    addresses_ = online::AddressesFor(OnlineBase());
    account_.Address = addresses_.Account;
    if (!CheckClubFiles()) {
        return;
    }
    // A club labelled "idd" reports no start and skips this settings write.
    startReportAllowed_ = ClubRun.ClubLabel != "idd";
    // StartOnline reads startReportAllowed_, so the label test comes first.
    StartOnline();
    if (startReportAllowed_) {
        melody_.DeleteMelodyFile();
        SaveSettingsFile();
    }
    // Filling the Music box of the first options dialog must not restart
    // the melody that starts here.
    musicBoxGuard_ = Settings.MusicOn;
    // The melody is written into MelodyFolder, or the temporary folder when none is set; a failed
    // write is announced, but start-up goes on.
    const media::TMelody::PrepareResult prepared = melody_.PrepareMelody(
        widgets::LoadData(":", "MidiSong"), MelodyFolder.isEmpty() ? QDir::tempPath() : MelodyFolder);
    if (prepared == media::TMelody::PrepareResult::WriteFailed) {
        Notice(widgets::UiWord(98));
    }
    if (Settings.MusicOn) {
        melody_.MelodyPlay();
    }
    // The melody poll starts only once the melody has been prepared.
    timer2_.start();

    const QString data = PathText(paths::DataDir());
    // The radio looks for its files in the data folder, its parent and the library folders.
    radio_->Folders = {data, PathText(paths::ParentDir()), LibraryDirs()};
    radio_->CheckRadio(Settings.RadioListFromServer, Fetch, OnlineBase());
    musicPlayer_->LoadPlaylist(Fetch, QString::fromStdString(OnlineBase()) + "musik/");
    // StartupDone lets ShowMenu play the melody and closeEvent save the radio.
    StartupDone = true;
}

bool TForm1::TakeDataFolder() {
    folderLock_ = std::make_unique<paths::TFileLock>(paths::InDataDir(paths::InstanceLockFileName), 0);
    // The lock file in the data folder is held by one running copy at a time.
    if (folderLock_->Held()) {
        return true;
    }
    // Two copies on one folder would overwrite each other's settings; the
    // club and history files take their own locks and stay whole.
    if (Ask(widgets::OwnWord(7) + " \"" + PathText(paths::DataDir()) + "\".\n" + widgets::OwnWord(8))) {
        // Going on anyway turns off every settings save for this run.
        SettingsSaveOff = true;
        return true;
    }
    // Stopped makes closeEvent accept without questions and makes main return 1.
    Stopped = true;
    timer1_.stop();
    close();
    return false;
}

void TForm1::LoadSettingsFile() {
    const std::filesystem::path file = paths::SettingsFile();
    const settings::TSettingsLoad load = settings::LoadSettingsFile(file);
    Settings = load.Settings;
    Extra = settings::ReadExtraSettings(paths::InDataDir(settings::ExtraSettingsFileName));
    // Settings are applied before the notice is worded, so the notice uses the loaded language.
    ApplySettings();
    if (load.State != settings::SettingsFileState::Damaged) {
        return;
    }
    // Said once: the damaged file goes aside, so the next start finds none.
    QString text = widgets::OwnWord(6);
    if (const auto aside = paths::SetFileAside(file, "damaged")) {
        text += "\n" + widgets::OwnWord(4) + " \"" + PathText(*aside) + "\".";
    }
    Notice(text);
}

bool TForm1::CheckClubFiles() {
    std::string clubLabel;
    for (const auto& path : {ClubFile(), LanClubFile()}) {
        // Each pass checks one file: the computer club first, then the LAN club.
        records::TClubCheck check = records::CheckClubFile(path, true, ClubRun);
        if (check.Status != records::ClubStatus::Ok) {
            // A damaged club is refused with its message, then kept aside; a
            // missing or refused club starts afresh from the shipped one.
            QString message;
            if (check.Status == records::ClubStatus::Damaged) {
                message = widgets::UiWord(92) + " \"" + PathText(path) + "\"!";
            }
            // Restoring is tried for a damaged, missing or otherwise refused club; only a restored
            // file is checked again.
            const records::TClubRestore restore = records::RestoreClubFile(path);
            if (restore.Restored) {
                check = records::CheckClubFile(path, true, ClubRun);
            }
            if (!restore.Restored || check.Status != records::ClubStatus::Ok) {
                // Missing clubs and all other failures get different words; Stopped, the stopped
                // timer and close() end the start as TakeDataFolder does.
                const int word = check.Status == records::ClubStatus::Missing ? 93 : 92;
                Stopped = true;
                timer1_.stop();
                Notice(widgets::UiWord(word) + " \"" + PathText(path) + "\"!");
                close();
                return false;
            }
            // A damaged file that was moved aside adds where it went to the message.
            if (restore.SetAside) {
                message += "\n" + widgets::OwnWord(4) + " \"" + PathText(*restore.SetAside) + "\".\n" +
                           widgets::OwnWord(5);
            }
            if (!message.isEmpty()) {
                Notice(message);
            }
        }
        // Bad file attributes only warn; the club is still used.
        if (check.BadAttributes) {
            Notice(widgets::UiWord(90) + PathText(path) + widgets::UiWord(91));
        }
        // A RussianStart on the computer club selects language 1 and rewrites the interface's
        // words at once.
        if (path == ClubFile() && check.RussianStart) {
            Settings.LangId = 1;
            ApplyWords();
        }
        // The label that counts is the club file's, not the LAN club's checked after it.
        if (path == ClubFile()) {
            clubLabel = check.Label;
        }
    }
    ClubRun.ClubLabel = clubLabel;
    return true;
}

void TForm1::SaveSettingsFile() {
    // A refused data folder lock leaves the file as it is.
    if (!SettingsSaveOff) {
        settings::SaveSettings(paths::SettingsFile(), Settings);
    }
}

void TForm1::ApplySettings() {
    const settings::TSettings& st = Settings;
    // An out-of-range language leaves the current one in place.
    if (st.LangId >= 0 && st.LangId < words::LanguageCount) {
        words::SetLanguage(st.LangId);
    }
    media::SetSoundOn(st.SoundOn);
    engine::TableState& s = Game().State();
    s.FlyCards = st.FlyCards;
    // Any ace value other than 11 is stored as 1.
    s.AcePoints = static_cast<std::uint8_t>(st.AcePoints == 11 ? 11 : 1);
    view_->Graphics().SetLibraryDirs(widgets::DefaultLibraryDirs());
    view_->Graphics().SetNoticeWord(widgets::UiWord(93));
    // Graphics notices go through ShowNotice and so do not block the game's code.
    view_->Graphics().SetNoticeHook([this](const QString& text) { ShowNotice(text); });
    view_->SetFlySpeed(st.FlySpeed);
    input_->LangId = words::Language();
    input_->VoiceDirs = widgets::DefaultLibraryDirs();
    gifRecorder_->SetBannerText(widgets::UiWord(297));
    calendar_->SetLibraryDirs(widgets::DefaultLibraryDirs());
    ApplyCursors();
    // The layout and words are redone last, after every setting they depend on is in place.
    LayoutWindow();
    ApplyWords();
}

void TForm1::ApplyWords() {
    if (Settings.LangId >= 0 && Settings.LangId < words::LanguageCount) {
        words::SetLanguage(Settings.LangId);
    }
    setWindowTitle(Product());
    table::TableTexts& t = view_->Texts;
    t.Game = widgets::GameWord(7);
    t.Rummy = widgets::GameWord(439);
    t.DeadHeat = widgets::GameWord(330);
    t.ToBegin = widgets::GameWord(8);
    t.ToBeginOfRound = widgets::GameWord(9);
    t.Sort = widgets::GameWord(440);
    t.NextGame = widgets::GameWord(5);
    t.ExitToMenu = widgets::UiWord(21);
    view_->Painter().GameWord = t.Game;
    // The view refreshes its controls with the new texts, which also runs the window's hook.
    view_->ControlsChanged();
    input_->Texts = {widgets::GameWord(6), widgets::UiWord(84), widgets::UiWord(85), widgets::UiWord(86)};
    input_->LangId = words::Language();
    menuButtons_->ApplyWords();
    sendButton_->setText(widgets::UiWord(158));
    countItem_->setText(widgets::UiWord(25));
    quitItem_->setText(widgets::UiWord(21));
    changeNameItem_->setText(widgets::UiWord(26));
    speedItem_->setText(widgets::UiWord(298));
    helpItem_->setText(widgets::UiWord(27));
    aboutItem_->setText(widgets::UiWord(29));
    radioItem_->setText(widgets::GameWord(611));
    chatItem_->setText(widgets::UiWord(178));
    gifRecorder_->SetBannerText(widgets::UiWord(297));
    // New captions change the menu, so it is laid out again and the club list rewritten.
    LayoutMenu();
    RefreshClubList();
}

std::optional<records::TClubFile> TForm1::ReadClub() const {
    // The club file follows the network mode; an unreadable or invalid file gives no club.
    QFile file(PathText(Settings.NetMode ? LanClubFile() : ClubFile()));
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    const records::TClubParse parsed = records::ParseClubFile(std::string_view(bytes.constData(), bytes.size()));
    if (!parsed.Valid()) {
        return std::nullopt;
    }
    return parsed.File;
}

void TForm1::RefreshClubList() {
    // Sort mode 2 is passed as the flag, and ShowClub gets no club when ReadClub failed.
    menuButtons_->ShowClub(ReadClub(), Settings.ClubSortMode == 2);
    // Button 5 belongs to the account player while an account is logged in.
    if (account_.LoggedIn() && !Settings.NetMode) {
        const online::TQulGame& g = account_.Game;
        // The row is the nick padded to 20 characters, then 7 for the game count and 9 for the
        // rating or score.
        const QString name = widgets::FromCp1251(account_.User.Nick).leftJustified(20);
        menuButtons_->ClubButton(5)->setText(
            Settings.ClubSortMode == 2
                ? name + QString::number(g.Kon).rightJustified(7) +
                      widgets::FromCp1251(servicecodec::FormatRating(g.Rating)).rightJustified(9)
                : name + QString::number(g.KonL).rightJustified(7) + QString::number(g.Score).rightJustified(9));
    }
}

void TForm1::keyReleaseEvent(QKeyEvent* event) {
    // At the title any released key leaves it and is not passed on.
    if (TitleShown) {
        LeaveTitle();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void TForm1::LeaveTitle() {
    // A start that was stopped keeps the title and no menu appears.
    if (!TitleShown || Stopped) {
        return;
    }
    timer1_.stop();
    TitleShown = false;
    titleScreen_->hide();
    radioItem_->setEnabled(true);
    // The saved radio starts here, which may switch off the melody through OnAutoStart.
    radio_->StartSaved();
    chatItem_->setEnabled(true);
    ShowMenu();
}

void TForm1::ShowMenu() {
    // Taken before MenuShown is set, so MenuAppeared runs only when the menu was hidden.
    const bool appeared = !MenuShown;
    MenuShown = true;
    // Leaving or abandoning a rated table ends rating play.
    if (account_.AccountState == 3 && !Game().State().GameActive) {
        account_.AccountState = 2;
        account_.RatedSessionOpen = false;
    }
    view_->update();
    LayoutMenu();
    menuScreen_->ShowPieces();
    menuButtons_->Show();
    RefreshClubList();
    PlacePlayerButtons();
    SyncTimer();
    // Before start-up is done the melody is not played from here; FirstPaintSteps starts it.
    if (Settings.MusicOn && StartupDone) {
        melody_.MelodyPlay();
    }
    if (appeared) {
        newsChat_->MenuAppeared();
    }
}

void TForm1::Timer2Timer() {
    // The melody loops only while the menu is showing and music is on.
    if (MenuShown && Settings.MusicOn && melody_.Ended()) {
        melody_.MelodyPlay();
    }
}

void TForm1::PlacePlayerButtons() {
    // The music player is created after the first layout, so earlier calls have nothing to place.
    if (!musicPlayer_) {
        return;
    }
    const table::TableLayout& l = view_->Layout();
    musicPlayer_->Place(l.TableHeight, l.ScaleK, widgets::FromCp1251(Settings.DecorFontName));
}

void TForm1::RefreshRadioIcon() {
    menuScreen_->SetRadio(radio_->IconState(), widgets::FromCp1251(radio_->Radio.Name));
}

void TForm1::RadioMissingNotice() {
    ShowNotice(widgets::GameWord(613) + "QulRadio.rad + QulRadio02.dll");
}

void TForm1::RadioIconClick() {
    view_->PlayEffect("WOpenFo", false);
    // Without a usable radio the notice names the files it needs.
    if (!radio_->Radio.CanUse) {
        RadioMissingNotice();
        return;
    }
    radio_->RadioToggle();
}

void TForm1::MRadioClick() {
    if (!radio_->Radio.CanUse) {
        RadioMissingNotice();
        return;
    }
    OpenRadioDialog();
}

void TForm1::OpenRadioDialog() {
    view_->PlayEffect("WOpenFo", false);
    // The dialog changes the radio and Settings directly; the icon is refreshed after it closes.
    radio::TFormRadio dialog(*radio_, Settings, [this] { ClickBurst(); }, this);
    dialog.exec();
    RefreshRadioIcon();
}

void TForm1::SyncTimer() {
    int interval = 0;
    // The title comes before the menu and the menu before the table, so one timer serves whichever
    // screen is shown.
    if (TitleShown) {
        interval = TTitleScreen::TickMs;
    } else if (MenuShown) {
        interval = TMenuScreen::TickMs;
    } else if (game_ && table::ControlsOf(Game()).Timer1On) {
        // A positive roundTickMs_ overrides the interval the table's controls ask for.
        interval = roundTickMs_ > 0 ? roundTickMs_ : table::ControlsOf(Game()).Timer1Interval;
    }
    // Stopped keeps the timer off whatever screen is shown.
    if (interval == 0 || Stopped) {
        timer1_.stop();
    } else if (!timer1_.isActive() || timer1_.interval() != interval) {
        timer1_.start(interval);
    }
}

void TForm1::Timer1Timer() {
    // Inside a flight or a waiting sound a tick would start a move within a move.
    if (media::WaitRunning()) {
        return;
    }
    if (TitleShown) {
        titleScreen_->Animate();
    } else if (MenuShown) {
        menuScreen_->MenuTick();
    } else {
        Game().MainTimerTick();
    }
}

void TForm1::SetTableItems(bool open) {
    const engine::TableState& s = Game().State();
    countItem_->setEnabled(open);
    quitItem_->setEnabled(open);
    // Changing the name is offered only at a local table and below account state 3.
    changeNameItem_->setEnabled(open && !s.NetMode && !s.OnlineMode && s.AccountState < 3);
}

void TForm1::HideMenu() {
    menuScreen_->HidePieces();
    calendar_->HideCalendar();
    menuButtons_->Hide();
}

void TForm1::StartSession(const engine::SessionStart& start) {
    MenuShown = false;
    timer1_.stop();
    HideMenu();
    // A fresh generator per session, with the day of the week, chooses the card back.
    std::mt19937 rng(std::random_device{}());
    view_->Graphics().PickBack(QDate::currentDate().dayOfWeek(), rng);
    // Seats are filled before the engine starts the session, so the session starts with both
    // computer controllers.
    SeatComputers(start);
    Game().StartSession(start);
    // The popup's items follow the kind of table the session is at.
    SetTableItems(true);
    SyncTimer();
    view_->setFocus();
}

void TForm1::BuildPlayAids() {
    // The play aids and the input are deleted in the destructor, before the game.
    playAids_ = new playview::TPlayAids(*this, *view_, *input_, *game_, Extra);
    playAids_->RoundFile = paths::InDataDir(play::RoundFileName);
    playAids_->OnLeave = [this] { LeaveByKey(); };
    playAids_->OnHelp = [this] { KeysHelp(); };
}

void TForm1::LeaveByKey() {
    // When leaving is allowed and button 8 is enabled, the key asks and then leaves as button 8
    // does; otherwise it goes through QuitClick with its own checks.
    if (Game().MayLeave() && view_->Button8()->isEnabled()) {
        if (Ask(widgets::UiWord(22) + "\n" + widgets::UiWord(23))) {
            Button8Click();
        }
        return;
    }
    QuitClick();
}

void TForm1::KeysHelp() {
    const std::string_view text = words::PlayWord(words::PlayKeysHelp);
    QMessageBox::information(this, Product(), QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void TForm1::PlayAidsChanged() { playAids_->Apply(); }

void TForm1::SeatComputers(const engine::SessionStart& start) {
    // A session that is not networked leaves the network state behind it.
    engine::TableState table = Game().State();
    if (!start.Networked) {
        table.NetMode = false;
        table.OnlineMode = false;
    }
    const computer::Strength chosen =
        computer::StrengthFromName(Extra.ComputerStrength).value_or(computer::Strength::Standard);
    seatStrength_ = computer::StrengthFor(engine::GameModeOf(table), chosen);
    std::random_device random;
    for (int seat = 1; seat <= 2; ++seat) {
        // Two 32-bit draws from the random device form each seat's 64-bit seed.
        auto made = computer::MakeComputerSeat(seatStrength_, Game(), (std::uint64_t{random()} << 32) | random());
        Game().SetSeatController(seat, made.get());
        // The engine gets the new controller before the old one is destroyed by the move, so it
        // does not point at a deleted controller.
        computerSeats_[static_cast<std::size_t>(seat - 1)] = std::move(made);
    }
}

void TForm1::UseClubOfMode() {
    const std::filesystem::path file = Settings.NetMode ? LanClubFile() : ClubFile();
    // The club and the recorder switch together, so logins and records go to the same file.
    club_.SetClubFile(file);
    recorder_->ClubFile = file;
}

TLanFields TForm1::LanFields() const {
    TLanFields lan;
    lan.Address = QString::fromStdString(Settings.LanAddress);
    lan.Port = QString::fromStdString(Settings.LanPort);
    lan.SessionLength = game_->State().SessionLength;
    return lan;
}

void TForm1::ClubButtonClick(int k) {
    view_->PlayEffect("WOpenFo", false);
    // With an account logged in outside network mode, button 5 starts rated play instead of a club
    // login.
    if (k == 5 && account_.LoggedIn() && !Settings.NetMode) {
        AccountClick(true);
        return;
    }
    UseClubOfMode();
    const auto member = club_.Member(k);
    // An empty place in the club does nothing.
    if (!member) {
        return;
    }
    const TLanFields lan = LanFields();
    TFormPassword dialog(k, widgets::FromCp1251(member->Name), QString(),
                         [this, k](const QString& typed) { return club_.CheckPassword(k, widgets::ToCp1251(typed)); },
                         this, Settings.NetMode ? &lan : nullptr);
    PrepareLanDialog(dialog);
    // Runs only inside dialog.exec(), while member and dialog still exist; the LAN path logs in
    // before the session opens.
    dialog.OnNetConfirm = [this, k, &member, &dialog] {
        club_.LogIn(k, *member);
        return OpenLanSession(dialog);
    };
    widgets::ApplyDialogCursors(&dialog, Settings.CustomCursor);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // The address and port typed in network mode are kept even when the dialog is cancelled.
    const bool network = KeepLanFields(dialog);
    if (!accepted) {
        return;
    }
    // The network path has already logged in from OnNetConfirm.
    if (!network) {
        club_.LogIn(k, *member);
    }
    StartChosenSession(network);
}

void TForm1::NewPlayerClick() {
    view_->PlayEffect("WOpenFo", false);
    UseClubOfMode();
    const TLanFields lan = LanFields();
    // Place 6 is passed, with the last player's name filled in.
    TFormPassword dialog(6, QString(), widgets::FromCp1251(Settings.PlayerName), {}, this,
                         Settings.NetMode ? &lan : nullptr);
    PrepareLanDialog(dialog);
    dialog.OnNetConfirm = [this, &dialog] {
        const std::string name = widgets::ToCp1251(dialog.Name());
        // On the network path the player is created in OnNetConfirm, before the LAN session opens;
        // otherwise after the dialog is accepted.
        club_.NewPlayer(name, widgets::ToCp1251(dialog.Password()));
        Settings.PlayerName = name;
        return OpenLanSession(dialog);
    };
    widgets::ApplyDialogCursors(&dialog, Settings.CustomCursor);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    const bool network = KeepLanFields(dialog);
    if (!accepted) {
        return;
    }
    if (!network) {
        const std::string name = widgets::ToCp1251(dialog.Name());
        club_.NewPlayer(name, widgets::ToCp1251(dialog.Password()));
        Settings.PlayerName = name;
    }
    StartChosenSession(network);
}

void TForm1::PrepareLanDialog(TFormPassword& dialog) {
    const std::string base = OnlineBase();
    // The service address is shown as the hint for the public address.
    dialog.PublicHint = QString::fromStdString(base);
    dialog.FetchPublicAddress = [base]() -> std::optional<QString> {
        // One address of at most 45 characters; the window keeps painting.
        online::TServiceLimits limits;
        limits.ConnectMs = 3000;
        limits.TotalMs = 5000;
        limits.MaxBytes = 64;
        // AwaitService waits for the request and returns what the request lambda gave; only an Ok
        // answer is parsed.
        const auto answer = online::AwaitService([&] { return online::GetFile(base + "get_ip.php", limits); });
        return answer.Ok ? PublicAddressFromAnswer(answer.Body) : std::nullopt;
    };
    dialog.OnRouterHelp = [this] { OpenPageBeside("Morvane-router.html"); };
}

bool TForm1::KeepLanFields(const TFormPassword& dialog) {
    // Outside network mode the stored LAN fields are left as they are.
    if (!dialog.NetworkMode()) {
        return false;
    }
    Settings.LanAddress = dialog.Lan().Address.toStdString();
    Settings.LanPort = dialog.Lan().Port.toStdString();
    return true;
}

void TForm1::StartChosenSession(bool network) {
    if (network) {
        // A joiner's session started when the host gave it its seat.
        if (!lanStarted_) {
            StartSession(LanStart());
        }
        return;
    }
    // The send button also takes the access code at a table of one's own.
    SetChatOpen(true);
    // A table of one's own comes from the club's start.
    StartSession(club_.Start());
}

engine::SessionStart TForm1::LanStart() const {
    // The club's start with the network flag, so SeatComputers keeps the table's network state.
    engine::SessionStart start = club_.Start();
    start.Networked = true;
    return start;
}

void TForm1::DropLanSessions() {
    // A session may be the sender of the signal being handled: it goes
    // when the event loop comes back.
    if (lanHost_) {
        lanHost_->Close();
        // release() leaves the member null at once, so later checks see no session while the
        // object waits for deleteLater.
        lanHost_.release()->deleteLater();
    }
    if (lanJoin_) {
        lanJoin_->Leave();
        lanJoin_.release()->deleteLater();
    }
}

// Unlike DropLanSessions, the session objects stay; only their connections close.
void TForm1::CloseLanSockets() {
    SetChatOpen(false);
    if (lanHost_) {
        lanHost_->Close();
    }
    if (lanJoin_) {
        lanJoin_->Leave();
    }
}

bool TForm1::OpenLanSession(const TFormPassword& dialog) {
    // Any earlier session goes first, and the chat stays closed until a deal opens it.
    DropLanSessions();
    lanStarted_ = false;
    SetChatOpen(false);
    const QByteArray ownName = QByteArray::fromStdString(club_.Player().Name);
    // A port field that is not a number gives 0.
    const quint16 port = static_cast<quint16>(dialog.Lan().Port.toUInt());
    TFormWait wait(this);
    widgets::ApplyDialogCursors(&wait, Settings.CustomCursor);
    // waitDialog_ points to the dialog on this stack and is cleared on every return.
    waitDialog_ = &wait;
    // Role 1 hosts; any other role joins.
    if (dialog.NetRole() == 1) {
        lanHost_ = std::make_unique<net::LanHostSession>(Game());
        connect(lanHost_.get(), &net::LanHostSession::WaitingStateChanged, &wait, &TFormWait::SetWaiting);
        connect(lanHost_.get(), &net::LanHostSession::ChatLineArrived, this, &TForm1::ChatArrived);
        connect(lanHost_.get(), &net::LanHostSession::ConnectionLost, this,
                [this](netproto::LanLoss loss, const QString&) { LanLost(loss); });
        // What the link refused or noticed goes to the program's log.
        connect(lanHost_.get(), &net::LanHostSession::LogLine, this,
                [](const QString& line) { qInfo("LAN: %s", qPrintable(line)); });
        QString error;
        // A failed listen drops the host and shows its error text; the wait dialog never opens.
        if (!lanHost_->Listen(LanListenAddress, port, ownName, &error)) {
            waitDialog_ = nullptr;
            DropLanSessions();
            Notice(error);
            return false;
        }
        // The host's wait starts by expecting players; the joiner's by expecting a game, marked as
        // having none yet.
        wait.SetWaiting(netproto::LanWaiting::ExpectingPlayers);
    } else {
        lanJoin_ = std::make_unique<net::LanJoinSession>(Game());
        connect(lanJoin_.get(), &net::LanJoinSession::WaitingStateChanged, &wait, &TFormWait::SetWaiting);
        connect(lanJoin_.get(), &net::LanJoinSession::ChatLineArrived, this, &TForm1::ChatArrived);
        connect(lanJoin_.get(), &net::LanJoinSession::ConnectionLost, this,
                [this](netproto::LanLoss loss, const QString&) { LanLost(loss); });
        connect(lanJoin_.get(), &net::LanJoinSession::SessionEnded, this, [this] { SetChatOpen(false); });
        connect(lanJoin_.get(), &net::LanJoinSession::LogLine, this,
                [](const QString& line) { qInfo("LAN: %s", qPrintable(line)); });
        // The host's deal may follow the seat in the same read: the table
        // must be laid out before this signal returns.
        connect(
            lanJoin_.get(), &net::LanJoinSession::SeatGiven, this,
            [this](int) {
                lanStarted_ = true;
                StartSession(LanStart());
                if (waitDialog_) {
                    waitDialog_->accept();
                }
            },
            Qt::DirectConnection);
        wait.SetWaiting(netproto::LanWaiting::ExpectingGame);
        wait.SetNoGame(true);
        lanJoin_->Join(dialog.Lan().Address, port, ownName);
    }
    // The wait blocks here; a cancelled wait drops the session and the dialog counts as not
    // confirmed.
    const bool accepted = wait.exec() == QDialog::Accepted;
    waitDialog_ = nullptr;
    if (!accepted) {
        DropLanSessions();
        return false;
    }
    return true;
}

void TForm1::SetChatOpen(bool open) {
    chatEdit_->setEnabled(open);
    sendButton_->setEnabled(open);
}

void TForm1::ChatArrived(int kind, const QByteArray& text) {
    // A received line is logged under the sender's kind with "s" before it, and a sound plays.
    view_->AddLogLine(kind, "s" + widgets::FromCp1251(text.toStdString()));
    view_->PlayEffect("WToMenK", false);
}

void TForm1::SendChat() {
    const QString text = chatEdit_->text();
    // Nothing is sent while the edit is empty or disabled.
    if (text.isEmpty() || !chatEdit_->isEnabled()) {
        return;
    }
    const QByteArray bytes = QByteArray::fromStdString(widgets::ToCp1251(text));
    // Online, the tournament controller sends the line and it is logged as kind 3.
    if (Game().State().OnlineMode) {
        tour_->SendChat(bytes);
        view_->AddLogLine(3, "s" + text);
        chatEdit_->clear();
        return;
    }
    // The host sends when there is one, else the joiner; with neither, nothing is sent and the
    // text stays in the edit.
    const bool sent = lanHost_ ? lanHost_->SendChatLine(bytes) : lanJoin_ && lanJoin_->SendChatLine(bytes);
    if (!sent) {
        return;
    }
    // A sent line is logged under the own network role and the edit is cleared.
    view_->AddLogLine(Game().State().NetRole, "s" + text);
    chatEdit_->clear();
}

void TForm1::LanLost(netproto::LanLoss loss) {
    SetChatOpen(false);
    // A joiner that finds no game marks the wait dialog and keeps waiting.
    if (loss == netproto::LanLoss::NoGame) {
        if (waitDialog_) {
            waitDialog_->SetNoGame(true);
        }
        return;
    }
    // A loss noticed at the menu needs no message.
    if (MenuShown) {
        return;
    }
    view_->PlayEffect("WWrongs", false);
    QMessageBox::critical(this, Product(),
                          widgets::ForDisplay(widgets::UiWord(112) + " " + widgets::UiWord(101) + "\n\r" +
                                              widgets::UiWord(102)));
    // A lost table abandons its session and goes back to the menu, as leaving the game screen
    // does.
    Game().AbandonSession();
    GameScreenLeft();
}

void TForm1::TopTenClick() {
    view_->PlayEffect("WOpenFo", false);
    // With the design library the champions show in the world top ten window.
    if (download::LibraryPresent("QulCGraph1.dll")) {
        // Mode 7 shows the LAN club's champions and 6 the computer club's; OpenWorldTop redraws
        // for modes of 6 and above.
        online_->WorldTopMode = Settings.NetMode ? 7 : 6;
        OpenWorldTop();
        return;
    }
    const auto club = ReadClub();
    // An unreadable or invalid club file is reported by name and no top ten is shown.
    if (!club) {
        Notice(widgets::UiWord(92) + " \"" + PathText(Settings.NetMode ? LanClubFile() : ClubFile()) + "\"!");
        return;
    }
    TFormTopTen dialog(*club, Settings.NetMode, Settings.GifAnimation, this);
    dialog.exec();
}

void TForm1::OptionsClick() {
    options::OpenOptions(*this, lastOptionsPage_, musicBoxGuard_, this);
    // The extra settings are written after each options dialog; the main settings wait for other
    // saves.
    SaveExtraSettings();
}

void TForm1::SaveExtraSettings() {
    if (!settings::WriteExtraSettings(paths::InDataDir(settings::ExtraSettingsFileName), Extra)) {
        Notice(widgets::UiWord(97));
    }
}

void TForm1::HistoryClick() {
    historyview::ShowHistory(this, historyState_, paths::HistoryDir(),
                             records::HistoryBaseName(paths::ComputerClubFileName));
}

void TForm1::TournamentClick() {
    tour_->OpenFromMenu();
}

void TForm1::BuildTour() {
    tourview::TTourHost host{*game_, *view_, *online_, this};
    host.MenuShown = [this] { return MenuShown; };
    // A tournament table is prepared like StartSession, but without computer seats and without
    // starting an engine session.
    host.PrepareTable = [this] {
        MenuShown = false;
        timer1_.stop();
        HideMenu();
        std::mt19937 rng(std::random_device{}());
        view_->Graphics().PickBack(QDate::currentDate().dayOfWeek(), rng);
        for (int seat = 1; seat <= 2; ++seat) {
            Game().SetSeatController(seat, nullptr);
        }
        SetTableItems(true);
        SyncTimer();
        view_->setFocus();
    };
    host.Notice = [this](const QString& text) { ShowNotice(text); };
    host.Message = [this](const QString& text) { Notice(text); };
    host.ChatOpen = [this](bool open) { SetChatOpen(open); };
    host.PlayEffect = [this](const char* effect) { view_->PlayEffect(effect, false); };
    // Asked by the lobby off the window's thread: the same bounds as the player dialog's.
    host.PublicAddress = [base = OnlineBase()]() -> std::string {
        online::TServiceLimits limits;
        limits.ConnectMs = 3000;
        limits.TotalMs = 5000;
        limits.MaxBytes = 64;
        const auto answer = online::GetFile(base + "get_ip.php", limits);
        const auto address = answer.Ok ? PublicAddressFromAnswer(answer.Body) : std::nullopt;
        return address ? address->toStdString() : std::string();
    };
    host.ChatLine = [this](int kind, const QByteArray& text) {
        view_->AddLogLine(kind, "s" + widgets::FromCp1251(text.toStdString()));
    };
    // The host's callbacks move into the controller, which keeps them for its lifetime.
    tour_ = std::make_unique<tourview::TTourController>(std::move(host));
    recorder_->OnTournamentLobby = [this] { tour_->AfterGame(); };
    recorder_->OnTournamentResult = [this]() -> std::optional<std::pair<long long, long long>> {
        const auto result = tour_->SessionResult();
        if (!result) {
            return std::nullopt;
        }
        // Only the score and rating of the session result go back to the recorder.
        return std::make_pair(result->Score, result->Rating);
    };
}

void TForm1::RoundFinished() {
    // A move cut short by closing still ends its round; the recording was saved on closing.
    if (Settings.SaveAsGif && !closing_) {
        gifRecorder_->CaptureGifFrame();
        gifRecorder_->SaveGifRecording();
    }
}

void TForm1::ModeClick() {
    view_->PlayEffect("WOpenFo", false);
    // Any sort mode other than 2 becomes 2, and 2 becomes 1.
    Settings.ClubSortMode = Settings.ClubSortMode == 2 ? 1 : 2;
    RefreshClubList();
}

void TForm1::Button7Click() {
    const engine::TableState& s = Game().State();
    // The cases are checked in order: a waiting deal begins, a finished game goes on to the next,
    // and phase 13 toggles sorting.
    if (s.DealState == engine::DealtWaiting) {
        Game().ApplyMove(engine::LocalSeat, engine::Move::Begin());
    } else if (s.TurnPhase == engine::PhaseOver) {
        Game().NextGame();
    } else if (s.TurnPhase == 13) {
        Game().ToggleSort();
    }
    // The move may change what the timer must do.
    SyncTimer();
}

void TForm1::Button8Click() { Game().LeaveTable(); }

void TForm1::GameScreenLeft() {
    SetTableItems(false);
    ShowMenu();
}

void TForm1::RemovePlayerFromClub() { club_.RemoveEarlyLeaver(Game().State().OnlineMode); }

bool TForm1::Ask(const QString& text) {
    // No is the default answer, so Enter does not confirm.
    return QMessageBox::question(this, Product(), widgets::ForDisplay(text), QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

void TForm1::Notice(const QString& text) {
    QMessageBox::information(this, Product(), widgets::ForDisplay(text));
}

void TForm1::contextMenuEvent(QContextMenuEvent* event) {
    // The input is told where the pointer is before the popup blocks, in the view's coordinates.
    input_->MouseMove(view_->mapFrom(this, event->pos()));
    popupMenu_->exec(event->globalPos());
}

void TForm1::CountClick() {
    if (!Game().State().GameActive) {
        return;
    }
    view_->PlayEffect("WOpenFo", false);
    const engine::TableState& s = Game().State();
    // Online comes before LAN, and LAN before a local table.
    const TFormCount::CountKind kind = s.OnlineMode ? TFormCount::CountKind::Online
                                       : s.NetMode  ? TFormCount::CountKind::Lan
                                                    : TFormCount::CountKind::Local;
    TFormCount dialog(widgets::FromCp1251(s.PlayerName), MakeCount(s, club_.Player().Rating), s.AccountState, this,
                      kind);
    dialog.exec();
}

void TForm1::QuitClick() {
    // A move in flight finishes first; leaving in its middle would cut it in two.
    if (TitleShown || MenuShown || Game().MoveInProgress()) {
        return;
    }
    view_->PlayEffect("WOpenFo", false);
    if (!Ask(widgets::UiWord(22) + "\n" + widgets::UiWord(23))) {
        return;
    }
    // The recording is saved and the early leaver removed before the session is abandoned.
    gifRecorder_->SaveGifRecording();
    RemovePlayerFromClub();
    Game().AbandonSession();
    SetTableItems(false);
    ShowMenu();
}

void TForm1::ChangeNameClick() {
    const engine::TableState& s = Game().State();
    if (!s.GameActive) {
        return;
    }
    TFormPassword dialog(engine::NewPlayerSlot, QString(), widgets::FromCp1251(s.PlayerName), {}, this);
    widgets::ApplyDialogCursors(&dialog, Settings.CustomCursor);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const std::string name = widgets::ToCp1251(dialog.Name());
    // A disk error is reported, but the table and Settings still take the new name.
    if (club_.Rename(name, widgets::ToCp1251(dialog.Password())) == club::RenameOutcome::DiskError) {
        Notice(widgets::UiWord(97));
    }
    // The table takes the name and place the club now holds for the player.
    Game().RenamePlayer(club_.Player().Name, club_.Place());
    Settings.PlayerName = name;
    Notice(widgets::UiWord(76) + dialog.Name());
    view_->ShowPlate(3, engine::PlateText::Name, 0);
}

void TForm1::SpeedClick() {
    widgets::SpeedTexts texts{widgets::UiWord(299), widgets::UiWord(300)};
    widgets::TFormSpeed dialog(Settings.FlySpeed, texts,
                             [this](int speed) {
                                 Settings.FlySpeed = speed;
                                 view_->SetFlySpeed(speed);
                             },
                             this);
    dialog.OnOk = [this] {
        if (Settings.BurstOnButtons) {
            ClickBurst();
        }
    };
    dialog.exec();
}

void TForm1::HelpClick() {
    // The help is written in English, so the notice that the help lacks an
    // English translation is not shown.
    OpenPageBeside("Morvane.html");
}

void TForm1::OpenPageBeside(const QString& name) {
    // The game's pages are HTML files beside the executable (or in the data
    // folder), shown in the program's own help window, which stays open
    // beside the game.
    const QString place = FirstExisting({QCoreApplication::applicationDirPath() + "/" + name,
                                         PathText(paths::InDataDir(name.toStdString()))});
    // The help window is made on first use and deletes itself when closed.
    if (!helpWindow_) {
        helpWindow_ = new THelpWindow(widgets::UiWord(27), this);
        helpWindow_->setAttribute(Qt::WA_DeleteOnClose);
    }
    // A missing or unreadable page closes the window and names the file that could not be shown.
    if (place.isEmpty() || !helpWindow_->ShowPage(place)) {
        helpWindow_->close();
        Notice(widgets::UiWord(93) + " \"" + name + "\"");
        return;
    }
    helpWindow_->show();
    helpWindow_->raise();
    helpWindow_->activateWindow();
}

void TForm1::AboutClick() {
    view_->PlayEffect("WOpenFo", false);
    auto play = [](int row) {
        const std::string_view text = words::PlayWord(row);
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    };
    AboutTexts texts;
    texts.Caption = widgets::UiWord(29);
    texts.Product = Product();
    // Each %1 in the version and licence texts is replaced with the version and the licence name.
    texts.Version = play(words::PlayVersion).replace("%1", VersionText);
    texts.Licence = play(words::PlayLicence).replace("%1", "GNU GPL 3.0 or later");
    texts.MadeWithTitle = play(words::PlayMadeWith);
    texts.DataFolderTitle = play(words::PlayDataFolder);
    texts.DataFolder = QDir::toNativeSeparators(PathText(paths::DataDir()));
    TFormAbout dialog(texts, this);
    widgets::ApplyDialogCursors(&dialog, Settings.CustomCursor);
    dialog.exec();
}

void TForm1::closeEvent(QCloseEvent* event) {
    // Closes that Stopped or a close already under way brought about pass without questions or
    // saving again.
    if (Stopped || closing_) {
        event->accept();
        return;
    }
    // Only a close from the table asks for confirmation.
    const bool inGame = !TitleShown && !MenuShown;
    if (inGame) {
        view_->PlayEffect("WOpenFo", false);
        if (!Ask(widgets::UiWord(24) + "\n" + widgets::UiWord(23))) {
            event->ignore();
            return;
        }
    }
    // Set before anything is saved; RoundFinished reads it and does not save a second recording.
    closing_ = true;
    // A card in flight or a waiting sound ends at once; the move completes.
    media::CancelWaits();
    timer1_.stop();
    if (inGame) {
        gifRecorder_->SaveGifRecording();
    }
    media::StopEffects();
    melody_.MelodyStop();
    musicPlayer_->Close();
    radio_->Close();
    // The radio is saved only after a full start-up and with saving allowed.
    if (StartupDone && !SettingsSaveOff) {
        radio_->SaveRadio();
    }
    melody_.DeleteMelodyFile();
    SaveSettingsFile();
    if (!SettingsSaveOff) {
        settings::WriteExtraSettings(paths::InDataDir(settings::ExtraSettingsFileName), Extra);
    }
    // Closing from the table removes the player as quitting does.
    if (inGame) {
        RemovePlayerFromClub();
    }
    event->accept();
}

table::CardGraphics& TForm1::OptionGraphics() { return view_->Graphics(); }

void TForm1::SyncGraphicsChoice() {
    const settings::TSettings& st = Settings;
    table::GraphicsChoice& choice = view_->Graphics().Choice;
    choice.CardStyle = st.CardStyle;
    choice.BackStyle = st.BackStyle;
    // BackChange goes from the settings to the view only; SyncSettingsChoice does not copy it
    // back.
    choice.BackChange = st.BackChange ? 1 : 0;
    choice.BgTexture = st.BgTexture;
    choice.BgColour = st.BgColour;
    choice.MenuDesign = st.MenuDesign;
    choice.TableDesign = st.TableDesign;
}

void TForm1::SyncSettingsChoice() {
    const table::GraphicsChoice& choice = view_->Graphics().Choice;
    Settings.CardStyle = choice.CardStyle;
    Settings.BackStyle = choice.BackStyle;
    Settings.BgTexture = choice.BgTexture;
    Settings.BgColour = choice.BgColour;
    Settings.MenuDesign = choice.MenuDesign;
    Settings.TableDesign = choice.TableDesign;
}

void TForm1::ApplyWindowSizeOption() {
    // The menu is shown again at the new size when it was showing.
    LayoutWindow();
    if (MenuShown) {
        ShowMenu();
    }
}

void TForm1::CardsChanged() {
    // The painter lays out again before anything is repainted with the new cards.
    view_->Painter().Relayout();
    if (view_->GameScreenShown()) {
        view_->RepaintAll();
    } else {
        view_->update();
    }
}

bool TForm1::ReloadBackground() {
    // As in LayoutWindow, the choice goes to the view and comes back after loading, and the window
    // colour follows the new graphics.
    SyncGraphicsChoice();
    const bool loaded = view_->Graphics().LoadBackground(Settings.MenuDesign);
    SyncSettingsChoice();
    QPalette colour = palette();
    colour.setColor(QPalette::Window, view_->Graphics().WindowColour);
    setPalette(colour);
    if (view_->GameScreenShown()) {
        view_->RepaintAll();
    } else {
        view_->update();
    }
    if (MenuShown) {
        ShowMenu();
    }
    PlacePlayerButtons();
    return loaded;
}

void TForm1::ShowMenuAgain() {
    if (MenuShown) {
        ShowMenu();
    }
}

void TForm1::MenuFontsChanged() {
    ApplyMenuFonts();
    if (view_->GameScreenShown()) {
        view_->RepaintAll();
    }
}

void TForm1::CursorsChanged() { ApplyCursors(); }

void TForm1::ButtonLookChanged() { ApplyMenuColours(); }

void TForm1::NetModeChanged() {
    LayoutMenu();
    RefreshClubList();
}

void TForm1::MusicChanged() {
    // The sound switch is applied too, since both come from the same options page.
    media::SetSoundOn(Settings.SoundOn);
    if (Settings.MusicOn) {
        melody_.MelodyPlay();
    } else {
        melody_.MelodyStop();
    }
}

void TForm1::AnimationsChanged() { menuScreen_->SetAnimations(Settings.GifAnimation); }

void TForm1::LanguageChanged() {
    ApplyWords();
    input_->LangId = words::Language();
    // The play aids are applied again for the new language.
    playAids_->Apply();
}

void TForm1::RadioListChanged() { radio_->CheckRadio(Settings.RadioListFromServer, Fetch, OnlineBase()); }

void TForm1::OpenPassport() {
    online::TFormServerInfo passport(Settings, this);
    widgets::ApplyDialogCursors(&passport, Settings.CustomCursor);
    passport.exec();
}

void TForm1::OpenSpeed() { SpeedClick(); }

void TForm1::ClickBurst() { shell::ClickBurst(this, LibraryDirs()); }

void TForm1::ShowNotice(const QString& text) {
    // The attention notice never holds the game's code up, but nothing else
    // can be used until it is read: not the main window and not a dialog it
    // came from (the options), which a window-modal box would leave open.
    auto* box = new QMessageBox(QMessageBox::Warning, Product(), text, QMessageBox::Ok, this);
    box->setObjectName("AttentionNotice");
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Application-modal and shown without exec, so the caller's code carries on while every window
    // waits for the box.
    box->setWindowModality(Qt::ApplicationModal);
    box->show();
}

void TForm1::PlayEffect(const char* name) { view_->PlayEffect(name, false); }

bool TForm1::DownloadLibrary(int which) {
    download::TDownloadOptions options;
    options.ServerBase = OnlineBase();
    download::TDownloadHooks hooks;
    hooks.BeforeStart = [this] {
        if (Settings.BurstOnButtons) {
            ClickBurst();
        }
    };
    hooks.BeginWait = [this] {
        // The wait cursor set here is removed again by EndWait, which DownloadLibrary calls as the
        // matching hook.
        QApplication::setOverrideCursor(widgets::CursorFor(widgets::CursorKind::Wait, Settings.CustomCursor));
    };
    hooks.Finished = [this](bool saved) { view_->PlayEffect(saved ? "WToMenK" : "WWrongs", false); };
    hooks.EndWait = [] { QApplication::restoreOverrideCursor(); };
    const download::TDownloadResult result = download::DownloadLibrary(which, options, hooks);
    // Libraries 5 and 6 send the radio through CheckRadio again.
    if (result.Saved() && (which == 5 || which == 6)) {
        // A new station list or radio library may make the radio usable.
        radio_->CheckRadio(Settings.RadioListFromServer, Fetch, OnlineBase());
    }
    if (!result.Saved()) {
        qWarning("download %d failed: %s", which, result.Error.c_str());
    } else if (MenuShown) {
        // A new calendar or design library shows on the menu at once.
        ShowMenu();
    }
    return result.Saved();
}

bool TForm1::LibraryPresent(const QString& fileName) const {
    return download::LibraryPresent(fileName.toStdString());
}

QStringList TForm1::LibraryDirs() const { return widgets::DefaultLibraryDirs(); }

QSize TForm1::ScreenSize() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen the design size is returned.
    return screen ? screen->geometry().size() : QSize(table::DesignWidth, table::DesignHeight);
}

namespace {

// One figure of the second clock as the service knows it now.
TClockFigure ReadClockFigure(const online::TServiceAddresses& a, int k) {
    namespace sc = servicecodec;
    // A figure that could not be read comes back with its defaults, not connected.
    TClockFigure figure;
    // Figures 1 and 2 both come from one statistics read.
    if (k == 1 || k == 2) {
        const online::TServiceAnswer answer = online::Post(a.Stats, sc::ReadStatsRequest());
        sc::TQulStat stat;
        if (!answer.Ok || !sc::ReadStatsAnswer(answer.Body, stat)) {
            return figure;
        }
        figure.Connected = true;
        figure.Number = k == 1 ? QString::number(online::DynamicIq(stat))
                               : QString::fromStdString(online::ShortCount(stat.StatX[1]));
        return figure;
    }
    if (k >= 3 && k <= 5) {
        // Figures 3 to 5 read the world records of three game ids, each offset from GameId.
        const long long gids[3] = {sc::GameId, sc::GameId + 100, sc::GameId + 300};
        const auto list = online::ReadWorldRecords(a.WorldRecords, gids[k - 3]);
        if (!list) {
            return figure;
        }
        figure.Connected = true;
        const online::TQulRecord& first = (*list)[0];
        // A first entry whose nick is "#" shows 0 and no name; other scores are cut to six
        // characters.
        figure.Number = first.Nick == "#" ? "0" : QString::number(first.Score).left(6);
        figure.Name = first.Nick == "#" ? QString() : widgets::FromCp1251(first.Nick);
        return figure;
    }
    // Every other figure, which after the clamp in ClockFigure is 6, reads a number from the
    // account service.
    const online::TServiceAnswer answer = online::Post(a.Account, sc::ClubSizeRequest());
    const auto size = answer.Ok ? sc::ReadLastNumber(answer.Body) : std::nullopt;
    if (size) {
        figure.Connected = true;
        figure.Number = QString::number(*size).left(6);
    }
    return figure;
}

}  // namespace

std::string TForm1::OnlineBase() const {
    const QByteArray over = qgetenv("MORVANE_SERVICE");
    // The environment variable overrides the stored address; both empty give the default address.
    std::string base = !over.isEmpty() ? over.toStdString() : Settings.WorldRecordsAddress;
    if (base.empty()) {
        base = std::string(settings::DefaultServiceAddress);
    }
    // A stored script address names its folder as the base.
    if (base.size() > 4 && base.compare(base.size() - 4, 4, ".php") == 0) {
        base = base.substr(0, base.rfind('/') + 1);
    }
    // A trailing slash is added if missing, so file names can be appended directly.
    if (base.back() != '/') {
        base += '/';
    }
    return base;
}

void TForm1::StartOnline(std::function<void()> done) {
    struct TStart {
        online::TServiceAddresses Addresses;
        online::TAccount Account;
        bool LoggedIn = false;
        bool UniqueCounted = false;
    };
    // The background task works on copies; only the completion callback writes back to the window.
    const online::TServiceAddresses addresses = addresses_;
    const online::TAccount account = account_;
    const std::filesystem::path file = online::UserFilePath();
    // The start is reported once a run, after the configuration (which may
    // name the statistics address) and before the remembered login.
    const bool report = startReportAllowed_ && !startReported_;
    // Marked before the task runs, so a second call during the same run does not report again.
    startReported_ = startReported_ || report;
    // A unique start counts only until one report succeeds: with StatsInstallCounted false and a
    // successful report, UniqueCounted comes back true and the flag is saved.
    const bool unique = !Settings.StatsInstallCounted;
    online::RunAsync<TStart>(
        this,
        [addresses, account, file, report, unique] {
            TStart start{addresses, account};
            online::FetchRemoteConfig(start.Addresses);
            if (report) {
                // A unique start that fails is sent again at the next start-up.
                start.UniqueCounted = online::ReportStart(start.Addresses.Stats, unique) && unique;
            }
            start.Account.Address = start.Addresses.Account;
            if (!start.Account.LoggedIn()) {
                start.LoggedIn = online::AutoLogin(start.Account, file);
            }
            return start;
        },
        [this, done](TStart start) {
            // The fetched configuration replaces the addresses whether or not a login happened.
            addresses_ = start.Addresses;
            account_.Address = addresses_.Account;
            // A login made in the meantime by hand wins over the remembered one.
            if (start.LoggedIn && !account_.LoggedIn()) {
                account_ = start.Account;
            }
            if (start.UniqueCounted) {
                Settings.StatsInstallCounted = true;
                SaveSettingsFile();
            }
            SyncAccountState();
            if (done) {
                done();
            }
        });
}

void TForm1::SyncAccountState() {
    // The table's account state is not changed under a running game.
    if (!Game().State().GameActive) {
        Game().State().AccountState = static_cast<std::uint8_t>(account_.AccountState);
    }
    if (MenuShown) {
        LayoutMenu();
        RefreshClubList();
    }
}

void TForm1::AccountClick(bool ratedStart) {
    if (Game().State().GameActive) {
        return;
    }
    // Opening the account window cancels any rated session flagged as open.
    account_.RatedSessionOpen = false;
    online::TFAcc1 window(*online_, ratedStart, this);
    widgets::ApplyDialogCursors(&window, Settings.CustomCursor);
    window.exec();
    // Unless a rated start reached state 3, a state 3 falls back to 2 and the menu is refreshed.
    if (!ratedStart || account_.AccountState != 3) {
        if (account_.AccountState == 3) {
            account_.AccountState = 2;
        }
        SyncAccountState();
        return;
    }
    // The provisional record: up to three saves, the second after 2000 ms
    // and the third after 3000 ms more, each failure with its sound.
    online::TAccount copy = account_;
    // The work runs on a copy that AwaitService returns; the failure sound is queued to the
    // window's event loop instead of played inside the waiting call.
    account_ = online::AwaitService([this, copy]() mutable {
        copy.OpenRatedSession([this](int failures) {
            QMetaObject::invokeMethod(this, [this] { view_->PlayEffect("WWrongs", false); }, Qt::QueuedConnection);
            if (failures < 3) {
                std::this_thread::sleep_for(std::chrono::milliseconds(failures == 1 ? 2000 : 3000));
            }
        });
        return copy;
    });
    // A rated session that could not be opened is reported and the account is signed out.
    if (!account_.RatedSessionOpen) {
        Notice(widgets::UiWord(188));
        account_.SignOut();
        SyncAccountState();
        return;
    }
    account_.AccountState = 3;
    Game().State().AccountState = 3;
    engine::SessionStart start;
    // Slot 7 is used for the account player, with the account's game count.
    start.PlayerSlot = 7;
    start.PlayerName = account_.User.Nick;
    start.GameNo = static_cast<std::int32_t>(account_.Game.Kon);
    // The score carries over only when the account has played games before.
    start.StartScore = account_.Game.Kon > 0 ? static_cast<std::int32_t>(account_.Game.Score) : 0;
    StartSession(start);
}

bool TForm1::FinishRatedSession(const engine::TableState& state) {
    const long long s = state.SessionScore;
    const long long t = state.TotalScore;
    // Repeats until the final save succeeds or the player declines another try.
    for (;;) {
        struct TFinal {
            online::TAccount Account;
            bool Saved = false;
            bool Closed = false;
        };
        const online::TAccount copy = account_;
        const TFinal result = online::AwaitService([copy, s, t] {
            TFinal r{copy};
            r.Saved = r.Account.FinalSave(s, t, r.Closed);
            return r;
        });
        // The copy's changes are taken back after each attempt, successful or not.
        account_ = result.Account;
        if (result.Saved) {
            account_.AccountState = 2;
            // After a successful save the account drops to state 2 and returns whether the service
            // closed the session.
            return result.Closed;
        }
        view_->PlayEffect("WWrongs", false);
        if (!Ask(widgets::UiWord(188) + "\n" + widgets::UiWord(189))) {
            // The provisional record stays on the service.
            account_.RatedSessionOpen = false;
            account_.AccountState = 2;
            return false;
        }
    }
}

void TForm1::SendRatingCycle(const engine::TableState& state) {
    const online::TQulUser user = account_.User;
    const std::string address = addresses_.WorldRecords;
    const long long score = state.TotalScore;
    for (;;) {
        // A negative place means the record was not written; the player may try again.
        const long long place = online::AwaitService([user, address, score] {
            return online::WriteWorldRecord(address, servicecodec::GameId + 300, user.Nick, user.City, user.Country1,
                                            score, std::string(1, user.Sex));
        });
        if (place >= 0) {
            TFormEndGame dialog(static_cast<int>(place), static_cast<int>(score), PlayKind::Rating,
                                Settings.GifAnimation, this);
            view_->PlayEffect(dialog.View().Sound.toStdString(), false);
            dialog.exec();
            return;
        }
        view_->PlayEffect("WWrongs", false);
        if (!Ask(widgets::UiWord(156) + " " + widgets::UiWord(189))) {
            return;
        }
    }
}

void TForm1::OfferWorldTop(const engine::TableState& state) {
    online::TFormServerWrite window(*online_, state.TotalScore, this);
    widgets::ApplyDialogCursors(&window, Settings.CustomCursor);
    window.exec();
}

void TForm1::WorldTopClick() {
    view_->PlayEffect("WOpenFo", false);
    if (!addresses_.WorldTopOpen) {
        Notice(widgets::UiWord(154));
        return;
    }
    // A mode outside 2 to 4 is reset to 3 before the world top opens.
    if (online_->WorldTopMode < 2 || online_->WorldTopMode > 4) {
        online_->WorldTopMode = 3;
    }
    OpenWorldTop();
}

void TForm1::OpenWorldTop() {
    online::TFormServerRead window(*online_, download::LibraryPresent("QulCGraph1.dll"), this);
    window.Champions = [this](bool lan) { return ChampionRows(lan); };
    widgets::ApplyDialogCursors(&window, Settings.CustomCursor);
    // The window read its list on opening; the champions come from here.
    if (online_->WorldTopMode >= 6) {
        window.Redraw();
    }
    window.exec();
}

QVector<online::TChampionRow> TForm1::ChampionRows(bool lan) const {
    QVector<online::TChampionRow> rows;
    QFile file(PathText(lan ? LanClubFile() : ClubFile()));
    // An unreadable or invalid club file gives an empty list.
    if (!file.open(QIODevice::ReadOnly)) {
        return rows;
    }
    const QByteArray bytes = file.readAll();
    const records::TClubParse parsed = records::ParseClubFile(std::string_view(bytes.constData(), bytes.size()));
    if (!parsed.Valid()) {
        return rows;
    }
    // Places with an undecodable line or an empty name are left out, so the list can be shorter
    // than ChampionPlaces.
    for (int place = 1; place <= records::ChampionPlaces; ++place) {
        if (const auto champion = records::DecodeChampionLine(parsed.File->Champion(place))) {
            if (!champion->Name.empty()) {
                rows.push_back({widgets::FromCp1251(champion->Name), champion->Score});
            }
        }
    }
    return rows;
}

void TForm1::ChatClick() { newsChat_->OpenChat(this); }

void TForm1::StatClick() {
    view_->PlayEffect("WOpenFo", false);
    chat::TFStat window(*online_, this);
    window.SaveSettings = [this] { SaveSettingsFile(); };
    widgets::ApplyDialogCursors(&window, Settings.CustomCursor);
    window.exec();
}

TClockFigure TForm1::ClockFigure(int k) {
    // Out-of-range numbers are pulled in: 0 asks for figure 1 and 9 for figure 6.
    k = std::clamp(k, 1, 6);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // The clock asks once a minute; an answer comes back for the next showing.
    if (now - figureAsked_[static_cast<std::size_t>(k)] > 30000) {
        figureAsked_[static_cast<std::size_t>(k)] = now;
        const online::TServiceAddresses addresses = addresses_;
        online::RunAsync<TClockFigure>(
            this, [addresses, k] { return ReadClockFigure(addresses, k); },
            [this, k](TClockFigure figure) {
                figures_[static_cast<std::size_t>(k)] = figure;
                menuScreen_->FigureArrived(k);
            });
    }
    return figures_[static_cast<std::size_t>(k)];
}

}  // namespace shell
