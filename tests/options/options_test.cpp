// The options dialog acting on the main window, its tabs in every design and
// the library download.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QRegion>
#include <QTabBar>
#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "calendarview/calendar_panels.h"
#include "options/background_tab.h"
#include "options/cards_tab.h"
#include "options/decks_tab.h"
#include "options/design_tab.h"
#include "options/fonts_tab.h"
#include "options/game_tab.h"
#include "options/general_tab.h"
#include "options/option_choices.h"
#include "options/options_dialog.h"
#include "options/save_games_tab.h"
#include "options/tab_rows.h"
#include "widgets/texts.h"
#include "shell_support.h"
#include "words/words.h"

namespace {

using namespace shelltest;

QString Word(words::Table table, int row, int lang) {
    const std::string_view text = words::WordIn(table, row, lang);
    // The string_view need not end in a null, so its size is passed explicitly.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Starts the window and leaves the title screen for the menu.
void ToMenu(shell::TForm1& form) {
    Start(form);
    ASSERT_TRUE(form.StartupDone);
    // Space leaves the title screen. MenuShown must hold afterwards, or later clicks would reach
    // buttons that are not up.
    QTest::keyClick(&form, Qt::Key_Space);
    ASSERT_TRUE(form.MenuShown);
}

// Opens the options dialog from the menu and runs `act` on it; the dialog
// is closed with "Ok" afterwards.
void WithOptions(shell::TForm1& form, const std::function<void(options::TFormOptions&)>& act) {
    bool ran = false;
    // The handler is registered before the Options click below, because that click blocks in the
    // modal loop until the dialog closes.
    WhenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<options::TFormOptions*>(modal);
        // Any other modal is closed so the blocking click returns instead of hanging the test.
        if (!dialog) {
            ADD_FAILURE() << "not the options dialog: " << modal->metaObject()->className();
            modal->close();
            return;
        }
        ran = true;
        act(*dialog);
        // Ok ends the modal loop, which lets the Options click return and the LastOptionsPage
        // checks see the page that was shown.
        QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    });
    QTest::mouseClick(form.MenuButtons().OptionsButton(), Qt::LeftButton);
    EXPECT_TRUE(ran);
}

// The design's height grows by the rows of tabs beyond the first.
int ExtraTabRows(options::TFormOptions& dialog) {
    // For example, three rows of 20 pixels add (3 - 1) * 20 = 40 pixels; a single row adds
    // nothing.
    return (dialog.TabRows()->Rows() - 1) * dialog.TabRows()->RowHeight();
}

QMessageBox* Notice(shell::TForm1& form) { return form.findChild<QMessageBox*>("AttentionNotice"); }

void CloseNotices(shell::TForm1& form) {
    while (QMessageBox* box = Notice(form)) {
        // A closed box stays a child of the form unless it is deleted. Its name is cleared first,
        // or the loop would find it again and never end.
        box->setObjectName(QString());
        box->close();
    }
}

// Turns a layout rectangle into a QRect so button geometries can be compared with the computed
// menu layout.
QRect R(const table::Rect& r) { return QRect(r.Left, r.Top, r.Width, r.Height); }

TEST(OptionChoices, SizeListAndBackChangeGroup) {
    struct Size {
        QSize screen;
        int items;
    };
    // The pairs sit on either side of a bound. 1520x1020 gives 5 but 1520x1019 gives 4, and
    // 990x670 gives 3 but 989x1000 gives 2, so height and width each limit the count.
    const Size sizes[] = {{{1920, 1080}, 5}, {{1520, 1020}, 5}, {{1520, 1019}, 4}, {{1280, 1024}, 3},
                          {{1366, 768}, 3},  {{990, 670}, 3},   {{989, 1000}, 2}, {{800, 600}, 2}};
    for (const Size& s : sizes) {
        EXPECT_EQ(options::FittingWindowSizes(s.screen), s.items) << s.screen.width() << "x" << s.screen.height();
    }

    // The back change group follows the back style.
    EXPECT_EQ(options::BackChangeView(9, false).Selected, 2);
    // With change on, style 9 enables only the third item. Style 12 without it enables the first
    // two, and style 3 selects item 1.
    EXPECT_EQ(options::BackChangeView(9, true).Enabled, (std::array<bool, 3>{false, false, true}));
    EXPECT_EQ(options::BackChangeView(3, true).Selected, 1);
    EXPECT_EQ(options::BackChangeView(12, false).Enabled, (std::array<bool, 3>{true, true, false}));
}

