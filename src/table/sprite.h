// A card flying across the table: a sprite moved one pixel at a time over an
// off-screen copy of the window, with only the small changed rectangle
// pushed to the screen at each step. The move that asked for the flight
// waits until the card has arrived; how the pauses between steps pass is
// the caller's (the table view runs the event loop in them).
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>

#include <functional>
#include <string_view>
#include <vector>

#include "table/graphics.h"

namespace table {

// The two full-window copies of one flight and the way to the screen.
struct FlightSurface {
    QImage FlightBackground;   // the window as it was when the flight started
    QImage FlightCanvas;       // the same with the sprite drawn in
    // Copies a rectangle of FlightCanvas to the window at once.
    std::function<void(const QRect&)> Push;
};

// A rectangle of window coordinates in the pixels of a picture that may be
// drawn at the device's pixel ratio (source rectangles count pixels).
QRectF PixelRect(const QImage& picture, const QRect& r);

class TSprite {
public:
    // (x_, y_) the top-left corner, z_ and t_ the right and bottom edges
    // (exclusive); CW "00" is the current back, "No", "##" and "--" a blank
    // card, anything else that card's face.
    TSprite(const CardGraphics& graphics, int x_, int y_, int z_, int t_, std::string_view CW);

    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }

    // Erases the sprite at its old place and draws it at (x, y); `push`
    // false leaves the screen as it was (the canvas still changes).
    void MoveSprite(FlightSurface& surface, int x, int y, bool push = true);
    void RemoveSprite(FlightSurface& surface);

private:
    int FWidth = 0;
    int FHeight = 0;
    int FLeft = 0;
    int FTop = 0;
    QImage ImBMP2;   // the card, transparent outside its rounded outline
};

// The points a flight passes, the start first and the end last: one pixel
// per step along the longer axis, the other coordinate rounded onto the line.
std::vector<QPoint> FlightLine(int x1, int y1, int x2, int y2);

// The pauses of the six speeds; the counters of speeds 3 and 4 carry over
// from one flight to the next.
struct FlightPacing {
    int Speed = 4;      // 1..6
    int StepCounter = 0;
    // Milliseconds to pause after the next step.
    int PauseAfterStep();
};

// One flight taken a step at a time, from (x1, y1) to (x2, y2), window
// coordinates of the card's top-left corner. The caller has already
// repainted the source. Creating it draws the card at its start.
class TFlight {
public:
    TFlight(FlightSurface& surface, const CardGraphics& graphics, int x1, int y1, bool removeAtEnd,
            std::string_view code, int x2, int y2, FlightPacing& pacing);

    bool Done() const { return next_ >= line_.size(); }
    // Moves the card one pixel on; answers the milliseconds to pause now.
    int Step();
    // Takes the card off the canvas if the flight removes it at its end.
    // A flight cut short ends here too, the card wherever it had got to.
    void Finish();

private:
    FlightSurface& surface_;
    FlightPacing& pacing_;
    TSprite sprite_;
    std::vector<QPoint> line_;
    std::size_t next_ = 1;
    bool removeAtEnd_;
};

// The whole flight at once, `sleep` passing each pause.
void FlyCard(FlightSurface& surface, const CardGraphics& graphics, int x1, int y1, bool removeAtEnd,
             std::string_view code, int x2, int y2, FlightPacing& pacing,
             const std::function<void(int ms)>& sleep);

}  // namespace table
