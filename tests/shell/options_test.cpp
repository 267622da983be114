// The menu screen's pieces, the options dialog acting on the main window,
// the history viewer from the menu and the library download.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMessageBox>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "calendarview/calendar_panels.h"
#include "historyview/history_viewer.h"
#include "records/history.h"
#include "shell/Qul_FOptions.h"
#include "shell/menu_screen.h"
#include "shell/texts.h"
#include "shell_support.h"
#include "words/words.h"

namespace {

using namespace shelltest;

QString Word(words::Table table, int row, int lang) {
    // The word's UTF-8 bytes are converted with their explicit length, so the view does not need
    // to end with a zero.
    const std::string_view text = words::WordIn(table, row, lang);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Starts the window and leaves the title screen for the menu.
void ToMenu(shell::TForm1& form) {
    Start(form);
    // Start-up must have finished before Space is sent to the title screen.
    ASSERT_TRUE(form.StartupDone);
    QTest::keyClick(&form, Qt::Key_Space);
    ASSERT_TRUE(form.MenuShown);
}

// Opens the options dialog from the menu and runs `act` on it; the dialog
// is closed with "Ok" afterwards.
void WithOptions(shell::TForm1& form, const std::function<void(shell::TFormOptions&)>& act) {
    bool ran = false;
    // The handler is registered before Button10 opens the dialog, because the dialog runs modally
    // inside the click.
    WhenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<shell::TFormOptions*>(modal);
        if (!dialog) {
            // Any other modal window fails the test and is closed, so the click can return.
            ADD_FAILURE() << "not the options dialog: " << modal->metaObject()->className();
            modal->close();
            return;
        }
        ran = true;
        act(*dialog);
        // Button1 is clicked after act has run; ran shows that the dialog was reached at all.
        QTest::mouseClick(dialog->Button1, Qt::LeftButton);
    });
    QTest::mouseClick(form.Button10(), Qt::LeftButton);
    EXPECT_TRUE(ran);
}

// Notices are found among the form's children by their object name.
QMessageBox* Notice(shell::TForm1& form) { return form.findChild<QMessageBox*>("AttentionNotice"); }

void CloseNotices(shell::TForm1& form) {
    while (QMessageBox* box = Notice(form)) {
        // Each box is renamed before closing, so the loop cannot find it again even if it is not
        // removed at once; the loop ends when no child has the name.
        box->setObjectName(QString());
        box->close();
    }
}

// table::Rect is read in left, top, width, height order, which matches QRect's constructor.
QRect R(const table::Rect& r) { return QRect(r.Left, r.Top, r.Width, r.Height); }

