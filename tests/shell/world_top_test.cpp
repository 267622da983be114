// The world top ten viewer's tournament and champions modes, and the
// personal page's photo chosen in the file dialog as a player would and put
// up on a morvane-service that the test starts.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QLabel>
#include <QMutex>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include "online/account_window.h"
#include "online/world_top.h"
#include "online_support.h"
#include "service_harness.h"
#include "shell_support.h"

namespace {

using namespace shelltest;

// A loopback HTTP server on the GUI thread that answers each POST with
// `answer(body)` and keeps the bodies it was sent.
class FakeService : public QObject {
public:
    // Listens on a loopback port chosen by the system, which Base puts into the URL. Each
    // connection gets its own heap buffer that gathers bytes until the whole request has arrived.
    explicit FakeService(std::function<QByteArray(const QByteArray&)> answer) : answer_(std::move(answer)) {
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            // Loops because several connections can be pending when one newConnection signal
            // arrives.
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                auto* buffer = new QByteArray;
                connect(s, &QTcpSocket::readyRead, s, [this, s, buffer] {
                    *buffer += s->readAll();
                    // Until the blank line ending the headers has arrived, the bytes stay buffered
                    // for the next readyRead.
                    const int head = buffer->indexOf("\r\n\r\n");
                    if (head < 0) {
                        return;
                    }
                    int length = 0;
                    for (const QByteArray& line : buffer->left(head).split('\n')) {
                        // The header name is matched case-insensitively, and 15 is the length of
                        // "content-length:", so mid(15) is its value; with no such header the
                        // length stays 0 and the body is empty.
                        if (line.toLower().startsWith("content-length:")) {
                            length = line.mid(15).trimmed().toInt();
                        }
                    }
                    // Example: headers ending at index 100 with Content-Length 20 need at least
                    // 124 bytes, that is 100 plus the 4-byte blank line plus 20.
                    if (buffer->size() < head + 4 + length) {
                        return;
                    }
                    const QByteArray body = buffer->mid(head + 4, length);
                    // Bodies are kept in arrival order, so a test can check which requests the
                    // window sent and in what sequence.
                    Bodies << body;
                    const QByteArray reply = answer_(body);
                    // An exact Content-Length with Connection: close lets the client read the
                    // whole reply; the disconnect that follows fires the cleanup below.
                    s->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\nContent-Length: " +
                             QByteArray::number(reply.size()) + "\r\n\r\n" + reply);
                    s->disconnectFromHost();
                });
                // The buffer is freed here, and the socket is deleted later, once control is back
                // in the event loop.
                connect(s, &QTcpSocket::disconnected, s, [s, buffer] {
                    delete buffer;
                    s->deleteLater();
                });
            }
        });
    }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(server_.serverPort()) + "/"; }
    QList<QByteArray> Bodies;

private:
    std::function<QByteArray(const QByteArray&)> answer_;
    QTcpServer server_;
};

// Account, Addresses and Settings are declared before Online, so they are already constructed when
// Online is initialised from them.
struct Context {
    online::TAccount Account;
    online::TServiceAddresses Addresses;
    settings::TSettings Settings;
    online::TOnlineContext Online{Account, Addresses, Settings};
};