TEST(OptionsDialog, OpeningKeepsTheWindowSizeAndASizeChangeRelaysTheMenu) {
    DataDir data(1);
    shell::TForm1 form;
    ToMenu(form);
    ASSERT_EQ(form.size(), QSize(760, 500));
    WithOptions(form, [&](options::TFormOptions& dialog) {
        EXPECT_EQ(form.size(), QSize(760, 500));
        EXPECT_EQ(form.Settings.WindowSize, 1);
        EXPECT_TRUE(dialog.SizeListReady());
        EXPECT_EQ(dialog.General().sizeList->count(), 5);
        EXPECT_EQ(dialog.General().sizeList->currentIndex(), 0);
        EXPECT_TRUE(dialog.SaveGames().saveBox->isEnabled());

        dialog.General().sizeList->setCurrentIndex(2);
        // List index 2 gives WindowSize 3, so the setting counts from 1 while the list counts from
        // 0.
        EXPECT_EQ(form.Settings.WindowSize, 3);
        EXPECT_EQ(form.size(), QSize(990, 650));
        EXPECT_EQ(dialog.toolTip(), "990 x 650");
        // The menu is laid out again for the new size. The buttons must match what
        // LayoutMenuScreen computes from the view's current layout.
        const table::MenuScreen m = table::LayoutMenuScreen(form.View()->Layout(), false);
        EXPECT_EQ(form.MenuButtons().NewPlayerButton()->geometry(), R(m.Button6));
        EXPECT_EQ(form.MenuButtons().ClubButton(5)->geometry(), R(m.ClubButton[5]));
        // At width 990 the ImAc image sits 53 pixels from the right edge, at left 937.
        EXPECT_EQ(form.MenuScreen()->ImAc()->geometry().left(), 990 - 53);
        EXPECT_EQ(form.View()->Layout().CardWidth, 92);
        // Recording rounds is offered for the small window only.
        EXPECT_FALSE(dialog.SaveGames().saveBox->isEnabled());
        EXPECT_FALSE(form.Settings.SaveAsGif);
    });
    // LastOptionsPage keeps the page shown when Ok was clicked, and the next opening starts there,
    // as the third opening below checks.
    EXPECT_EQ(form.LastOptionsPage(), 0);
    // A second opening at the new size changes nothing either.
    WithOptions(form, [&](options::TFormOptions& dialog) {
        EXPECT_EQ(form.size(), QSize(990, 650));
        EXPECT_EQ(dialog.General().sizeList->currentIndex(), 2);
        // The large font at 150 percent: the menu buttons grow at once; a
        // value outside 50..150 is never taken.
        dialog.Tabs()->setCurrentIndex(4);
        const int before = QFontMetrics(form.MenuButtons().NewPlayerButton()->font()).height();
        dialog.Fonts().percentSpin->setValue(150);
        EXPECT_EQ(form.Settings.DecorFontPct, 150);
        EXPECT_GT(QFontMetrics(form.MenuButtons().NewPlayerButton()->font()).height(), before);
        dialog.Fonts().percentSpin->setValue(400);
        EXPECT_EQ(form.Settings.DecorFontPct, 150);
        // Defaults resets both the setting and the spin box to 100.
        QTest::mouseClick(dialog.Fonts().defaultsButton, Qt::LeftButton);
        EXPECT_EQ(form.Settings.DecorFontPct, 100);
        EXPECT_EQ(dialog.Fonts().percentSpin->value(), 100);
    });
    EXPECT_EQ(form.size(), QSize(990, 650));
    EXPECT_EQ(form.LastOptionsPage(), 4);
    WithOptions(form, [&](options::TFormOptions& dialog) { EXPECT_EQ(dialog.Tabs()->currentIndex(), 4); });
    EXPECT_TRUE(form.close());
}