TEST(MenuPieces, ClockFiguresDigitsSizeListAndCaptions) {
    EnsureApp();
    // Six digits start at x 15 and step by 9; two digits sit at 38 and 58; seven digits give none.
    const std::vector<int> six{15, 24, 33, 42, 51, 60};
    EXPECT_EQ(shell::ClockDigitX(6), six);
    EXPECT_EQ(shell::ClockDigitX(2), (std::vector<int>{38, 58}));
    EXPECT_TRUE(shell::ClockDigitX(7).empty());
    // Minute 0 gives figure 1, and both 17 and 59 give figure 6.
    EXPECT_EQ(shell::ClockFigureOfMinute(0), 1);
    EXPECT_EQ(shell::ClockFigureOfMinute(17), 6);
    EXPECT_EQ(shell::ClockFigureOfMinute(59), 6);

    struct Size {
        QSize screen;
        int items;
    };
    // 1520x1020 fits 5 sizes but one pixel less in height fits 4; 990x670 fits 3 while a width of
    // 989 fits only 2.
    const Size sizes[] = {{{1920, 1080}, 5}, {{1520, 1020}, 5}, {{1520, 1019}, 4}, {{1280, 1024}, 3},
                          {{1366, 768}, 3},  {{990, 670}, 3},   {{989, 1000}, 2}, {{800, 600}, 2}};
    for (const Size& s : sizes) {
        EXPECT_EQ(shell::FittingWindowSizes(s.screen), s.items) << s.screen.width() << "x" << s.screen.height();
    }

    // Language 8 picks the caption picture; language 0 is set back before the hints are checked.
    words::SetLanguage(8);
    EXPECT_EQ(shell::CaptionPictureName(8), "CapEng");
    EXPECT_EQ(shell::EditionPictureName(1, true), "Net__Rus");
    EXPECT_EQ(shell::EditionPictureName(3, false), "EliteFra");
    words::SetLanguage(0);
    // Empty clock data gives NO CONNECT; data with the flag set shows the name.
    EXPECT_EQ(shell::ClockFigureHint(1, {}), "Dynamic IQ for Windows (percent): NO CONNECT");
    EXPECT_EQ(shell::ClockFigureHint(3, {}), "Best Windows Player: No: NO CONNECT");
    EXPECT_EQ(shell::ClockFigureHint(4, {true, "12", "Ann", ""}), "Best Android Player: Ann");

    // The back change group follows the back style.
    EXPECT_EQ(shell::BackChangeView(9, false).Selected, 2);
    EXPECT_EQ(shell::BackChangeView(9, true).Enabled, (std::array<bool, 3>{false, false, true}));
    EXPECT_EQ(shell::BackChangeView(3, true).Selected, 1);
    EXPECT_EQ(shell::BackChangeView(12, false).Enabled, (std::array<bool, 3>{true, true, false}));
}

TEST(MenuScreen, SmallAndLargeWindowPiecesHintsAndTicks) {
    for (const int size : {1, 5}) {
        DataDir data(size);
        shell::TForm1 form;
        ToMenu(form);
        shell::TMenuScreen* menu = form.MenuScreen();
        // The expected layout is computed from the view's own layout, so the test follows whatever
        // the layout code gives for each size.
        const table::MenuScreen expected = table::LayoutMenuScreen(form.View()->Layout(), false);
        EXPECT_EQ(form.Button6()->geometry(), R(expected.Button6)) << size;
        EXPECT_EQ(menu->ImAc()->geometry(), R(expected.RightIcons[3]));
        EXPECT_TRUE(menu->ImAc()->isVisible());
        EXPECT_EQ(menu->ImAc()->toolTip(), "You are not logged in to your account!");
        EXPECT_EQ(menu->ImTR()->toolTip(), "Online-Tournament");
        EXPECT_EQ(menu->ImageAdvL2()->toolTip(), "Download \"Morvane.apk\"");
        // No store link is known, so the Google Play icon never shows.
        EXPECT_FALSE(menu->ImageAdvL3()->isVisible());
        // Idle: no news and no chat waiting, so the small icons stay hidden.
        EXPECT_FALSE(menu->NewsIcon()->isVisible());
        EXPECT_FALSE(menu->ChatIcon()->isVisible());
        // The clocks, the radio and the news icon show only in the large window.
        EXPECT_EQ(menu->ImClock1()->isVisible(), size == 5);
        EXPECT_EQ(menu->ImClock2()->isVisible(), size == 5);
        EXPECT_EQ(menu->ImRadio()->isVisible(), size == 5);
        EXPECT_EQ(menu->ImNews()->isVisible(), size == 5);
        if (size == 5) {
            EXPECT_TRUE(menu->ImClock2()->toolTip().endsWith(": NO CONNECT")) << menu->ImClock2()->toolTip().toStdString();
            EXPECT_EQ(menu->ImRadio()->toolTip(), "Qul Internet-Radio: ");
            EXPECT_EQ(menu->ImClock1()->geometry(), R(expected.ImClock1));
            EXPECT_FALSE(menu->ImClock1()->Picture().isNull());
        }
        // Animations are off in the test settings: the two stand on frames 0 and 1.
        EXPECT_EQ(menu->RxGIFAn1()->currentFrameNumber(), 0);
        EXPECT_EQ(menu->RxGIFAn2()->currentFrameNumber(), 1);
        EXPECT_EQ(menu->RxGIFAn1()->state(), QMovie::NotRunning);
        // The flames move with Timer1.
        EXPECT_EQ(form.Timer1().interval(), 20);
        const int phase = menu->FlamePhase();
        EXPECT_TRUE(WaitUntil([&] { return menu->FlamePhase() != phase; }, 2000));
        // A click on the tournament icon asks to log in first.
        QString message;
        // The answer is queued before the click, because the message box runs modally inside it;
        // its text is captured into message.
        AnswerMessage(&message, QMessageBox::Ok);
        QTest::mouseClick(menu->ImTR(), Qt::LeftButton);
        EXPECT_EQ(message, "Log in to your account!");
        EXPECT_TRUE(form.close());
    }
}