// The fake answers by request prefix: the s, r and k lists for the three orders, readrating for
// the account, and places and placer for the place. Any other request, placek included, gets "no".
TEST(WorldTopModes, TheTournamentModeOrdersByItsThreeButtonsAndShowsTheOwnPlace) {
    EnsureApp();
    FakeService fake([](const QByteArray& body) -> QByteArray {
        if (body.startsWith("top10s61")) {
            return "$1 Zoe Paris 2-010 W 150*$2 Ivan Omsk 1-001 M 90*";
        }
        if (body.startsWith("top10r61")) {
            return "$1 Ivan Omsk 1-001 M 1800*$2 Zoe Paris 2-010 W 1500*$3 Ola Oslo 1-030 W 1200*";
        }
        if (body.startsWith("top10k61")) {
            return "$1 Ola Oslo 1-030 W 44*";
        }
        if (body.startsWith("readrating61")) {
            return "$150 12 1500$";
        }
        if (body.startsWith("places61")) {
            return "$1#";
        }
        if (body.startsWith("placer61")) {
            return "$14#";
        }
        return "no";
    });
    Context c;
    c.Addresses = online::AddressesFor(fake.Base());
    c.Account.AccountState = 2;
    c.Account.User.Nick = "Zoe";
    c.Online.WorldTopMode = 5;
    // The list is already read when the constructor returns, with no event processing in between.
    online::TFormServerRead window(c.Online, true);
    // d is a reference, so the later checks see the data as the window reloads it after each
    // click.
    const online::TWorldTopData& d = window.Data();
    ASSERT_TRUE(d.ListRead);
    EXPECT_EQ(d.List[0].Nick, "Zoe");
    EXPECT_EQ(d.List[0].Score, 150);
    EXPECT_EQ(d.List[1].Nick, "Ivan");
    // Only two rows are answered, and the third row is expected to read "#".
    EXPECT_EQ(d.List[2].Nick, "#");
    EXPECT_EQ(d.TourPlace, 1);
    for (int order = 0; order < 3; ++order) {
        EXPECT_FALSE(window.OrderButton(order)->isHidden());
    }
    EXPECT_TRUE(window.OrderButton(0)->isChecked());

    // Clearing before each click makes the count cover only that click's requests.
    fake.Bodies.clear();
    window.OrderButton(1)->click();
    EXPECT_EQ(c.Online.TourTopMode, 1);
    // Logged in, an order change sends three requests: the list, the account's rating, then the
    // place for that rating.
    ASSERT_EQ(fake.Bodies.size(), 3);
    EXPECT_TRUE(fake.Bodies[0].startsWith("top10r61=0"));
    EXPECT_TRUE(fake.Bodies[1].startsWith("readrating61=0&nick=Zoe"));
    // The rating order asks the place of the account's rating.
    EXPECT_EQ(fake.Bodies[2], "placer61=0&rating1=1500");
    EXPECT_EQ(d.List[0].Nick, "Ivan");
    EXPECT_EQ(d.List[0].Score, 1800);
    EXPECT_EQ(d.List[2].Nick, "Ola");
    EXPECT_EQ(d.TourPlace, 14);
    EXPECT_TRUE(window.OrderButton(1)->isChecked());
    EXPECT_FALSE(window.OrderButton(0)->isChecked());
    SaveShot(&window, "world-top-ten-tournament");

    fake.Bodies.clear();
    window.OrderButton(2)->click();
    ASSERT_EQ(fake.Bodies.size(), 3);
    EXPECT_TRUE(fake.Bodies[0].startsWith("top10k61=0"));
    // 12 is the middle field of that same readrating reply.
    EXPECT_EQ(fake.Bodies[2], "placek61=0&kon1=12");
    EXPECT_EQ(d.List[0].Nick, "Ola");
    EXPECT_FALSE(d.TourPlace);   // the fake knows no games place

    // Logged out: the list without a place, and nothing asked about the account.
    c.Account.AccountState = 1;
    fake.Bodies.clear();
    window.OrderButton(0)->click();
    // With AccountState 1 only the list request goes out.
    ASSERT_EQ(fake.Bodies.size(), 1);
    EXPECT_FALSE(d.TourPlace);

    // Other modes have no order buttons.
    window.ModeButton(3)->click();
    // After ModeButton(3) is clicked, the order buttons are hidden.
    EXPECT_TRUE(window.OrderButton(0)->isHidden());
}