TEST(OptionsDialog, BackStyleCouplingAndLibraryFallbacks) {
    DataDir data(1);
    // Only library B is present, so library A's styles fall back while B's styles are taken.
    data.AddLibraries({"QulCards06B.dll"});
    shell::TForm1 form;
    ToMenu(form);
    WithOptions(form, [&](options::TFormOptions& dialog) {
        dialog.Tabs()->setCurrentIndex(2);
        // The list shows the chosen backs beside it.
        const QImage builtIn = dialog.Decks().preview->pixmap().toImage();
        ASSERT_FALSE(builtIn.isNull());
        // Pixel (30, 48) must be opaque; the preview is later compared whole against this image.
        EXPECT_NE(builtIn.pixelColor(30, 48).alpha(), 0);   // a back is drawn there
        // Style 9 checks and enables only the third change item, as BackChangeView(9, ...) gives.
        // The view's graphics take the style at once.
        dialog.Decks().backList->setCurrentIndex(9);
        EXPECT_NE(dialog.Decks().preview->pixmap().toImage(), builtIn);
        EXPECT_EQ(form.Settings.BackStyle, 9);
        EXPECT_TRUE(dialog.Decks().changeItems[2]->isChecked());
        EXPECT_TRUE(dialog.Decks().changeItems[2]->isEnabled());
        EXPECT_FALSE(dialog.Decks().changeItems[0]->isEnabled());
        EXPECT_FALSE(dialog.Decks().changeItems[1]->isEnabled());
        EXPECT_EQ(form.View()->Graphics().Choice.BackStyle, 9);
        // Style 3 moves the check to the first item and dims the third.
        dialog.Decks().backList->setCurrentIndex(3);
        EXPECT_TRUE(dialog.Decks().changeItems[0]->isChecked());
        EXPECT_FALSE(dialog.Decks().changeItems[2]->isEnabled());
        dialog.Decks().changeItems[1]->click();
        EXPECT_TRUE(form.Settings.BackChange);

        // Library A is missing: the card style falls back to the built-in
        // one with one notice, and the list shows it.
        dialog.Tabs()->setCurrentIndex(1);
        dialog.Cards().styleList->setCurrentIndex(12);
        EXPECT_EQ(form.Settings.CardStyle, 0);
        EXPECT_EQ(dialog.Cards().styleList->currentIndex(), 0);
        ASSERT_NE(Notice(form), nullptr);
        EXPECT_EQ(Notice(form)->text(), "Can`t find the file QulCards06A.dll");
        // The notice holds the options dialog too until it is read.
        EXPECT_EQ(QApplication::activeModalWidget(), Notice(form));
        CloseNotices(form);
        // A narrow style of library B at the small size.
        dialog.Cards().styleList->setCurrentIndex(33);
        EXPECT_EQ(form.Settings.CardStyle, 33);
        EXPECT_EQ(Notice(form), nullptr);
        // The download buttons of the present library are dimmed.
        EXPECT_FALSE(dialog.DownloadButton("ButtonDLLCardsB_1")->isEnabled());
        // A dimmed download button shows a KLightSB of 50.
        EXPECT_EQ(dialog.DownloadButton("ButtonDLLCardsB_1")->KLightSB(), 50);
        EXPECT_TRUE(dialog.DownloadButton("ButtonDLLCardsA_1")->isEnabled());

        // No background library: texture 5 falls back to texture 2, green.
        dialog.Tabs()->setCurrentIndex(5);
        // The list index is one below BgTexture. Index 4 stands for texture 5, and the fallback
        // texture 2 shows as index 1.
        dialog.Background().textureList->setCurrentIndex(4);
        EXPECT_EQ(form.Settings.BgTexture, 2);
        EXPECT_EQ(dialog.Background().textureList->currentIndex(), 1);
        CloseNotices(form);
    });
    EXPECT_TRUE(form.close());
}

