// The pictures of the main menu: title, caption and edition pictures, the two
// animations, the candlesticks with their flames, the two clocks, the icon
// columns with the account lamp, the news and chat icons and the radio.
// Every piece is its own control over the table background, so a change
// repaints only that piece.
#pragma once

#include <QDateTime>
#include <QImage>
#include <QMovie>
#include <QPointer>
#include <QString>
#include <QTime>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "table/layout.h"

namespace shell {

// Flame picture numbers by FlamePhase 0..5: left candlestick flames 1..3,
// then right candlestick flames 1..3.
inline constexpr int FlamePictures[6][6] = {{0, 1, 2, 2, 0, 3}, {1, 2, 3, 1, 5, 0},
                                            {2, 3, 4, 0, 1, 4}, {3, 4, 5, 5, 4, 1},
                                            {4, 5, 0, 4, 2, 5}, {5, 0, 1, 3, 3, 2}};

// "Cap" + language code; the edition picture is "Elite" + code, or "Net__" +
// code in network play. Japanese and Korean use the English pictures.
QString CaptionPictureName(int langId);
QString EditionPictureName(int langId, bool netMode);

// The figure of the second clock in a minute: (minute mod 6) + 1.
int ClockFigureOfMinute(int minute);
// x of each character of a number of `count` characters (1..6) on the second clock.
std::vector<int> ClockDigitX(int count);

// A figure of the online service for the second clock. Without a connection
// the number shows "00" and the hint says so.
struct TClockFigure {
    bool Connected = false;
    QString Number;   // up to six characters, digits and a leading "-"
    QString Name;     // the best player of figures 3..5; empty for none
    QString Text;     // written on the clock under the label
};
// The figure k (1..6) as the service knows it; the online part of the program
// plugs in here.
using TClockFigureSource = std::function<TClockFigure(int k)>;

QString ClockFigureHint(int k, const TClockFigure& figure);
// The first clock: "hh nn" in "GBClock" digits, the colon only in the second
// half of each second. Transparent around the clock face, so the table
// background shows through.
QImage PaintLocalClock(QTime time);
// The second clock showing figure k.
QImage PaintFigureClock(int k, const TClockFigure& figure);

// A picture control of the menu: a picture (or a playing GIF), a hint, a
// cursor and a click.
class TMenuPicture : public QWidget {
    Q_OBJECT
public:
    explicit TMenuPicture(const QString& name, QWidget* parent);
    void SetPicture(const QImage& picture);
    const QImage& Picture() const { return picture_; }
    // A GIF resource of the program, playing or standing on `stillFrame`.
    void SetMovie(const QString& resource, bool playing, int stillFrame = 0);
    // A hint that depends on where the mouse is (a panel with two meanings).
    std::function<QString(QPoint)> HintAt;
    QMovie* Movie() const { return movie_.get(); }
    // The right button reports RightClicked() instead of opening the popup menu.
    bool TakesRightClick = false;
    // Where the last left click hit (a panel with two meanings).
    QPoint ClickedAt() const { return clickedAt_; }

signals:
    void Clicked();
    void RightClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    QImage picture_;
    std::unique_ptr<QMovie> movie_;
    QPoint clickedAt_;
};

// Which of the menu's state the pictures reflect.
struct TMenuLook {
    int LangId = 0;
    int CaptionColour = 1;
    bool NetMode = false;
    bool Animations = true;
    int AccountState = 1;        // 1 logged out, 2 logged in, 3 a rating game
    bool NewsWaiting = false;
    bool ChatWaiting = false;
    int RadioState = 0;          // 0 no station list, 1 silent, 2 playing
    QString StationName;
    QString StoreLink;           // the Google Play page; empty hides its icon
};

class TMenuScreen : public QWidget {
    Q_OBJECT
public:
    // The screen covers the window; its controls are siblings on `window`.
    explicit TMenuScreen(QWidget* window);
    ~TMenuScreen() override;

    void SetFigureSource(TClockFigureSource source) { figures_ = std::move(source); }
    void SetClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }

    // Loads and places every piece for the layout and the look.
    void SetLayout(const table::TableLayout& layout, const table::MenuScreen& menu, const TMenuLook& look);
    // The menu animations play from frame 0, or stand on frames 0 and 1.
    void SetAnimations(bool on);
    void ShowPieces();
    void HidePieces();
    // The radio icon's light and hint, redrawn alone.
    void SetRadio(int state, const QString& stationName);
    // The news and chat indicators, redrawn alone.
    void SetNewsChat(bool news, bool chat);
    // The service answered for figure k: the second clock shows it at once
    // when k is the figure on it.
    void FigureArrived(int k);

    // One tick of Timer1 on the menu: the flames and the clocks. The flames
    // change 25 times a second: a flicker the eye cannot tell from 50, at
    // half the cost of an idle menu.
    static constexpr int TickMs = 40;
    void MenuTick();
    int FlamePhase() const { return flamePhase_; }
    int ClockFigure() const { return clockFigure_; }
    const TMenuLook& Look() const { return look_; }
    const table::MenuScreen& Menu() const { return menu_; }

    // The controls, named as on the form.
    TMenuPicture* ImClock1() const { return imClock1_; }
    TMenuPicture* ImClock2() const { return imClock2_; }
    TMenuPicture* ImageAdvL1() const { return icons_[0]; }
    TMenuPicture* ImageAdvL2() const { return icons_[1]; }
    TMenuPicture* ImHp() const { return icons_[2]; }
    TMenuPicture* ImTR() const { return icons_[3]; }
    TMenuPicture* ImageAdvL3() const { return icons_[4]; }
    TMenuPicture* ImageAdvR1() const { return icons_[5]; }
    TMenuPicture* ImageAdvR2() const { return icons_[6]; }
    TMenuPicture* ImageAdvR3() const { return icons_[7]; }
    TMenuPicture* ImAc() const { return icons_[8]; }
    TMenuPicture* ImNews() const { return imNews_; }
    TMenuPicture* NewsIcon() const { return newsIcon_; }
    TMenuPicture* ChatIcon() const { return chatIcon_; }
    TMenuPicture* ImRadio() const { return imRadio_; }
    QMovie* RxGIFAn1() const { return anim1_.get(); }
    QMovie* RxGIFAn2() const { return anim2_.get(); }
    const QImage& CaptionPicture() const { return caption_; }
    const QImage& EditionPicture() const { return elite_; }

    // The hand cursor for the clickable pieces.
    void SetHandCursor(const QCursor& hand);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // A picture resampled to width x height at the screen's device pixels.
    QImage FitToDevice(const QImage& picture, int width, int height) const;
    void PlaceIcons();
    void RefreshClocks(bool force);
    void RefreshAccountIcon();
    void RefreshNews();
    void RefreshRadio();
    QDateTime Now() const;

    table::TableLayout layout_;
    table::MenuScreen menu_;
    TMenuLook look_;
    QImage title_, caption_, elite_, svLeft_, svRight_, flames_;
    std::unique_ptr<QMovie> anim1_, anim2_;
    // The animations' frames scaled to their places, each scaled once.
    std::array<std::vector<QImage>, 2> animFrames_;
    const QImage& AnimFrame(int which);
    // The six places the flames are drawn at for the layout.
    std::array<QRect, 6> FlameRects() const;
    int flamePhase_ = 0;
    int clockFigure_ = 0;
    bool clockFigureLatch_ = false;
    QString clockShown_;
    TClockFigureSource figures_;
    std::function<QDateTime()> clock_;

    TMenuPicture* imClock1_ = nullptr;
    TMenuPicture* imClock2_ = nullptr;
    std::array<TMenuPicture*, 9> icons_{};
    TMenuPicture* imNews_ = nullptr;
    TMenuPicture* newsIcon_ = nullptr;
    TMenuPicture* chatIcon_ = nullptr;
    TMenuPicture* imRadio_ = nullptr;
    bool piecesShown_ = false;
};

}  // namespace shell