// Reads the real club files that DataDir copied. The local list has ten rows in non-increasing
// score order, and names are checked for content from the second row on.
TEST(WorldTopModes, TheChampionsModesShowTheClubsChampions) {
    DataDir data(1);
    shell::TForm1 form;
    Start(form);
    const QVector<online::TChampionRow> local = form.ChampionRows(false);
    const QVector<online::TChampionRow> lan = form.ChampionRows(true);
    ASSERT_EQ(local.size(), 10);
    ASSERT_FALSE(lan.isEmpty());
    for (int i = 1; i < local.size(); ++i) {
        EXPECT_GE(local[i - 1].Score, local[i].Score);
        EXPECT_FALSE(local[i].Name.trimmed().isEmpty());
    }
    // A damaged club shows no rows rather than garbage.
    std::filesystem::resize_file(data.Path() / "Morvane.net", 100);
    EXPECT_TRUE(form.ChampionRows(true).isEmpty());
}

// Runs against a real service process with both HTTP and FTP ports. The account is created through
// the service before the window opens.
TEST(PersonalPage, APhotoChosenInTheFileDialogGoesUpAndComesBack) {
    harness::ServiceProcess service;
    ASSERT_TRUE(service.Running()) << service.Error();
    ASSERT_GT(service.FtpPort(), 0);
    EnsureApp();
    Context c;
    c.Addresses = online::AddressesFor("http://127.0.0.1:" + std::to_string(service.HttpPort()));
    c.Addresses.PhotoUpload = "ftp://127.0.0.1:" + std::to_string(service.FtpPort()) + "/";
    c.Account.Address = c.Addresses.Account;
    ASSERT_EQ(c.Account.Create(harness::TestUser("PhotoAnn"), "13.12.2026"), 0);
    QStringList notices;
    // Every notice the window shows is collected, so the test can count refusals.
    c.Online.Notice = [&](const QString& text) { notices << text; };

    QTemporaryDir dir;
    const QString wrong = dir.filePath("wrong-size.jpg");
    const QString right = dir.filePath("me.jpg");
    // The accepted photo is 200 x 250, and the wrong one is the same picture scaled to 100 x 100,
    // so only the size differs.
    QImage picture(200, 250, QImage::Format_RGB32);
    picture.fill(QColor(40, 90, 160));
    ASSERT_TRUE(picture.save(right, "JPG"));
    ASSERT_TRUE(picture.scaled(100, 100).save(wrong, "JPG"));

    online::TFAcc2 window(c.Online);
    window.show();
    auto* photo = window.findChild<QLabel*>("Photo");
    ASSERT_TRUE(photo);
    // The player clicks the photo and picks a file in the dialog.
    const auto pick = [&](const QString& file) {
        int dialogs = 0;
        ModalScript script({[&](QWidget* m) {
            auto* d = qobject_cast<QFileDialog*>(m);
            if (!d) {
                return false;
            }
            ++dialogs;
            // The player types the file's path into the name field and presses Enter.
            auto* name = d->findChild<QLineEdit*>("fileNameEdit");
            if (!name) {
                ADD_FAILURE() << "the file dialog has no name field";
                d->close();
                return true;
            }
            name->setText(file);
            QTest::keyClick(name, Qt::Key_Return);
            return true;
        }});
        QTest::mouseClick(photo, Qt::LeftButton);
        return dialogs;
    };
    EXPECT_EQ(pick(wrong), 1);
    EXPECT_EQ(notices.size(), 1);   // not 200 x 250: refused with its notice
    // After a refused file the upload button stays disabled.
    EXPECT_FALSE(window.PhotoButton()->isEnabled());
    EXPECT_EQ(pick(right), 1);
    EXPECT_EQ(notices.size(), 1);
    ASSERT_TRUE(window.PhotoButton()->isEnabled());
    // The click uploads the chosen file; afterwards the button is disabled again and no notice is
    // added.
    window.PhotoButton()->click();
    EXPECT_EQ(notices.size(), 1);
    EXPECT_FALSE(window.PhotoButton()->isEnabled());
    QFile file(right);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The photo is fetched back from the address for the nick and must match the chosen file byte
    // for byte.
    const online::TServiceAnswer back = online::GetFile(online::PhotoAddress(c.Addresses, "PhotoAnn"));
    ASSERT_TRUE(back.Ok) << back.Error;
    EXPECT_EQ(QByteArray::fromStdString(back.Body), file.readAll());
}

}  // namespace
