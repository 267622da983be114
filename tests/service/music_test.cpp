// The songs, their playlist, the station list and the endless test radio
// stream, fetched from the service the way the game's music player and radio
// fetch them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "service_harness.h"
#include "text/lines.h"

#ifndef MORVANE_MUSIC_DIR
#error "MORVANE_MUSIC_DIR must name the folder the songs are built into"
#endif

namespace {

// Both paths come from MORVANE_MUSIC_DIR at compile time: the songs and their playlist sit in
// musik, and the radio loop sits in radio.
const std::string MusicDir = std::string(MORVANE_MUSIC_DIR) + "/musik";
const std::string LoopFile = std::string(MORVANE_MUSIC_DIR) + "/radio/loop.mp3";

// Reads the file as raw bytes, so songs and loops compare exactly with what the service sends.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// Writes the bytes as they are and replaces any existing file; an empty string leaves an empty
// file.
void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Length of the MPEG-1 Layer III frame whose header starts at `at`; 0 when
// no frame header starts there.
std::size_t FrameLength(const std::string& data, std::size_t at) {
    // Four header bytes are needed from at.
    if (at + 4 > data.size()) {
        return 0;
    }
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(data[at + i]); };
    // Frame sync is 0xFF, then the top three bits of the next byte set.
    if (byte(0) != 0xFF || (byte(1) & 0xE0) != 0xE0) {
        return 0;
    }
    const int version = (byte(1) >> 3) & 3;
    const int layer = (byte(1) >> 1) & 3;
    const int bitrate = byte(2) >> 4;
    const int rate = (byte(2) >> 2) & 3;
    // Version 3 is MPEG-1 and layer 1 is Layer III. Bitrate index 0 (free format), index 15 and
    // sample-rate index 3 are not valid, so such headers do not count as frames.
    if (version != 3 || layer != 1 || bitrate == 0 || bitrate == 15 || rate == 3) {
        return 0;
    }
    // kbps is indexed by the bitrate index 1 to 14 in kbit/s, and rates by the sample-rate index.
    static const int kbps[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    static const int rates[] = {44100, 48000, 32000};
    // 144000 * kbps / rate is the MPEG-1 Layer III frame size in bytes, plus one when the padding
    // bit is set. Worked: 128 kbps at 44100 Hz gives 18432000 / 44100 = 417 after integer
    // division, or 418 with padding.
    return static_cast<std::size_t>(144000 * kbps[bitrate] / rates[rate] + ((byte(2) >> 1) & 1));
}

// The number of frames when `data` is nothing but whole frames one after
// another, else 0.
std::size_t WholeFrames(const std::string& data) {
    std::size_t at = 0;
    std::size_t frames = 0;
    while (at < data.size()) {
        const std::size_t length = FrameLength(data, at);
        // A bad header, or a frame running past the end, makes the whole buffer count as 0 frames;
        // an empty buffer gives 0 as well.
        if (length == 0 || at + length > data.size()) {
            return 0;
        }
        at += length;
        ++frames;
    }
    return frames;
}

// SetUp only checks that the songs exist; each test starts its own service through Start.
class MusicTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The playlist stands in for the whole song folder. When MORVANE_MUSIC_BUILT is defined,
        // its absence fails the test; otherwise the test is skipped.
        if (!std::filesystem::exists(MusicDir + "/_playlist.html")) {
#ifdef MORVANE_MUSIC_BUILT
            FAIL() << "the songs were not built into " << MusicDir;
#else
            GTEST_SKIP() << "assets/music is not part of this build";
#endif
        }
    }

    // The service starts with an empty database string, the song folder and the loop the test
    // chooses, so the radio test can pass a shortened loop.
    void Start(const std::string& loop) {
        service_ = std::make_unique<harness::ServiceProcess>(
            std::string(), std::vector<std::string>{"--music", MusicDir, "--radio-loop", loop});
        ASSERT_TRUE(service_->Running()) << service_->Error();
    }

    std::unique_ptr<harness::ServiceProcess> service_;
};

