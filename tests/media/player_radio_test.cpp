// The music player and the radio against the real game service: short songs
// of our own in its /musik/ folder, its endless test stream, a private sound
// server with a null sink, and streams that fail or stall.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <fstream>
#include <memory>
#include <sstream>

#include "media/effects.h"
#include "online/service_wait.h"
#include "media/music_player.h"
#include "media/radio.h"
#include "service_harness.h"
#include "support/pulse_server.h"

namespace {

// Set in main to the private sound server before any test runs; tests read through it the number
// of streams playing into its null sink and, on failure, its log.
harness::TPulseServer* pulse = nullptr;

// Both the short test songs and the trickling fake stream below are cut from this file, so a
// missing file stops the whole suite in SetUpTestSuite.
const std::string LoopFile = std::string(MORVANE_MUSIC_DIR) + "/radio/loop.mp3";

// Reads the whole file as raw bytes; a file that cannot be opened yields an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// The first `frames` MPEG-1 Layer III frames of `data` (about 26 ms each).
std::string FirstFrames(const std::string& data, int frames) {
    // Lookup tables for the bitrate index in the high four bits of the third header byte and for
    // the sample-rate index in the two bits below it.
    static const int kbps[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    static const int rates[] = {44100, 48000, 32000};
    std::size_t at = 0;
    // Assumes each frame starts right where the previous one ended; the walk stops early when
    // fewer than four header bytes remain, and substr then caps the cut at the data's length.
    for (int n = 0; n < frames && at + 4 <= data.size(); ++n) {
        const auto b2 = static_cast<unsigned char>(data[at + 2]);
        // Frame length is 144000 * kbps / rate plus the padding bit; at 128 kbps and 44100 Hz that
        // is 18432000 / 44100 = 417 bytes, or 418 when padded, and 1152 samples there last about
        // 26 ms.
        at += static_cast<std::size_t>(144000 * kbps[b2 >> 4] / rates[(b2 >> 2) & 3] + ((b2 >> 1) & 1));
    }
    return data.substr(0, at);
}

// Runs the event loop until `done` or the time is up; also reports the
// longest stretch the loop was not turning.
bool Spin(const std::function<bool()>& done, int ms, qint64* longestGap = nullptr) {
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    while (clock.elapsed() < ms) {
        if (done()) {
            return true;
        }
        // Events run at most 20 ms per call, so a handler that blocks shows up as a long time
        // between two passes of this loop.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        const qint64 now = clock.elapsed();
        // The longest gap is only raised, never reset, so callers pass in zero.
        if (longestGap) {
            *longestGap = std::max(*longestGap, now - last);
        }
        last = now;
    }
    return done();
}

// One service process and one music folder serve every test of a suite; RadioTest derives from
// this fixture, so its suite starts the same service again with the same statics.
class MediaService : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(std::filesystem::exists(LoopFile)) << "the service's music was not built";
        music_ = std::make_unique<QTemporaryDir>();
        const std::string loop = ReadFile(LoopFile);
        // Five songs of about 1.3 seconds: the player must move on by itself.
        std::string playlist;
        // Names follow Artist~Song with underscores for spaces, which is why the player later
        // shows "Test Band" and "Short Song 1"; the playlist lines end with CR LF.
        for (int i = 1; i <= 5; ++i) {
            const std::string name = "Test_Band~Short_Song_" + std::to_string(i) + ".mp3";
            std::ofstream(music_->filePath(QString::fromStdString(name)).toStdString(), std::ios::binary)
                << FirstFrames(loop, 50);
            playlist += name + "\r\n";
        }
        std::ofstream(music_->filePath("_playlist.html").toStdString(), std::ios::binary) << playlist;
        // The service is pointed at the temporary music folder and at the loop file it streams as
        // its endless radio.
        service_ = std::make_unique<harness::ServiceProcess>(
            std::string(), std::vector<std::string>{"--music", music_->path().toStdString(), "--radio-loop", LoopFile});
        ASSERT_TRUE(service_->Running()) << service_->Error();
    }
    static void TearDownTestSuite() {
        service_.reset();
        music_.reset();
    }
    // The port is the one the running service reports, so Base is only valid between
    // SetUpTestSuite and TearDownTestSuite.
    static std::string Base() { return "http://127.0.0.1:" + std::to_string(service_->HttpPort()) + "/"; }

