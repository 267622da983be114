// The menu melody: the program's MIDI song written to the temporary folder
// and played by a software synthesiser with a General MIDI soundfont through
// the sound server. It plays once to its end; the window's 55 ms timer starts
// it again while the menu shows, so it loops there.
//
// A machine without a sound server or a soundfont stays silent: playing
// then does nothing, and a melody that never started never "ends", so the
// restart timer has nothing to do either.
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

namespace media {

class TMelody {
public:
    enum class PrepareResult {
        Written,      // the song is in the file now
        Reused,       // another running game left the same song there
        WriteFailed,  // the folder does not take the file: "Can`t create music file!"
        NoSong,       // the program's song is missing or not a MIDI file
    };

    TMelody();
    ~TMelody();
    TMelody(const TMelody&) = delete;
    TMelody& operator=(const TMelody&) = delete;

    // "temp" + the game number + "_25.mid" in `tempDir`.
    static QString MelodyFileName(const QString& tempDir);
    // The soundfont the synthesiser loads: $MORVANE_SOUNDFONT when set, else
    // the first General MIDI soundfont installed; empty when there is none.
    static QString SoundFont();

    // Writes `song` to the melody file (once at start-up) and takes it as the
    // melody. A file already there that holds a MIDI song is used as it is.
    PrepareResult PrepareMelody(const QByteArray& song, const QString& tempDir);
    // Starts the melody from its beginning unless it plays already; false
    // when there is nothing to play or no sound device.
    bool MelodyPlay();
    void MelodyStop();
    // Playing and not yet at its end.
    bool Playing() const;
    // It was started and has come to its end by itself.
    bool Ended() const;
    // Saving the settings removes the file; the melody keeps playing from memory.
    void DeleteMelodyFile();
    const QString& FileName() const { return fileName_; }

private:
    struct TSynth;
    bool OpenSynth();
    void ClosePlayer();

    QString fileName_;
    QByteArray song_;
    std::unique_ptr<TSynth> synth_;
    bool started_ = false;
    bool synthFailed_ = false;
};

}  // namespace media