TEST(OptionsDialog, OpeningKeepsTheWindowSizeAndASizeChangeRelaysTheMenu) {
    DataDir data(1);
    shell::TForm1 form;
    ToMenu(form);
    // Size 1 opens at 760x500.
    ASSERT_EQ(form.size(), QSize(760, 500));
    WithOptions(form, [&](shell::TFormOptions& dialog) {
        EXPECT_EQ(form.size(), QSize(760, 500));
        EXPECT_EQ(form.Settings.WindowSize, 1);
        EXPECT_TRUE(dialog.SizeListReady());
        EXPECT_EQ(dialog.ComboBoxWSize->count(), 5);
        EXPECT_EQ(dialog.ComboBoxWSize->currentIndex(), 0);
        EXPECT_TRUE(dialog.CheckBoxSG1->isEnabled());

        // Index 2 sets WindowSize 3 and resizes the window to 990x650 at once, while the dialog is
        // still open.
        dialog.ComboBoxWSize->setCurrentIndex(2);
        EXPECT_EQ(form.Settings.WindowSize, 3);
        EXPECT_EQ(form.size(), QSize(990, 650));
        EXPECT_EQ(dialog.toolTip(), "990 x 650");
        const table::MenuScreen m = table::LayoutMenuScreen(form.View()->Layout(), false);
        EXPECT_EQ(form.Button6()->geometry(), R(m.Button6));
        EXPECT_EQ(form.ClubButton(5)->geometry(), R(m.ClubButton[5]));
        // The account icon's left edge is 53 pixels from the right, 990 - 53 = 937.
        EXPECT_EQ(form.MenuScreen()->ImAc()->geometry().left(), 990 - 53);
        EXPECT_EQ(form.View()->Layout().CardWidth, 92);
        // Recording rounds is offered for the small window only.
        EXPECT_FALSE(dialog.CheckBoxSG1->isEnabled());
        EXPECT_FALSE(form.Settings.SaveAsGif);
    });
    // LastOptionsPage is the page shown when the dialog closed: 0 here, 4 after the second
    // opening, and the third opening starts on it.
    EXPECT_EQ(form.LastOptionsPage(), 0);
    // A second opening at the new size changes nothing either.
    WithOptions(form, [&](shell::TFormOptions& dialog) {
        EXPECT_EQ(form.size(), QSize(990, 650));
        EXPECT_EQ(dialog.ComboBoxWSize->currentIndex(), 2);
        // The large font at 150 percent: the menu buttons grow at once; a
        // value outside 50..150 is never taken.
        dialog.PageControl1->setCurrentIndex(4);
        const int before = QFontMetrics(form.Button6()->font()).height();
        // 150 is taken, while 400 is refused and the setting stays 150.
        dialog.SpinEdit1->setValue(150);
        EXPECT_EQ(form.Settings.DecorFontPct, 150);
        EXPECT_GT(QFontMetrics(form.Button6()->font()).height(), before);
        dialog.SpinEdit1->setValue(400);
        EXPECT_EQ(form.Settings.DecorFontPct, 150);
        // Button2 resets the percentage to 100 in both the setting and the spin box.
        QTest::mouseClick(dialog.Button2, Qt::LeftButton);
        EXPECT_EQ(form.Settings.DecorFontPct, 100);
        EXPECT_EQ(dialog.SpinEdit1->value(), 100);
    });
    EXPECT_EQ(form.size(), QSize(990, 650));
    EXPECT_EQ(form.LastOptionsPage(), 4);
    WithOptions(form, [&](shell::TFormOptions& dialog) { EXPECT_EQ(dialog.PageControl1->currentIndex(), 4); });
    EXPECT_TRUE(form.close());
}