    static std::unique_ptr<QTemporaryDir> music_;
    static std::unique_ptr<harness::ServiceProcess> service_;
};

std::unique_ptr<QTemporaryDir> MediaService::music_;
std::unique_ptr<harness::ServiceProcess> MediaService::service_;

TEST_F(MediaService, PlayerBuildsFromThePlaylistAndMovesToTheNextSong) {
    ASSERT_TRUE(pulse->Running()) << pulse->Log();
    QWidget window;
    window.resize(1520, 1000);
    media::TMusicPlayer player(&window);
    QSignalSpy built(&player, &media::TMusicPlayer::Built);
    // Fetching is asynchronous; the Built signal, caught by the spy, tells when the playlist has
    // been read.
    player.LoadPlaylist(online::MediaFetch(&window), QString::fromStdString(Base()) + "musik/");
    ASSERT_TRUE(Spin([&] { return built.count() == 1; }, 10000));
    const media::TMyMediaPL& pl = player.State();
    EXPECT_TRUE(pl.Create);
    EXPECT_EQ(pl.Max, 5);
    // The starting song is only required to lie within the five entries.
    EXPECT_GE(pl.N, 1);
    EXPECT_LE(pl.N, 5);
    EXPECT_EQ(pl.Volume, 50);
    EXPECT_FALSE(pl.Play);
    EXPECT_EQ(pl.Artists[0], "Test Band");
    EXPECT_EQ(pl.Songs[0], "Short Song 1");

    // The buttons: from ScaleK 1.5 only, in the lower left corner.
    player.Place(1000, 2.0, "DejaVu Sans");
    EXPECT_TRUE(player.ButtonsShown());
    // At height 1000 and scale 2.0 the three buttons are 61 px squares on one row, their left
    // edges 65 px apart: 10, 75 and 140.
    EXPECT_EQ(pl.ImagePlay->geometry(), QRect(10, 930, 61, 61));
    EXPECT_EQ(pl.ImageNext->geometry(), QRect(75, 930, 61, 61));
    EXPECT_EQ(pl.ImageVol->geometry(), QRect(140, 930, 61, 61));
    player.Place(650, 1.3, "DejaVu Sans");
    EXPECT_FALSE(player.ButtonsShown());
    EXPECT_FALSE(pl.ImagePlay->isVisibleTo(&window));
    player.Place(850, 1.7, "DejaVu Sans");
    EXPECT_TRUE(pl.ImagePlay->isVisibleTo(&window));

    player.PlayClick();
    EXPECT_TRUE(pl.Play);
    // Both conditions are needed: the player's stream must report playing, and the sound server
    // must see it as a sink input.
    ASSERT_TRUE(Spin([&] { return player.Stream().Playing() && pulse->Streams() >= 1; }, 10000))
        << pulse->Pactl("list short sink-inputs");
    // Each song lasts about 1.3 s; the 500 ms check starts the next ones.
    ASSERT_TRUE(Spin([&] { return player.SongChanges() >= 2; }, 15000)) << player.SongChanges();
    EXPECT_TRUE(pl.Play);
    EXPECT_FALSE(player.Stream().Failed());

    player.PlayClick();   // pause
    EXPECT_FALSE(pl.Play);
    const int changes = player.SongChanges();
    // 2.5 s is longer than one song, so a paused player that still advanced would have changed
    // songs by now.
    Spin([] { return false; }, 2500);
    EXPECT_EQ(player.SongChanges(), changes) << "a paused player stays on its song";
    player.Close();
    // Closing must release the stream from the sound server.
    EXPECT_TRUE(Spin([] { return pulse->Streams() == 0; }, 5000));
}

