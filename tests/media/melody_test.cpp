// The menu melody written to its temporary file and played by the
// synthesiser into a private sound server's null sink.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <memory>
#include <thread>

#include "media/melody.h"
#include "support/pulse_server.h"

namespace {

harness::TPulseServer* pulse = nullptr;

// A format-0 MIDI file: one piano note of about `ms` milliseconds at 120 bpm.
QByteArray Song(int ms) {
    const int ticks = ms * 96 / 500;   // 96 ticks a quarter of 500 ms
    QByteArray track;
    track += QByteArray("\x00\xC0\x00", 3);                       // piano
    track += QByteArray("\x00\x90\x45\x60", 4);                   // A4 on
    track += static_cast<char>(0x80 | ((ticks >> 7) & 0x7F));     // delta, two bytes
    track += static_cast<char>(ticks & 0x7F);
    track += QByteArray("\x80\x45\x40", 3);                       // A4 off
    track += QByteArray("\x00\xFF\x2F\x00", 4);                   // end of track
    QByteArray file("MThd\x00\x00\x00\x06\x00\x00\x00\x01\x00\x60", 14);
    file += "MTrk";
    for (int shift : {24, 16, 8, 0}) {
        file += static_cast<char>((track.size() >> shift) & 0xFF);
    }
    return file + track;
}

bool WaitFor(const std::function<bool()>& done, int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return done();
}

TEST(MelodyFile, WrittenReusedOrRefused) {
    QTemporaryDir dir;
    const QString file = media::TMelody::MelodyFileName(dir.path());
    EXPECT_EQ(QFileInfo(file).fileName(), "temp61_25.mid");

    media::TMelody first;
    EXPECT_EQ(first.PrepareMelody(Song(300), dir.path()), media::TMelody::PrepareResult::Written);
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), Song(300));
    written.close();

    // Another game running: its copy is used, not rewritten.
    media::TMelody second;
    EXPECT_EQ(second.PrepareMelody(Song(900), dir.path()), media::TMelody::PrepareResult::Reused);

    // Something else under the name is replaced, a link is not followed.
    QFile::remove(file);
    const QString victim = dir.filePath("victim");
    {
        QFile v(victim);
        ASSERT_TRUE(v.open(QIODevice::WriteOnly));
        v.write("keep me");
    }
    ASSERT_TRUE(QFile::link(victim, file));
    EXPECT_EQ(second.PrepareMelody(Song(300), dir.path()), media::TMelody::PrepareResult::Written);
    QFile v(victim);
    ASSERT_TRUE(v.open(QIODevice::ReadOnly));
    EXPECT_EQ(v.readAll(), "keep me");
    EXPECT_FALSE(QFileInfo(file).isSymLink());

    EXPECT_EQ(second.PrepareMelody(Song(300), dir.filePath("no/such/folder")),
              media::TMelody::PrepareResult::WriteFailed);
    EXPECT_FALSE(second.MelodyPlay());
    EXPECT_EQ(second.PrepareMelody("not a song", dir.path()), media::TMelody::PrepareResult::NoSong);

    first.DeleteMelodyFile();
    EXPECT_FALSE(QFile::exists(file));
}

TEST(MelodyPlayback, PlaysIntoTheSinkStopsAndEnds) {
    ASSERT_TRUE(pulse && pulse->Running()) << (pulse ? pulse->Log() : "");
    QTemporaryDir dir;
    media::TMelody melody;
    ASSERT_EQ(melody.PrepareMelody(Song(400), dir.path()), media::TMelody::PrepareResult::Written);
    // Saving the settings takes the file away; the melody plays on.
    melody.DeleteMelodyFile();

    ASSERT_TRUE(melody.MelodyPlay());
    EXPECT_TRUE(melody.Playing());
    EXPECT_TRUE(WaitFor([] { return pulse->Streams() == 1; }, 5000)) << pulse->Pactl("list short sink-inputs");
    EXPECT_TRUE(melody.MelodyPlay());   // already playing: nothing new
    EXPECT_EQ(pulse->Streams(), 1);

    melody.MelodyStop();
    EXPECT_FALSE(melody.Playing());
    EXPECT_FALSE(melody.Ended());
    EXPECT_TRUE(WaitFor([] { return pulse->Streams() == 0; }, 5000)) << "a stopped melody holds no stream";

    // Played to its end, the melody says so, and starts again on request.
    ASSERT_TRUE(melody.MelodyPlay());
    EXPECT_TRUE(WaitFor([&] { return melody.Ended(); }, 10000));
    EXPECT_FALSE(melody.Playing());
    ASSERT_TRUE(melody.MelodyPlay());
    EXPECT_TRUE(melody.Playing());
    melody.MelodyStop();
}

TEST(MelodyPlayback, SilentWithoutServerOrSoundfont) {
    QTemporaryDir dir;
    {
        const QByteArray server = qgetenv("PULSE_SERVER");
        qputenv("PULSE_SERVER", "unix:" + dir.filePath("nobody-listens").toUtf8());
        media::TMelody melody;
        ASSERT_EQ(melody.PrepareMelody(Song(300), dir.path()), media::TMelody::PrepareResult::Written);
        const auto started = std::chrono::steady_clock::now();
        EXPECT_FALSE(melody.MelodyPlay());
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
        EXPECT_FALSE(melody.Playing());
        EXPECT_FALSE(melody.Ended());   // so the restart timer has nothing to do
        qputenv("PULSE_SERVER", server);
    }
    {
        qputenv("MORVANE_SOUNDFONT", dir.filePath("none.sf2").toUtf8());
        media::TMelody melody;
        ASSERT_EQ(melody.PrepareMelody(Song(300), dir.path()), media::TMelody::PrepareResult::Reused);
        EXPECT_FALSE(melody.MelodyPlay());
        EXPECT_FALSE(melody.Ended());
        qunsetenv("MORVANE_SOUNDFONT");
    }
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    harness::TPulseServer server;
    pulse = &server;
    return RUN_ALL_TESTS();
}
