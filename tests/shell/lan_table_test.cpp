// A LAN table through the window: the player dialog in network mode, the
// waiting dialog, the window hosting on the loopback with a joiner session
// played by the bot's table in the same process, chat both ways and the
// loss of the joiner.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

#include <optional>

#include "morvane-bot/bot_table.h"
#include "net/lan_session.h"
#include "shell/dialogs.h"
#include "shell_support.h"
#include "words/words.h"

namespace {

using namespace shelltest;

quint16 FreePort() {
    QTcpServer probe;
    EXPECT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    return probe.serverPort();
}

// Runs `act` on every modal dialog of type T that opens, until stopped.
// The colour of a line in the table's log; nullopt when it is not there.
std::optional<QColor> LogLineColour(shell::TForm1& form, const QString& line) {
    const auto& painter = form.View()->Painter();
    for (std::size_t i = 0; i < painter.LogLines().size(); ++i) {
        if (painter.LogLines()[i] == line) {
            return painter.LogColours()[i];
        }
    }
    return std::nullopt;
}

template <typename T>
QTimer* OnEachModal(std::function<void(T*)> act) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [act] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget()); dialog && dialog->isVisible()) {
            act(dialog);
        }
    });
    timer->start();
    return timer;
}

TEST(LanAddress, FourShortGroupsBetweenThreeDots) {
    struct Case {
        const char* address;
        bool wellFormed;
    };
    const Case cases[] = {
        {"127.0.0.1", true},
        {"192.168.100.200", true},
        {"999.1.1.1", true},   // the range of a group is not checked
        {"1.2.3.", false},
        {"1.2.3.4.", false},
        {"1.2.3.1234", false},
        {"1.2.3", false},
        {"1.2.3.4.5", false},
        {"1..3.4", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shell::LanAddressWellFormed(c.address), c.wellFormed) << c.address;
    }
}

TEST(PasswordDialog, NetworkFieldsFilterAndCheck) {
    EnsureApp();
    words::SetLanguage(0);
    const shell::TLanFields lan{"10.0.0.7", "25666", 2};
    shell::TFormPassword dialog(6, QString(), "Alexander", {}, nullptr, &lan);
    int confirmed = 0;
    dialog.OnNetConfirm = [&confirmed] {
        ++confirmed;
        return false;
    };
    EXPECT_EQ(dialog.height(), 455);
    EXPECT_EQ(dialog.Edit1->text(), "Mr.X");   // the last name is longer than 6
    EXPECT_EQ(dialog.Edit1->maxLength(), 6);
    EXPECT_FALSE(dialog.SpinEdit1->isEnabled());
    EXPECT_EQ(dialog.SpinEdit1->value(), 2);
    EXPECT_EQ(dialog.NetRole(), 1);
    EXPECT_FALSE(dialog.Edit4->isEnabled());
    EXPECT_TRUE(dialog.Edit4->text().isEmpty());
    EXPECT_EQ(dialog.Edit5->text(), "25666");

    QTest::mouseClick(dialog.ClientItem, Qt::LeftButton);
    EXPECT_EQ(dialog.NetRole(), 2);
    EXPECT_TRUE(dialog.Edit4->isEnabled());
    EXPECT_EQ(dialog.Edit4->text(), "10.0.0.7");
    QTest::keyClick(dialog.Edit4, Qt::Key_End);
    QTest::keyClicks(dialog.Edit4, "x");   // a letter puts back the last accepted address
    EXPECT_EQ(dialog.Edit4->text(), "10.0.0.7");
    dialog.Edit5->setText("2600");
    QTest::keyClicks(dialog.Edit5, "z");
    EXPECT_EQ(dialog.Edit5->text(), "2600");

    struct Case {
        const char* address;
        const char* port;
        const char* message;   // empty: the waiting begins
    };
    const Case cases[] = {
        {"10.0.0.", "2600", "Incorrect IP-address!"},
        {"10.0.0.1234", "2600", "Incorrect IP-address!"},
        {"10.0.0.1", "", "Incorrect Port!"},
        {"300.0.0.1", "2600", ""},
    };
    for (const Case& c : cases) {
        const int before = confirmed;
        dialog.Edit4->setText(c.address);
        dialog.Edit5->setText(c.port);
        QTest::mouseClick(dialog.Button1, Qt::LeftButton);
        EXPECT_EQ(dialog.Message(), c.message) << c.address << ":" << c.port;
        EXPECT_EQ(confirmed - before, QString(c.message).isEmpty() ? 1 : 0) << c.address;
    }
    EXPECT_EQ(dialog.Lan().Address, "300.0.0.1");
    EXPECT_NE(dialog.result(), QDialog::Accepted);   // no session: the dialog stays for another try
}

