// Sound effects: the program's WAV resources, played asynchronously (a new
// sound replaces a playing one) or waiting for the sound's end, which holds
// the game for its length. A machine without a sound device stays silent
// and plays on: the first failure is logged, the rest are quiet.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <string_view>

namespace media {

struct WavInfo {
    int Channels = 0;
    int SampleRate = 0;
    int BitsPerSample = 0;
    qsizetype DataOffset = 0;
    qsizetype DataSize = 0;   // clipped to the bytes the file really holds
    int DurationMs = 0;
};

// The PCM format and the length of a RIFF WAVE image; nullopt when it is not
// an uncompressed 8-, 16- or 32-bit PCM file with a data chunk.
std::optional<WavInfo> ReadWavHeader(const QByteArray& wav);

enum class EffectResult { Played, SoundOff, Missing, BadFile, NoDevice };

// SoundOn of the settings; off plays nothing, not even the waiting sounds.
void SetSoundOn(bool on);
bool SoundOn();
// Where effects are looked up by name; ":" (the program's own set) by default.
void SetEffectRoot(const QString& root);
// How a waiting effect passes the time: the event loop runs for the sound's
// length (WaitOnEvents) unless replaced (tests).
void SetWaitFunction(std::function<void(int ms)> wait);

EffectResult PlayEffect(std::string_view name, bool wait);
// A complete WAV image from memory, whatever SoundOn says (the caller decides).
EffectResult PlayWav(const QByteArray& wav, bool wait);
// Stops an asynchronous sound that is still playing.
void StopEffects();

}  // namespace media
