// The window's music: the menu melody into a private sound server, the
// music player's buttons, the radio icon and the popup's radio item.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QTest>

#include "media/music_player.h"
#include "media/radio.h"
#include "radio/form_radio.h"
#include "shell_support.h"
#include "support/pulse_server.h"

namespace {

using namespace shelltest;

// Set by main before any test runs and pointing at a server that lives for the whole run; tests
// read its stream count to see whether the window's audio actually reached the server.
harness::TPulseServer* pulse = nullptr;

// A MIDI song of one short note.
QByteArray ShortSong() {
    // Both literals contain zero bytes, so their sizes are passed explicitly; a plain char pointer
    // constructor would stop copying at the first zero.
    QByteArray track("\x00\xC0\x00\x00\x90\x45\x60\x81\x00\x80\x45\x40\x00\xFF\x2F\x00", 16);
    QByteArray file("MThd\x00\x00\x00\x06\x00\x00\x00\x01\x00\x60MTrk\x00\x00\x00\x10", 22);
    return file + track;
}

// Five lines, each ending in a newline; FakeService returns this text for any URL containing
// _playlist.html.
const std::string Playlist = "Band~One.mp3\nBand~Two.mp3\nBand~Three.mp3\nBand~Four.mp3\nBand~Five.mp3\n";
// One station line with fields separated by '#' and ending in CRLF; every URL that is not a
// playlist gets this text, so the station list has exactly one entry.
const std::string Stations =
    "RUS#MRVTEST#Morvane Test Radio#Russian Federation#http://127.0.0.1:1/radio/stream.mp3#RRADIO_LOGO_RADIOUN\r\n";

// Answers the playlist and the station list at once, like a service would.
media::TFetch FakeService(int* asked = nullptr) {
    // The returned fetch answers synchronously, so the caller's completion runs before the fetch
    // call returns; when asked is given, it counts the calls.
    return [asked](const std::string& url, media::TFetchDone done) {
        if (asked) {
            ++*asked;
        }
        media::TFetchResult r;
        r.Ok = true;
        // The choice is a substring test, so any URL without _playlist.html, including ones that
        // have nothing to do with the radio, receives the station list.
        r.Bytes = url.find("_playlist.html") != std::string::npos ? Playlist : Stations;
        done(std::move(r));
    };
}

TEST(WindowMusic, MelodyPlaysOnTheMenuStopsAtADealAndLoops) {
    // The server is started once in main; its log is printed when it is not running, so a failed
    // audio setup shows in the output.
    ASSERT_TRUE(pulse->Running()) << pulse->Log();
    DataDir data;
    // MusicOn is set before the window starts, so the melody already plays on the title screen.
    data.Configure([](settings::TSettings& s) { s.MusicOn = true; });
    QTemporaryDir temp;
    shell::TForm1 form;
    // The melody file is written into a temporary folder, so the test can check both its creation
    // and its removal at close.
    form.MelodyFolder = temp.path();
    form.Fetch = FakeService();
    Start(form);
    const QString file = form.Melody().FileName();
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_TRUE(form.Melody().Playing());
    // Exactly one stream on the server shows that the melody reached the sound server, not only
    // that the player reports playing.
    EXPECT_TRUE(WaitUntil([] { return pulse->Streams() == 1; }, 5000));
    // Space leaves the title screen for the menu, and the melody keeps playing through that
    // switch.
    QTest::keyClick(&form, Qt::Key_Space);
    ASSERT_TRUE(form.MenuShown);
    EXPECT_TRUE(form.Melody().Playing());

    // A short song ends quickly; the 55 ms timer starts it again on the menu.
    QFile::remove(file);
    // The first melody file is deleted, then the short song is written into the same folder;
    // Written is the result expected for a new file.
    ASSERT_EQ(form.Melody().PrepareMelody(ShortSong(), temp.path()), media::TMelody::PrepareResult::Written);
    ASSERT_TRUE(form.Melody().MelodyPlay());
    // Starts counts each start of playback; two more starts within 20 s show that the loop
    // restarted the song at least twice after it ended.
    const int starts = form.Melody().Starts();
    EXPECT_TRUE(WaitUntil([&] { return form.Melody().Starts() >= starts + 2; }, 20000)) << form.Melody().Starts();

    // Opening a session takes the window to the table: the menu goes away, the melody stops and
    // its stream leaves the server.
    NewPlayerSession(form, "Melody", "1234");
    ASSERT_FALSE(form.MenuShown);
    EXPECT_FALSE(form.Melody().Playing());
    EXPECT_TRUE(WaitUntil([] { return pulse->Streams() == 0; }, 5000));
    // Starts is sampled at the table and checked again after 4 s; the loop timer must not restart
    // the melody while a game is on.
    const int atTable = form.Melody().Starts();
    QTest::qWait(4000);
    EXPECT_EQ(form.Melody().Starts(), atTable) << "the melody restarted at the table";

    // Closing with a game on asks a question, so Yes is queued before close; otherwise close would
    // wait on the box.
    AnswerMessage(nullptr, QMessageBox::Yes);   // leave the game
    form.close();
    EXPECT_FALSE(QFile::exists(file)) << "saving the settings removes the melody file";
}

// Sizes 1 and 5 are the small and the large window; the buttons sit at the same offsets in both,
// but only the large window shows them.
TEST(WindowMusic, PlayerButtonsInTheLargeWindowsOnly) {
    for (const int size : {1, 5}) {
        SCOPED_TRACE(size);
        DataDir data(size);
        shell::TForm1 form;
        form.Fetch = FakeService();
        Start(form);
        QTest::keyClick(&form, Qt::Key_Space);
        // Create is asserted before the player's widgets are used, because their geometry is read
        // even where they stay hidden.
        const media::TMyMediaPL& pl = form.MusicPlayer()->State();
        ASSERT_TRUE(pl.Create);
        const int h = form.View()->Layout().TableHeight;
        // Both buttons are 61 pixels square with their top 70 above the table's height; a table
        // height of 500 would put the top at 430.
        EXPECT_EQ(pl.ImagePlay->geometry(), QRect(10, h - 70, 61, 61));
        EXPECT_EQ(pl.ImageVol->geometry(), QRect(140, h - 70, 61, 61));
        EXPECT_EQ(pl.ImagePlay->isVisible(), size == 5);
        EXPECT_EQ(pl.ImageNext->isVisible(), size == 5);
        form.close();
    }
}

// Size 5 with the radio library present, so the library check can succeed and the radio icon is
// shown.
TEST(WindowMusic, RadioIconTogglesAndOpensTheDialog) {
    DataDir data(5);
    data.AddLibraries({"QulRadio02.dll"});
    shell::TForm1 form;
    int asked = 0;
    form.Fetch = FakeService(&asked);
    Start(form);
    // The library check finishes after start; the test waits up to 5 s for it before reading
    // CanUse.
    ASSERT_TRUE(WaitUntil([&] { return !form.Radio()->Checking(); }, 5000));
    EXPECT_TRUE(form.Radio()->Radio.CanUse);
    EXPECT_TRUE(std::filesystem::exists(data.Parent() / "QulRadio.ser"));
    // The popup's radio item is disabled on the title screen and becomes enabled once the menu is
    // shown.
    EXPECT_FALSE(form.RadioItem()->isEnabled());
    QTest::keyClick(&form, Qt::Key_Space);
    EXPECT_TRUE(form.RadioItem()->isEnabled());
    shell::TMenuPicture* icon = form.MenuScreen()->ImRadio();
    ASSERT_TRUE(icon->isVisible());
    // State 1 means the radio is usable but off; the first left click below switches it on and
    // moves the state to 2, the second switches it off.
    EXPECT_EQ(form.MenuScreen()->Look().RadioState, 1);
    EXPECT_TRUE(icon->toolTip().endsWith(": \xD0\x90\xD0\xB2\xD1\x82\xD0\xBE\xD1\x80\xD0\xB0\xD0\xB4\xD0\xB8\xD0\xBE Moscow"))
        << icon->toolTip().toStdString();

    QTest::mouseClick(icon, Qt::LeftButton);
    EXPECT_TRUE(form.Radio()->Radio.Enabled);
    EXPECT_EQ(form.MenuScreen()->Look().RadioState, 2);
    QTest::mouseClick(icon, Qt::LeftButton);
    EXPECT_FALSE(form.Radio()->Radio.Enabled);

    bool opened = false;
    // The handler is registered before the right click, because the dialog runs modally inside
    // that click; accepting it lets the click return.
    WhenModal([&](QWidget* w) {
        opened = qobject_cast<radio::TFormRadio*>(w) != nullptr;
        static_cast<QDialog*>(w)->accept();
    });
    QTest::mouseClick(icon, Qt::RightButton);
    EXPECT_TRUE(opened);

    form.close();
    // The ini is read only after the window has closed.
    QFile ini(QString::fromStdString((data.Parent() / "QulRadio.ini").string()));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // The dialog chose the only station of the list in place of the default.
    EXPECT_TRUE(ini.readAll().startsWith("Morvane Test Radio\r\nhttp://127.0.0.1:1/radio/stream.mp3\r\n"));
}

TEST(WindowMusic, SavedRadioStartsAfterTheTitleAndSwitchesTheMelodyOff) {
    ASSERT_TRUE(pulse->Running());
    // Two runs that differ only in the saved on/off flag of the ini.
    for (const bool savedOn : {true, false}) {
        SCOPED_TRACE(savedOn);
        DataDir data(5);
        data.AddLibraries({"QulRadio02.dll"});
        data.Configure([](settings::TSettings& s) { s.MusicOn = true; });
        QFile ini(QString::fromStdString((data.Parent() / "QulRadio.ini").string()));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // CRLF-separated lines: station name, stream, country and logo tag, then the flag and two
        // more values; only the flag changes between the runs.
        ini.write(QByteArray("Morvane Test Radio\r\nhttp://127.0.0.1:1/radio/stream.mp3\r\nRussian Federation\r\n"
                             "RRADIO_LOGO_RADIOUN\r\n") + (savedOn ? "1" : "0") + "\r\n30\r\n0\r\n");
        ini.close();
        QTemporaryDir temp;
        shell::TForm1 form;
        form.MelodyFolder = temp.path();
        form.Fetch = FakeService();
        Start(form);
        // The melody plays in both runs before the menu; a saved radio starts only once the title
        // screen is left.
        ASSERT_TRUE(WaitUntil([&] { return !form.Radio()->Checking(); }, 5000));
        EXPECT_TRUE(form.Melody().Playing());
        QTest::keyClick(&form, Qt::Key_Space);
        // With the flag saved as 1, leaving the title starts the radio and turns MusicOn off,
        // which stops the melody.
        if (savedOn) {
            EXPECT_TRUE(form.Radio()->Radio.Enabled);
            EXPECT_EQ(form.MenuScreen()->Look().RadioState, 2);
            EXPECT_FALSE(form.Settings.MusicOn);
            EXPECT_FALSE(form.Melody().Playing());
        } else {
            // Switched on by hand, the radio leaves the melody alone.
            QTest::mouseClick(form.MenuScreen()->ImRadio(), Qt::LeftButton);
            EXPECT_TRUE(form.Radio()->Radio.Enabled);
            EXPECT_TRUE(form.Settings.MusicOn);
            EXPECT_TRUE(form.Melody().Playing());
        }
        form.close();
    }
}

// No radio library is added, so CanUse is false and the icon state stays 0.
TEST(WindowMusic, RadioWithoutItsFilesShowsTheNotice) {
    DataDir data(5);
    shell::TForm1 form;
    form.Fetch = FakeService();
    Start(form);
    QTest::keyClick(&form, Qt::Key_Space);
    ASSERT_FALSE(form.Radio()->Radio.CanUse);
    EXPECT_EQ(form.MenuScreen()->Look().RadioState, 0);
    // The notice appears asynchronously; it is found by its object name, polled for up to 3 s.
    form.RadioItem()->trigger();
    QMessageBox* notice = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        notice = form.findChild<QMessageBox*>("AttentionNotice");
        return notice != nullptr;
    }, 3000));
    // The notice's text ends with the two files the radio needs.
    EXPECT_TRUE(notice->text().endsWith("QulRadio.rad + QulRadio02.dll")) << notice->text().toStdString();
    notice->close();
    form.close();
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // The sound server is built after gtest is set up and lives until RUN_ALL_TESTS returns, so
    // pulse is valid for every test.
    harness::TPulseServer server;
    pulse = &server;
    return RUN_ALL_TESTS();
}