TEST(OptionsDialog, BackStyleCouplingAndLibraryFallbacks) {
    DataDir data(1);
    // Only the B card library is present.
    data.AddLibraries({"QulCards06B.dll"});
    shell::TForm1 form;
    ToMenu(form);
    WithOptions(form, [&](shell::TFormOptions& dialog) {
        dialog.PageControl1->setCurrentIndex(2);
        // Back style 9 checks and enables only the third change item; style 3 then checks the
        // first one and disables the third.
        dialog.ComboBox2->setCurrentIndex(9);
        EXPECT_EQ(form.Settings.BackStyle, 9);
        EXPECT_TRUE(dialog.BackChangeItems[2]->isChecked());
        EXPECT_TRUE(dialog.BackChangeItems[2]->isEnabled());
        EXPECT_FALSE(dialog.BackChangeItems[0]->isEnabled());
        EXPECT_FALSE(dialog.BackChangeItems[1]->isEnabled());
        EXPECT_EQ(form.View()->Graphics().Choice.BackStyle, 9);
        dialog.ComboBox2->setCurrentIndex(3);
        EXPECT_TRUE(dialog.BackChangeItems[0]->isChecked());
        EXPECT_FALSE(dialog.BackChangeItems[2]->isEnabled());
        // Clicking the second item sets BackChange.
        dialog.BackChangeItems[1]->click();
        EXPECT_TRUE(form.Settings.BackChange);

        // Library A is missing: the card style falls back to the built-in
        // one with one notice, and the list shows it.
        dialog.PageControl1->setCurrentIndex(1);
        // Style 12 needs library A: the style drops to 0, the list follows, and one notice names
        // the missing file.
        dialog.ComboBox1->setCurrentIndex(12);
        EXPECT_EQ(form.Settings.CardStyle, 0);
        EXPECT_EQ(dialog.ComboBox1->currentIndex(), 0);
        ASSERT_NE(Notice(form), nullptr);
        EXPECT_EQ(Notice(form)->text(), "Can`t find the file QulCards06A.dll");
        CloseNotices(form);
        // A narrow style of library B at the small size.
        dialog.ComboBox1->setCurrentIndex(33);
        EXPECT_EQ(form.Settings.CardStyle, 33);
        // No notice appears, because library B is present.
        EXPECT_EQ(Notice(form), nullptr);
        // The download buttons of the present library are dimmed.
        EXPECT_FALSE(dialog.DownloadButton("ButtonDLLCardsB_1")->isEnabled());
        EXPECT_EQ(dialog.DownloadButton("ButtonDLLCardsB_1")->KLightSB(), 50);
        EXPECT_TRUE(dialog.DownloadButton("ButtonDLLCardsA_1")->isEnabled());

        // No background library: texture 5 falls back to texture 2, green.
        dialog.PageControl1->setCurrentIndex(5);
        // Index 4 is texture 5; without the background library the setting becomes 2 and the list
        // index 1.
        dialog.ComboBoxBG1->setCurrentIndex(4);
        EXPECT_EQ(form.Settings.BgTexture, 2);
        EXPECT_EQ(dialog.ComboBoxBG1->currentIndex(), 1);
        CloseNotices(form);
    });
    EXPECT_TRUE(form.close());
}