TEST(OptionsDialog, EveryTabShowsAtOnceInEveryDesignAndLanguage) {
    DataDir data(1);
    data.AddLibraries({"QulCGraph1.dll"});
    shell::TForm1 form;
    ToMenu(form);
    WithOptions(form, [&](options::TFormOptions& dialog) {
        options::TTabRows* rows = dialog.TabRows();
        ASSERT_NE(rows, nullptr);
        // The tab widget's own bar is hidden, and the TTabRows buttons stand in for it.
        EXPECT_FALSE(dialog.Tabs()->tabBar()->isVisible());
        // Four designs times ten languages gives 40 layouts, each checked for visible tabs inside
        // the dialog, no overlap and texts that fit.
        for (int design = 0; design <= 3; ++design) {
            dialog.Design().dialogList->setCurrentIndex(design);
            ASSERT_EQ(Notice(form), nullptr) << design;
            for (int lang = 0; lang <= 9; ++lang) {
                dialog.General().languageList->setCurrentIndex(lang);
                const QString where = QString("design %1, language %2").arg(design).arg(lang);
                ASSERT_EQ(static_cast<int>(rows->Buttons().size()), dialog.Tabs()->count());
                // The region collects every tab placed so far, so each new tab is tested against
                // all earlier ones.
                QRegion taken;
                for (int i = 0; i < dialog.Tabs()->count(); ++i) {
                    QPushButton* tab = rows->Buttons()[static_cast<std::size_t>(i)];
                    const QRect r(tab->mapTo(&dialog, QPoint(0, 0)), tab->size());
                    EXPECT_TRUE(tab->isVisible()) << where.toStdString() << " tab " << i;
                    EXPECT_TRUE(dialog.rect().contains(r)) << where.toStdString() << " tab " << i;
                    EXPECT_FALSE(taken.intersects(r)) << where.toStdString() << " tab " << i;
                    taken += r;
                    EXPECT_EQ(tab->text(), dialog.Tabs()->tabText(i));
                    // The width is measured in bold, so a text that fits in bold also fits in the
                    // regular font.
                    QFont bold = tab->font();
                    bold.setBold(true);
                    EXPECT_LE(QFontMetrics(bold).horizontalAdvance(tab->text()), r.width())
                        << where.toStdString() << " " << tab->text().toStdString();
                }
                // The pages sit below the tabs and above "Ok".
                const QRect pages(dialog.Tabs()->mapTo(&dialog, QPoint(0, 0)), dialog.Tabs()->size());
                EXPECT_GE(pages.top(), taken.boundingRect().bottom()) << where.toStdString();
                EXPECT_LT(pages.bottom(), dialog.OkButton()->geometry().top()) << where.toStdString();
                EXPECT_TRUE(dialog.rect().contains(dialog.OkButton()->geometry())) << where.toStdString();
            }
        }
        // A click on a tab turns its page.
        QTest::mouseClick(rows->Buttons()[6], Qt::LeftButton);
        EXPECT_EQ(dialog.Tabs()->currentIndex(), 6);
        dialog.Tabs()->setCurrentIndex(2);
        EXPECT_TRUE(rows->Buttons()[2]->isChecked());
        // Language and design return to entry 0 before Ok, so the form's settings end as they
        // began.
        dialog.General().languageList->setCurrentIndex(0);
        dialog.Design().dialogList->setCurrentIndex(0);
    });
    EXPECT_TRUE(form.close());
}