TEST(WaitDialog, HostMayStartOnlyOnceSomebodyJoined) {
    EnsureApp();
    words::SetLanguage(0);
    shell::TFormWait wait;
    EXPECT_EQ(wait.windowTitle(), "Please, wait...");
    wait.SetWaiting(netproto::LanWaiting::ExpectingPlayers);
    EXPECT_EQ(wait.Label1->text(), "Expectation of connection of other players...");
    EXPECT_FALSE(wait.Button1->isEnabled());
    EXPECT_TRUE(wait.Button2->isEnabled());
    wait.SetWaiting(netproto::LanWaiting::SecondConnected);
    EXPECT_FALSE(wait.Label2->isHidden());
    EXPECT_TRUE(wait.Label3->isHidden());
    EXPECT_TRUE(wait.Button1->isEnabled());
    EXPECT_FALSE(wait.Button2->isEnabled());
    wait.SetNoGame(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return wait.Label1->text() == "There are no accessible games"; }, 3000));
}

// The window hosts on a free loopback port from "New Player" as "Hostes";
// the bot's table `joiner` joins as "Ann" once the waiting dialog is up, and
// the window starts the session. Answers the waiting dialog's state line.
QString HostWithAnn(shell::TForm1& form, bot::BotTable& joiner, net::LanJoinSession& joinSession) {
    const quint16 port = FreePort();
    QObject::connect(&joinSession, &net::LanJoinSession::SeatGiven, [&joiner](int) { joiner.SitDown("Ann"); });
    QString waitLine;
    std::unique_ptr<QTimer> password(OnEachModal<shell::TFormPassword>([port](shell::TFormPassword* dialog) {
        if (dialog->Edit5->text() == QString::number(port)) {
            return;
        }
        dialog->Edit1->setText("Hostes");
        dialog->Edit5->setText(QString::number(port));
        QTimer::singleShot(0, dialog->Button1, [dialog] { QTest::mouseClick(dialog->Button1, Qt::LeftButton); });
    }));
    bool joined = false;
    std::unique_ptr<QTimer> wait(OnEachModal<shell::TFormWait>([&](shell::TFormWait* dialog) {
        if (!joined) {
            joined = true;
            waitLine = dialog->Label1->text();
            EXPECT_FALSE(dialog->Button1->isEnabled());
            joinSession.Join("127.0.0.1", port, "Ann");
        } else if (dialog->Button1->isEnabled()) {
            QTest::mouseClick(dialog->Button1, Qt::LeftButton);
        }
    }));
    if (form.TitleShown) {
        QTest::mouseClick(form.TitleScreen(), Qt::LeftButton, {}, form.TitleScreen()->rect().center());
    }
    QTest::mouseClick(form.MenuButtons().NewPlayerButton(), Qt::LeftButton, {},
                      form.MenuButtons().NewPlayerButton()->rect().center());
    EXPECT_TRUE(WaitUntil([&] { return form.Game().State().GameActive && joiner.State().GameActive; }, 10000));
    EXPECT_EQ(form.Settings.LanPort, std::to_string(port));
    return waitLine;
}

TEST(LanTable, WindowHostsChatsAndLosesTheJoiner) {
    DataDir data;
    data.Configure([](settings::TSettings& s) { s.NetMode = true; });
    // Expert seats are a choice of one's own table: the seat the host's
    // computer plays at a LAN table is the standard one.
    ASSERT_TRUE(settings::WriteExtraSettings(data.Path() / settings::ExtraSettingsFileName,
                                             settings::TExtraSettings{"expert"}));
    shell::TForm1 form;
    form.LanListenAddress = QHostAddress::LocalHost;
    form.SetRoundTickMs(5);
    Start(form);
    ASSERT_FALSE(form.Stopped);

    bot::BotTable joiner;
    net::LanJoinSession joinSession(joiner.Game());
    std::vector<std::pair<int, QByteArray>> joinerChats;
    QObject::connect(&joinSession, &net::LanJoinSession::ChatLineArrived,
                     [&joinerChats](int kind, const QByteArray& text) { joinerChats.emplace_back(kind, text); });
    const QString waitLine = HostWithAnn(form, joiner, joinSession);
    EXPECT_EQ(waitLine, "Expectation of connection of other players...");
    ASSERT_TRUE(form.Game().State().GameActive);
    EXPECT_FALSE(form.MenuShown);
    EXPECT_EQ(form.Extra.ComputerStrength, "expert");
    EXPECT_EQ(form.SeatStrength(), computer::Strength::Standard);

    // Ann sits at the host's left: her name is on a plate of the table.
    bool nameShown = false;
    for (int seat = 1; seat <= 2; ++seat) {
        nameShown = nameShown || form.View()->Plate(seat).Text.trimmed() == "Ann";
    }
    EXPECT_TRUE(nameShown);
    ASSERT_TRUE(WaitUntil([&] { return form.ChatEdit()->isEnabled(); }, 5000));
    EXPECT_TRUE(form.ChatEdit()->isVisible());

    ASSERT_TRUE(joinSession.SendChatLine("hello host"));
    ASSERT_TRUE(WaitUntil([&] { return LogLineColour(form, "hello host").has_value(); }, 5000));
    EXPECT_EQ(LogLineColour(form, "hello host"), table::LogColour(2));

    QTest::keyClicks(form.ChatEdit(), "hi Ann");
    QTest::mouseClick(form.SendButton(), Qt::LeftButton);
    EXPECT_TRUE(form.ChatEdit()->text().isEmpty());
    EXPECT_EQ(LogLineColour(form, "hi Ann"), table::LogColour(1));
    ASSERT_TRUE(WaitUntil([&] { return !joinerChats.empty(); }, 5000));
    EXPECT_EQ(joinerChats.front(), std::make_pair(1, QByteArray("hi Ann")));

    QString box;
    AnswerMessage(&box, QMessageBox::Ok);
    joinSession.Leave();
    ASSERT_TRUE(WaitUntil([&] { return form.MenuShown; }, 10000));
    EXPECT_EQ(box, "One of player has interrupted game!\nPress OK for exit to the main menu...");
    EXPECT_FALSE(form.Game().State().GameActive);
    EXPECT_FALSE(form.ChatEdit()->isEnabled());
    EXPECT_FALSE(form.SendButton()->isEnabled());
}

