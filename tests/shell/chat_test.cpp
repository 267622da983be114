// News, chat and statistics in the real main window against a
// morvane-service that the test starts: the menu's indicators light for
// unseen news and messages, a message typed in the chat window comes back
// on the board, a closed chat shows its notice only, and a session's report
// and a like reach the service and show in the statistics window and on the
// menu's second clock.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QMovie>
#include <QTemporaryDir>
#include <QTest>

#include "chat/chat_window.h"
#include "chat/news_chat.h"
#include "chat/stat_window.h"
#include "online/account_window.h"
#include "online/service_stats.h"
#include "online_support.h"
#include "paths/atomic_file.h"
#include "records/club_file.h"
#include "service_harness.h"
#include "shell_support.h"

namespace {

using namespace shelltest;
using shell::PaintFigureClock;
using shell::TClockFigure;
using shell::TMenuScreen;

// Posts count chat messages through the WorldRecords address, all from the same sender, numbered
// Message_number_1, Message_number_2 and so on, with stamps 10:01, 10:02 and onward. The service
// then holds count more messages, and its newest number rises by count. A failed send is a fatal
// gtest assertion inside a void helper, so it ends only this helper and the calling test keeps
// running.
void SeedMessages(const online::TServiceAddresses& a, int count) {
    for (int i = 1; i <= count; ++i) {
        ASSERT_TRUE(online::SendChatMessage(a.WorldRecords, {"Ivan", "Omsk", "4-001", "M"},
                                            online::ChatStamp("10:0" + std::to_string(i), "13.12.2026"),
                                            "Message_number_" + std::to_string(i))
                        .Ok);
    }
}

// Waits until the news and chat checker has no outstanding work (Busy() is 0), so the checks that
// follow see settled flags and files rather than a request still in flight. WaitUntil gives false
// on timeout, and the fatal assertion then stops this helper only.
void WaitForChecks(shell::TForm1& form) {
    ASSERT_TRUE(WaitUntil([&] { return form.NewsChat()->Busy() == 0; }));
}

TEST(NewsAndChat, UnseenNewsAndMessagesLightTheIconsUntilOpened) {
    // The service is told that its current news number is 3, which the client later reads back as
    // ServerNewsNo.
    harness::ServiceProcess service({}, {"--news", "3"});
    ASSERT_TRUE(service.Running()) << service.Error();
    ServiceEnv env(service.HttpPort());
    DataDir data(1);
    shell::TForm1 form;
    Start(form);
    StartOnlineAndWait(form);
    SeedMessages(form.Addresses(), 2);
    // The chat menu item stays disabled on the title screen and is enabled only once the click on
    // its centre has brought up the menu.
    EXPECT_FALSE(form.ChatItem()->isEnabled());
    QTest::mouseClick(form.TitleScreen(), Qt::LeftButton, {}, form.TitleScreen()->rect().center());
    ASSERT_TRUE(form.MenuShown);
    EXPECT_TRUE(form.ChatItem()->isEnabled());
    WaitForChecks(form);
    chat::TNewsChat& nc = *form.NewsChat();
    // Nothing has been recorded as seen yet, so the server's news number 3 counts as unseen.
    EXPECT_TRUE(nc.NewsPending);
    EXPECT_EQ(nc.ServerNewsNo, 3);
    // A first run creates the chat file with "1": two messages are one unseen.
    EXPECT_EQ(paths::ReadWholeFile(data.Parent() / "QulChatQul.ini").value_or(""), "1\r\n0\r\n0\r\n");
    // The two seeded messages make 2 the newest number. The file records 1 as seen, and 1 < 2, so
    // the chat is pending.
    EXPECT_EQ(nc.ChatLatest, 2);
    EXPECT_TRUE(nc.ChatPending);
    TMenuScreen& menu = *form.MenuScreen();
    EXPECT_TRUE(menu.NewsIcon()->isVisible());
    EXPECT_TRUE(menu.ChatIcon()->isVisible());
    // The news icon's movie is asserted to exist before its state is read. The chat icon's movie
    // is read without that guard.
    ASSERT_TRUE(menu.NewsIcon()->Movie());
    EXPECT_EQ(menu.NewsIcon()->Movie()->state(), QMovie::Running);
    EXPECT_EQ(menu.ChatIcon()->Movie()->state(), QMovie::Running);
    SaveShot(&form, "menu-news-chat-lit");

    // The news indicator: the page in the browser, the number remembered.
    QString opened;
    // Replacing OpenUrl with a lambda captures the URL, so the test launches no browser and can
    // compare the URL with the News address.
    nc.OpenUrl = [&](const QString& url) { opened = url; };
    QTest::mouseClick(menu.NewsIcon(), Qt::LeftButton);
    EXPECT_EQ(opened.toStdString(), form.Addresses().News);
    EXPECT_FALSE(nc.NewsPending);
    EXPECT_FALSE(menu.NewsIcon()->isVisible());
    EXPECT_EQ(online::ReadNewsSeen(data.Parent() / "QulNewsQul.ini"), 3);

    // The chat indicator opens the window; closing it leaves nothing unseen.
    bool shown = false;
    {
        // The handler answers false for any modal window that is not the chat window and true once
        // it has checked and accepted one. The braces end the script before the checks that follow
        // the click.
        ModalScript script({[&](QWidget* m) {
            auto* w = qobject_cast<chat::TFormChat*>(m);
            if (!w) {
                return false;
            }
            shown = true;
            EXPECT_TRUE(w->Board());
            // Opening the window wrote the newest number as seen.
            EXPECT_EQ(paths::ReadWholeFile(data.Parent() / "QulChatQul.ini").value_or(""), "2\r\n0\r\n0\r\n");
            w->accept();
            return true;
        }});
        QTest::mouseClick(menu.ChatIcon(), Qt::LeftButton);
    }
    EXPECT_TRUE(shown);
    EXPECT_FALSE(nc.ChatPending);
    EXPECT_EQ(nc.Chat.Seen, 2);
    EXPECT_FALSE(menu.ChatIcon()->isVisible());

    // The menu shown again after a game checks again: nothing new is waiting,
    // until a third message comes.
    nc.MenuAppeared();
    WaitForChecks(form);
    EXPECT_FALSE(nc.NewsPending);
    EXPECT_FALSE(nc.ChatPending);
    // A third message makes the newest number 3, above the seen 2, so the next check lights the
    // chat icon again.
    SeedMessages(form.Addresses(), 1);
    nc.MenuAppeared();
    WaitForChecks(form);
    EXPECT_TRUE(nc.ChatPending);
    EXPECT_TRUE(menu.ChatIcon()->isVisible());
}

TEST(NewsAndChat, PollingFindsANewMessageOnTheNinetiethTick) {
    harness::ServiceProcess service;
    ASSERT_TRUE(service.Running()) << service.Error();
    ServiceEnv env(service.HttpPort());
    DataDir data(1);
    shell::TForm1 form;
    Start(form);
    StartOnlineAndWait(form);
    QTest::mouseClick(form.TitleScreen(), Qt::LeftButton, {}, form.TitleScreen()->rect().center());
    WaitForChecks(form);
    chat::TNewsChat& nc = *form.NewsChat();
    EXPECT_FALSE(nc.ChatPending);
    SeedMessages(form.Addresses(), 2);
    int found = 0;
    // Counts NewMessage emissions; exactly one is expected across all ninety ticks.
    QObject::connect(&nc, &chat::TNewsChat::NewMessage, [&] { ++found; });
    // Only 89 ticks (1 through 89), so no poll may yet find the two new messages.
    for (int tick = 1; tick < 90; ++tick) {
        nc.CalendarTick();
    }
    WaitForChecks(form);
    EXPECT_FALSE(nc.ChatPending);
    // The ninetieth tick is the one that polls the service and finds the new messages.
    nc.CalendarTick();
    WaitForChecks(form);
    EXPECT_TRUE(nc.ChatPending);
    EXPECT_EQ(found, 1);
    EXPECT_TRUE(form.MenuScreen()->ChatIcon()->isVisible());
}

TEST(NewsAndChat, ANewMessageOpensTheChatDuringAGameWhenAsked) {
    harness::ServiceProcess service;
    ASSERT_TRUE(service.Running()) << service.Error();
    ServiceEnv env(service.HttpPort());
    DataDir data(1);
    // "Open this window when a new message" was chosen earlier.
    ASSERT_TRUE(online::WriteChatFile(data.Parent() / "QulChatQul.ini", {1, false, true}));
    shell::TForm1 form;
    Start(form);
    StartOnlineAndWait(form);
    NewPlayerSession(form, "Ann", "");
    ASSERT_TRUE(WaitUntil([&] { return form.Game().State().GameActive; }));
    chat::TNewsChat& nc = *form.NewsChat();
    WaitForChecks(form);
    EXPECT_FALSE(nc.ChatPending);
    SeedMessages(form.Addresses(), 2);
    bool opened = false;
    ModalScript script({[&](QWidget* m) {
        auto* w = qobject_cast<chat::TFormChat*>(m);
        if (!w) {
            return false;
        }
        opened = true;
        EXPECT_TRUE(w->CheckBox2()->isChecked());
        w->accept();
        return true;
    }});
    // Here all ninety ticks run during an active game, so the poll finds the messages and the
    // window opens by itself.
    for (int tick = 1; tick <= 90; ++tick) {
        nc.CalendarTick();
    }
    // Waits for both the opening and the closing, since the window is modal and the script accepts
    // it.
    ASSERT_TRUE(WaitUntil([&] { return opened && !nc.ChatWindowOpen(); }));
    EXPECT_FALSE(nc.ChatPending);
    EXPECT_EQ(nc.Chat.Seen, 2);
    // Opening and closing the chat leaves the game running.
    EXPECT_TRUE(form.Game().State().GameActive);
}

TEST(NewsAndChat, AMessageTypedInTheChatWindowComesBackOnTheBoard) {
    harness::ServiceProcess service;
    ASSERT_TRUE(service.Running()) << service.Error();
    ServiceEnv env(service.HttpPort());
    DataDir data(1);
    // The sender of a typed message takes Nick, City and R07 from these settings, as the board row
    // checked after sending shows.
    data.Configure([](settings::TSettings& s) {
        s.TopNick = "Zoe";
        s.TopCity = "Paris";
        s.TopCountry = "2-010";
        s.TopSex = "W";
    });
    shell::TForm1 form;
    Start(form);
    StartOnlineAndWait(form);
    SeedMessages(form.Addresses(), 2);
    QTest::mouseClick(form.TitleScreen(), Qt::LeftButton, {}, form.TitleScreen()->rect().center());
    WaitForChecks(form);
    bool shown = false;
    {
        ModalScript script({[&](QWidget* m) {
            auto* w = qobject_cast<chat::TFormChat*>(m);
            if (!w) {
                return false;
            }
            shown = true;
            EXPECT_EQ(w->windowTitle(), "Qul Games Chat");
            if (!w->Board()) {
                ADD_FAILURE() << "the board was not read";
                w->reject();
                return true;
            }
            // Row 0 holds the newest message. With the two seeded messages its Score, the message
            // number, is 2.
            EXPECT_EQ((*w->Board())[0].Score, 2);
            EXPECT_TRUE(w->Edit1()->isEnabled());
            EXPECT_EQ(w->Edit1()->maxLength(), 80);
            // An empty input sends nothing.
            QTest::keyClick(w->Edit1(), Qt::Key_Return);
            EXPECT_EQ((*w->Board())[0].Score, 2);
            // Sending "Hello, world?" posts message 3, which rereads the board, and the new
            // message becomes row 0.
            QTest::keyClicks(w->Edit1(), "Hello, world?");
            QTest::keyClick(w->Edit1(), Qt::Key_Return);
            EXPECT_TRUE(w->isVisible());   // Enter sends; it does not close the window
            if (!w->Board()) {
                ADD_FAILURE() << "the board was not read after sending";
                w->reject();
                return true;
            }
            const online::TQulRecord& mine = (*w->Board())[0];
            EXPECT_EQ(mine.Score, 3);
            EXPECT_EQ(mine.Nick, "Zoe");
            EXPECT_EQ(mine.City, "Paris");
            EXPECT_EQ(mine.R07, "W");
            // Stored text: each space and the question mark become '_', and the comma is kept.
            // ShownChatText turns every '_' back into a space, so the question mark shows as a
            // trailing space.
            EXPECT_EQ(mine.R10, "Hello,_world_");
            EXPECT_EQ(online::ShownChatText(mine.R10), "Hello, world ");
            EXPECT_TRUE(w->Edit1()->text().isEmpty());
            // After a send the input is cleared and disabled; the direct Timer1Timer call below
            // enables it again.
            EXPECT_FALSE(w->Edit1()->isEnabled());
            // The user's own message is written as seen at once, so it never lights the icon.
            EXPECT_EQ(online::ReadChatFile(data.Parent() / "QulChatQul.ini").Seen, 3);
            // The newest at the bottom: stored, read again, the box rests a tick.
            w->CheckBox1()->click();
            EXPECT_TRUE(online::ReadChatFile(data.Parent() / "QulChatQul.ini").NewestLast);
            EXPECT_FALSE(w->CheckBox1()->isEnabled());
            // With newest last, position 1 maps to row 10; otherwise it stays at row 1.
            EXPECT_EQ(chat::ChatRowOf(1, true), 10);
            EXPECT_EQ(chat::ChatRowOf(1, false), 1);
            // The timer slot is called directly rather than waiting for its interval.
            w->Timer1Timer();
            EXPECT_TRUE(w->CheckBox1()->isEnabled());
            EXPECT_TRUE(w->Edit1()->isEnabled());
            EXPECT_TRUE(w->Image3()->isVisible());
            w->CheckBox2()->click();
            EXPECT_TRUE(online::ReadChatFile(data.Parent() / "QulChatQul.ini").AutoOpen);
            SaveShot(w, "chat-window");
            // With the service gone the text stays in the input.
            service.Stop();
            QTest::keyClicks(w->Edit1(), "Still here");
            QTest::keyClick(w->Edit1(), Qt::Key_Return);
            EXPECT_EQ(w->Edit1()->text(), "Still here");
            w->accept();
            return true;
        }});
        form.ChatItem()->trigger();
        EXPECT_EQ(script.Messages, QStringList{"Unable to send a message!"});
    }
    EXPECT_TRUE(shown);
    // The seen number 3 set inside the window stays in the checker after the window closes.
    EXPECT_EQ(form.NewsChat()->Chat.Seen, 3);
}

TEST(NewsAndChat, AClosedChatShowsItsNoticeAndNothingElse) {
    // Starting the service with the chat closed makes the client's addresses report ChatOpen as
    // false.
    harness::ServiceProcess service({}, {"--close", "chat"});
    ASSERT_TRUE(service.Running()) << service.Error();
    ServiceEnv env(service.HttpPort());
    DataDir data(1);
    shell::TForm1 form;
    Start(form);
    StartOnlineAndWait(form);
    EXPECT_FALSE(form.Addresses().ChatOpen);
    QTest::mouseClick(form.TitleScreen(), Qt::LeftButton, {}, form.TitleScreen()->rect().center());
    WaitForChecks(form);
    bool chatShown = false;
    // The handler never claims a window; it only records whether a chat window appeared at all.
    ModalScript script({[&](QWidget* m) {
        chatShown = chatShown || qobject_cast<chat::TFormChat*>(m) != nullptr;
        return false;
    }});
    form.ChatItem()->trigger();
    EXPECT_EQ(script.Messages, QStringList{"Chat is temporarily unavailable!"});
    EXPECT_FALSE(chatShown);
}

TEST(Statistics, StartSessionAndLikeReachTheServiceAndShowInWindowAndClock) {
    harness::ServiceProcess service;
    ASSERT_TRUE(service.Running()) << service.Error();
    ServiceEnv env(service.HttpPort());
    DataDir data(4);
    data.Configure([](settings::TSettings& s) {
        // Both flags start false, so this first start is reported as a unique one and the like
        // button is enabled.
        s.StatsInstallCounted = false;
        s.StatsLikeGiven = false;
    });
    shell::TForm1 form;
    form.SetRoundTickMs(1);
    // Minute 0 shows figure 1 on the second clock; second 5 is not a refresh second.
    QDateTime now(QDate(2026, 12, 13), QTime(10, 0, 5));
    // The lambda captures now by reference, so assigning now later moves the menu's clock without
    // waiting.
    form.MenuScreen()->SetClock([&] { return now; });
    Start(form);
    StartOnlineAndWait(form);
    const online::TServiceAddresses a = form.Addresses();
    // The first start counts as a unique one and is remembered.
    ASSERT_TRUE(WaitUntil([&] { return form.Settings.StatsInstallCounted; }));
    // Once the start is counted, the tenth character of the settings file's second line becomes R.
    // After the like, the eleventh becomes L.
    EXPECT_EQ(ReadFileText(data.Path() / "Morvane.ini").split('\n').value(1).mid(9, 1), "R");
    auto stat = online::ReadStats(a.Stats);
    ASSERT_TRUE(stat);
    EXPECT_EQ(stat->Stat1, 1);
    EXPECT_EQ(stat->Stat2, 1);

    // One round against the computer, then back to the menu.
    NewPlayerSession(form, "Ann", "");
    auto& s = form.Game().State();
    ASSERT_TRUE(WaitUntil([&] { return s.GameActive; }));
    PlayRoundThroughTheEngine(form);
    // The score may be of either sign. StatX[3] gets the positive part and StatX[4] the size of
    // the negative part: a score of -7 gives 0 and 7.
    const int score = s.SessionScore;
    now = QDateTime(QDate(2026, 12, 13), QTime(10, 1, 5));   // figure 2 when the menu shows
    // Button8 ends the session and returns to the menu, which sends the session's report.
    QTest::mouseClick(form.View()->Button8(), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return form.MenuShown; }));
    // Polls the service until the report shows one game with the computer.
    ASSERT_TRUE(WaitUntil([&] {
        stat = online::ReadStats(a.Stats);
        return stat && stat->StatX[1] == 1;
    }));
    EXPECT_EQ(stat->StatX[3], score > 0 ? score : 0);
    EXPECT_EQ(stat->StatX[4], score < 0 ? -score : 0);
    EXPECT_EQ(stat->StatX[2], 0);

    // The second clock shows the games with the computer as soon as the
    // service answers, not at the next minute.
    ASSERT_EQ(form.MenuScreen()->ClockFigure(), 2);
    TClockFigure expected;
    expected.Connected = true;
    expected.Number = "1";
    // The expected picture is painted by the same function with figure 2 and number "1". The clock
    // must match it pixel for pixel within ten seconds.
    const QImage want = PaintFigureClock(2, expected);
    EXPECT_TRUE(WaitUntil([&] { return form.MenuScreen()->ImClock2()->Picture() == want; }, 10000));
    EXPECT_EQ(form.MenuScreen()->ImClock2()->toolTip(), "Games played with PC");

    // The statistics window and the like.
    bool shown = false;
    {
        ModalScript script({[&](QWidget* m) {
            auto* w = qobject_cast<chat::TFStat*>(m);
            if (!w) {
                return false;
            }
            shown = true;
            EXPECT_TRUE(WaitUntil([w] { return w->Loaded(); }));
            EXPECT_EQ(w->windowTitle(), "Statistics");
            EXPECT_EQ(w->Value(1), "1");
            EXPECT_EQ(w->Value(2), "1");
            EXPECT_EQ(w->Value(3), "0");
            EXPECT_EQ(w->Value(5), "1");
            EXPECT_EQ(w->Value(7), QString::number(score > 0 ? score : 0));
            EXPECT_EQ(w->Value(8), QString::number(score < 0 ? -score : 0));
            EXPECT_EQ(w->Value(10), "0");
            EXPECT_TRUE(w->Button2()->isEnabled());
            // "Incognito" asks for a nick; a bad one is asked again.
            QStringList answers{"bad nick!", "Tester"};
            int asked = 0;
            w->AskNick = [&]() -> std::optional<QString> {
                return asked < answers.size() ? std::optional<QString>(answers[asked++]) : std::nullopt;
            };
            // The like disables Button2 and shows one like under the nick Tester.
            w->Button2()->click();
            EXPECT_EQ(asked, 2);
            EXPECT_FALSE(w->Button2()->isEnabled());
            EXPECT_EQ(w->Value(3), "1");
            EXPECT_EQ(w->Value(4), "Tester");
            SaveShot(w, "statistics-window");
            w->accept();
            return true;
        }});
        QTest::mouseClick(form.MenuScreen()->ImageAdvR3(), Qt::LeftButton);
    }
    EXPECT_TRUE(shown);
    // The like is kept in the settings, together with the nick it was given under.
    EXPECT_TRUE(form.Settings.StatsLikeGiven);
    EXPECT_EQ(form.Settings.TopNick, "Tester");
    const QStringList lines = ReadFileText(data.Path() / "Morvane.ini").split('\n');
    EXPECT_EQ(lines.value(1).mid(10, 1), "L");
    stat = online::ReadStats(a.Stats);
    ASSERT_TRUE(stat);
    EXPECT_EQ(stat->Stat3, 1);
    EXPECT_EQ(stat->Stat4, "Tester");
}

