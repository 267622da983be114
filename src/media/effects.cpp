/*
 * Plays WAV sound effects through Qt Multimedia. PlayEffect reads a named file under the effect
 * root; PlayWav parses its RIFF header, opens the default output in push mode and writes the PCM,
 * topping it up from a 10 ms timer. A new sound first stops the asynchronous one held in current.
 * A waiting call holds the caller for the sound's length through the wait function or
 * WaitOnEvents, then stops and frees its sound; otherwise current owns it until the next sound or
 * StopEffects.
 */
#include "media/effects.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QFile>
#include <QMediaDevices>
#include <QTimer>
#include <QtEndian>

#include <memory>

#include "media/event_wait.h"

namespace media {
namespace {

bool soundOn = true;
QString effectRoot = ":";
std::function<void(int)> waitFunction;
bool failureLogged = false;

// One sound in progress: the sink, the device returned by its start(), the copied PCM, how many of
// its bytes the device has taken, and the timer that feeds the rest. Destroying it destroys the
// feeder with it.
struct Playing {
    std::unique_ptr<QAudioSink> sink;
    QIODevice* device = nullptr;
    QByteArray pcm;
    qsizetype written = 0;
    std::unique_ptr<QTimer> feeder;
};
Playing* current = nullptr;

// Only the first failure of the run reaches the log; failureLogged never resets.
void LogOnce(const QString& what) {
    if (!failureLogged) {
        failureLogged = true;
        qWarning("Sound effects are off for this run: %s", qPrintable(what));
    }
}

quint32 U32(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<quint32>(reinterpret_cast<const uchar*>(b.constData() + at));
}
quint16 U16(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<quint16>(reinterpret_cast<const uchar*>(b.constData() + at));
}

// Hands the device as much of the rest as it takes now.
void Feed(Playing& playing) {
    // Stops when the device takes nothing now; the feeder timer retries later.
    while (playing.device && playing.written < playing.pcm.size()) {
        const qint64 n = playing.device->write(playing.pcm.constData() + playing.written,
                                               playing.pcm.size() - playing.written);
        if (n <= 0) {
            break;
        }
        playing.written += n;
    }
}

// Keeps feeding from the event loop while the sound plays.
void StartFeeder(Playing& playing) {
    if (!playing.device || playing.written >= playing.pcm.size()) {
        return;
    }
    playing.feeder = std::make_unique<QTimer>();
    Playing* raw = &playing;
    // The raw pointer stays valid because the timer is owned by the same Playing and is destroyed
    // with it.
    QObject::connect(playing.feeder.get(), &QTimer::timeout, [raw] { Feed(*raw); });
    playing.feeder->start(10);
}

}  // namespace

std::optional<WavInfo> ReadWavHeader(const QByteArray& wav) {
    if (wav.size() < 12 || !wav.startsWith("RIFF") || wav.mid(8, 4) != "WAVE") {
        return std::nullopt;
    }
    WavInfo info;
    bool haveFormat = false;
    qsizetype at = 12;
    while (at + 8 <= wav.size()) {
        const QByteArray id = wav.mid(at, 4);
        const qsizetype size = U32(wav, at + 4);
        const qsizetype body = at + 8;
        // The format tag must be 1, uncompressed PCM. A short or truncated fmt chunk is skipped
        // like any other chunk.
        if (id == "fmt " && size >= 16 && body + 16 <= wav.size()) {
            if (U16(wav, body) != 1) {
                return std::nullopt;
            }
            info.Channels = U16(wav, body + 2);
            info.SampleRate = static_cast<int>(U32(wav, body + 4));
            info.BitsPerSample = U16(wav, body + 14);
            haveFormat = true;
        } else if (id == "data") {
            // A data chunk before any format chunk makes the file unreadable.
            if (!haveFormat) {
                return std::nullopt;
            }
            info.DataOffset = body;
            info.DataSize = std::min(size, wav.size() - body);
            break;
        }
        // Chunks are padded to even length: a 16-byte fmt chunk at 12 puts the next chunk at 36,
        // and a 5-byte chunk at 36 puts the one after it at 50.
        at = body + size + (size & 1);
    }
    const int bytesPerFrame = info.Channels * info.BitsPerSample / 8;
    if (!haveFormat || info.DataOffset == 0 || info.Channels < 1 || info.SampleRate < 1 ||
        (info.BitsPerSample != 8 && info.BitsPerSample != 16 && info.BitsPerSample != 32)) {
        return std::nullopt;
    }
    // For example, 44100 Hz stereo 16-bit sound has 4-byte frames, so 176400 data bytes last 1000
    // ms.
    info.DurationMs = static_cast<int>(info.DataSize * 1000 /
                                       (static_cast<qint64>(info.SampleRate) * bytesPerFrame));
    return info;
}

void SetSoundOn(bool on) {
    soundOn = on;
    // Turning sound off also cuts the asynchronous sound now playing.
    if (!on) {
        StopEffects();
    }
}

bool SoundOn() { return soundOn; }

void SetEffectRoot(const QString& root) { effectRoot = root; }

void SetWaitFunction(std::function<void(int)> wait) { waitFunction = std::move(wait); }

void StopEffects() {
    if (current) {
        if (current->sink) {
            current->sink->stop();
        }
        delete current;
        current = nullptr;
    }
}

EffectResult PlayEffect(std::string_view name, bool wait) {
    if (!soundOn) {
        return EffectResult::SoundOff;
    }
    QFile file(effectRoot + "/" + QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    if (!file.open(QIODevice::ReadOnly)) {
        return EffectResult::Missing;
    }
    return PlayWav(file.readAll(), wait);
}

EffectResult PlayWav(const QByteArray& wav, bool wait) {
    const auto info = ReadWavHeader(wav);
    if (!info) {
        return EffectResult::BadFile;
    }
    // A file that fails to parse leaves the sound already playing untouched; a good one replaces
    // it.
    StopEffects();

    EffectResult result = EffectResult::Played;
    QAudioFormat format;
    format.setSampleRate(info->SampleRate);
    format.setChannelCount(info->Channels);
    format.setSampleFormat(info->BitsPerSample == 8    ? QAudioFormat::UInt8
                           : info->BitsPerSample == 16 ? QAudioFormat::Int16
                                                       : QAudioFormat::Int32);
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    auto playing = std::make_unique<Playing>();
    playing->pcm = wav.mid(info->DataOffset, info->DataSize);
    if (device.isNull()) {
        LogOnce("no sound device");
        result = EffectResult::NoDevice;
    } else if (!device.isFormatSupported(format)) {
        LogOnce("the device does not take the effects' format");
        result = EffectResult::NoDevice;
    } else {
        playing->sink = std::make_unique<QAudioSink>(device, format);
        // The buffer is sized to the whole sound, so Feed can hand over as much of it as the
        // device accepts at once.
        playing->sink->setBufferSize(playing->pcm.size());
        playing->device = playing->sink->start();
        if (!playing->device || playing->sink->error() != QAudio::NoError) {
            LogOnce("the sound device cannot be opened");
            playing->sink.reset();
            playing->device = nullptr;
            result = EffectResult::NoDevice;
        } else {
            Feed(*playing);
        }
    }

    // Returns at once when no device was opened or all the PCM was already written.
    StartFeeder(*playing);
    if (wait) {
        // The game waits for the sound's length, played or not, so its pace
        // is the same on every machine.
        if (waitFunction) {
            waitFunction(info->DurationMs);
        } else {
            WaitOnEvents(info->DurationMs);
        }
        // The waiting sound never becomes current, so it is stopped here and freed when playing
        // goes out of scope.
        if (playing->sink) {
            playing->sink->stop();
        }
        return result;
    }
    // current now owns the sound until the next PlayWav or StopEffects deletes it.
    current = playing.release();
    return result;
}

}  // namespace media
