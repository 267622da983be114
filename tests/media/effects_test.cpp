/*
 * Tests for the sound effects. Wav builds WAVE file images byte by byte: the RIFF header, a
 * 16-byte fmt chunk, an optional LIST chunk and a data chunk. ReadWavHeader is checked against
 * these images for length, channels, data size and offset. The Effects fixture points the effect
 * folder at a temporary directory and writes three effect files there. It swaps the wait function
 * for a counter, so a waiting effect adds its length to `waited` without sleeping.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <cmath>

#include "media/effects.h"

namespace {

// RIFF stores its numbers little-endian.
void Put32(QByteArray& b, quint32 v) {
    char raw[4];
    qToLittleEndian(v, raw);
    b.append(raw, 4);
}
void Put16(QByteArray& b, quint16 v) {
    char raw[2];
    qToLittleEndian(v, raw);
    b.append(raw, 2);
}

// A RIFF WAVE image of a tone; `extraChunk` puts a LIST chunk before the data.
QByteArray Wav(int sampleRate, int channels, int bits, int frames, int format = 1, bool extraChunk = false) {
    QByteArray data;
    // Samples follow a sine at 0.3 of full scale: 16-bit samples are signed around 0, and 8-bit
    // samples are unsigned around 128.
    for (int i = 0; i < frames * channels; ++i) {
        const double v = std::sin(i * 0.05) * 0.3;
        if (bits == 16) {
            Put16(data, static_cast<quint16>(static_cast<qint16>(v * 32767)));
        } else {
            data.append(static_cast<char>(128 + v * 127));
        }
    }
    QByteArray body = "WAVE";
    body += "fmt ";
    Put32(body, 16);
    Put16(body, static_cast<quint16>(format));
    Put16(body, static_cast<quint16>(channels));
    Put32(body, static_cast<quint32>(sampleRate));
    // Byte rate is rate*channels*bits/8. For 22050 Hz mono 16-bit that is 44100 bytes per second.
    Put32(body, static_cast<quint32>(sampleRate * channels * bits / 8));
    Put16(body, static_cast<quint16>(channels * bits / 8));
    Put16(body, static_cast<quint16>(bits));
    if (extraChunk) {
        // The LIST chunk takes 8 header bytes, 5 data bytes and 1 pad byte, 14 in all.
        body += "LIST";
        Put32(body, 5);
        body += "INFOx";
        body += '\0';   // odd chunks are padded
    }
    body += "data";
    Put32(body, static_cast<quint32>(data.size()));
    body += data;
    QByteArray wav = "RIFF";
    // The RIFF size counts everything after its own field: "WAVE" and the chunks.
    Put32(wav, static_cast<quint32>(body.size()));
    return wav + body;
}

TEST(WavHeader, LengthFromTheFormatAndTheDataChunk) {
    // 11025 frames at 22050 Hz last 500 ms, and 11025 two-byte samples give a DataSize of 22050.
    const auto mono = media::ReadWavHeader(Wav(22050, 1, 16, 11025));
    ASSERT_TRUE(mono);
    EXPECT_EQ(mono->DurationMs, 500);
    EXPECT_EQ(mono->Channels, 1);
    EXPECT_EQ(mono->DataSize, 22050);
    const auto stereo = media::ReadWavHeader(Wav(44100, 2, 16, 4410, 1, true));
    ASSERT_TRUE(stereo);
    EXPECT_EQ(stereo->DurationMs, 100);
    // 12 bytes for the RIFF header and "WAVE", 24 for the fmt chunk, 14 for the padded LIST chunk
    // and 8 for the data chunk header.
    EXPECT_EQ(stereo->DataOffset, 12 + 24 + 14 + 8);
    const auto bytes = media::ReadWavHeader(Wav(8000, 1, 8, 2000));
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->DurationMs, 250);
    // A file cut short counts only the samples it holds.
    const auto cut = media::ReadWavHeader(Wav(8000, 1, 8, 2000).left(44 + 800));
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->DurationMs, 100);
    EXPECT_FALSE(media::ReadWavHeader(Wav(8000, 1, 16, 100, 3)));   // not PCM
    EXPECT_FALSE(media::ReadWavHeader("RIFF\x04\0\0\0WAVE"));
    EXPECT_FALSE(media::ReadWavHeader("not a sound at all"));
}

struct Effects : ::testing::Test {
    QTemporaryDir dir;
    int waited = 0;
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "media_tests";
        static char* argv[] = {name, nullptr};
        // Static, so the one QCoreApplication lives until the process ends.
        static QCoreApplication app(argc, argv);
    }
    void SetUp() override {
        media::SetEffectRoot(dir.path());
        // The lambda captures `this`, so TearDown clears it before the fixture is gone.
        media::SetWaitFunction([this](int ms) { waited += ms; });
        media::SetSoundOn(true);
        // 6615 frames at 22050 Hz last 300 ms, and 2205 frames last 100 ms. The third file has no
        // fmt or data chunk.
        Write("WHodsDo", Wav(22050, 1, 16, 6615));   // 300 ms
        Write("WTasoKo", Wav(22050, 1, 16, 2205));
        Write("WBroken", "RIFF....WAVEjunk");
    }
    void TearDown() override {
        media::StopEffects();
        media::SetWaitFunction(nullptr);
    }
    void Write(const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

bool Sounded(media::EffectResult r) {
    // Without a sound device the effect is skipped, but nothing else changes.
    return r == media::EffectResult::Played || r == media::EffectResult::NoDevice;
}

TEST_F(Effects, WaitingEffectsHoldForTheSoundsLength) {
    EXPECT_TRUE(Sounded(media::PlayEffect("WHodsDo", true)));
    EXPECT_EQ(waited, 300);
    waited = 0;
    EXPECT_TRUE(Sounded(media::PlayEffect("WTasoKo", false)));
    EXPECT_EQ(waited, 0);
    EXPECT_TRUE(Sounded(media::PlayEffect("WTasoKo", false)));   // replaces the playing one
}

TEST_F(Effects, SoundOffMissingAndBrokenEffectsPlayNothing) {
    media::SetSoundOn(false);
    EXPECT_EQ(media::PlayEffect("WHodsDo", true), media::EffectResult::SoundOff);
    EXPECT_EQ(waited, 0);   // the game does not pause either
    media::SetSoundOn(true);
    EXPECT_EQ(media::PlayEffect("WNoSuch", true), media::EffectResult::Missing);
    EXPECT_EQ(media::PlayEffect("WBroken", true), media::EffectResult::BadFile);
    EXPECT_EQ(waited, 0);
}

TEST_F(Effects, RealWaitUsesTheClock) {
    // With no wait function set, the real clock is used. The upper bound is loose to allow for a
    // slow machine.
    media::SetWaitFunction(nullptr);
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(Sounded(media::PlayEffect("WTasoKo", true)));   // 100 ms
    EXPECT_GE(clock.elapsed(), 100);
    EXPECT_LT(clock.elapsed(), 1000);
}

}  // namespace