TEST_F(MusicTest, PlaylistEntriesDownloadAsMp3Songs) {
    Start(LoopFile);
    const auto list = service_->Get("/musik/_playlist.html");
    ASSERT_EQ(list.Status, 200);
    // Read as the music player reads it: one "artist~file" entry a line.
    std::vector<std::string> lines;
    // The lines are collected first, so each entry is checked in turn and lines[0] can still be
    // used after the loop.
    for (std::string_view line : text::SplitLines(list.Body)) {
        lines.emplace_back(line);
    }
    ASSERT_GT(lines.size(), 4u) << "the music player needs more than four entries";
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        // Each line must hold exactly one tilde, with a non-empty artist before it.
        const std::size_t tilde = line.find('~');
        ASSERT_NE(tilde, std::string::npos);
        EXPECT_EQ(line.find('~', tilde + 1), std::string::npos);
        EXPECT_GT(tilde, 0u);
        // More than five characters after the tilde means the file name has something before
        // ".mp3".
        ASSERT_GT(line.size(), tilde + 5);
        EXPECT_EQ(line.substr(line.size() - 4), ".mp3");
        // None of these characters may appear, so the line can go into the URL unchanged.
        EXPECT_EQ(line.find_first_of("\r\t %#?"), std::string::npos);

        const auto song = service_->Get("/musik/" + line);
        ASSERT_EQ(song.Status, 200);
        EXPECT_EQ(song.Body, ReadFile(MusicDir + "/" + line));
        ASSERT_GE(song.Body.size(), 4u);
        EXPECT_EQ(static_cast<unsigned char>(song.Body[0]), 0xFF);
        EXPECT_EQ(static_cast<unsigned char>(song.Body[1]) & 0xE0, 0xE0);
        const std::size_t frames = WholeFrames(song.Body);
        // Each MPEG-1 Layer III frame holds 1152 samples, and the count assumes 44100 Hz. Worked:
        // 500 frames give 576000 / 44100 ≈ 13.1 s, inside the 10 to 20.5 s range. A song that is
        // not whole frames counts 0 frames and fails the lower bound.
        const double seconds = static_cast<double>(frames) * 1152 / 44100;
        EXPECT_GE(seconds, 10.0);
        EXPECT_LE(seconds, 20.5);
    }
    // Only songs are served from the folder.
    EXPECT_EQ(service_->Get("/musik/..~x.mp3").Status, 404);
    // A listed song with a suffix added is not served, and neither is a dot-dot name or an encoded
    // dot-dot step.
    EXPECT_EQ(service_->Get("/musik/" + lines[0] + ".part").Status, 404);
    EXPECT_EQ(service_->Get("/musik/%2e%2e/radio~loop.mp3").Status, 404);
}

