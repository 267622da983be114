// The online windows in the real main window against a morvane-service that
// the test starts: an account created in the account window, a rated
// session played and saved, a cycle against the computer offered to the
// world top ten and read back in the viewer; and the same windows with the
// service stopped and with a service that never answers.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QSet>
#include <QTest>
#include <QTimer>

#include "computer/move_policy.h"
#include "media/event_wait.h"
#include "online/account_window.h"
#include "online/passport_dialog.h"
#include "online/world_top.h"
#include "online_support.h"
#include "service_harness.h"
#include "shell_support.h"

namespace {

using namespace shelltest;

// One service process serves the whole test; the account created first is used by the rated
// session and the top ten later, so the steps must run in this order.
TEST(OnlineWindows, AccountRatedSessionAndTheWorldTopTen) {
    harness::ServiceProcess service;
    ASSERT_TRUE(service.Running()) << service.Error();
    ServiceEnv env(service.HttpPort());
    DataDir data(1);
    shell::TForm1 form;
    form.SetRoundTickMs(1);
    Start(form);
    // Online start-up must finish before the addresses are read; WorldTopOpen tells whether the
    // service offers the top ten.
    StartOnlineAndWait(form);
    EXPECT_TRUE(form.Addresses().WorldTopOpen);
    EXPECT_FALSE(form.Account().LoggedIn());
    // A click at the centre of the title screen leaves it for the menu.
    QTest::mouseClick(form.TitleScreen(), Qt::LeftButton, {}, form.TitleScreen()->rect().center());
    ASSERT_TRUE(form.MenuShown);

    // Create an account in the account window and keep the login.
    {
        // The script is built before AccountClick, so its timer is already running when the
        // account window opens modally.
        ModalScript script({[&](QWidget* m) {
            auto* w = qobject_cast<online::TFAcc1*>(m);
            if (!w) {
                return false;
            }
            // Fields are typed only after the window reports Loaded, so loading cannot overwrite
            // them.
            EXPECT_TRUE(WaitUntil([w] { return w->Loaded(); }));
            EXPECT_FALSE(w->CreateButton()->isEnabled());
            Type(w->NickEdit(), "Zoe");
            Type(w->PasswordEdit(), "pass99");
            Type(w->CityEdit(), QString::fromUtf8("Москва"));
            Type(w->EMailEdit(), "zoe@mail.org");
            EXPECT_EQ(w->LampState(2), 2);   // a Cyrillic city: the yellow lamp
            EXPECT_TRUE(w->CreateButton()->isEnabled());
            EXPECT_FALSE(w->PlayRating()->isEnabled());
            // Creating the account also logs in, which is why the login button then reads Sign
            // out.
            QTest::mouseClick(w->CreateButton(), Qt::LeftButton);
            EXPECT_EQ(w->LoginButton()->text(), "Sign out");
            EXPECT_TRUE(w->SaveButton()->isEnabled());
            QTest::mouseClick(w->SaveButton(), Qt::LeftButton);
            EXPECT_TRUE(w->DeleteButton()->isEnabled());
            w->Tabs()->setCurrentIndex(1);
            EXPECT_EQ(w->ResultValue(2), "Zoe");
            // A new account's result is zero, written with a comma as the decimal sign.
            EXPECT_EQ(w->ResultValue(3), "0,000");
            w->accept();
            return true;
        }});
        // AccountClick returns only once the window has closed, so Messages then holds every box
        // raised during it, here only the creation notice.
        form.AccountClick(false);
        EXPECT_EQ(script.Messages, QStringList{"Your account has been successfully created!"});
    }
    // Both the account and the game state hold 2 after creation, the user file exists, and club
    // button 5 starts with the nick.
    EXPECT_EQ(form.Account().AccountState, 2);
    EXPECT_EQ(form.Game().State().AccountState, 2);
    EXPECT_TRUE(std::filesystem::exists(data.Parent() / "QulUser.qul"));
    EXPECT_TRUE(form.MenuButtons().ClubButton(5)->text().startsWith("Zoe"));

    // A rated session from button 5.
    {
        // Button 5 opens the account window again; ticking PlayRating and accepting starts the
        // rated session.
        ModalScript script({[&](QWidget* m) {
            auto* w = qobject_cast<online::TFAcc1*>(m);
            if (!w) {
                return false;
            }
            EXPECT_TRUE(WaitUntil([w] { return w->Loaded(); }));
            EXPECT_TRUE(w->PlayRating()->isEnabled());
            w->PlayRating()->setChecked(true);
            w->accept();
            return true;
        }});
        QTest::mouseClick(form.MenuButtons().ClubButton(5), Qt::LeftButton);
    }
    auto& s = form.Game().State();
    ASSERT_TRUE(s.GameActive);
    // The rated session sits in slot 7 with account state 3; after it ends the state falls back to
    // 2.
    EXPECT_EQ(s.PlayerSlot, 7);
    EXPECT_EQ(s.AccountState, 3);
    EXPECT_TRUE(form.Account().RatedSessionOpen);
    PlayRoundThroughTheEngine(form);
    ASSERT_FALSE(form.View()->Button8()->isEnabled());   // a rated session is two rounds
    // Button8 stays disabled after the first round, and Button7 starts the second one.
    QTest::mouseClick(form.View()->Button7(), Qt::LeftButton);
    PlayRoundThroughTheEngine(form);
    SaveShot(&form, "rated-round-end");
    // The scores are taken before Button8 ends the session, so the saved record can be compared
    // with the table's final values.
    const int sessionScore = s.SessionScore;
    const int total = s.TotalScore;
    QTest::mouseClick(form.View()->Button8(), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return form.MenuShown; }));
    EXPECT_EQ(form.Account().AccountState, 2);
    EXPECT_FALSE(form.Account().RatedSessionOpen);

    // A second account object with the same login reads the record from the service directly,
    // without going through the window.
    online::TAccount check;
    check.Address = form.Addresses().Account;
    check.User.Nick = "Zoe";
    check.User.Pw = "pass99";
    ASSERT_TRUE(check.ReadGameRecord());
    EXPECT_EQ(check.Game.Kon, 2);
    EXPECT_EQ(check.Game.KonL, 2);
    EXPECT_EQ(check.Game.Score, total);
    // The rating is 0.1 plus half the session score; a session score of 10 would give 5.1.
    EXPECT_NEAR(check.Game.Rating, 0.1 + sessionScore / 2.0, 1e-6);

    // The account window shows the saved record and the rating top ten.
    {
        ModalScript script({[&](QWidget* m) {
            auto* w = qobject_cast<online::TFAcc1*>(m);
            if (!w) {
                return false;
            }
            EXPECT_TRUE(WaitUntil([w] { return w->Loaded(); }));
            // Load runs again after the first load has finished, so the tabs show the session
            // saved above.
            w->Load();
            w->Tabs()->setCurrentIndex(1);
            EXPECT_EQ(w->ResultValue(5), "2");
            EXPECT_EQ(w->ResultValue(8), "2");
            EXPECT_EQ(w->ResultValue(4), "1");
            SaveShot(w, "account-results");
            w->Tabs()->setCurrentIndex(2);
            EXPECT_EQ(w->TopCell(1, 1), "Zoe");
            // The expected cell uses the same codec formatting as the window, so the comparison
            // does not depend on how the double is printed.
            EXPECT_EQ(w->TopCell(1, 5), QString::fromStdString(servicecodec::FormatRating(check.Game.Rating)));
            SaveShot(w, "account-top-ten");
            w->Tabs()->setCurrentIndex(0);
            SaveShot(w, "account-window");
            w->accept();
            return true;
        }});
        form.AccountClick(false);
    }

    // A cycle against the computer ends: the end-of-game dialog, then the
    // offer to the world top ten, whose passport opens by itself first.
    {
        // Three handlers tried in order: the passport, the write window once a nick other than
        // Incognito is set, and the end-of-game dialog.
        ModalScript script({[&](QWidget* m) {
                                auto* passport = qobject_cast<online::TFormServerInfo*>(m);
                                if (!passport) {
                                    return false;
                                }
                                Type(passport->NickEdit(), "Tester");
                                Type(passport->CityEdit(), "Paris");
                                passport->Country()->SetCode("1-015");
                                EXPECT_TRUE(passport->OkButton()->isEnabled());
                                QTest::mouseClick(passport->OkButton(), Qt::LeftButton);
                                return true;
                            },
                            [&](QWidget* m) {
                                auto* write = qobject_cast<online::TFormServerWrite*>(m);
                                // While TopNick is still Incognito the write window is declined;
                                // it stays open and is offered to the handlers again on a later
                                // tick, after the passport has set the nick.
                                if (!write || form.Settings.TopNick == "Incognito") {
                                    return false;
                                }
                                EXPECT_TRUE(write->SendButton()->isEnabled());
                                QTest::mouseClick(write->SendButton(), Qt::LeftButton);
                                // The first send gets place 1, and Send is then disabled.
                                EXPECT_EQ(write->SendPlace, 1);
                                EXPECT_FALSE(write->SendButton()->isEnabled());
                                SaveShot(write, "world-top-sent");
                                QTest::mouseClick(write->CloseButton(), Qt::LeftButton);
                                return true;
                            },
                            [&](QWidget* m) {
                                // The end dialog is matched by its class name through inherits.
                                if (m->inherits("shell::TFormEndGame")) {
                                    qobject_cast<QDialog*>(m)->accept();
                                    return true;
                                }
                                return false;
                            }});
        NewPlayerSession(form, "Tester", "ab");
        ASSERT_TRUE(WaitUntil([&] { return s.GameActive; }));
        PlayRoundThroughTheEngine(form);
        s.GameNo = 19;   // as if the player came with nineteen rounds of the cycle
        // With GameNo raised, Button7 starts the round that ends the cycle, which leads to the end
        // dialog and the top ten offer.
        QTest::mouseClick(form.View()->Button7(), Qt::LeftButton);
        PlayRoundThroughTheEngine(form);
        const int cycleTotal = s.TotalScore;
        QTest::mouseClick(form.View()->Button8(), Qt::LeftButton);
        ASSERT_TRUE(WaitUntil([&] { return form.MenuShown; }));
        // The records are read from the service directly; the first entry must be this cycle, with
        // the country code chosen in the passport.
        const auto list = online::ReadWorldRecords(form.Addresses().WorldRecords, servicecodec::GameId);
        ASSERT_TRUE(list);
        EXPECT_EQ((*list)[0].Nick, "Tester");
        EXPECT_EQ((*list)[0].Score, cycleTotal);
        EXPECT_EQ((*list)[0].Country, "1-015");
    }
    // The city typed in the passport is kept in the settings.
    EXPECT_EQ(form.Settings.TopCity, "Paris");

    // The viewer in both looks shows the result that was sent.
    {
        ModalScript script({[&](QWidget* m) {
            auto* w = qobject_cast<online::TFormServerRead*>(m);
            if (!w) {
                return false;
            }
            // The viewer opened from the menu uses the plain look.
            EXPECT_FALSE(w->Skinned());
            EXPECT_TRUE(w->Data().ListRead);
            QTest::mouseClick(w->ListButton(1), Qt::LeftButton);
            EXPECT_EQ(w->Data().List[0].Nick, "Tester");
            EXPECT_EQ(w->Data().Count, 1);
            EXPECT_TRUE(w->Data().OwnRead);
            EXPECT_EQ(w->Data().Own[0].Nick, "Tester");
            SaveShot(w, "world-top-plain");
            w->accept();
            return true;
        }});
        form.WorldTopClick();
    }
    // This viewer is built directly rather than run from the menu, so clicks on its buttons return
    // without a modal loop.
    online::TFormServerRead skinned(form.Online(), true, &form);
    QTest::mouseClick(skinned.ModeButton(1), Qt::LeftButton);
    // Mode 1 shows the rating top, led by the rated account; mode 3 shows the list with the cycle
    // result.
    EXPECT_TRUE(skinned.Data().Rating);
    EXPECT_EQ(skinned.Data().Top[0].Nick, "Zoe");
    SaveShot(&skinned, "world-top-skinned-rating");
    QTest::mouseClick(skinned.ModeButton(3), Qt::LeftButton);
    EXPECT_EQ(skinned.Data().List[0].Nick, "Tester");

    EXPECT_TRUE(form.close());
}