TEST_F(MediaService, PlayerVolumeClicksAndShortOrMissingPlaylists) {
    QWidget window;
    media::TMusicPlayer player(&window);
    // Built straight from text: port 1 is never contacted, so no sound plays in this test.
    player.BuildFromPlaylist("A~1.mp3\nA~2.mp3\nA~3.mp3\nA~4.mp3\nA~5.mp3\n", "http://127.0.0.1:1/musik/");
    ASSERT_TRUE(player.State().Create);
    struct Case {
        int volume;
        int x;
        int after;
    };
    // Each case is the start volume, the click's x and the volume expected after it. Clicks at x
    // 35 or more raise it by 5, clicks at 25 or less lower it by 5, and 26 to 34 leave it alone;
    // 95 at x 60 stops at 100, and 5 at x 0 stops at 0.
    const Case cases[] = {{100, 40, 100}, {0, 10, 0},   {50, 30, 50}, {50, 35, 55},
                          {50, 34, 50},   {50, 25, 45}, {50, 26, 50}, {95, 60, 100}, {5, 0, 0}};
    for (const Case& c : cases) {
        // A new playlist starts at 50; the clicks at x 60 and 0 step by 5.
        player.BuildFromPlaylist("A~1.mp3\nA~2.mp3\nA~3.mp3\nA~4.mp3\nA~5.mp3\n", "http://127.0.0.1:1/musik/");
        // Steps of 5 from 50 reach either end in 10 clicks; the guard of 30 bounds the loop should
        // a step not land on the target.
        for (int guard = 0; guard < 30 && player.State().Volume != c.volume; ++guard) {
            player.VolumeClick(player.State().Volume < c.volume ? 60 : 0);
        }
        ASSERT_EQ(player.State().Volume, c.volume);
        player.VolumeClick(c.x);
        EXPECT_EQ(player.State().Volume, c.after) << c.volume << " at x " << c.x;
        EXPECT_EQ(player.State().ImageVol->objectName(), "ImageVol");
    }
    // Each new list replaced the buttons of the one before.
    EXPECT_EQ(window.findChildren<media::TPlayerButton*>().size(), 3);

    media::TMusicPlayer four(&window);
    // Four entries are too few: the player is not created and makes no buttons, whereas the five
    // entries above were enough.
    four.BuildFromPlaylist("A~1.mp3\nA~2.mp3\nA~3.mp3\nA~4.mp3\n", "http://h/musik/");
    EXPECT_FALSE(four.State().Create);
    four.Place(1000, 2.0, "DejaVu Sans");
    EXPECT_FALSE(four.ButtonsShown());
    EXPECT_EQ(four.State().ImagePlay, nullptr);

    media::TMusicPlayer missing(&window);
    QSignalSpy built(&missing, &media::TMusicPlayer::Built);
    bool answered = false;
    // Wraps the real fetch to note that an answer came back, so the test can wait for the failed
    // request before checking that Built never fired.
    media::TFetch fetch = [&](const std::string& url, media::TFetchDone done) {
        online::MediaFetch(&window)(url, [&, done](media::TFetchResult r) {
            answered = true;
            done(std::move(r));
        });
    };
    missing.LoadPlaylist(fetch, QString::fromStdString(Base()) + "nothing-here/");
    ASSERT_TRUE(Spin([&] { return answered; }, 10000));
    EXPECT_EQ(built.count(), 0);
    EXPECT_FALSE(missing.State().Create);
}

class RadioTest : public MediaService {
protected:
    // Each radio test gets new data and parent folders, so no list or state file carries over; the
    // third folder entry, the library folders, points at the built binaries.
    void SetUp() override {
        parent_ = std::make_unique<QTemporaryDir>();
        data_ = std::make_unique<QTemporaryDir>();
        radio_ = std::make_unique<media::TRadioControl>();
        radio_->Folders = {data_->path(), parent_->path(), {QString(MORVANE_BIN_DIR)}};
    }
    // CheckRadio may answer asynchronously, so the Checked signal is awaited; fromServer selects
    // whether the station list is fetched from base or read from disk.
    void Check(bool fromServer, const std::string& base) {
        QSignalSpy checked(radio_.get(), &media::TRadioControl::Checked);
        radio_->CheckRadio(fromServer, online::MediaFetch(radio_.get()), base);
        ASSERT_TRUE(Spin([&] { return checked.count() >= 1; }, 15000));
    }
    std::unique_ptr<QTemporaryDir> parent_, data_;
    std::unique_ptr<media::TRadioControl> radio_;
};

