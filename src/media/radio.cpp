/*
 * Decides whether the internet radio can be used, and keeps its state, station list and stream.
 * CheckRadio gets the list check's result at once from disk, or later from a numbered fetch, and
 * passes it to Decide. Decide also requires the picture library, loads the saved state the first
 * time the radio becomes usable, and runs a start that StartSaved put off while a check was
 * running. Toggling, choosing a station and changing the volume update Radio, act on the single
 * TStream and emit Changed for the icon and the dialog.
 */
#include "media/radio.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

#include "paths/atomic_file.h"
#include "widgets/resources.h"

namespace media {
namespace {

std::filesystem::path InFolder(const QString& folder, std::string_view name) {
    return std::filesystem::path(folder.toStdString()) / name;
}

bool Exists(const QString& folder, std::string_view name) {
    // An empty folder counts as holding no file.
    return !folder.isEmpty() && QFileInfo::exists(QDir(folder).filePath(QString::fromLatin1(name.data(), name.size())));
}

}  // namespace

TRadioControl::TRadioControl(QObject* parent) : QObject(parent), stream_(this) {}

TRadioControl::~TRadioControl() { Close(); }

bool TRadioControl::LibraryPresent() const {
    return widgets::ResourceLibrary::Open(QString::fromLatin1(RadioLibraryName.data(), RadioLibraryName.size()),
                                          Folders.LibraryDirs)
        .has_value();
}

void TRadioControl::CheckRadio(bool listFromServer, const TFetch& fetch, const std::string& serverBase) {
    fromServer_ = listFromServer;
    // Each check takes a new number, so a disk check or a newer fetch makes any older fetch's
    // answer count for nothing.
    const int number = ++checkNumber_;
    if (!listFromServer) {
        checking_ = false;
        Decide(Exists(Folders.DataDir, DiskListName) || Exists(Folders.ParentDir, DiskListName));
        return;
    }
    checking_ = true;
    // Without a fetch function the server list cannot arrive, so the radio is unusable at once.
    if (!fetch) {
        checking_ = false;
        Decide(false);
        return;
    }
    QPointer<TRadioControl> self(this);
    fetch(serverBase + "downloads/progr/cards/QulRadio.rad", [self, number](TFetchResult result) {
        // Only the answer to the latest check counts.
        if (!self || number != self->checkNumber_) {
            return;
        }
        self->checking_ = false;
        bool saved = false;
        // The answer counts only when it fits within MaxListBytes and writing it to the parent
        // folder succeeds; otherwise Decide gets false.
        if (result.Ok && result.Bytes.size() <= MaxListBytes) {
            saved = paths::WriteFileAtomic(InFolder(self->Folders.ParentDir, ServerListName), result.Bytes);
        }
        self->Decide(saved);
    });
}

void TRadioControl::Decide(bool listOk) {
    // Both the library and a usable list are needed. An unusable radio is switched off and its
    // stream freed, so nothing keeps playing.
    Radio.CanUse = LibraryPresent() && listOk;
    if (Radio.CanUse) {
        // The saved state is read once a run; a later check (the options'
        // list source) keeps what the user chose since.
        if (!stateLoaded_) {
            stateLoaded_ = true;
            // Fields the ini file lacks keep the default station's values. CanUse is set true
            // afterwards because the file does not carry it.
            TRadio loaded = DefaultRadio();
            if (const auto bytes = paths::ReadWholeFile(InFolder(Folders.ParentDir, RadioIniName))) {
                loaded = ReadRadioIni(*bytes, loaded);
            }
            loaded.CanUse = true;
            Radio = loaded;
        }
    } else {
        Radio.Enabled = false;
        stream_.Free();
    }
    // A start requested during the check runs only now, after CanUse is known, so it plays only if
    // the radio turned out usable and enabled.
    if (startPending_) {
        startPending_ = false;
        StartSaved();
    }
    emit Changed();
    emit Checked();
}

bool TRadioControl::SaveRadio() {
    return paths::WriteFileAtomic(InFolder(Folders.ParentDir, RadioIniName), WriteRadioIni(Radio));
}

void TRadioControl::StartStream() {
    stream_.StreamCreateURL(QString::fromStdString(Radio.URL));
    stream_.ChannelSetVolume(Radio.Volume);
    stream_.ChannelPlay();
}

void TRadioControl::StartSaved() {
    // A running check may still change CanUse, so the start waits for Decide.
    if (checking_) {
        startPending_ = true;
        return;
    }
    if (!Radio.CanUse || !Radio.Enabled) {
        return;
    }
    if (OnAutoStart) {
        OnAutoStart();
    }
    StartStream();
    emit Changed();
}

void TRadioControl::RadioToggle() {
    if (!Radio.CanUse) {
        return;
    }
    Radio.Enabled = !Radio.Enabled;
    if (Radio.Enabled) {
        StartStream();
    } else {
        stream_.Free();
    }
    emit Changed();
}

std::optional<std::string> TRadioControl::ReadStationList() const {
    std::vector<std::filesystem::path> files;
    if (fromServer_) {
        files.push_back(InFolder(Folders.ParentDir, ServerListName));
    } else {
        files.push_back(InFolder(Folders.ParentDir, DiskListName));
        if (!Folders.DataDir.isEmpty()) {
            files.push_back(InFolder(Folders.DataDir, DiskListName));
        }
    }
    for (const auto& file : files) {
        std::error_code ec;
        // With the disk list the parent folder's file is tried before the data folder's. A file
        // over MaxListBytes is skipped in favour of the next one, and when its size cannot be
        // read, reading is still attempted.
        if (std::filesystem::file_size(file, ec) > MaxListBytes && !ec) {
            continue;
        }
        if (auto bytes = paths::ReadWholeFile(file)) {
            return bytes;
        }
    }
    return std::nullopt;
}

std::optional<std::vector<TStation>> TRadioControl::LoadStations(int filter) const {
    // filter is 1-based into RadioCountries; 0 or a value beyond the count gives nullopt, the same
    // as an unreadable list.
    if (filter < 1 || filter > RadioCountryCount) {
        return std::nullopt;
    }
    const auto list = ReadStationList();
    if (!list) {
        return std::nullopt;
    }
    return StationsOfCountry(*list, RadioCountries[static_cast<std::size_t>(filter - 1)].Code);
}

void TRadioControl::SelectStation(const std::string& id) {
    Radio.Resurs = GenericLogo;
    if (const auto list = ReadStationList()) {
        if (const auto station = FindStation(*list, id)) {
            Radio.Name = station->Name;
            Radio.Country = station->Country;
            Radio.URL = station->URL;
            Radio.Resurs = station->Logo;
        }
    }
    // The old stream is always freed, and a new one opens only when the radio is on.
    stream_.Free();
    if (Radio.Enabled) {
        StartStream();
    }
    emit Changed();
}

void TRadioControl::VolumeUp() {
    // Steps are capped at 100, so 95 becomes 100; the stream gets the volume even when it did not
    // change.
    if (Radio.Volume < 100) {
        Radio.Volume = static_cast<std::uint8_t>(std::min(Radio.Volume + 10, 100));
    }
    stream_.ChannelSetVolume(Radio.Volume);
    emit Changed();
}

void TRadioControl::VolumeDown() {
    if (Radio.Volume > 0) {
        Radio.Volume = static_cast<std::uint8_t>(std::max(Radio.Volume - 10, 0));
    }
    stream_.ChannelSetVolume(Radio.Volume);
    emit Changed();
}

int TRadioControl::IconState() const {
    if (!Radio.CanUse) {
        return 0;
    }
    return Radio.Enabled ? 2 : 1;
}

void TRadioControl::Close() { stream_.Free(); }

}  // namespace media