TEST(OnlineWindows, AutomaticLoginAtStartUp) {
    harness::ServiceProcess service;
    ASSERT_TRUE(service.Running()) << service.Error();
    ServiceEnv env(service.HttpPort());
    DataDir data(1);
    online::TAccount maker;
    // The account is created on the service and its user file saved beside the data folder before
    // the window starts, so the window logs in by itself.
    maker.Address = online::AddressesFor("http://127.0.0.1:" + std::to_string(service.HttpPort())).Account;
    ASSERT_EQ(maker.Create(harness::TestUser("AutoAnn"), "01.01.2026"), 0);
    ASSERT_TRUE(online::SaveUserFile(data.Parent() / "QulUser.qul", maker.User));
    shell::TForm1 form;
    Start(form);
    // Automatic login gets up to 10 s.
    ASSERT_TRUE(WaitUntil([&] { return form.Account().LoggedIn(); }, 10000));
    EXPECT_EQ(form.Account().User.Nick, "AutoAnn");
    EXPECT_EQ(form.Account().User.City, "Paris");
    EXPECT_EQ(form.Game().State().AccountState, 2);
    EXPECT_TRUE(form.close());
}

// A listener that takes connections and never answers.
struct Silent {
    int fd = -1;
    int port = 0;
    Silent() {
        // Port 0 on loopback lets the system pick a free port, which getsockname reads back.
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(fd, 64);
        socklen_t len = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        // Connections wait in the backlog and are never accepted or read, so a client connects but
        // never gets an answer.
        port = ntohs(addr.sin_port);
    }
    // Closing the socket drops any connections still waiting.
    ~Silent() { ::close(fd); }
};