TEST(OptionsDialog, WithoutTheDesignLibraryTheBurstBoxesAreOffAndPurpleFallsBack) {
    DataDir data(1);
    shell::TForm1 form;
    ToMenu(form);
    // BurstOnButtons starts true, so turning it off below is done by the dialog.
    ASSERT_TRUE(form.Settings.BurstOnButtons);
    WithOptions(form, [&](shell::TFormOptions& dialog) {
        dialog.PageControl1->setCurrentIndex(8);
        // Without the design library both burst boxes are disabled and unchecked, and both burst
        // settings are turned off.
        EXPECT_FALSE(dialog.CheckBoxD1->isEnabled());
        EXPECT_FALSE(dialog.CheckBoxD2->isEnabled());
        EXPECT_FALSE(dialog.CheckBoxD1->isChecked());
        EXPECT_FALSE(form.Settings.BurstOnButtons);
        EXPECT_FALSE(form.Settings.BurstOnCards);
        // Entry 3 needs the library: a notice appears, the list returns to 0, DialogDesign4 stays
        // off, DialogDesign is 2 and the height stays 375.
        dialog.ComboBoxD3->setCurrentIndex(3);
        ASSERT_NE(Notice(form), nullptr);
        EXPECT_EQ(Notice(form)->text(), "Can`t find the file QulCGraph1.dll");
        CloseNotices(form);
        EXPECT_EQ(dialog.ComboBoxD3->currentIndex(), 0);
        EXPECT_FALSE(form.Settings.DialogDesign4);
        EXPECT_EQ(form.Settings.DialogDesign, 2);
        EXPECT_EQ(dialog.height(), 375);
        // ComboBoxD2 also falls back from 1 to 0.
        dialog.ComboBoxD2->setCurrentIndex(1);
        EXPECT_EQ(dialog.ComboBoxD2->currentIndex(), 0);
        CloseNotices(form);
    });
    EXPECT_TRUE(form.close());

    // With the library beside the data folder the boxes can be used and the
    // purple design takes its own layout.
    DataDir withLibrary(1);
    withLibrary.AddLibraries({"QulCGraph1.dll"});
    shell::TForm1 purple;
    ToMenu(purple);
    WithOptions(purple, [&](shell::TFormOptions& dialog) {
        dialog.PageControl1->setCurrentIndex(8);
        EXPECT_TRUE(dialog.CheckBoxD1->isEnabled());
        EXPECT_TRUE(dialog.CheckBoxD1->isChecked());
        // With the library, entry 3 sets DialogDesign4 and a height of 400; entry 2 sets
        // DialogDesign 3 and a height of 410.
        dialog.ComboBoxD3->setCurrentIndex(3);
        EXPECT_EQ(Notice(purple), nullptr);
        EXPECT_TRUE(purple.Settings.DialogDesign4);
        EXPECT_EQ(dialog.height(), 400);
        dialog.ComboBoxD3->setCurrentIndex(2);
        EXPECT_EQ(purple.Settings.DialogDesign, 3);
        EXPECT_EQ(dialog.height(), 410);
        // The design entry goes back to 0 and the first box is unticked before Ok.
        dialog.ComboBoxD3->setCurrentIndex(0);
        dialog.CheckBoxD1->setChecked(false);
    });
    EXPECT_TRUE(purple.close());
}

