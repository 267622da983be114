// The game screen as one widget: every element of the table (hands, deck
// area, melds, plates, log, move timers, the two game buttons) is a picture
// of its own that is repainted alone when the engine says it changed.
// Implements the engine's notifications, so the main window only embeds it.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>
#include <random>

#include "engine/rummy_game.h"
#include "table/game_controls.h"
#include "engine/events.h"
#include "media/event_wait.h"
#include "widgets/button.h"
#include "table/graphics.h"
#include "table/painting.h"
#include "table/sprite.h"

namespace table {

// The game screen's texts in the current language (the GAME and UI words);
// English until the words library supplies them.
struct TableTexts {
    QString Game = "Game";
    QString Rummy = "Rummy!";
    QString DeadHeat = "Dead heat...";
    QString ToBegin = "Start";
    QString ToBeginOfRound = "Start";
    QString Sort = "Sort";
    QString NextGame = "Next game";
    QString ExitToMenu = "Exit to menu";
};

enum class Element {
    Hand1, Hand2, Hand3,
    Tab1, Tab2, Tab3,
    Say1, Say2, Say3,
    Timer1, Timer2, Timer3,
    Koloda, Stol, Kon, Memo,
    Count
};

class TTableView : public QWidget, public engine::TableEvents {
    Q_OBJECT
public:
    explicit TTableView(QWidget* parent = nullptr);
    ~TTableView() override;

    // The engine this view shows; its state is read, never changed here.
    void AttachGame(engine::URummyInt* game);
    engine::URummyInt* Game() const { return game_; }

    CardGraphics& Graphics() { return graphics_; }
    TablePainter& Painter() { return painter_; }
    TableTexts Texts;

    // Scales the table to a window size (full screen: the usable client
    // area), reloads the pictures for it and resizes the widget.
    void ApplyWindowSize(int windowSize, int clientWidth = 0, int clientHeight = 0);
    const TableLayout& Layout() const { return graphics_.Layout; }

    int FlySpeed() const { return pacing_.Speed; }
    void SetFlySpeed(int speed);
    // The pauses of flights and of Pause run the event loop (with the
    // table's input dropped); tests may pass them their own way instead.
    // Empty restores the event loop.
    void SetFlightSleep(std::function<void(int ms)> sleep) { sleep_ = std::move(sleep); }
    // Whether this view runs the engine's main timer (the main window may
    // take that over).
    void SetDriveTimer(bool on);

    bool GameScreenShown() const { return shown_; }
    QRect ElementRect(Element element) const;
    // The element under a point of the widget and the point inside it.
    std::optional<Element> ElementAt(QPoint pos, QPoint* local = nullptr) const;
    const QImage& ElementImage(Element element) const { return images_[Index(element)]; }

    void RepaintElement(Element element);
    void RepaintAll();
    void AddLogLine(int kind, const QString& text);
    void ShowMoveTimer(int seat, int seconds);
    const NamePlate& Plate(int seat) const { return plates_[seat]; }

    // The whole table as it shows now.
    QImage RenderTable() const;
    // The window position of a flight end as the state is now.
    QPoint FlightPoint(const engine::FlightEnd& end, bool isSource) const;

    // A flight's off-screen copies, for FlyCard and the benchmark.
    FlightSurface& BeginFlight();
    void EndFlight();
    bool FlightActive() const { return flightActive_; }

    widgets::TQulCardsButton* Button7() const { return button7_; }
    // The hand's selection marked on the local seat's cards: the table
    // input's own, which also keeps "Sort" unavailable while it holds cards.
    void SetSelection(const engine::Selection* selection);
    widgets::TQulCardsButton* Button8() const { return button8_; }

    // A refused action's visible answer, for players without sound: a red
    // frame over the place (in the view's pixels) for a moment.
    void ShowRefusal(const QRect& where);
    // Where the refusal frame shows; empty when none does.
    QRect RefusalShown() const;

    // engine::TableEvents
    void ShowGameScreen() override;
    void HideGameScreen() override;
    void RepaintHand(int seat, bool faceUp) override;
    void RepaintDeckArea() override;
    void RepaintTable() override;
    void RepaintPlates() override;
    void RepaintCounter() override;
    void ShowPlate(int seat, engine::PlateText text, int value) override;
    void ControlsChanged() override;
    void FlyCard(const engine::FlightPath& path, const engine::CardCode& code) override;
    void PlayEffect(std::string_view name, bool wait) override;
    void Pause(int milliseconds) override;
    void RoundEnded(engine::RoundEnd how) override;
    void ShowMenuScreen() override;

signals:
    void Button7Clicked();
    void Button8Clicked();
    void RoundFinished(int how);
    void MenuScreenWanted();
    void GameScreenHidden();

protected:
    void paintEvent(QPaintEvent* event) override;
    // Hints: "$: " and the session score over a score plate, the game
    // number of the player's life over the counter plate.
    bool event(QEvent* event) override;
    // A click on a disabled game button is a refused action too.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static int Index(Element e) { return static_cast<int>(e); }
    void PaintElementImage(Element element);
    void PlaceButtons();
    void Push(const QRect& rect);
    // One pause of a flight or of Pause; false when the waits were cancelled.
    bool Wait(media::TWaiting& waiting, int ms);

    CardGraphics graphics_;
    TablePainter painter_;
    engine::URummyInt* game_ = nullptr;
    std::array<QImage, static_cast<int>(Element::Count)> images_{};
    std::array<bool, 4> handFaceUp_{};
    std::array<NamePlate, 4> plates_{};
    std::array<int, 4> timerSeconds_{-1, -1, -1, -1};
    bool shown_ = false;

    FlightSurface flight_;
    bool flightActive_ = false;
    FlightPacing pacing_;
    std::function<void(int)> sleep_;

    widgets::TQulCardsButton* button7_ = nullptr;
    widgets::TQulCardsButton* button8_ = nullptr;
    QTimer timer1_;
    bool driveTimer_ = true;
    const engine::Selection* selection_ = nullptr;
    QWidget* refusal_ = nullptr;
    QTimer refusalTimer_;
};

}  // namespace table
