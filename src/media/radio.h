// The internet radio: whether it can be used, its state over restarts
// ("QulRadio.ini"), the station list (from the service or from disk), the
// current station's stream and its volume. The radio dialog and the menu's
// radio icon show what this holds.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "media/fetch.h"
#include "media/radio_files.h"
#include "media/stream.h"

namespace media {

class TRadioControl : public QObject {
    Q_OBJECT
public:
    // The radio's folders: the parent folder holds the state, the lists and
    // the downloaded library; the data folder may hold a shipped list.
    struct TFolders {
        QString DataDir;
        QString ParentDir;
        QStringList LibraryDirs;
    };

    explicit TRadioControl(QObject* parent = nullptr);
    ~TRadioControl() override;

    TRadio Radio;
    TFolders Folders;
    // Called when the saved radio starts by itself on leaving the title
    // screen, before its stream opens: the window switches the melody off.
    std::function<void()> OnAutoStart;

    // CheckRadio: CanUse from the picture library and the station list, and
    // the saved state the first time. With the list from the server the
    // answer comes later (Checked() then); `serverBase` is "http://host:port/".
    void CheckRadio(bool listFromServer, const TFetch& fetch, const std::string& serverBase);
    bool Checking() const { return checking_; }
    // SaveRadio: "QulRadio.ini" in the parent folder; false when it cannot be written.
    bool SaveRadio();

    // Leaving the title screen: a radio left on starts again, now or as soon
    // as the check that runs has finished.
    void StartSaved();
    // RadioToggle: on or off. Does nothing when the radio cannot be used.
    void RadioToggle();
    // The station list in use: "QulRadio.ser" with the server's list, else
    // "QulRadio.rad" (the parent folder's, else the data folder's).
    std::optional<std::string> ReadStationList() const;
    bool ListFromServer() const { return fromServer_; }
    // LoadStations' data: the stations of country code `filter` (1..28), or
    // nullopt when the list cannot be read.
    std::optional<std::vector<TStation>> LoadStations(int filter) const;
    // SelectStation: the station with identifier `id` becomes the current
    // one (a station gone from the list keeps its name, address and country
    // and shows the generic logo); the stream restarts when the radio is on.
    void SelectStation(const std::string& id);
    // The "+" and "-" buttons: steps of 10 within 0..100.
    void VolumeUp();
    void VolumeDown();
    // The menu icon: 0 no station list, 1 silent, 2 playing.
    int IconState() const;
    // Stops the stream and gives the sound device back (closing).
    void Close();
    TStream& Stream() { return stream_; }

signals:
    // The state shown by the icon or the dialog changed.
    void Changed();
    // A check has finished.
    void Checked();

private:
    void Decide(bool listOk);
    void StartStream();
    bool LibraryPresent() const;

    TStream stream_;
    bool fromServer_ = true;
    bool checking_ = false;
    bool stateLoaded_ = false;
    bool startPending_ = false;
    int checkNumber_ = 0;
};

}  // namespace media