TEST(OptionsDialog, LanguageSwitchRenamesEveryItemAndKeepsTheFontEntry) {
    DataDir data(1);
    shell::TForm1 form;
    ToMenu(form);
    WithOptions(form, [&](shell::TFormOptions& dialog) {
        dialog.PageControl1->setCurrentIndex(4);
        // Font entry 2 is chosen before the switch to Russian; both the entry and the font face
        // must survive the relabelling.
        dialog.ComboBoxFont->setCurrentIndex(2);
        EXPECT_EQ(dialog.FontComboBox1->currentText(), "FixedSys");
        const int ru = 1;
        dialog.ComboBoxLan->setCurrentIndex(ru);
        EXPECT_EQ(form.Settings.LangId, ru);
        EXPECT_EQ(words::Language(), ru);
        EXPECT_EQ(dialog.ComboBoxFont->currentIndex(), 2);
        EXPECT_EQ(dialog.FontComboBox1->currentText(), "FixedSys");
        const words::Table ui = words::Table::Ui;
        // Entry 2 is ui word 288 followed by " 1".
        EXPECT_EQ(dialog.ComboBoxFont->itemText(2), Word(ui, 288, ru) + " 1");
        // The five size items use ui words 44, 48, 45, 46 and 47, in this order rather than in
        // sequence.
        const int sizeWords[5] = {44, 48, 45, 46, 47};
        for (int i = 0; i < dialog.ComboBoxWSize->count(); ++i) {
            EXPECT_EQ(dialog.ComboBoxWSize->itemText(i), Word(ui, sizeWords[i], ru)) << i;
        }
        // The 48 card styles use words 304 to 351 and the 10 textures use words 365 to 374.
        for (int i = 0; i < 48; ++i) {
            EXPECT_EQ(dialog.ComboBox1->itemText(i), Word(ui, 304 + i, ru)) << i;
        }
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(dialog.ComboBoxBG1->itemText(i), Word(ui, 365 + i, ru)) << i;
        }
        EXPECT_EQ(dialog.ComboBoxBG2->itemText(6), Word(ui, 378, ru));
        EXPECT_EQ(dialog.ComboBox2->itemText(8), Word(ui, 352, ru));
        EXPECT_EQ(dialog.ComboBoxSG1->itemText(1), Word(ui, 295, ru));
        EXPECT_EQ(dialog.ComboBoxD3->itemText(0), Word(ui, 389, ru));
        EXPECT_EQ(dialog.AceItems[1]->text(), Word(words::Table::Game, 443, ru));
        EXPECT_EQ(dialog.PageControl1->tabText(0), Word(ui, 30, ru));
        // Tab 7 keeps its fixed DLL label in every language.
        EXPECT_EQ(dialog.PageControl1->tabText(7), "DLL");
        EXPECT_EQ(dialog.ComboBoxLan->itemText(ru), QString::fromUtf8("Русский"));
        // The main window follows at once.
        EXPECT_EQ(form.Button10()->text(), Word(ui, 2, ru));
        EXPECT_EQ(form.MenuScreen()->Look().LangId, ru);
        // The language is set back to 0 before the dialog closes.
        dialog.ComboBoxLan->setCurrentIndex(0);
    });
    EXPECT_TRUE(form.close());
}

TEST(HistoryViewer, OpensFromTheMenuAndRemembersItsFile) {
    DataDir data(1);
    records::HisStr entry;
    entry.HName = "Viewer";
    entry.HKon = 2;
    entry.HRes = 7;
    // One entry is written to the History folder before the window starts, so the history button
    // is enabled and the viewer lists one file.
    ASSERT_TRUE(records::AppendHistory(data.Path() / "History", "Morvane", std::span(&entry, 1)).Saved);
    shell::TForm1 form;
    ToMenu(form);
    EXPECT_TRUE(form.BHistory()->isEnabled());
    QStringList files;
    int rows = 0;
    // The list and the row count are copied out inside the handler and checked after the click
    // returns.
    WhenModal([&](QWidget* modal) {
        auto* viewer = qobject_cast<historyview::TFHistory*>(modal);
        ASSERT_NE(viewer, nullptr);
        for (int i = 0; i < viewer->ListBox1()->count(); ++i) {
            files << viewer->ListBox1()->item(i)->text();
        }
        rows = viewer->StringGrid1()->rowCount();
        viewer->accept();
    });
    QTest::mouseClick(form.BHistory(), Qt::LeftButton);
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files[0].startsWith("File I0001 "));
    EXPECT_GE(rows, 1);
    // FileShown holds the file shown when the viewer closed.
    EXPECT_EQ(form.HistoryState().FileShown, 1);
    EXPECT_TRUE(form.close());
}