TEST(OnlineWindows, AHangingServiceNeverFreezesTheWindow) {
    Silent silent;
    ServiceEnv env(silent.port);
    // The old limits are kept and put back at the end; the quick ones make each request give up
    // after 1000 ms to connect and 1500 ms in all.
    online::TServiceLimits old = online::DefaultLimits();
    online::TServiceLimits quick;
    quick.ConnectMs = 1000;
    quick.TotalMs = 1500;
    online::SetDefaultLimits(quick);
    DataDir data(1);
    shell::TForm1 form;
    Start(form);
    StartOnlineAndWait(form);
    QTest::mouseClick(form.TitleScreen(), Qt::LeftButton, {}, form.TitleScreen()->rect().center());

    // While the account window waits for its answers the main window keeps
    // taking timer ticks: the menu's animation timer runs on.
    int ticks = 0;
    // ticks counts Timer1 timeouts while the account window waits; more than 20 show that the main
    // loop kept running during the hung requests.
    QObject::connect(&form.Timer1(), &QTimer::timeout, [&] { ++ticks; });
    {
        ModalScript script({[&](QWidget* m) {
            auto* w = qobject_cast<online::TFAcc1*>(m);
            if (!w) {
                return false;
            }
            EXPECT_TRUE(WaitUntil([w] { return w->Loaded(); }));
            QElapsedTimer clock;
            clock.start();
            w->Load();
            // Load must return within 15 s even though the service never answers.
            EXPECT_LT(clock.elapsed(), 15000);
            // Cells that could not be fetched show No Connect.
            EXPECT_EQ(w->TopCell(1, 1), "No Connect");
            EXPECT_EQ(w->ResultValue(2), "No Connect");
            Type(w->NickEdit(), "Zoe");
            Type(w->PasswordEdit(), "pass99");
            QTest::mouseClick(w->LoginButton(), Qt::LeftButton);
            w->accept();
            return true;
        }});
        form.AccountClick(false);
        EXPECT_EQ(script.Messages, QStringList{"Login failed!"});
    }
    EXPECT_GT(ticks, 20);
    // The failed login leaves the account in state 1.
    EXPECT_EQ(form.Account().AccountState, 1);
    {
        ModalScript script({[&](QWidget* m) {
            auto* w = qobject_cast<online::TFormServerRead*>(m);
            if (!w) {
                return false;
            }
            // The viewer still opens, but its list has not been read.
            EXPECT_FALSE(w->Data().ListRead);
            w->accept();
            return true;
        }});
        form.WorldTopClick();
    }
    // A result that cannot be sent stays offered: "Send" stays enabled.
    form.Settings.TopNick = "Tester";
    online::TFormServerWrite write(form.Online(), 42, &form);
    {
        // An empty script answers the failure box with the default Ok or Yes and records its text.
        ModalScript script({});
        QTest::mouseClick(write.SendButton(), Qt::LeftButton);
        EXPECT_EQ(script.Messages, QStringList{"Unable to write the result of the game!"});
    }
    EXPECT_TRUE(write.SendButton()->isEnabled());
    // SendPlace stays -1 after the failed send, where a successful send gave 1 above.
    EXPECT_EQ(write.SendPlace, -1);
    online::SetDefaultLimits(old);
    EXPECT_TRUE(form.close());
}

TEST(OnlineWindows, ClosedWorldRecordsDoNotOpenTheViewer) {
    // The service is started with the records closed, so the addresses report the top ten as
    // closed.
    harness::ServiceProcess service({}, {"--close", "records"});
    ASSERT_TRUE(service.Running()) << service.Error();
    ServiceEnv env(service.HttpPort());
    DataDir data(1);
    shell::TForm1 form;
    Start(form);
    StartOnlineAndWait(form);
    EXPECT_FALSE(form.Addresses().WorldTopOpen);
    // Any viewer that opened would be claimed here without being answered; the test expects only
    // the unavailable message instead.
    ModalScript script({[](QWidget* m) { return qobject_cast<online::TFormServerRead*>(m) != nullptr; }});
    form.WorldTopClick();
    EXPECT_EQ(script.Messages, QStringList{"World Top Ten Tournament is temporarily unavailable!"});
    EXPECT_TRUE(form.close());
}

}  // namespace
