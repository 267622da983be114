// The music player: songs from the game service's "/musik/" folder, picked
// at random, with three 61 x 61 buttons in the window's lower left corner
// (play/pause, next, volume) that show only in the large windows.
#pragma once

#include <QImage>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <random>

#include "media/fetch.h"
#include "media/stream.h"

namespace widgets {
class THintBalloon;
}

namespace media {

// One of the three buttons: its picture, drawn one pixel lower and to the
// right while pressed; the volume button also shows the volume.
class TPlayerButton : public QWidget {
    Q_OBJECT
public:
    TPlayerButton(const QString& name, QWidget* parent);
    void SetPicture(const QImage& picture, bool pressed);
    // The volume written on the button; empty for none.
    void SetCaption(const QString& text, const QString& fontName);
    bool Pressed() const { return pressed_; }

signals:
    void Down();
    void Up(int x);
    void Entered();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;

private:
    QImage picture_;
    QString caption_;
    QString fontName_;
    bool pressed_ = false;
};

// The player's record; entry i of the lists is song i + 1.
struct TMyMediaPL {
    bool Create = false;
    QStringList URL;
    QStringList Songs;
    QStringList Artists;
    bool Play = false;
    int Volume = 50;
    int Max = 0;
    int N = 0;
    TPlayerButton* ImagePlay = nullptr;
    TPlayerButton* ImageNext = nullptr;
    TPlayerButton* ImageVol = nullptr;
};

class TMusicPlayer : public QObject {
    Q_OBJECT
public:
    // The buttons are children of `window`.
    explicit TMusicPlayer(QWidget* window);
    ~TMusicPlayer() override;

    // LoadPlaylist: fetches "_playlist.html" from `folder` (the address of
    // "/musik/" with its final "/") and builds the player when more than
    // four songs came. Nothing is built, and nothing is said, when the
    // fetch fails.
    void LoadPlaylist(const TFetch& fetch, const QString& folder);
    // The same from a list already fetched (tests, and the fetch's answer).
    void BuildFromPlaylist(const std::string& bytes, const QString& folder);

    // The buttons' places for a client height and scale; they show from
    // ScaleK 1.5 on. `font` writes the volume.
    void Place(int clientHeight, double scaleK, const QString& fontName);
    void Hide();
    // PlayerButton(which, pressed): 1 play/pause, 2 next, 3 volume.
    void PlayerButton(int which, bool pressed);
    // Play and pause, next, and the volume button's click at x.
    void PlayClick();
    void NextClick();
    void VolumeClick(int x);
    // The 500 ms check: a song at its end makes way for the next one.
    void CheckEnd();
    // Stops the song and gives the sound device back (closing).
    void Close();

    const TMyMediaPL& State() const { return pl_; }
    TStream& Stream() { return stream_; }
    bool ButtonsShown() const { return shown_; }
    // Song numbers come from here; tests seed it.
    std::mt19937& Random() { return random_; }

signals:
    void Built();

private:
    void OpenSong();
    int RandomSong();

    QWidget* window_;
    TMyMediaPL pl_;
    TStream stream_;
    QTimer endTimer_;
    std::mt19937 random_;
    QString fontName_;
    bool shown_ = false;
    int failures_ = 0;
    widgets::THintBalloon* balloon_ = nullptr;
};

}  // namespace media
