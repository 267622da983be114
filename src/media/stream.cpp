/*
 * Wraps one Qt media player and its audio output per address. StreamCreateURL frees the previous
 * pair and checks the address before building anything, so a refused address leaves player_ null
 * and every later call does nothing or returns 0. volume_ outlives each stream and is applied to
 * every new output. Player errors arrive asynchronously; the first one sets failed_, which stops
 * ChannelPlay and makes Playing false.
 */
#include "media/stream.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>

#include "media/radio_files.h"

namespace media {

TStream::TStream(QObject* parent) : QObject(parent) {}

TStream::~TStream() { Free(); }

void TStream::Free() {
    if (player_) {
        player_->stop();
        delete player_;
        player_ = nullptr;
    }
    delete output_;
    output_ = nullptr;
}

void TStream::StreamCreateURL(const QString& url) {
    Free();
    url_ = url;
    failed_ = false;
    const QByteArray bytes = url.toUtf8();
    // The check runs on the UTF-8 bytes, the form IsStreamAddress takes.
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
    // A song whose status never reaches EndOfMedia still ends once its position reaches a known
    // length; a length of 0, as for radio, never counts.
    return length > 0 && player_->position() >= length;
}

bool TStream::Playing() const {
    return player_ && !failed_ && player_->playbackState() == QMediaPlayer::PlayingState;
}

}  // namespace media
