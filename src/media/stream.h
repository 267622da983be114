// One stream from an address: a song of the music player or a radio
// station. The player and the radio need only these operations: open an
// address, play, stop, set the volume, and read position and length to
// notice a song's end. A stream that cannot be opened, breaks or stalls is
// silent; nothing waits for it on the window's thread.
#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QMediaPlayer;
class QAudioOutput;

namespace media {

class TStream : public QObject {
    Q_OBJECT
public:
    explicit TStream(QObject* parent = nullptr);
    ~TStream() override;

    // Replaces the stream by one for `url` (not yet playing). An address
    // that is not http or https opens nothing: later calls are silent.
    void StreamCreateURL(const QString& url);
    void ChannelPlay();
    void ChannelStop();
    // 0..100 percent.
    void ChannelSetVolume(int percent);
    // Milliseconds; the length is 0 while unknown (a radio stream).
    qint64 ChannelGetPosition() const;
    qint64 ChannelGetLength() const;
    // The song has played to its end.
    bool AtEnd() const;
    // The address could not be opened or the stream broke.
    bool Failed() const { return failed_; }
    bool Playing() const;
    const QString& Url() const { return url_; }
    // Gives the sound device back and forgets the stream.
    void Free();

private:
    QMediaPlayer* player_ = nullptr;
    QAudioOutput* output_ = nullptr;
    QString url_;
    int volume_ = 100;
    bool failed_ = false;
};

}  // namespace media