TEST_F(RadioTest, PlaysTheServicesStreamStopsAndChangesStation) {
    ASSERT_TRUE(pulse->Running());
    Check(true, Base());
    ASSERT_TRUE(radio_->Radio.CanUse);
    // A check from the server leaves its list in the parent folder as QulRadio.ser.
    EXPECT_TRUE(QFile::exists(parent_->filePath("QulRadio.ser")));
    EXPECT_EQ(radio_->IconState(), 1);
    // In these tests 1 gives the Russian stations and 13 the USA one, one more than their places
    // in RadioCountries.
    const auto russian = radio_->LoadStations(1);
    ASSERT_TRUE(russian && !russian->empty());
    EXPECT_EQ(russian->front().Id, "MRVTEST");

    radio_->SelectStation("MRVTEST");
    EXPECT_EQ(radio_->Radio.URL, Base() + "radio/stream.mp3");
    EXPECT_EQ(radio_->Radio.Resurs, "RRADIO_LOGO_RADIOUN");
    // Selecting a station while the radio is off only changes the address and logo.
    EXPECT_FALSE(radio_->Stream().Playing());   // the radio is off
    radio_->RadioToggle();
    EXPECT_TRUE(radio_->Radio.Enabled);
    EXPECT_EQ(radio_->IconState(), 2);
    ASSERT_TRUE(Spin([&] { return radio_->Stream().ChannelGetPosition() > 1000 && pulse->Streams() >= 1; }, 15000))
        << radio_->Stream().ChannelGetPosition();
    EXPECT_FALSE(radio_->Stream().Failed());
    radio_->RadioToggle();
    EXPECT_FALSE(radio_->Radio.Enabled);
    EXPECT_TRUE(Spin([] { return pulse->Streams() == 0; }, 5000));

    // Another station while on: the old stream stops, the new one plays.
    radio_->RadioToggle();
    // The station is unknown to the list; with the radio on, the stream is restarted on the kept
    // address, and only one stream plays afterwards.
    radio_->SelectStation("GONE123");   // no longer listed: keeps its address, generic logo
    EXPECT_EQ(radio_->Radio.URL, Base() + "radio/stream.mp3");
    EXPECT_EQ(radio_->Radio.Resurs, "RRADIO_LOGO_RADIOUN");
    ASSERT_TRUE(Spin([&] { return radio_->Stream().ChannelGetPosition() > 500; }, 15000));
    EXPECT_EQ(pulse->Streams(), 1);
    radio_->Close();
}

TEST_F(RadioTest, FailingAndStallingStreamsAreSilentAndNeverHoldTheWindow) {
    // Accepts connections and never answers, so a player connecting here waits forever for
    // headers.
    QTcpServer stall;
    ASSERT_TRUE(stall.listen(QHostAddress::LocalHost, 0));
    std::vector<QTcpSocket*> held;
    QObject::connect(&stall, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* s = stall.nextPendingConnection()) {
            held.push_back(s);   // reads nothing, answers nothing
        }
    });
    QTcpServer trickle;   // answers, sends a little, then nothing more
    ASSERT_TRUE(trickle.listen(QHostAddress::LocalHost, 0));
    const std::string loop = ReadFile(LoopFile);
    QObject::connect(&trickle, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* s = trickle.nextPendingConnection()) {
            s->write("HTTP/1.0 200 OK\r\nContent-Type: audio/mpeg\r\n\r\n");
            s->write(FirstFrames(loop, 20).c_str(), static_cast<qint64>(FirstFrames(loop, 20).size()));
            // Sockets are kept open in held until the end so the fake streams stall rather than
            // close.
            held.push_back(s);
        }
    });
    // No server list and no disk list: the radio library alone does not make the radio usable.
    Check(false, "");   // the radio library is there, but no list: cannot be used
    EXPECT_FALSE(radio_->Radio.CanUse);
    // A list holding only a comment line is enough for the radio to count as usable.
    std::ofstream(parent_->filePath("QulRadio.rad").toStdString(), std::ios::binary) << "# empty\r\n";
    Check(false, "");
    ASSERT_TRUE(radio_->Radio.CanUse);

    // A missing file on the service, a silent server, a stream that stops after about half a
    // second, and a refused port.
    const std::string addresses[] = {
        Base() + "radio/no-such-stream.mp3",
        "http://127.0.0.1:" + std::to_string(stall.serverPort()) + "/stream",
        "http://127.0.0.1:" + std::to_string(trickle.serverPort()) + "/stream",
        "http://127.0.0.1:1/refused",
    };
    for (const std::string& address : addresses) {
        SCOPED_TRACE(address);
        // A wait of the pipeline for its source is a second or more; the
        // limits leave room for a busy machine, not for such a wait.
        radio_->Radio.URL = address;
        // Forced off so that each first toggle switches the radio on.
        radio_->Radio.Enabled = false;
        QElapsedTimer clock;
        clock.start();
        radio_->RadioToggle();
        // Each limit of 900 ms is below the pipeline's wait of a second or more, so blocking on
        // the stream fails it.
        EXPECT_LT(clock.elapsed(), 900) << "switching on waits for the stream";
        qint64 gap = 0;
        Spin([] { return false; }, 3000, &gap);
        EXPECT_LT(gap, 900) << "the window stopped turning";
        EXPECT_TRUE(radio_->Radio.Enabled);
        clock.restart();
        radio_->RadioToggle();
        EXPECT_LT(clock.elapsed(), 900) << "switching off waits for the stream";
    }
    qDeleteAll(held);
}