// A one-file HTTP server on 127.0.0.1 in a thread of its own: the download
// blocks the window's thread, as every request of the program does.
class FileServer {
public:
    // Port 0 on loopback lets the system pick a free port; if bind or listen fails, the port stays
    // 0 and no thread starts, which the test catches as Port() == 0.
    FileServer(std::string path, QByteArray body) : path_(std::move(path)), body_(std::move(body)) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        int yes = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd_, 4) != 0) {
            return;
        }
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // The thread starts only after port_ is set.
        thread_ = std::thread([this] { Serve(); });
    }
    ~FileServer() {
        // stop_ is set first, then shutdown wakes a blocked accept, so the thread returns and can
        // be joined.
        stop_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        if (thread_.joinable()) {
            thread_.join();
        }
    }
    int Port() const { return port_; }
    int Requests() const { return requests_; }

private:
    // Connections are handled one at a time: read up to the blank line that ends the headers,
    // answer, close.
    void Serve() {
        while (!stop_) {
            const int client = ::accept(fd_, nullptr, nullptr);
            if (client < 0) {
                return;
            }
            std::string request;
            char buffer[2048];
            // The request is read until the header end appears or the peer stops sending; any body
            // is never read.
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
                if (n <= 0) {
                    break;
                }
                request.append(buffer, static_cast<std::size_t>(n));
            }
            // Every accepted connection counts, whether or not its path matches.
            ++requests_;
            // Only a request line that starts with GET, the exact path and a space counts as
            // found; anything else gets a 404 whose body is "missing".
            const bool found = request.rfind("GET " + path_ + " ", 0) == 0;
            const QByteArray body = found ? body_ : QByteArray("missing");
            // Content-Length together with Connection: close tells the client where the body ends.
            const QByteArray head = QByteArray(found ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n") +
                                    "Content-Length: " + QByteArray::number(body.size()) +
                                    "\r\nConnection: close\r\n\r\n";
            const QByteArray answer = head + body;
            // send may write only part of the answer, so it loops until every byte is out;
            // MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE.
            for (qsizetype sent = 0; sent < answer.size();) {
                const ssize_t n = ::send(client, answer.constData() + sent, static_cast<std::size_t>(answer.size() - sent),
                                         MSG_NOSIGNAL);
                if (n <= 0) {
                    break;
                }
                sent += n;
            }
            ::close(client);
        }
    }

    std::string path_;
    QByteArray body_;
    int fd_ = -1;
    int port_ = 0;
    // These two are atomic because the serving thread and the test thread both use them.
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::thread thread_;
};