TEST(Statistics, AClubLabelledIddReportsNoStart) {
    harness::ServiceProcess service;
    ASSERT_TRUE(service.Running()) << service.Error();
    ServiceEnv env(service.HttpPort());
    DataDir data(1);
    data.Configure([](settings::TSettings& s) { s.StatsInstallCounted = false; });
    // The club file is parsed, three characters at offset 6 of its line index 16 are set to "idd",
    // and it is written back atomically before the start. The form then reads "idd" as its club
    // label.
    const std::filesystem::path club = data.Path() / "Morvane.clb";
    const std::string bytes = paths::ReadWholeFile(club).value_or("");
    records::TClubParse parsed = records::ParseClubFile(bytes);
    ASSERT_TRUE(parsed.Valid());
    parsed.File->Lines[16].replace(6, 3, "idd");
    ASSERT_TRUE(paths::WriteFileAtomic(club, records::SerializeClubFile(*parsed.File)));
    shell::TForm1 form;
    Start(form);
    StartOnlineAndWait(form);
    ASSERT_EQ(form.ClubRun.ClubLabel, "idd");
    const auto stat = online::ReadStats(form.Addresses().Stats);
    ASSERT_TRUE(stat);
    // With that label no start reaches the service, and the counted flag stays false.
    EXPECT_EQ(stat->Stat1, 0);
    EXPECT_FALSE(form.Settings.StatsInstallCounted);
}

}  // namespace