TEST(OptionsDialog, WithoutTheDesignLibraryTheBurstBoxesAreOffAndPurpleFallsBack) {
    DataDir data(1);
    shell::TForm1 form;
    ToMenu(form);
    // Bursts start on in the settings; opening the options without the library switches them off
    // in the settings as well.
    ASSERT_TRUE(form.Settings.BurstOnButtons);
    WithOptions(form, [&](options::TFormOptions& dialog) {
        dialog.Tabs()->setCurrentIndex(8);
        EXPECT_FALSE(dialog.Design().burstButtonsBox->isEnabled());
        EXPECT_FALSE(dialog.Design().burstCardsBox->isEnabled());
        EXPECT_FALSE(dialog.Design().burstButtonsBox->isChecked());
        EXPECT_FALSE(form.Settings.BurstOnButtons);
        EXPECT_FALSE(form.Settings.BurstOnCards);
        // Entry 3 needs QulCGraph1.dll. Without it a notice shows, the list returns to 0,
        // DialogDesign4 stays off and DialogDesign stays 2.
        dialog.Design().dialogList->setCurrentIndex(3);
        ASSERT_NE(Notice(form), nullptr);
        EXPECT_EQ(Notice(form)->text(), "Can`t find the file QulCGraph1.dll");
        CloseNotices(form);
        EXPECT_EQ(dialog.Design().dialogList->currentIndex(), 0);
        EXPECT_FALSE(form.Settings.DialogDesign4);
        EXPECT_EQ(form.Settings.DialogDesign, 2);
        // Heights differ by design: 375 here, 400 for the purple design and 410 for entry 2, each
        // plus the extra tab rows.
        EXPECT_EQ(dialog.height(), 375 + ExtraTabRows(dialog));
        // The table design list refuses entry 1 here and returns to 0, possibly with a notice.
        dialog.Design().tableList->setCurrentIndex(1);
        EXPECT_EQ(dialog.Design().tableList->currentIndex(), 0);
        CloseNotices(form);
    });
    EXPECT_TRUE(form.close());

    // With the library beside the data folder the boxes can be used and the
    // purple design takes its own layout.
    DataDir withLibrary(1);
    withLibrary.AddLibraries({"QulCGraph1.dll"});
    shell::TForm1 purple;
    ToMenu(purple);
    WithOptions(purple, [&](options::TFormOptions& dialog) {
        dialog.Tabs()->setCurrentIndex(8);
        EXPECT_TRUE(dialog.Design().burstButtonsBox->isEnabled());
        EXPECT_TRUE(dialog.Design().burstButtonsBox->isChecked());
        dialog.Design().dialogList->setCurrentIndex(3);
        EXPECT_EQ(Notice(purple), nullptr);
        EXPECT_TRUE(purple.Settings.DialogDesign4);
        EXPECT_EQ(dialog.height(), 400 + ExtraTabRows(dialog));
        dialog.Design().dialogList->setCurrentIndex(2);
        // List entry 2 gives DialogDesign 3.
        EXPECT_EQ(purple.Settings.DialogDesign, 3);
        EXPECT_EQ(dialog.height(), 410 + ExtraTabRows(dialog));
        dialog.Design().dialogList->setCurrentIndex(0);
        // Design 0 and bursts off are restored before Ok.
        dialog.Design().burstButtonsBox->setChecked(false);
    });
    EXPECT_TRUE(purple.close());
}

TEST(OptionsDialog, LanguageSwitchRenamesEveryItemAndKeepsTheFontEntry) {
    DataDir data(1);
    shell::TForm1 form;
    ToMenu(form);
    WithOptions(form, [&](options::TFormOptions& dialog) {
        dialog.Tabs()->setCurrentIndex(4);
        // Entry 2 uses FixedSys. The switch must keep both the selected entry and its font.
        dialog.Fonts().entryList->setCurrentIndex(2);
        EXPECT_EQ(dialog.Fonts().fontList->currentText(), "FixedSys");
        const int ru = 1;
        dialog.General().languageList->setCurrentIndex(ru);
        EXPECT_EQ(form.Settings.LangId, ru);
        EXPECT_EQ(words::Language(), ru);
        EXPECT_EQ(dialog.Fonts().entryList->currentIndex(), 2);
        EXPECT_EQ(dialog.Fonts().fontList->currentText(), "FixedSys");
        const words::Table ui = words::Table::Ui;
        // The entry text is word 288 followed by its number " 1".
        EXPECT_EQ(dialog.Fonts().entryList->itemText(2), Word(ui, 288, ru) + " 1");
        // The size words are not in table order: 44, 48, 45, 46, 47.
        const int sizeWords[5] = {44, 48, 45, 46, 47};
        for (int i = 0; i < dialog.General().sizeList->count(); ++i) {
            EXPECT_EQ(dialog.General().sizeList->itemText(i), Word(ui, sizeWords[i], ru)) << i;
        }
        // The 48 card style names start at word 304 and the 10 texture names at word 365.
        for (int i = 0; i < 48; ++i) {
            EXPECT_EQ(dialog.Cards().styleList->itemText(i), Word(ui, 304 + i, ru)) << i;
        }
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(dialog.Background().textureList->itemText(i), Word(ui, 365 + i, ru)) << i;
        }
        EXPECT_EQ(dialog.Background().colourList->itemText(6), Word(ui, 378, ru));
        EXPECT_EQ(dialog.Decks().backList->itemText(8), Word(ui, 352, ru));
        EXPECT_EQ(dialog.SaveGames().captureList->itemText(1), Word(ui, 295, ru));
        EXPECT_EQ(dialog.Design().dialogList->itemText(0), Word(ui, 389, ru));
        EXPECT_EQ(dialog.Game().aceItems[1]->text(), Word(words::Table::Game, 443, ru));
        EXPECT_EQ(dialog.Tabs()->tabText(0), Word(ui, 30, ru));
        // Tab 7 reads "DLL" in every language.
        EXPECT_EQ(dialog.Tabs()->tabText(7), "DLL");
        // Each language item is shown in its own language.
        EXPECT_EQ(dialog.General().languageList->itemText(ru), QString::fromUtf8("Русский"));
        // The main window follows at once.
        EXPECT_EQ(form.MenuButtons().OptionsButton()->text(), Word(ui, 2, ru));
        EXPECT_EQ(form.MenuScreen()->Look().LangId, ru);
        dialog.General().languageList->setCurrentIndex(0);
    });
    EXPECT_TRUE(form.close());
}