TEST_F(MusicTest, StationListNamesTheTestStreamOnce) {
    Start(LoopFile);
    // The own list holds a comment line and one station, with CRLF line ends like the service's
    // list.
    const std::string own = "# our stations\r\nUSA#ABCDEFG#Far Away FM#USA#http://far.example/s#RRADIO_LOGO_RADIOUN\r\n";
    struct Case {
        const char* name;
        std::string file;          // the download folder's list; empty: none
        std::size_t stations;      // station lines served
    };
    const Case cases[] = {
        {"no list of its own", "", 1},
        {"a list without the test stream", own, 2},
        {"a list without a last line end", own.substr(0, own.size() - 2), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = service_->DataDir() + "/QulRadio.rad";
        // Each case starts from its own list; remove does nothing when the file is absent.
        std::filesystem::remove(path);
        if (!c.file.empty()) {
            WriteFile(path, c.file);
        }
        const auto answer = service_->Get("/downloads/progr/cards/QulRadio.rad");
        ASSERT_EQ(answer.Status, 200);
        std::vector<std::string> stations;
        std::istringstream text(answer.Body);
        for (std::string line; std::getline(text, line);) {
            // Every served line must end with CR before the LF that getline strips. Lines starting
            // with '#' are comments, not stations.
            ASSERT_FALSE(line.empty());
            ASSERT_EQ(line.back(), '\r');
            line.pop_back();
            if (line[0] != '#') {
                stations.push_back(line);
            }
        }
        // The test stream is added once to whatever list exists, even after a last line with no
        // line end, which gives 2 for both own-list cases.
        ASSERT_EQ(stations.size(), c.stations);
        std::vector<std::string> fields;
        // The test stream is the last station. Its six '#'-separated fields are checked, except
        // the name.
        std::istringstream line(stations.back());
        for (std::string field; std::getline(line, field, '#');) {
            fields.push_back(field);
        }
        ASSERT_EQ(fields.size(), 6u) << stations.back();
        EXPECT_EQ(fields[0], "RUS");
        EXPECT_EQ(fields[1], "MRVTEST");
        EXPECT_EQ(fields[3], "Russian Federation");
        // The stream URL points back at this service's own HTTP port.
        EXPECT_EQ(fields[4], "http://127.0.0.1:" + std::to_string(service_->HttpPort()) + "/radio/stream.mp3");
        EXPECT_EQ(fields[5], "RRADIO_LOGO_RADIOUN");
        // A list that names the stream already is served as it is.
        WriteFile(path, answer.Body);
        EXPECT_EQ(service_->Get("/downloads/progr/cards/QulRadio.rad").Body, answer.Body);
    }
}

TEST_F(MusicTest, RadioStreamRepeatsTheLoopWithoutEnd) {
    // The built loop must be more than 100 whole frames and must not start with an ID3 tag.
    const std::string generated = ReadFile(LoopFile);
    const std::size_t frames = WholeFrames(generated);
    ASSERT_GT(frames, 100u) << "the radio loop is not a file of whole MP3 frames";
    EXPECT_EQ(generated.substr(0, 3) == "ID3", false);
    // A short loop of the first frames makes several turns come quickly.
    std::string loop;
    // The assertion above guarantees over 100 frames, so 30 valid headers are always found here.
    for (std::size_t at = 0, n = 0; n < 30; ++n) {
        const std::size_t length = FrameLength(generated, at);
        loop += generated.substr(at, length);
        at += length;
    }
    // The short loop goes in a temporary directory, and the built loop is left untouched.
    const std::string loopPath = harness::MakeTempDir("morvane-radio-") + "/loop.mp3";
    WriteFile(loopPath, loop);
    Start(loopPath);

    // The stream has no end, so it is read over a raw connection in chunks of a chosen size.
    harness::TcpClient listener(service_->HttpPort());
    ASSERT_TRUE(listener.Send("GET /radio/stream.mp3 HTTP/1.1\r\nHost: 127.0.0.1\r\nIcy-MetaData: 0\r\n\r\n"));
    std::string head;
    // The head is read one byte per call, so no stream bytes are taken into it.
    while (head.find("\r\n\r\n") == std::string::npos) {
        const std::string more = listener.Read(1, 3000);
        ASSERT_FALSE(more.empty()) << head;
        head += more;
    }
    EXPECT_EQ(head.substr(0, 12), "HTTP/1.0 200") << head;
    EXPECT_NE(head.find("audio/mpeg"), std::string::npos);
    // More than the first burst, so that the paced part is read too.
    const std::size_t wanted = 4 * loop.size();
    ASSERT_GT(wanted, 32000u);
    const std::string body = listener.Read(wanted, 5000);
    ASSERT_EQ(body.size(), wanted) << "the stream stopped";
    // Each loop-sized slice must equal the loop. The stream starts at the loop's first byte and
    // repeats it with no gap and no extra bytes.
    for (std::size_t at = 0; at < wanted; at += loop.size()) {
        ASSERT_EQ(body.substr(at, loop.size()), loop) << "turn " << at / loop.size();
    }
    // Four turns of 30 frames must read as exactly 120 whole frames.
    EXPECT_EQ(WholeFrames(body), 4 * 30u);
    // Reading further shows the stream goes on after four turns.
    EXPECT_EQ(listener.Read(4000, 2000).size(), 4000u) << "the stream ended";
    listener.Close();

    // Without a loop, or with an empty one, there is no stream, and the
    // service goes on.
    WriteFile(loopPath, "");
    // An empty loop file gets 404, as does a missing one just after.
    EXPECT_EQ(service_->Get("/radio/stream.mp3").Status, 404);
    std::filesystem::remove(loopPath);
    EXPECT_EQ(service_->Get("/radio/stream.mp3").Status, 404);
    EXPECT_EQ(service_->Get("/health").Status, 200);
    // Removes the temporary directory that MakeTempDir created for the loop.
    harness::RemoveTree(std::filesystem::path(loopPath).parent_path().string());
}

}  // namespace
