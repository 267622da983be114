/*
 * Builds and runs the music player. A fetched playlist is parsed into the shared TMyMediaPL
 * record. Only when more than four songs arrive does it open the stream on a random song and
 * create the three buttons on the window. A button press only redraws that button as pressed
 * through PlayerButton; the release runs PlayClick, NextClick or VolumeClick, which drive the
 * TStream and redraw. A 500 ms timer runs CheckEnd, which moves to another random song when one
 * ends or fails and stops after three failures in a row. Every action returns early while
 * pl_.Create is false, because the button pointers are null then.
 */
#include "media/music_player.h"

#include <QMouseEvent>
#include <QPainter>

#include "media/radio_files.h"
#include "widgets/balloon.h"
#include "widgets/resources.h"

namespace media {

TPlayerButton::TPlayerButton(const QString& name, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
    setFixedSize(61, 61);
    // Qt paints no background behind the button, so paintEvent alone decides what appears.
    setAttribute(Qt::WA_NoSystemBackground);
}

void TPlayerButton::SetPicture(const QImage& picture, bool pressed) {
    picture_ = picture;
    pressed_ = pressed;
    update();
}

void TPlayerButton::SetCaption(const QString& text, const QString& fontName) {
    caption_ = text;
    fontName_ = fontName;
    update();
}

void TPlayerButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // A pressed button moves its picture and caption one pixel down and right, and the caption
    // sits in an 18-pixel band starting 23 pixels from the top.
    const int shift = pressed_ ? 1 : 0;
    p.drawImage(shift, shift, picture_);
    if (!caption_.isEmpty()) {
        QFont font(fontName_);
        font.setPixelSize(14);
        font.setBold(true);
        p.setFont(font);
        p.setPen(QColor(255, 255, 0));
        p.drawText(QRect(shift, 23 + shift, width(), 18), Qt::AlignHCenter | Qt::AlignTop, caption_);
    }
}

void TPlayerButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        emit Down();
    }
}

void TPlayerButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // The release x is in the button's own coordinates; VolumeClick uses it to tell the louder
        // side from the quieter side.
        emit Up(event->position().toPoint().x());
    }
}

void TPlayerButton::enterEvent(QEnterEvent*) { emit Entered(); }

TMusicPlayer::TMusicPlayer(QWidget* window)
    : QObject(window), window_(window), stream_(this), random_(std::random_device{}()) {
    endTimer_.setInterval(500);
    connect(&endTimer_, &QTimer::timeout, this, &TMusicPlayer::CheckEnd);
}

TMusicPlayer::~TMusicPlayer() { Close(); }

void TMusicPlayer::LoadPlaylist(const TFetch& fetch, const QString& folder) {
    if (!fetch) {
        return;
    }
    // The answer arrives later; the QPointer drops it if the player was destroyed in between, and
    // a failed fetch builds nothing.
    QPointer<TMusicPlayer> self(this);
    fetch((folder + "_playlist.html").toStdString(), [self, folder](TFetchResult result) {
        if (self && result.Ok) {
            self->BuildFromPlaylist(result.Bytes, folder);
        }
    });
}

void TMusicPlayer::BuildFromPlaylist(const std::string& bytes, const QString& folder) {
    const std::vector<TSong> songs = ReadPlaylist(bytes, folder.toStdString());
    // Resetting the record keeps the three lists aligned, so entry i of URL, Songs and Artists is
    // always song i + 1.
    pl_ = TMyMediaPL{};
    for (const TSong& s : songs) {
        pl_.URL << QString::fromStdString(s.URL);
        pl_.Songs << QString::fromUtf8(s.Song.data(), static_cast<qsizetype>(s.Song.size()));
        pl_.Artists << QString::fromUtf8(s.Artist.data(), static_cast<qsizetype>(s.Artist.size()));
    }
    pl_.Max = static_cast<int>(songs.size());
    // Four songs or fewer leave Create false: there are then no buttons and no stream, and every
    // other method does nothing.
    pl_.Create = pl_.Max > 4;
    if (!pl_.Create) {
        return;
    }
    // N is 1-based, from 1 to Max, and the lists are read at N - 1. Example: Max 7 gives N in
    // 1..7, which reads URL entries 0..6. Play stays false, so CheckEnd ignores the opened song
    // until the play button is clicked.
    pl_.N = RandomSong();
    pl_.Volume = 50;
    pl_.Play = false;
    OpenSong();
    pl_.ImagePlay = new TPlayerButton("ImagePlay", window_);
    pl_.ImageNext = new TPlayerButton("ImageNext", window_);
    pl_.ImageVol = new TPlayerButton("ImageVol", window_);
    // The buttons start hidden, and Place decides whether they show.
    for (TPlayerButton* b : {pl_.ImagePlay, pl_.ImageNext, pl_.ImageVol}) {
        b->hide();
    }
    // Down only draws the button as pressed; the action runs on Up, whose handler redraws the
    // button released.
    connect(pl_.ImagePlay, &TPlayerButton::Down, this, [this] { PlayerButton(1, true); });
    connect(pl_.ImageNext, &TPlayerButton::Down, this, [this] { PlayerButton(2, true); });
    connect(pl_.ImageVol, &TPlayerButton::Down, this, [this] { PlayerButton(3, true); });
    connect(pl_.ImagePlay, &TPlayerButton::Up, this, [this] { PlayClick(); });
    connect(pl_.ImageNext, &TPlayerButton::Up, this, [this] { NextClick(); });
    connect(pl_.ImageVol, &TPlayerButton::Up, this, [this](int x) { VolumeClick(x); });
    // The balloon is created once and reused. It shows the current song's artist and title, in the
    // font set by Place when there is one.
    connect(pl_.ImagePlay, &TPlayerButton::Entered, this, [this] {
        if (!balloon_) {
            balloon_ = new widgets::THintBalloon(window_);
        }
        widgets::BalloonStyle style;
        style.FontName = fontName_.isEmpty() ? style.FontName : fontName_;
        balloon_->ShowBalloon(pl_.Artists.value(pl_.N - 1), pl_.Songs.value(pl_.N - 1), pl_.ImagePlay,
                              widgets::BalloonArrow::BottomLeft, widgets::BalloonIcon::Info, style);
    });
    pl_.ImagePlay->setToolTip(pl_.Artists.value(pl_.N - 1) + "  :  " + pl_.Songs.value(pl_.N - 1));
    // Each button gets its released picture once, so it has something to draw before it first
    // shows.
    for (int which = 1; which <= 3; ++which) {
        PlayerButton(which, false);
    }
    endTimer_.start();
    emit Built();
}

