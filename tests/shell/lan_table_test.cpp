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

#include "computer/move_policy.h"
#include "morvane-bot/bot_table.h"
#include "net/lan_session.h"
#include "records/club_file.h"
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

// The window joins the host on the loopback as "Guest": the title, "New
// Player", the player dialog in network mode as a client, Ok.
void JoinAsGuest(shell::TForm1& form, quint16 hostPort) {
    const QString port = QString::number(hostPort);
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
        {"10.0.0.1", "0", "Incorrect Port!"},
        {"10.0.0.1", "65536", "Incorrect Port!"},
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

TEST(OwnAddresses, InterfacesThenThePublicAddressThenTheLoopback) {
    const QString hint = "http://games.example.org/";
    const auto texts = [](const std::vector<shell::TAddressBox>& boxes) {
        QStringList list;
        for (const auto& box : boxes) list << box.Text;
        return list;
    };
    // The loopback, IPv6 addresses and repeats of the interface list are left out.
    const QList<QHostAddress> few = {QHostAddress("192.168.1.5"), QHostAddress::LocalHost,
                                     QHostAddress("fe80::1"), QHostAddress("10.0.0.2"), QHostAddress("192.168.1.5")};
    const auto boxes = shell::OwnAddressBoxes(few, QString("203.0.113.9"), hint);
    EXPECT_EQ(texts(boxes), QStringList({"192.168.1.5", "10.0.0.2", "203.0.113.9", "127.0.0.1"}));
    EXPECT_EQ(boxes[2].Hint, hint);
    EXPECT_EQ(boxes[3].Hint, "Loop");
    // Many interfaces: four of them, so the public address and the loopback still fit.
    QList<QHostAddress> many;
    for (int i = 1; i <= 7; ++i) many << QHostAddress(QString("10.0.0.%1").arg(i));
    const auto full = shell::OwnAddressBoxes(many, std::nullopt, hint);
    EXPECT_EQ(texts(full), QStringList({"10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.4", "", "127.0.0.1"}));
    EXPECT_EQ(static_cast<int>(full.size()), shell::AddressBoxCount);

    // The service's answer counts only when it is one plain address.
    struct Case {
        std::string answer;
        std::optional<QString> address;
    };
    const Case cases[] = {
        {"203.0.113.9", QString("203.0.113.9")},
        {" 203.0.113.9\r\n", QString("203.0.113.9")},
        {"2001:db8::7", QString("2001:db8::7")},
        {"", std::nullopt},
        {"<html>error</html>", std::nullopt},
        {"203.0.113", std::nullopt},
        {"203.0.113.9 evil", std::nullopt},
        {std::string(60, '1'), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shell::PublicAddressFromAnswer(c.answer), c.address) << c.answer;
    }
}

TEST(PasswordDialog, OwnAddressButtonAndRouterHelp) {
    EnsureApp();
    words::SetLanguage(0);
    const shell::TLanFields lan{"127.0.0.1", "25666", 0};
    shell::TFormPassword dialog(6, QString(), "Ann", {}, nullptr, &lan);
    EXPECT_EQ(dialog.Button3->text(), "To receive the IP-addresses");
    for (QLineEdit* box : dialog.EditIP) {
        EXPECT_TRUE(box->isHidden());
    }
    int asked = 0;
    dialog.PublicHint = "http://127.0.0.1:25661/";
    dialog.FetchPublicAddress = [&asked]() -> std::optional<QString> {
        ++asked;
        return QString("198.51.100.4");
    };
    int helped = 0;
    dialog.OnRouterHelp = [&helped] { ++helped; };
    QTest::mouseClick(dialog.Button3, Qt::LeftButton);
    EXPECT_EQ(asked, 1);
    // Whatever the machine's interfaces, the last two shown boxes are the
    // public address and the loopback, and none can be typed into.
    int shown = 0;
    while (shown < shell::AddressBoxCount && !dialog.EditIP[static_cast<std::size_t>(shown)]->isHidden()) ++shown;
    ASSERT_GE(shown, 2);
    const QLineEdit* publicBox = dialog.EditIP[static_cast<std::size_t>(shown - 2)];
    const QLineEdit* loopBox = dialog.EditIP[static_cast<std::size_t>(shown - 1)];
    EXPECT_EQ(publicBox->text(), "198.51.100.4");
    EXPECT_EQ(publicBox->toolTip(), "http://127.0.0.1:25661/");
    EXPECT_EQ(loopBox->text(), "127.0.0.1");
    EXPECT_EQ(loopBox->toolTip(), "Loop");
    EXPECT_TRUE(loopBox->isReadOnly());
    QTest::mouseClick(dialog.Button4, Qt::LeftButton);
    EXPECT_EQ(helped, 1);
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

    JoinAsGuest(form, hostSession.Port());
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

// In network mode the menu's club is the LAN roster "Morvane.net": its
// members are on the buttons, and a LAN session's line goes there, never to
// the club of play against the computer.
TEST(LanTable, ALanSessionKeepsItsLineInTheLanRoster) {
    DataDir data;
    data.Configure([](settings::TSettings& s) { s.NetMode = true; });
    const QString clubBefore = ReadFileText(data.Path() / "Morvane.clb");
    shell::TForm1 form;
    form.LanListenAddress = QHostAddress::LocalHost;
    form.SetRoundTickMs(2);
    Start(form);
    ASSERT_FALSE(form.Stopped);
    QTest::mouseClick(form.TitleScreen(), Qt::LeftButton, {}, form.TitleScreen()->rect().center());
    ASSERT_TRUE(form.MenuShown);
    for (int k = 1; k <= 5; ++k) {
        const auto netMember = records::LoadMember(data.Path() / "Morvane.net", k);
        if (netMember) {
            EXPECT_TRUE(form.MenuButtons().ClubButton(k)->text().startsWith(
                QString::fromStdString(netMember->Name).trimmed()))
                << k;
        }
    }

    bot::BotTable joiner;
    net::LanJoinSession joinSession(joiner.Game());
    std::vector<netproto::LanLoss> joinerLosses;
    QObject::connect(&joinSession, &net::LanJoinSession::ConnectionLost,
                     [&joinerLosses](netproto::LanLoss loss, const QString&) { joinerLosses.push_back(loss); });
    HostWithAnn(form, joiner, joinSession);
    auto& s = form.Game().State();
    ASSERT_TRUE(s.GameActive);
    // A LAN session is left after even rounds: two rounds. The test moves
    // the host's own seat as the computer would and starts each round when
    // the window lets it, the bot plays Ann, the host's computer the third role.
    ASSERT_TRUE(WaitUntil(
        [&] {
            const bool startable = s.DealState == 1 || (s.TurnPhase == 6 && !s.RoundOver);
            if (startable && form.View()->Button7()->isEnabled()) {
                QTest::mouseClick(form.View()->Button7(), Qt::LeftButton);
            } else if (s.DealState == 2 && (s.TurnPhase == 3 || s.TurnPhase == 13)) {
                form.Game().ApplyMove(3, computer::ComputerMove(s, 3));
            }
            joiner.Tick();
            return s.RoundOver && joiner.State().TurnPhase == 6;
        },
        90000))
        << "GameNo " << s.GameNo << " TurnPhase " << int(s.TurnPhase);
    ASSERT_TRUE(WaitUntil([&] { return form.View()->Button8()->isEnabled(); }, 5000));
    QTest::mouseClick(form.View()->Button8(), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return form.MenuShown; }, 5000));

    bool found = false;
    for (int k = 1; k <= 5; ++k) {
        const auto member = records::LoadMember(data.Path() / "Morvane.net", k);
        if (member && member->Name.rfind("Hostes", 0) == 0) {
            found = true;
            EXPECT_EQ(member->GameNo, 2);
        }
    }
    EXPECT_TRUE(found) << "the host's line is not in Morvane.net";
    EXPECT_EQ(ReadFileText(data.Path() / "Morvane.clb"), clubBefore);
    // Leaving between rounds is no loss for the joiner.
    QTest::qWait(300);
    EXPECT_TRUE(joinerLosses.empty());
}

}  // namespace

