#include "media/melody.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <fluidsynth.h>

#include "identity/identity.h"

namespace media {
namespace {

// A song file is small; anything larger is not ours.
constexpr qint64 MaxSongBytes = 1 << 20;

bool IsMidi(const QByteArray& bytes) {
    return bytes.size() >= 22 && bytes.size() <= MaxSongBytes && bytes.startsWith("MThd") && bytes.contains("MTrk");
}

void Quiet(int level, const char* message, void*) {
    static bool told = false;
    if (!told && level <= FLUID_ERR) {
        told = true;
        qWarning("The melody stays silent: %s", message);
    }
}

}  // namespace

struct TMelody::TSynth {
    fluid_settings_t* Settings = nullptr;
    fluid_synth_t* Synth = nullptr;
    fluid_player_t* Player = nullptr;
    fluid_audio_driver_t* Driver = nullptr;
    // The player moves with the samples the sound thread renders: once the
    // driver is gone nothing runs the player, which then stops at once.
    ~TSynth() {
        if (Driver) {
            delete_fluid_audio_driver(Driver);
        }
        if (Player) {
            fluid_player_stop(Player);
            delete_fluid_player(Player);
        }
        if (Synth) {
            delete_fluid_synth(Synth);
        }
        if (Settings) {
            delete_fluid_settings(Settings);
        }
    }
};

TMelody::TMelody() = default;

TMelody::~TMelody() { MelodyStop(); }

QString TMelody::MelodyFileName(const QString& tempDir) {
    return QDir(tempDir).filePath(QString("temp%1_25.mid").arg(identity::GameId));
}

QString TMelody::SoundFont() {
    const QString over = qEnvironmentVariable("MORVANE_SOUNDFONT");
    if (!over.isEmpty()) {
        return QFileInfo(over).isReadable() ? over : QString();
    }
    for (const char* path : {"/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2",
                             "/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/soundfonts/default.sf2"}) {
        if (QFileInfo(path).isReadable()) {
            return path;
        }
    }
    return {};
}

TMelody::PrepareResult TMelody::PrepareMelody(const QByteArray& song, const QString& tempDir) {
    MelodyStop();
    song_.clear();
    fileName_ = MelodyFileName(tempDir);
    if (!IsMidi(song)) {
        return PrepareResult::NoSong;
    }
    QFile existing(fileName_);
    if (existing.exists() && existing.size() <= MaxSongBytes && existing.open(QIODevice::ReadOnly)) {
        const QByteArray there = existing.readAll();
        if (IsMidi(there)) {
            song_ = there;
            return PrepareResult::Reused;
        }
    }
    // The name in the shared temporary folder is known to everyone: the new
    // file is written beside it and renamed over it, never written through a
    // link someone put there.
    QSaveFile file(fileName_);
    if (!file.open(QIODevice::WriteOnly) || file.write(song) != song.size() || !file.commit()) {
        return PrepareResult::WriteFailed;
    }
    song_ = song;
    return PrepareResult::Written;
}

bool TMelody::OpenSynth() {
    if (synth_) {
        return true;
    }
    if (synthFailed_) {
        return false;
    }
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) {
        fluid_set_log_function(level, Quiet, nullptr);
    }
    const QString font = SoundFont();
    if (font.isEmpty()) {
        synthFailed_ = true;
        qWarning("The melody stays silent: no General MIDI soundfont is installed");
        return false;
    }
    auto synth = std::make_unique<TSynth>();
    synth->Settings = new_fluid_settings();
    fluid_settings_setstr(synth->Settings, "audio.driver", "pulseaudio");
    fluid_settings_setstr(synth->Settings, "player.timing-source", "sample");
    fluid_settings_setint(synth->Settings, "synth.reverb.active", 0);
    fluid_settings_setint(synth->Settings, "synth.chorus.active", 0);
    fluid_settings_setnum(synth->Settings, "synth.gain", 0.5);
    synth->Synth = new_fluid_synth(synth->Settings);
    if (!synth->Synth || fluid_synth_sfload(synth->Synth, font.toLocal8Bit().constData(), 1) == FLUID_FAILED) {
        synthFailed_ = true;
        qWarning("The melody stays silent: the soundfont %s does not load", qPrintable(font));
        return false;
    }
    synth_ = std::move(synth);
    return true;
}

void TMelody::ClosePlayer() {
    if (!synth_) {
        return;
    }
    // Without a melody the synthesiser would render silence all the time:
    // the sound device is given back instead. The driver goes first, so no
    // sound thread runs the player while it is taken apart.
    if (synth_->Driver) {
        delete_fluid_audio_driver(synth_->Driver);
        synth_->Driver = nullptr;
    }
    if (synth_->Player) {
        fluid_player_stop(synth_->Player);
        delete_fluid_player(synth_->Player);
        synth_->Player = nullptr;
    }
    fluid_synth_system_reset(synth_->Synth);
}

bool TMelody::MelodyPlay() {
    if (song_.isEmpty() || Playing()) {
        return Playing();
    }
    if (!OpenSynth()) {
        return false;
    }
    ClosePlayer();
    synth_->Player = new_fluid_player(synth_->Synth);
    if (!synth_->Player || fluid_player_add_mem(synth_->Player, song_.constData(), song_.size()) != FLUID_OK) {
        ClosePlayer();
        return false;
    }
    synth_->Driver = new_fluid_audio_driver(synth_->Settings, synth_->Synth);
    if (!synth_->Driver) {
        // No sound server: the player would never move; nothing starts.
        ClosePlayer();
        return false;
    }
    fluid_player_play(synth_->Player);
    started_ = true;
    return true;
}

void TMelody::MelodyStop() {
    started_ = false;
    ClosePlayer();
}

bool TMelody::Playing() const {
    return started_ && synth_ && synth_->Player && fluid_player_get_status(synth_->Player) == FLUID_PLAYER_PLAYING;
}

bool TMelody::Ended() const {
    return started_ && synth_ && synth_->Player && fluid_player_get_status(synth_->Player) == FLUID_PLAYER_DONE;
}

void TMelody::DeleteMelodyFile() {
    if (!fileName_.isEmpty()) {
        QFile::remove(fileName_);
    }
}

}  // namespace media