int TMusicPlayer::RandomSong() { return std::uniform_int_distribution<int>(1, pl_.Max)(random_); }

void TMusicPlayer::OpenSong() {
    stream_.StreamCreateURL(pl_.URL.value(pl_.N - 1));
    stream_.ChannelSetVolume(pl_.Volume);
}

void TMusicPlayer::Place(int clientHeight, double scaleK, const QString& fontName) {
    fontName_ = fontName;
    if (!pl_.Create) {
        return;
    }
    // The buttons show only from scale 1.5 up. Example: clientHeight 600 puts them at y 530 and x
    // 10, 75 and 140, which leaves 4-pixel gaps between the 61-pixel buttons.
    shown_ = scaleK >= 1.5;
    const int top = clientHeight - 70;
    pl_.ImagePlay->move(10, top);
    pl_.ImageNext->move(75, top);
    pl_.ImageVol->move(140, top);
    for (int which = 1; which <= 3; ++which) {
        PlayerButton(which, false);
    }
    for (TPlayerButton* b : {pl_.ImagePlay, pl_.ImageNext, pl_.ImageVol}) {
        b->setVisible(shown_);
        // Raising keeps the buttons above the window's other children.
        b->raise();
    }
}

void TMusicPlayer::Hide() {
    shown_ = false;
    if (pl_.Create) {
        for (TPlayerButton* b : {pl_.ImagePlay, pl_.ImageNext, pl_.ImageVol}) {
            b->hide();
        }
    }
}

void TMusicPlayer::PlayerButton(int which, bool pressed) {
    if (!pl_.Create) {
        return;
    }
    switch (which) {
    case 1:
        // While a song plays, the play button shows the pause picture.
        pl_.ImagePlay->SetPicture(widgets::LoadPicture(":", pl_.Play ? "MP_Pause" : "MP_Play"), pressed);
        break;
    case 2:
        pl_.ImageNext->SetPicture(widgets::LoadPicture(":", "MP_Next"), pressed);
        break;
    case 3:
        pl_.ImageVol->SetPicture(widgets::LoadPicture(":", "MP_Volume"), pressed);
        pl_.ImageVol->SetCaption(QString::number(pl_.Volume), fontName_);
        break;
    default:
        break;
    }
}

void TMusicPlayer::PlayClick() {
    if (!pl_.Create) {
        return;
    }
    if (pl_.Play) {
        stream_.ChannelStop();
    } else {
        // On resume, the same song is opened anew when its stream failed or reached its end, so
        // playing after the end starts it over.
        if (stream_.Failed() || stream_.AtEnd()) {
            OpenSong();
        }
        stream_.ChannelPlay();
    }
    pl_.Play = !pl_.Play;
    PlayerButton(1, false);
}

void TMusicPlayer::NextClick() {
    if (!pl_.Create) {
        return;
    }
    stream_.ChannelStop();
    // The pick is uniform over all songs, so the same song can come again.
    pl_.N = RandomSong();
    OpenSong();
    stream_.ChannelPlay();
    pl_.Play = true;
    pl_.ImagePlay->setToolTip(pl_.Artists.value(pl_.N - 1) + "  :  " + pl_.Songs.value(pl_.N - 1));
    PlayerButton(1, false);
    PlayerButton(2, false);
}

void TMusicPlayer::VolumeClick(int x) {
    if (!pl_.Create) {
        return;
    }
    // The release x splits the button: above 34 raises the volume, 25 and below lowers it, and
    // 26..34 only sends the unchanged volume to the stream. Example: volume 50 and x 40 give 55;
    // at 100 it stays 100.
    if (x > 34) {
        pl_.Volume = std::min(pl_.Volume + 5, 100);
    } else if (x <= 25) {
        pl_.Volume = std::max(pl_.Volume - 5, 0);
    }
    stream_.ChannelSetVolume(pl_.Volume);
    PlayerButton(3, false);
}

void TMusicPlayer::CheckEnd() {
    // A paused or never-started player is left alone.
    if (!pl_.Play) {
        return;
    }
    if (stream_.AtEnd()) {
        failures_ = 0;
        NextClick();
    } else if (stream_.Failed()) {
        // A song that cannot be fetched makes way for another; when three
        // in a row fail the player stops instead of knocking on forever.
        if (++failures_ >= 3) {
            failures_ = 0;
            stream_.ChannelStop();
            pl_.Play = false;
            PlayerButton(1, false);
        } else {
            NextClick();
        }
    } else if (stream_.ChannelGetPosition() > 0) {
        failures_ = 0;
    }
}

void TMusicPlayer::Close() {
    // The timer stops before the stream is freed, so CheckEnd cannot act on it afterwards; the
    // destructor runs this too.
    endTimer_.stop();
    stream_.Free();
    pl_.Play = false;
}

}  // namespace media
