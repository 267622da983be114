#include "media/stream.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>

#include "media/radio_files.h"

namespace media {

TStream::TStream(QObject* parent) : QObject(parent) {}

TStream::~TStream() { Free(); }

void TStream::Free() {
    if (!player_) {
        return;
    }
    QMediaPlayer* player = player_;
    QAudioOutput* output = output_;
    player_ = nullptr;
    output_ = nullptr;
    player->disconnect(this);
    const QMediaPlayer::MediaStatus status = player->mediaStatus();
    const bool flowing = player->playbackState() == QMediaPlayer::PlayingState && progress_.isValid() &&
                         progress_.elapsed() < 700;
    const bool settled = flowing || player->error() != QMediaPlayer::NoError || status == QMediaPlayer::NoMedia ||
                         status == QMediaPlayer::EndOfMedia || status == QMediaPlayer::InvalidMedia ||
                         player->playbackState() == QMediaPlayer::StoppedState;
    if (settled) {
        delete player;
        delete output;
        return;
    }
    // A stream that stalled after it began makes its pipeline wait a second
    // or more for the source when it is taken apart (stopping it as well).
    // Such a stream is silenced and kept until it has settled, by an error
    // (the source's own time limit) or by playing again.
    output->setMuted(true);
    auto bury = [player, output] {
        player->deleteLater();
        output->deleteLater();
    };
    connect(player, &QMediaPlayer::errorOccurred, output, bury);
    connect(player, &QMediaPlayer::mediaStatusChanged, output, [bury](QMediaPlayer::MediaStatus now) {
        if (now == QMediaPlayer::BufferedMedia || now == QMediaPlayer::EndOfMedia ||
            now == QMediaPlayer::InvalidMedia) {
            bury();
        }
    });
}

void TStream::StreamCreateURL(const QString& url) {
    Free();
    url_ = url;
    failed_ = false;
    const QByteArray bytes = url.toUtf8();
    if (!IsStreamAddress(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))) {
        failed_ = true;
        return;
    }
    player_ = new QMediaPlayer(this);
    output_ = new QAudioOutput(this);
    output_->setVolume(static_cast<float>(volume_) / 100.0f);
    player_->setAudioOutput(output_);
    connect(player_, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error, const QString& text) {
        if (error != QMediaPlayer::NoError && !failed_) {
            failed_ = true;
            qWarning("stream %s is silent: %s", qPrintable(url_), qPrintable(text));
        }
    });
    progress_.invalidate();
    connect(player_, &QMediaPlayer::positionChanged, this, [this] { progress_.start(); });
    player_->setSource(QUrl(url, QUrl::StrictMode));
}

void TStream::ChannelPlay() {
    if (player_ && !failed_) {
        player_->play();
    }
}

void TStream::ChannelStop() {
    if (player_) {
        player_->stop();
    }
}

void TStream::ChannelSetVolume(int percent) {
    volume_ = std::clamp(percent, 0, 100);
    if (output_) {
        output_->setVolume(static_cast<float>(volume_) / 100.0f);
    }
}

qint64 TStream::ChannelGetPosition() const { return player_ ? player_->position() : 0; }

qint64 TStream::ChannelGetLength() const { return player_ ? player_->duration() : 0; }

bool TStream::AtEnd() const {
    if (!player_) {
        return false;
    }
    if (player_->mediaStatus() == QMediaPlayer::EndOfMedia) {
        return true;
    }
    const qint64 length = player_->duration();
    return length > 0 && player_->position() >= length;
}

bool TStream::Playing() const {
    return player_ && !failed_ && player_->playbackState() == QMediaPlayer::PlayingState;
}

}  // namespace media
