// The main window's start-up checks, its modes, the popup menu, closing and
// abandoning, the access code and the fonts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTextBrowser>

#include "records/club_file.h"
#include "records/history.h"
#include "shell/dialogs.h"
#include "shell/fonts.h"
#include "table/painting.h"
#include "shell/session_records.h"
#include "paths/file_lock.h"
#include "shell_support.h"

namespace {

using namespace shelltest;

// Takes the place of the user's browser for file addresses.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    // Registering this object for the "file" scheme sends such URLs to the Open slot instead of
    // the desktop, so a test can see whether any file was opened.
    OpenedUrls() { QDesktopServices::setUrlHandler("file", this, "Open"); }
    // Unregistering gives later tests the default handler back.
    ~OpenedUrls() override { QDesktopServices::unsetUrlHandler("file"); }
    QList<QUrl> Urls;
public slots:
    void Open(const QUrl& url) { Urls.push_back(url); }
};

// The files named "<name>.damaged-..." kept in the data folder.
std::vector<std::filesystem::path> KeptAside(const DataDir& data, const std::string& name) {
    // Only the data folder's top level is searched, and a name matches by its prefix alone.
    std::vector<std::filesystem::path> kept;
    for (const auto& entry : std::filesystem::directory_iterator(data.Path())) {
        if (entry.path().filename().string().starts_with(name + ".damaged-")) {
            kept.push_back(entry.path());
        }
    }
    return kept;
}

// With the club net file removed, start-up copies the shipped one back and runs to the end without
// asking anything.
TEST(FormStart, MissingClubFileIsPutBackFromTheShippedOne) {
    DataDir data;
    const auto path = data.Path() / "Morvane.net";
    std::filesystem::remove(path);
    shell::TForm1 form;
    Start(form);
    // No question and no stop: the first paint's steps ran through.
    EXPECT_TRUE(form.StartupDone);
    EXPECT_FALSE(form.Stopped);
    EXPECT_EQ(ReadFileText(path), ReadFileText(std::filesystem::path(MORVANE_CLUB_DIR) / "Morvane.net"));
}

// A damaged club file is reported, kept under a "damaged" name, and replaced by the shipped club.
TEST(FormStart, DamagedClubFileIsRefusedKeptAsideAndAFreshClubStarts) {
    DataDir data;
    const auto path = data.Path() / "Morvane.clb";
    // One character of member line 3 changed: the sums no longer match.
    QFile file(QString::fromStdString(path.string()));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    // The change lands at offset 2 * 61 + 3 = 125, which the sum check must catch.
    const qsizetype line3 = 2 * 61;
    bytes[line3 + 3] = 'X';
    // readAll left the position at the end, so without the seek the bytes would be appended
    // instead of overwritten. The length is unchanged, so no truncation is needed.
    file.seek(0);
    file.write(bytes);
    file.close();

    QString message;
    // The start-up message box is answered with Ok and its text caught for the check below.
    AnswerMessage(&message, QMessageBox::Ok);
    shell::TForm1 form;
    Start(form);
    EXPECT_TRUE(form.StartupDone);
    EXPECT_FALSE(form.Stopped);
    const auto kept = KeptAside(data, "Morvane.clb");
    ASSERT_EQ(kept.size(), 1u);
    // The kept file holds exactly the damaged bytes. ReadFileText gives a QString, so it is turned
    // back to Latin-1 bytes to compare.
    EXPECT_EQ(ReadFileText(kept[0]).toLatin1(), bytes);
    EXPECT_EQ(message, "The incorrect file \"" + QString::fromStdString(path.string()) + "\"!\n" +
                           "The damaged file is kept as \"" + QString::fromStdString(kept[0].string()) +
                           "\".\nA new club starts.");
    EXPECT_EQ(ReadFileText(path), ReadFileText(std::filesystem::path(MORVANE_CLUB_DIR) / "Morvane.clb"));
    // After the refusal the new club's first button shows, unless the title screen is still up.
    EXPECT_TRUE(form.MenuButtons().ClubButton(1)->isVisible() || form.TitleShown);
}