namespace {

// A host whose first round ends in a dead heat (the stock runs out) with the
// window as its one joiner: found by playing the bot's sessions in memory.
constexpr std::uint64_t DeadHeatSeed = 12;

}  // namespace

// The window joins a bot host and plays both rounds of the session with the
// computer player's moves, cards flying as they do for a player. The first
// round ends in a dead heat; the host's second deal must reach the window and
// the session end normally on both sides.
TEST(LanTable, WindowJoinerPlaysOnAfterADeadHeat) {
    DataDir data;
    data.Configure([](settings::TSettings& s) { s.NetMode = true; });
    shell::TForm1 form;
    form.SetRoundTickMs(5);
    Start(form);
    ASSERT_FALSE(form.Stopped);

    bot::BotTable host;
    host.Game().SetShuffleSeed(DeadHeatSeed);
    net::LanHostSession hostSession(host.Game());
    std::vector<netproto::LanLoss> hostLosses;
    QObject::connect(&hostSession, &net::LanHostSession::ConnectionLost,
                     [&hostLosses](netproto::LanLoss loss, const QString&) { hostLosses.push_back(loss); });
    QString error;
    ASSERT_TRUE(hostSession.Listen(QHostAddress::LocalHost, 0, "Boss", &error)) << error.toStdString();
    QObject::connect(&hostSession, &net::LanHostSession::PlayerSeated,
                     [&host](int, const QByteArray&) { QTimer::singleShot(0, [&host] { host.SitDown("Boss"); }); });
    JoinAsGuest(form, hostSession.Port());
    ASSERT_EQ(form.Game().State().NetRole, 2);

    std::vector<std::string> hostLines;
    auto& s = form.Game().State();
    ASSERT_TRUE(WaitUntil(
        [&] {
            if (form.Game().MoveInProgress()) return false;
            const bool startable = s.DealState == 1 || (s.TurnPhase == 6 && !s.RoundOver);
            if (startable && form.View()->Button7()->isEnabled()) {
                QTest::mouseClick(form.View()->Button7(), Qt::LeftButton);
            } else if (s.DealState == 2 && (s.TurnPhase == 3 || s.TurnPhase == 13)) {
                form.Game().ApplyMove(3, computer::ComputerMove(s, 3));
            }
            host.Tick();
            if (auto line = host.TakeRoundLine()) hostLines.push_back(*line);
            if (!host.SessionOver() && host.Game().MayDealNext()) host.Game().NextGame();
            return host.SessionOver() && s.RoundOver && s.TurnPhase == 6;
        },
        90000))
        << "GameNo " << s.GameNo << " TurnPhase " << int(s.TurnPhase) << " host GameNo " << host.State().GameNo;
    ASSERT_EQ(hostLines.size(), 2u);
    EXPECT_NE(hostLines[0].find("seat=0"), std::string::npos) << "the first round is a dead heat: " << hostLines[0];
    EXPECT_EQ(s.SessionGameNo, 2);
    EXPECT_TRUE(hostLosses.empty());
}