TEST_F(RadioTest, CanUseNeedsTheLibraryAndTheListOfTheChosenSource) {
    std::ofstream(parent_->filePath("QulRadio.rad").toStdString(), std::ios::binary)
        << "RUS#MRVTEST#Test#Russian Federation#http://127.0.0.1:1/s#RRADIO_LOGO_RADIOUN\r\n";
    // From the server with no server: not usable though a disk list exists.
    Check(true, "http://127.0.0.1:1/");
    EXPECT_FALSE(radio_->Radio.CanUse);
    EXPECT_EQ(radio_->IconState(), 0);
    radio_->RadioToggle();
    EXPECT_FALSE(radio_->Radio.Enabled);
    Check(false, "");
    EXPECT_TRUE(radio_->Radio.CanUse);
    // Without the picture library it cannot be used either.
    radio_->Folders.LibraryDirs = {parent_->path()};
    Check(false, "");
    EXPECT_FALSE(radio_->Radio.CanUse);
    // A shipped list in the data folder counts as a disk list.
    QFile::remove(parent_->filePath("QulRadio.rad"));
    std::ofstream(data_->filePath("QulRadio.rad").toStdString(), std::ios::binary)
        << "USA#SOMAGSL#Groove#USA#https://ice1.somafm.com/groovesalad-128-mp3#\r\n";
    radio_->Folders.LibraryDirs = {QString(MORVANE_BIN_DIR)};
    Check(false, "");
    EXPECT_TRUE(radio_->Radio.CanUse);
    ASSERT_TRUE(radio_->LoadStations(13));
    EXPECT_EQ(radio_->LoadStations(13)->size(), 1u);
    EXPECT_TRUE(radio_->LoadStations(1)->empty());
}