// A broken settings file is reported once, kept aside, and the defaults are used. A later start
// reads the rewritten file without any question.
TEST(FormStart, DamagedSettingsFileIsToldOnceAndKeptAside) {
    DataDir data;
    const auto ini = data.Path() / "Morvane.ini";
    const QString damaged = "<# General>\r\n1#1\r\n<# Cards>\r\n";
    {
        QFile file(QString::fromStdString(ini.string()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(damaged.toLatin1());
    }
    QString message;
    AnswerMessage(&message, QMessageBox::Ok);
    {
        shell::TForm1 form;
        Start(form);
        EXPECT_TRUE(form.StartupDone);
        const auto kept = KeptAside(data, "Morvane.ini");
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(ReadFileText(kept[0]), damaged);
        EXPECT_EQ(message, "The settings file was damaged; the default settings are used.\n"
                           "The damaged file is kept as \"" + QString::fromStdString(kept[0].string()) + "\".");
        // Closing with no game running is accepted. The block then ends this form before the
        // second start.
        EXPECT_TRUE(form.close());
    }
    // The next start finds a whole file and says nothing (an unanswered
    // message would hold the start-up).
    EXPECT_EQ(settings::LoadSettingsFile(ini).State, settings::SettingsFileState::Read);
    shell::TForm1 again;
    Start(again);
    EXPECT_TRUE(again.StartupDone);
    // Still a single kept file, so the second start set nothing aside.
    EXPECT_EQ(KeptAside(data, "Morvane.ini").size(), 1u);
}

// A lock already held on the folder makes start-up ask. Yes plays on with settings saving off, and
// No stops. Either way the settings file stays as it was.
TEST(FormStart, SecondCopyOnTheFolderAsksAndPlaysOnWithoutSavingSettings) {
    for (const bool playOn : {true, false}) {
        DataDir data;
        const paths::TFileLock firstCopy(data.Path() / "Morvane.lock", 0);
        ASSERT_TRUE(firstCopy.Held());
        const QString before = ReadFileText(data.Path() / "Morvane.ini");
        QString message;
        AnswerMessage(&message, playOn ? QMessageBox::Yes : QMessageBox::No);
        shell::TForm1 form;
        Start(form);
        EXPECT_EQ(message, "Another copy of the game is using the folder \"" +
                               QString::fromStdString(data.Path().string()) +
                               "\".\nPlay on without saving the settings?");
        EXPECT_EQ(form.StartupDone, playOn);
        EXPECT_EQ(form.Stopped, !playOn);
        if (playOn) {
            EXPECT_TRUE(form.SettingsSaveOff);
            // The card style is stepped to a different value in the range 0..9, so a save would
            // show up in the file.
            form.Settings.CardStyle = (form.Settings.CardStyle + 1) % 10;
            EXPECT_TRUE(form.close());
        }
        EXPECT_EQ(ReadFileText(data.Path() / "Morvane.ini"), before) << playOn;
    }
}

TEST(FormStart, FullScreenIsAMaximisedWindowLaidOutForItsClientArea) {
    DataDir data(2);
    shell::TForm1 form;
    Start(form);
    const table::TableLayout& l = form.View()->Layout();
    // Maximising can take a while, so the test waits up to five seconds for the maximised state
    // and the layout's table size.
    ASSERT_TRUE(WaitUntil([&] {
        return (form.windowState() & Qt::WindowMaximized) && form.size() == QSize(l.TableWidth, l.TableHeight);
    }, 5000)) << form.width() << "x" << form.height() << " against " << l.TableWidth << "x" << l.TableHeight;
    // The whole window, frame and all, stays inside the usable screen.
    const QRect usable = form.screen()->availableGeometry();
    EXPECT_TRUE(usable.contains(form.frameGeometry())) << form.frameGeometry().height();
    EXPECT_EQ(form.View()->size(), form.size());
    // Another size leaves the maximised state for a fixed, centred window.
    form.Settings.WindowSize = 1;
    static_cast<options::TOptionsHost&>(form).ApplyWindowSizeOption();
    EXPECT_FALSE(form.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(form.size(), QSize(760, 500));
}

// With no other copy, the form holds the folder's lock while it runs and writes the changed card
// style on close.
TEST(FormStart, OnlyCopyOnTheFolderSavesItsSettings) {
    DataDir data;
    shell::TForm1 form;
    Start(form);
    ASSERT_TRUE(form.StartupDone);
    EXPECT_FALSE(form.SettingsSaveOff);
    // While it runs, a second copy finds the folder taken.
    EXPECT_FALSE(paths::TFileLock(data.Path() / "Morvane.lock", 0).Held());
    form.Settings.CardStyle = 7;
    EXPECT_TRUE(form.close());
    EXPECT_EQ(settings::LoadSettings(data.Path() / "Morvane.ini").CardStyle, 7);
}

TEST(SessionRecords, FailedHistoryWriteSaysSo) {
    DataDir data;
    // EncodePassword returns a value that is dereferenced here. The player's third field starts at
    // 0.0.
    club::TPlayerRecord player{"Ann", *records::EncodePassword("a"), 0.0};
    records::TClubRun run;
    shell::TSessionRecords recorder(player, run);
    // "History" is a plain file here, so no folder can be made.
    QFile plain(QString::fromStdString((data.Path() / "History").string()));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    recorder.HistoryDir = data.Path() / "History" / "sub";
    recorder.HistoryBase = "Morvane";
    int errors = 0;
    // The error callback is counted: one failed write raises it once, and the later good write
    // leaves the count at 1.
    recorder.OnHistoryError = [&] { ++errors; };
    engine::SessionSummary summary;
    summary.PlayerName = "Ann";
    summary.SessionGames = 2;
    recorder.WriteHistory(summary);
    EXPECT_EQ(errors, 1);
    EXPECT_FALSE(recorder.LastHistorySaved());
    EXPECT_STREQ(shell::HistoryErrorText, "Cann`t save history!");

    // A folder that can be made lets the same summary be written and marked as saved.
    recorder.HistoryDir = data.Path() / "Records";
    recorder.WriteHistory(summary);
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(recorder.LastHistorySaved());
}

// On the title screen, "exit to menu" and "count" are off while "speed" is on. Any key leaves for
// the menu, whose five club buttons all read "###".
TEST(FormStart, TitleLeavesOnAKeyAndTheMenuShowsTheClub) {
    DataDir data;
    shell::TForm1 form;
    Start(form);
    ASSERT_TRUE(form.TitleShown);
    EXPECT_TRUE(form.TitleScreen()->isVisible());
    EXPECT_FALSE(form.QuitItem()->isEnabled());
    EXPECT_FALSE(form.CountItem()->isEnabled());
    EXPECT_TRUE(form.SpeedItem()->isEnabled());
    // The title screen animates on the 20 ms timer.
    const int phase = form.TitleScreen()->Phase();
    EXPECT_TRUE(WaitUntil([&] { return form.TitleScreen()->Phase() != phase; }, 2000));

    QTest::keyClick(&form, Qt::Key_Space);
    EXPECT_FALSE(form.TitleShown);
    EXPECT_TRUE(form.MenuShown);
    EXPECT_FALSE(form.TitleScreen()->isVisible());
    EXPECT_TRUE(form.MenuButtons().NewPlayerButton()->isVisible());
    EXPECT_EQ(form.MenuButtons().NewPlayerButton()->text(), "New Player");
    EXPECT_EQ(form.MenuButtons().TopTenButton()->text(), "Top Ten");
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(form.MenuButtons().ClubButton(k)->text(), "###") << k;
    }
    // "Exit to menu" on the menu does nothing and asks nothing.
    form.QuitClick();
    EXPECT_TRUE(form.MenuShown);

    // Top Ten shows the shipped champions.
    QStringList rows;
    // The handler runs on the modal dialog that the click opens. It must end that dialog, or the
    // click would not return.
    WhenModal([&rows, &form](QWidget* modal) {
        auto* dialog = qobject_cast<shell::TFormTopTen*>(modal);
        ASSERT_NE(dialog, nullptr);
        rows = dialog->Rows();
        // Never taller than the small window it opens over.
        EXPECT_LE(dialog->height(), form.height());
        dialog->accept();
    });
    QTest::mouseClick(form.MenuButtons().TopTenButton(), Qt::LeftButton);
    // Ten rows come back, with the shipped top score first.
    ASSERT_EQ(rows.size(), 10);
    EXPECT_EQ(rows[0], "1. Rosalind Fairweather 320");

    // Mode switches the list between score and rating.
    const QString header = form.MenuButtons().ClubHeading()->text();
    // The mode button changes the club heading and sets the sort mode to 2.
    QTest::mouseClick(form.MenuButtons().ModeButton(), Qt::LeftButton);
    EXPECT_NE(form.MenuButtons().ClubHeading()->text(), header);
    EXPECT_EQ(form.Settings.ClubSortMode, 2);

    // Closing from the menu asks nothing.
    EXPECT_TRUE(form.close());
}

// A club with two members, Anna (rating 2) above Boris (rating 1).
void TwoMembers(const DataDir& data) {
    // Each RecordSession call writes one member. The 3 and 7 come back as the next game number 4
    // and a start score of 7 when Anna's session loads.
    const auto club = data.Path() / "Morvane.clb";
    records::TClubRun run;
    for (const auto& [name, rating] : {std::pair{"Anna", 2.0}, std::pair{"Boris", 1.0}}) {
        records::TClubMember m{name, rating, 3, 7, *records::EncodePassword("pw")};
        ASSERT_EQ(records::RecordSession(club, m, 6, false, run).Write, records::ClubWrite::Written);
    }
}

// A key leaves the title. Then the club button opens the password dialog with its name field
// locked, and the handler types the password and confirms.
void StartMemberSession(shell::TForm1& form, int k, const QString& password) {
    QTest::keyClick(&form, Qt::Key_Space);
    WhenModal([password](QWidget* modal) {
        auto* dialog = qobject_cast<shell::TFormPassword*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_FALSE(dialog->Edit1->isEnabled());
        QTest::keyClicks(dialog->Edit2, password);
        QTest::mouseClick(dialog->Button1, Qt::LeftButton);
    });
    QTest::mouseClick(form.MenuButtons().ClubButton(k), Qt::LeftButton);
}

// Anna has the higher rating, so she sits in slot 1. Abandoning her session removes her, moves
// Boris up, leaves slot 2 empty, and writes no history.
TEST(FormSession, ClubMemberSessionLoadsHisCountersAndAbandoningRemovesHim) {
    DataDir data;
    TwoMembers(data);
    shell::TForm1 form;
    Start(form);
    StartMemberSession(form, 1, "pw");
    const auto& s = form.Game().State();
    ASSERT_TRUE(s.GameActive);
    EXPECT_EQ(s.PlayerSlot, 1);
    EXPECT_EQ(s.PlayerName, "Anna");
    EXPECT_EQ(s.GameNo, 4);
    EXPECT_EQ(s.StartScore, 7);
    EXPECT_TRUE(form.ChangeNameItem()->isEnabled());

    // Closing during the game asks; No keeps the round.
    QString question;
    AnswerMessage(&question, QMessageBox::No);
    // Answering No makes close() return false and leaves the round running.
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(s.GameActive);
    EXPECT_EQ(question, "You want to leave from game?\nAll datas for want of it will be lost!");

    AnswerMessage(&question, QMessageBox::Yes);
    form.QuitClick();
    EXPECT_EQ(question, "You want to leave in the main menu?\nAll datas for want of it will be lost!");
    EXPECT_TRUE(form.MenuShown);
    EXPECT_FALSE(s.GameActive);
    const auto first = records::LoadMember(data.Path() / "Morvane.clb", 1);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->Name, "Boris");   // Anna is gone, Boris moved up
    EXPECT_FALSE(records::LoadMember(data.Path() / "Morvane.clb", 2).has_value());
    // An abandoned session is not written to the history.
    EXPECT_TRUE(records::ListHistoryFiles(data.Path() / "History", "Morvane").empty());
    EXPECT_TRUE(form.close());
}

// A wrong password leaves the dialog open with its message. The handler then rejects it, so the
// menu stays and no game starts.
TEST(FormSession, WrongPasswordKeepsTheDialogOpenWithItsMessage) {
    DataDir data;
    TwoMembers(data);
    shell::TForm1 form;
    Start(form);
    QTest::keyClick(&form, Qt::Key_Space);
    QString message;
    WhenModal([&message](QWidget* modal) {
        auto* dialog = qobject_cast<shell::TFormPassword*>(modal);
        ASSERT_NE(dialog, nullptr);
        QTest::keyClicks(dialog->Edit2, "nope");
        QTest::mouseClick(dialog->Button1, Qt::LeftButton);
        message = dialog->Message();
        EXPECT_TRUE(dialog->isVisible());
        dialog->reject();
    });
    QTest::mouseClick(form.MenuButtons().ClubButton(2), Qt::LeftButton);
    EXPECT_EQ(message, "The incorrect password!");
    EXPECT_TRUE(form.MenuShown);
    EXPECT_FALSE(form.Game().State().GameActive);
    EXPECT_TRUE(form.close());
}

// A new player who is not yet in the club leaves the club file byte for byte unchanged when the
// session is closed with Yes.
TEST(FormSession, ClosingNewPlayerSessionLeavesTheClubUntouched) {
    DataDir data;
    TwoMembers(data);
    const QString before = ReadFileText(data.Path() / "Morvane.clb");
    shell::TForm1 form;
    Start(form);
    NewPlayerSession(form, "Newbie", "x");
    ASSERT_TRUE(form.Game().State().GameActive);
    AnswerMessage(nullptr, QMessageBox::Yes);
    EXPECT_TRUE(form.close());
    EXPECT_EQ(ReadFileText(data.Path() / "Morvane.clb"), before);
}

TEST(FormSession, AccessCodeOnTheSendButtonTurnsTheOtherHandsFaceUp) {
    DataDir data;
    shell::TForm1 form;
    Start(form);
    NewPlayerSession(form, "Spy", "");
    auto& s = form.Game().State();
    ASSERT_TRUE(s.GameActive);
    // Key clicks reach only a focused widget, so the window is made active and the test waits
    // until the send button really has the focus.
    form.activateWindow();
    QApplication::setActiveWindow(&form);
    auto* send = form.SendButton();
    send->show();
    send->setFocus();
    ASSERT_TRUE(WaitUntil([&] { return send->hasFocus(); }, 1000));
    const QImage hidden = form.View()->ElementImage(table::Element::Hand1);
    // Typing the code once turns the other hands face up and changes Hand1's image. Typing it
    // again restores the hidden image.
    QTest::keyClicks(send, QString::number(shell::AccessCode));
    EXPECT_TRUE(s.ShowAllCards);
    EXPECT_NE(form.View()->ElementImage(table::Element::Hand1), hidden);
    QTest::keyClicks(send, QString::number(shell::AccessCode));
    EXPECT_FALSE(s.ShowAllCards);
    EXPECT_EQ(form.View()->ElementImage(table::Element::Hand1), hidden);
    // A wrong first character spoils the text until the focus leaves.
    QTest::keyClicks(send, "9" + QString::number(shell::AccessCode));
    EXPECT_FALSE(s.ShowAllCards);
    form.View()->setFocus();
    send->setFocus();
    ASSERT_TRUE(WaitUntil([&] { return send->hasFocus(); }, 1000));
    QTest::keyClicks(send, QString::number(shell::AccessCode));
    EXPECT_TRUE(s.ShowAllCards);
    AnswerMessage(nullptr, QMessageBox::Yes);
    EXPECT_TRUE(form.close());
}

TEST(FormSession, RightClickOnTheCardsNeverOpensThePopupMenu) {
    DataDir data;
    shell::TForm1 form;
    Start(form);
    NewPlayerSession(form, "Mouse", "");
    ASSERT_TRUE(form.Game().State().GameActive);
    const QPoint onHand = HandCardPoint(form, 1);
    // Hand cards and the stock refuse the popup menu, while a point near the bottom-left corner
    // allows it.
    EXPECT_FALSE(form.Input()->PopupAllowedAt(onHand));
    EXPECT_FALSE(form.Input()->PopupAllowedAt(StockPoint(form)));
    EXPECT_TRUE(form.Input()->PopupAllowedAt(QPoint(5, form.height() - 5)));
    // A right-click on an own card only speaks it (silently without a voice).
    std::vector<engine::CardCode> spoken;
    // Speak is replaced by a recorder that reports success, so no voice is needed.
    form.Input()->Speak = [&spoken](engine::CardCode code) {
        spoken.push_back(code);
        return true;
    };
    ClickView(form, onHand, Qt::RightButton);
    ASSERT_EQ(spoken.size(), 1u);
    // Slot 1 of seat 3's hand is the card clicked, so seat 3 is the user's seat.
    EXPECT_EQ(spoken[0], form.Game().State().HandCards[3][1]);
    // The opponents' hands are not spoken during a round.
    ClickView(form, form.View()->ElementRect(table::Element::Hand1).center(), Qt::RightButton);
    EXPECT_EQ(spoken.size(), 1u);
    AnswerMessage(nullptr, QMessageBox::Yes);
    EXPECT_TRUE(form.close());
}

TEST(Fonts, ABitmapFaceGivesWayToAScalableOneOnAScaledScreen) {
    EnsureApp();
    // The test needs FixedSys to resolve to a face that is not smoothly scalable, otherwise it
    // would prove nothing.
    const QFontInfo fixed{QFont("FixedSys")};
    ASSERT_FALSE(QFontDatabase::isSmoothlyScalable(fixed.family(), fixed.styleName())) << fixed.family().toStdString();
    EXPECT_EQ(shell::ScalableFamily("FixedSys", 1.0), "FixedSys");
    // At ratio 1.0 the family stays. At the larger ratios it becomes a fixed-pitch scalable family
    // whose 11-point cell font is at least 9 pixels high.
    for (const qreal ratio : {1.25, 1.5, 2.0}) {
        const QString family = shell::ScalableFamily("FixedSys", ratio);
        const QFontInfo shown{QFont(family)};
        EXPECT_TRUE(QFontDatabase::isSmoothlyScalable(shown.family(), shown.styleName())) << ratio;
        EXPECT_TRUE(shown.fixedPitch()) << shown.family().toStdString();
        // The list's cell keeps its height with the stand-in.
        EXPECT_GE(table::CellFont(family, 11, false).pixelSize(), 9) << family.toStdString();
    }
    // A scalable face stays what it is.
    EXPECT_EQ(shell::ScalableFamily("Comic Sans MS", 2.0), "Comic Sans MS");
}

TEST(Fonts, TheWindowsFontNamesResolveToInstalledFonts) {
    EnsureApp();
    struct Case {
        const char* family;
        const char* first;
    };
    // Each Windows family's first substitute must be the named installed font, compared without
    // case.
    const Case cases[] = {{"Comic Sans MS", "Comic Neue"},
                          {"FixedSys", "Terminus"},
                          {"Courier New", "Liberation Mono"}};
    for (const Case& c : cases) {
        EXPECT_EQ(QFont::substitutes(c.family).value(0).compare(c.first, Qt::CaseInsensitive), 0) << c.family;
        EXPECT_TRUE(QFontDatabase::hasFamily(c.first)) << c.first;
    }
    EXPECT_EQ(QFontInfo(QFont("Comic Sans MS")).family(), "Comic Neue");
    // The fallbacks cover what Comic Neue lacks: Cyrillic and Chinese.
    const QStringList comic = QFont::substitutes("Comic Sans MS");
    EXPECT_TRUE(comic.contains("DejaVu Sans", Qt::CaseInsensitive));
    EXPECT_TRUE(comic.contains("WenQuanYi Micro Hei", Qt::CaseInsensitive));
    EXPECT_TRUE(QFontDatabase::writingSystems("DejaVu Sans").contains(QFontDatabase::Cyrillic));
    EXPECT_TRUE(QFontDatabase::writingSystems("WenQuanYi Micro Hei").contains(QFontDatabase::SimplifiedChinese));
}

}  // namespace