// A one-file HTTP server on 127.0.0.1 in a thread of its own: the download
// blocks the window's thread, as every request of the program does.
class FileServer {
public:
    // Port 0 lets the system pick a free loopback port, which getsockname reads back. If bind or
    // listen fails, the port stays 0 and no thread starts, which the test catches with Port() > 0.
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
        thread_ = std::thread([this] { Serve(); });
    }
    ~FileServer() {
        // stop_ is set first. Shutting and closing the listening socket makes the blocked accept
        // fail, and Serve then returns.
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
    void Serve() {
        while (!stop_) {
            const int client = ::accept(fd_, nullptr, nullptr);
            if (client < 0) {
                return;
            }
            std::string request;
            char buffer[2048];
            // Reads only up to the blank line that ends the headers. A closed or failing
            // connection stops the read early, leaving a partial request.
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
                if (n <= 0) {
                    break;
                }
                request.append(buffer, static_cast<std::size_t>(n));
            }
            // Only the library downloads count: the window's own start-up
            // requests (remote configuration, playlist) are not the test's.
            const std::string line = request.substr(0, request.find("\r\n"));
            // Only request lines holding ".dll " count, i.e. a path ending in .dll followed by the
            // space before the HTTP version.
            if (line.find(".dll ") != std::string::npos) {
                ++requests_;
            }
            // Only an exact "GET <path> " at the start is served. Any other request gets a 404
            // with the body "missing".
            const bool found = request.rfind("GET " + path_ + " ", 0) == 0;
            const QByteArray body = found ? body_ : QByteArray("missing");
            // Content-Length and Connection: close tell the client where the answer ends.
            const QByteArray head = QByteArray(found ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n") +
                                    "Content-Length: " + QByteArray::number(body.size()) +
                                    "\r\nConnection: close\r\n\r\n";
            const QByteArray answer = head + body;
            // Loops because send may take part of the data. MSG_NOSIGNAL keeps a client that hangs
            // up from raising SIGPIPE.
            for (qsizetype sent = 0; sent < answer.size();) {
                const ssize_t n =
                    ::send(client, answer.constData() + sent,
                           static_cast<std::size_t>(answer.size() - sent), MSG_NOSIGNAL);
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
    // Both counters are atomic because the serving thread writes them while the test thread reads
    // them.
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::thread thread_;
};

TEST(OptionsDialog, DownloadButtonFetchesTheLibraryIntoTheParentFolder) {
    QFile built(QString(MORVANE_BIN_DIR) + "/QulCGraph1.dll");
    ASSERT_TRUE(built.open(QIODevice::ReadOnly));
    const QByteArray library = built.readAll();
    // The path the download is expected to ask for; any other path gets a 404.
    FileServer server("/downloads/progr/cards/QulCGraph1.dll", library);
    ASSERT_GT(server.Port(), 0);
    // The service base points at this server, and it is unset again after the test.
    qputenv("MORVANE_SERVICE", ("http://127.0.0.1:" + QByteArray::number(server.Port()) + "/").constData());

    DataDir data(1);
    shell::TForm1 form;
    // The playlist and the station list of the start-up are not this test's requests.
    form.Fetch = [](const std::string&, media::TFetchDone) {};
    ToMenu(form);
    WithOptions(form, [&](options::TFormOptions& dialog) {
        dialog.Tabs()->setCurrentIndex(7);
        widgets::TQulCardsButton* graph = dialog.DownloadButton("ButtonDLLGraph");
        widgets::TQulCardsButton* radio = dialog.DownloadButton("ButtonDLLRadio");
        ASSERT_TRUE(graph->isEnabled());
        // A file the server does not have: the button stays enabled.
        QTest::mouseClick(radio, Qt::LeftButton);
        EXPECT_TRUE(radio->isEnabled());
        EXPECT_FALSE(std::filesystem::exists(data.Parent() / "QulRadio02.dll"));

        // The download blocks until done, so the file can be checked as soon as the click returns.
        QTest::mouseClick(graph, Qt::LeftButton);
        const auto saved = data.Parent() / "QulCGraph1.dll";
        ASSERT_TRUE(std::filesystem::exists(saved));
        QFile file(QString::fromStdString(saved.string()));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), library);
        EXPECT_FALSE(graph->isEnabled());
        EXPECT_FALSE(dialog.DownloadButton("ButtonDLLGraph_1")->isEnabled());
        // The design library is there now: the burst boxes can be ticked.
        EXPECT_TRUE(dialog.Design().burstButtonsBox->isEnabled());
    });
    // One request for the radio library and one for the design library.
    EXPECT_EQ(server.Requests(), 2);
    qunsetenv("MORVANE_SERVICE");
    EXPECT_TRUE(form.close());
}

void Save(const QImage& image, const QString& name) {
    QDir().mkpath(MORVANE_SCREEN_DIR);
    ASSERT_FALSE(image.isNull()) << name.toStdString();
    // Writes the image as a PNG under the screen folder; the folder is created if it is missing.
    image.save(QString(MORVANE_SCREEN_DIR) + "/" + name + ".png");
}

TEST(Screens, MenuWithTheLibrariesAndEveryOptionsTab) {
    const QStringList libraries{"QulCards06A.dll", "QulCards06B.dll", "QulCards06C.dll", "QulBackG03.dll",
                                "QulCGraph1.dll",  "QulCalendar01.dll"};
    // Size 1 is the small window and 5 the large one. Only the small one goes on to the options
    // screenshots.
    for (const int size : {1, 5}) {
        DataDir data(size);
        data.AddLibraries(libraries);
        // Card style 14 is set before the form reads the settings.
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
        WithOptions(form, [&](options::TFormOptions& dialog) {
            const char* names[9] = {"general", "cards", "decks", "game", "fonts", "bg", "savegames", "dll", "design"};
            for (int i = 0; i < 9; ++i) {
                dialog.Tabs()->setCurrentIndex(i);
                // Pending layout and paint events are handled before grabbing, so the image shows
                // the new page.
                QCoreApplication::processEvents();
                Save(dialog.grab().toImage(), QString("options-") + names[i]);
            }
            for (const int entry : {1, 2, 3}) {
                dialog.Design().dialogList->setCurrentIndex(entry);
                QCoreApplication::processEvents();
                // Entries 1 to 3 are saved as design2 to design4.
                Save(dialog.grab().toImage(), QString("options-design%1").arg(entry + 1));
            }
            // Design 0 and bursts off are restored before Ok.
            dialog.Design().dialogList->setCurrentIndex(0);
            dialog.Design().burstButtonsBox->setChecked(false);
            dialog.Design().burstCardsBox->setChecked(false);
        });
        EXPECT_EQ(Notice(form), nullptr);
        EXPECT_TRUE(form.close());
    }
}

// The computer seats' strength: chosen on the Game tab, kept in Morvane.extra
// beside the settings, read again by the next run, and seated at a table of
// one's own only; a rated table seats the standard player whatever was chosen.
TEST(OptionsDialog, ComputerStrengthIsKeptAndSeatsTheOwnTableOnly) {
    DataDir data(1);
    // The strength is kept in its own file in the data folder, not in the settings.
    const std::filesystem::path extraFile = data.Path() / "Morvane.extra";
    {
        shell::TForm1 form;
        ToMenu(form);
        EXPECT_EQ(form.Extra.ComputerStrength, "standard");
        WithOptions(form, [&](options::TFormOptions& dialog) {
            dialog.Tabs()->setCurrentIndex(3);
            const options::TGameTab& game = dialog.Game();
            EXPECT_EQ(game.strengthGroup->title(), "Computer players");
            EXPECT_EQ(game.strengthItems[0]->text(), "Easy");
            EXPECT_EQ(game.strengthItems[2]->text(), "Expert");
            EXPECT_TRUE(game.strengthItems[1]->isChecked());
            QTest::mouseClick(game.strengthItems[2], Qt::LeftButton, {}, QPoint(5, game.strengthItems[2]->height() / 2));
            EXPECT_TRUE(game.strengthItems[2]->isChecked());
            EXPECT_EQ(form.Extra.ComputerStrength, "expert");
            // The choice does not touch the family's settings file.
            EXPECT_EQ(form.Settings.AcePoints, settings::TSettings{}.AcePoints);
        });
        // Read straight from the file after Ok, so the choice has already been written.
        EXPECT_EQ(settings::ReadExtraSettings(extraFile).ComputerStrength, "expert");
        EXPECT_TRUE(form.close());
    }
    {
        shell::TForm1 form;
        // A 1 ms round tick lets the computer seats play through quickly for the wait below.
        form.SetRoundTickMs(1);
        Start(form);
        EXPECT_EQ(form.Extra.ComputerStrength, "expert");
        NewPlayerSession(form, "Strong", "ab");
        auto& s = form.Game().State();
        ASSERT_TRUE(s.GameActive);
        EXPECT_EQ(form.SeatStrength(), computer::Strength::Expert);
        // The expert seats play their turns until the user is to move.
        QTest::mouseClick(form.View()->Button7(), Qt::LeftButton);
        ASSERT_TRUE(WaitUntil([&] { return s.TurnPhase == 3 || s.TurnPhase == 6; }));
    }
    {
        // The options show the choice the file holds.
        shell::TForm1 form;
        ToMenu(form);
        WithOptions(form, [&](options::TFormOptions& dialog) {
            dialog.Tabs()->setCurrentIndex(3);
            EXPECT_TRUE(dialog.Game().strengthItems[2]->isChecked());
            QTest::mouseClick(dialog.Game().strengthItems[0], Qt::LeftButton, {},
                              QPoint(5, dialog.Game().strengthItems[0]->height() / 2));
        });
        EXPECT_EQ(settings::ReadExtraSettings(extraFile).ComputerStrength, "easy");
        EXPECT_TRUE(form.close());
    }
    {
        // A player at a rated table meets the standard seats.
        shell::TForm1 form;
        Start(form);
        EXPECT_EQ(form.Extra.ComputerStrength, "easy");
        // A rated account: the window keeps the table's state in step with
        // it, and the menu ends rated play, so the state is set once the
        // menu shows.
        QTest::mouseClick(form.TitleScreen(), Qt::LeftButton, {}, form.TitleScreen()->rect().center());
        // Both the account and the game state are set to rated, keeping them in step as the window
        // expects.
        form.Account().AccountState = 3;
        form.Game().State().AccountState = 3;
        // Answers the password dialog with nick "Rated" and password "ab" entered twice; any other
        // modal is closed.
        shelltest::WhenModal([](QWidget* modal) {
            auto* dialog = qobject_cast<shell::TFormPassword*>(modal);
            if (!dialog) {
                modal->close();
                return;
            }
            dialog->Edit1->setText("Rated");
            QTest::keyClicks(dialog->Edit2, "ab");
            QTest::keyClicks(dialog->Edit3, "ab");
            QTest::mouseClick(dialog->Button1, Qt::LeftButton);
        });
        QTest::mouseClick(form.MenuButtons().NewPlayerButton(), Qt::LeftButton, {},
                          form.MenuButtons().NewPlayerButton()->rect().center());
        ASSERT_TRUE(form.Game().State().GameActive);
        EXPECT_EQ(form.SeatStrength(), computer::Strength::Standard);
    }
    {
        // A word this program does not know plays standard and shows so.
        ASSERT_TRUE(settings::WriteExtraSettings(extraFile, settings::TExtraSettings{"grandmaster"}));
        shell::TForm1 form;
        ToMenu(form);
        WithOptions(form, [&](options::TFormOptions& dialog) {
            dialog.Tabs()->setCurrentIndex(3);
            EXPECT_TRUE(dialog.Game().strengthItems[1]->isChecked());
        });
        EXPECT_TRUE(form.close());
    }
}

}  // namespace