TEST(LanTable, WindowJoinsTakesTheHostsDealAndLosesTheHost) {
    DataDir data;
    data.Configure([](settings::TSettings& s) { s.NetMode = true; });
    shell::TForm1 form;
    form.SetRoundTickMs(5);
    Start(form);
    ASSERT_FALSE(form.Stopped);

    bot::BotTable host;
    net::LanHostSession hostSession(host.Game());
    QString error;
    ASSERT_TRUE(hostSession.Listen(QHostAddress::LocalHost, 0, "Boss", &error)) << error.toStdString();
    // The host deals as soon as the window has its seat.
    QObject::connect(&hostSession, &net::LanHostSession::PlayerSeated,
                     [&host](int, const QByteArray&) { QTimer::singleShot(0, [&host] { host.SitDown("Boss"); }); });

    const QString port = QString::number(hostSession.Port());
    std::unique_ptr<QTimer> password(OnEachModal<shell::TFormPassword>([port](shell::TFormPassword* dialog) {
        if (dialog->NetRole() == 2) {
            return;
        }
        dialog->Edit1->setText("Guest");
        QTest::mouseClick(dialog->ClientItem, Qt::LeftButton);
        dialog->Edit4->setText("127.0.0.1");
        dialog->Edit5->setText(port);
        QTimer::singleShot(0, dialog->Button1, [dialog] { QTest::mouseClick(dialog->Button1, Qt::LeftButton); });
    }));
    QTest::mouseClick(form.TitleScreen(), Qt::LeftButton, {}, form.TitleScreen()->rect().center());
    QTest::mouseClick(form.MenuButtons().NewPlayerButton(), Qt::LeftButton, {},
                      form.MenuButtons().NewPlayerButton()->rect().center());
    password.reset();
    ASSERT_FALSE(form.MenuShown);
    EXPECT_EQ(form.Settings.LanAddress, "127.0.0.1");
    EXPECT_EQ(form.Game().State().NetRole, 2);

    // The host's deal lays out the table and opens the chat.
    ASSERT_TRUE(WaitUntil([&] { return form.ChatEdit()->isEnabled(); }, 10000));
    EXPECT_EQ(form.Game().State().HandCount[3], host.State().HandCount[2]);
    bool hostShown = false;
    for (int seat = 1; seat <= 2; ++seat) {
        hostShown = hostShown || form.View()->Plate(seat).Text.trimmed() == "Boss";
    }
    EXPECT_TRUE(hostShown);

    ASSERT_TRUE(hostSession.SendChatLine("welcome"));
    ASSERT_TRUE(WaitUntil([&] { return LogLineColour(form, "welcome").has_value(); }, 5000));
    EXPECT_EQ(LogLineColour(form, "welcome"), table::LogColour(1));

    QString box;
    AnswerMessage(&box, QMessageBox::Ok);
    hostSession.Close();
    ASSERT_TRUE(WaitUntil([&] { return form.MenuShown; }, 10000));
    EXPECT_EQ(box, "One of player has interrupted game!\nPress OK for exit to the main menu...");
    EXPECT_FALSE(form.Game().State().GameActive);
    EXPECT_FALSE(form.ChatEdit()->isEnabled());
}

}  // namespace