namespace {

// OpenedUrls catches any file URL the form might hand to the desktop, so the test can check that
// none is opened.
TEST(FormHelp, ShowsTheRulesInsideTheProgramOrSaysThePageIsMissing) {
    DataDir data;
    shell::TForm1 form;
    Start(form);
    // No browser is asked: the page shows in the program's own window.
    OpenedUrls browser;

    // A page neither beside the program nor in the data folder: a notice.
    QString message;
    AnswerMessage(&message, QMessageBox::Ok);
    // A page found nowhere gives the "Can`t find" notice, and no help window is shown.
    form.OpenPageBeside("Nowhere.html");
    EXPECT_EQ(message, "Can`t find the file \"Nowhere.html\"");
    EXPECT_TRUE(form.HelpWindow() == nullptr || !form.HelpWindow()->isVisible());

    // The tests run beside no page: the game's own page goes to the data folder.
    std::filesystem::copy_file(std::filesystem::path(MORVANE_BIN_DIR) / "Morvane.html", data.Path() / "Morvane.html");
    form.HelpClick();
    ASSERT_NE(form.HelpWindow(), nullptr);
    EXPECT_TRUE(form.HelpWindow()->isVisible());
    EXPECT_FALSE(form.HelpWindow()->isModal());   // it stays open beside the game
    EXPECT_EQ(form.HelpWindow()->windowTitle(), "Help");
    const QString text = form.HelpWindow()->Browser()->toPlainText();
    EXPECT_TRUE(text.contains("Melds and lay-offs")) << text.left(200).toStdString();
    EXPECT_TRUE(text.contains("Each seat gets seven cards"));
    EXPECT_TRUE(browser.Urls.isEmpty());
    // A second request shows the same window.
    shell::THelpWindow* first = form.HelpWindow();
    form.HelpClick();
    EXPECT_EQ(form.HelpWindow(), first);
    form.HelpWindow()->close();
    EXPECT_TRUE(form.close());
}

TEST(FormHelp, AboutNamesTheVersionLicenceCreditsAndDataFolder) {
    DataDir data;
    shell::TForm1 form;
    Start(form);
    bool seen = false;
    // Any other modal dialog is closed so the click can return. Only the About dialog is checked.
    WhenModal([&](QWidget* modal) {
        auto* about = qobject_cast<shell::TFormAbout*>(modal);
        if (!about) {
            modal->close();
            return;
        }
        seen = true;
        QStringList texts;
        for (const QLabel* label : about->findChildren<QLabel*>()) {
            texts << label->text();
        }
        const QString all = texts.join("\n");
        EXPECT_TRUE(all.contains("Version V 5.7f")) << all.toStdString();
        EXPECT_TRUE(all.contains("GPL")) << all.toStdString();
        EXPECT_TRUE(about->CreditsLabel()->text().contains("gnome-cards-data"));
        EXPECT_TRUE(about->CreditsLabel()->text().contains("espeak-ng"));
        // The data folder label, read as a path, must name the test's own data folder.
        EXPECT_EQ(std::filesystem::path(about->DataFolderLabel()->text().toStdString()), data.Path());
        QTest::mouseClick(about->OkButton(), Qt::LeftButton);
    });
    form.AboutClick();
    EXPECT_TRUE(seen);
    EXPECT_TRUE(form.close());
}

}  // namespace

#include "form_test.moc"