TEST_F(RadioTest, StateFileRoundTripsAndStartsTheSavedRadio) {
    std::ofstream(parent_->filePath("QulRadio.rad").toStdString(), std::ios::binary)
        << "RUS#MRVTEST#Test#Russian Federation#" << Base() << "radio/stream.mp3#RRADIO_LOGO_RADIOUN\r\n";
    // The seven lines are name, address, country, logo, switched on, volume and country filter.
    std::ofstream(parent_->filePath("QulRadio.ini").toStdString(), std::ios::binary)
        << "Test\r\n" << Base() << "radio/stream.mp3\r\nRussian Federation\r\nRRADIO_LOGO_RADIOUN\r\n1\r\n70\r\n0\r\n";
    Check(false, "");
    ASSERT_TRUE(radio_->Radio.CanUse);
    EXPECT_TRUE(radio_->Radio.Enabled);
    EXPECT_EQ(radio_->Radio.Volume, 70);
    int autoStarts = 0;
    radio_->OnAutoStart = [&] { ++autoStarts; };
    // The saved radio was switched on, so StartSaved starts it and calls the hook exactly once.
    radio_->StartSaved();
    EXPECT_EQ(autoStarts, 1);
    ASSERT_TRUE(Spin([&] { return radio_->Stream().ChannelGetPosition() > 300; }, 15000));
    radio_->VolumeDown();
    radio_->Close();
    ASSERT_TRUE(radio_->SaveRadio());
    const std::string saved = ReadFile(parent_->filePath("QulRadio.ini").toStdString());
    EXPECT_EQ(saved, "Test\r\n" + Base() + "radio/stream.mp3\r\nRussian Federation\r\nRRADIO_LOGO_RADIOUN\r\n1\r\n60\r\n0\r\n");

    // An empty first line: the defaults are written on closing.
    std::ofstream(parent_->filePath("QulRadio.ini").toStdString(), std::ios::binary)
        << "\r\nhttp://x/\r\nC\r\nL\r\n1\r\n80\r\n3\r\n";
    media::TRadioControl fresh;
    fresh.Folders = radio_->Folders;
    QSignalSpy checked(&fresh, &media::TRadioControl::Checked);
    // From disk with no fetch, Checked fires before CheckRadio returns, so no event loop is
    // needed.
    fresh.CheckRadio(false, nullptr, "");
    ASSERT_EQ(checked.count(), 1);
    EXPECT_TRUE(fresh.Radio.Name.empty());
    // A state with an empty name saves the defaults in full: the address, volume 80 and filter 3
    // that were read are not kept.
    ASSERT_TRUE(fresh.SaveRadio());
    const media::TRadio back = media::ReadRadioIni(ReadFile(parent_->filePath("QulRadio.ini").toStdString()));
    EXPECT_EQ(back.Name, media::DefaultRadio().Name);
    EXPECT_EQ(back.Volume, 30);
    EXPECT_FALSE(back.Enabled);
}

TEST(WaitingEffect, HoldsTheMoveWithoutFreezingTheWindow) {
    ASSERT_TRUE(pulse->Running());
    QTemporaryDir dir;
    // 600 ms of a tone, 16-bit mono at 22050 Hz.
    const int frames = 22050 * 6 / 10;
    QByteArray data(frames * 2, '\0');
    for (int i = 0; i < frames; ++i) {
        // A square wave of amplitude 8000 whose sign flips every 25 samples, a period of 50, which
        // is 441 Hz at 22050 Hz.
        const auto v = static_cast<qint16>(8000 * ((i / 25) % 2 ? 1 : -1));
        data[2 * i] = static_cast<char>(v & 0xFF);
        data[2 * i + 1] = static_cast<char>((v >> 8) & 0xFF);
    }
    auto le32 = [](quint32 v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); };
    auto le16 = [](quint16 v) { return QByteArray(reinterpret_cast<const char*>(&v), 2); };
    // The RIFF size is 36 header bytes after it plus the data; the byte rate is 22050 * 2 = 44100,
    // with a block of 2 bytes and 16 bits per sample.
    QByteArray wav = "RIFF" + le32(36 + static_cast<quint32>(data.size())) + "WAVEfmt " + le32(16) + le16(1) +
                     le16(1) + le32(22050) + le32(44100) + le16(2) + le16(16) + "data" +
                     le32(static_cast<quint32>(data.size())) + data;
    QFile file(dir.filePath("WHodsDo"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(wav);
    file.close();
    media::SetEffectRoot(dir.path());
    media::SetSoundOn(true);

    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(20);
    QElapsedTimer clock;
    clock.start();
    int streamsDuring = 0;
    // Fires only if events keep running while PlayEffect waits, and then counts the streams
    // halfway through the sound.
    QTimer::singleShot(300, [&] { streamsDuring = pulse->Streams(); });
    // With true, the call returns only after the 600 ms sound, which the bounds on held check.
    EXPECT_EQ(media::PlayEffect("WHodsDo", true), media::EffectResult::Played);
    const qint64 held = clock.elapsed();
    EXPECT_GE(held, 600);
    EXPECT_LT(held, 2000);
    // At 20 ms a tick, 600 ms would allow 30 ticks; 15 leaves room for a busy machine.
    EXPECT_GE(ticks, 15) << "timers kept running while the move waited";
    EXPECT_EQ(streamsDuring, 1) << "the sound played into the sink";
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    harness::TPulseServer server;
    pulse = &server;
    // Must be set before QApplication is built so that widgets need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