TEST(OptionsDialog, DownloadButtonFetchesTheLibraryIntoTheParentFolder) {
    QFile built(QString(MORVANE_BIN_DIR) + "/QulCGraph1.dll");
    ASSERT_TRUE(built.open(QIODevice::ReadOnly));
    const QByteArray library = built.readAll();
    // The freshly built design library is served at the path the download asks for.
    FileServer server("/downloads/progr/cards/QulCGraph1.dll", library);
    ASSERT_GT(server.Port(), 0);
    // The service variable points the program's requests at this server until it is unset below.
    qputenv("MORVANE_SERVICE", ("http://127.0.0.1:" + QByteArray::number(server.Port()) + "/").constData());

    DataDir data(1);
    shell::TForm1 form;
    ToMenu(form);
    WithOptions(form, [&](shell::TFormOptions& dialog) {
        dialog.PageControl1->setCurrentIndex(7);
        widgets::TQulCardsButton* graph = dialog.DownloadButton("ButtonDLLGraph");
        widgets::TQulCardsButton* radio = dialog.DownloadButton("ButtonDLLRadio");
        ASSERT_TRUE(graph->isEnabled());
        // A file the server does not have: the button stays enabled.
        QTest::mouseClick(radio, Qt::LeftButton);
        EXPECT_TRUE(radio->isEnabled());
        EXPECT_FALSE(std::filesystem::exists(data.Parent() / "QulRadio02.dll"));

        // After the download, the file in the parent folder equals the served bytes, and both
        // design download buttons are disabled.
        QTest::mouseClick(graph, Qt::LeftButton);
        const auto saved = data.Parent() / "QulCGraph1.dll";
        ASSERT_TRUE(std::filesystem::exists(saved));
        QFile file(QString::fromStdString(saved.string()));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), library);
        EXPECT_FALSE(graph->isEnabled());
        EXPECT_FALSE(dialog.DownloadButton("ButtonDLLGraph_1")->isEnabled());
        // The design library is there now: the burst boxes can be ticked.
        EXPECT_TRUE(dialog.CheckBoxD1->isEnabled());
    });
    // Two requests were made: the missing radio file and the design library.
    EXPECT_EQ(server.Requests(), 2);
    qunsetenv("MORVANE_SERVICE");
    EXPECT_TRUE(form.close());
}

void Save(const QImage& image, const QString& name) {
    QDir().mkpath(MORVANE_SCREEN_DIR);
    // A null image fails the test and returns before anything is saved.
    ASSERT_FALSE(image.isNull()) << name.toStdString();
    image.save(QString(MORVANE_SCREEN_DIR) + "/" + name + ".png");
}

TEST(Screens, MenuWithTheLibrariesAndEveryOptionsTab) {
    const QStringList libraries{"QulCards06A.dll", "QulCards06B.dll", "QulCards06C.dll", "QulBackG03.dll",
                                "QulCGraph1.dll",  "QulCalendar01.dll"};
    for (const int size : {1, 5}) {
        DataDir data(size);
        data.AddLibraries(libraries);
        // All six libraries are added and card style 14 is set; both sizes get a menu shot, and
        // only the small one goes through the dialog.
        data.Configure([](settings::TSettings& s) { s.CardStyle = 14; });
        shell::TForm1 form;
        ToMenu(form);
        // The calendar library is present, so both panels show.
        EXPECT_TRUE(form.Calendar()->Shown());
        EXPECT_TRUE(form.Calendar()->ImCalL()->isVisible());
        Save(form.grab().toImage(), QString("menu-calendar-") + (size == 1 ? "small" : "large"));
        if (size != 1) {
            EXPECT_TRUE(form.close());
            continue;
        }
        WithOptions(form, [&](shell::TFormOptions& dialog) {
            const char* names[9] = {"general", "cards", "decks", "game", "fonts", "bg", "savegames", "dll", "design"};
            for (int i = 0; i < 9; ++i) {
                dialog.PageControl1->setCurrentIndex(i);
                // Events are processed after each page switch, so the grab shows the painted page.
                QCoreApplication::processEvents();
                Save(dialog.grab().toImage(), QString("options-") + names[i]);
            }
            for (const int entry : {1, 2, 3}) {
                dialog.ComboBoxD3->setCurrentIndex(entry);
                QCoreApplication::processEvents();
                // Entries 1 to 3 are saved as design2 to design4.
                Save(dialog.grab().toImage(), QString("options-design%1").arg(entry + 1));
            }
            // The design entry and both burst boxes are reset before Ok.
            dialog.ComboBoxD3->setCurrentIndex(0);
            dialog.CheckBoxD1->setChecked(false);
            dialog.CheckBoxD2->setChecked(false);
        });
        // No notice is left open, since every library is present.
        EXPECT_EQ(Notice(form), nullptr);
        EXPECT_TRUE(form.close());
    }
}

}  // namespace
