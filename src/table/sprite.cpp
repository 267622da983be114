/*
 * Animates one card moving across a full-window canvas. FlightLine gives the pixel path, and a
 * TFlight owns a TSprite that it moves one point per Step. Each move restores the old place from
 * the background copy, draws the card at its new place and pushes a small rectangle to the screen.
 * FlightPacing turns the speed into a pause after each step, and FlyCard runs a whole flight with
 * a caller-supplied sleep. The surface's two images must stay in step: the sprite erases itself
 * only by copying from FlightBackground.
 */
#include "table/sprite.h"

#include <QPainter>

#include <cstdlib>

namespace table {

// Source rectangles in drawImage count image pixels, so window coordinates are multiplied by the
// ratio. For example, at ratio 2, (10, 10, 5, 5) becomes (20, 20, 10, 10).
QRectF PixelRect(const QImage& picture, const QRect& r) {
    const qreal ratio = picture.devicePixelRatio();
    return QRectF(r.x() * ratio, r.y() * ratio, r.width() * ratio, r.height() * ratio);
}

TSprite::TSprite(const CardGraphics& graphics, int x_, int y_, int z_, int t_, std::string_view CW)
    : FWidth(z_ - x_), FHeight(t_ - y_), FLeft(x_), FTop(y_), ImBMP2(graphics.CardPicture(CW)) {}

void TSprite::MoveSprite(FlightSurface& surface, int x, int y, bool push) {
    const QRect old(FLeft, FTop, FWidth, FHeight);
    FLeft = x;
    FTop = y;
    {
        QPainter p(&surface.FlightCanvas);
        // Source mode replaces the old place's pixels, alpha included, with the background,
        // instead of blending them over the card that was there.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(old.topLeft(), surface.FlightBackground, PixelRect(surface.FlightBackground, old));
        // SourceOver is set back so the card's transparent corners show the restored background.
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.drawImage(x, y, ImBMP2);
    }
    // A step moves at most one pixel each way, so this covers both places.
    if (push && surface.Push) {
        surface.Push(old.adjusted(-2, -2, 2, 2));
    }
}

void TSprite::RemoveSprite(FlightSurface& surface) {
    const QRect place(FLeft, FTop, FWidth, FHeight);
    {
        QPainter p(&surface.FlightCanvas);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(place.topLeft(), surface.FlightBackground, PixelRect(surface.FlightBackground, place));
    }
    if (surface.Push) {
        surface.Push(place.adjusted(-2, -2, 2, 2));
    }
}

// The start point is always first. Equal start and end give just that one point, because the loop
// never runs.
std::vector<QPoint> FlightLine(int x1, int y1, int x2, int y2) {
    std::vector<QPoint> points{QPoint(x1, y1)};
    const int dx = x2 - x1;
    const int dy = y2 - y1;
    // Each loop runs only while the stepped coordinate has not reached its end, so the divisor dx
    // or dy is never 0 inside it. For example, (0,0) to (3,1) steps x and gives y = Nearest(1/3),
    // Nearest(2/3), 1.
    if (std::abs(dx) >= std::abs(dy)) {
        const int step = dx >= 0 ? 1 : -1;
        for (int x = x1; x != x2;) {
            x += step;
            points.emplace_back(x, Nearest(static_cast<double>(dy) * (x - x1) / dx + y1));
        }
    } else {
        const int step = dy >= 0 ? 1 : -1;
        for (int y = y1; y != y2;) {
            y += step;
            points.emplace_back(Nearest(static_cast<double>(dx) * (y - y1) / dy + x1), y);
        }
    }
    return points;
}

int FlightPacing::PauseAfterStep() {
    // Speed 1 pauses 2 ms and speed 2 pauses 1 ms after each step. Speed 3 pauses 1 ms on every
    // second step and speed 4 on every third. Speeds 5 and 6, and any other value, never pause.
    // Only speeds 3 and 4 advance StepCounter.
    switch (Speed) {
        case 1: return 2;
        case 2: return 1;
        case 3: return ++StepCounter % 2 == 0 ? 1 : 0;
        case 4: return ++StepCounter % 3 == 0 ? 1 : 0;
        default: return 0;
    }
}

TFlight::TFlight(FlightSurface& surface, const CardGraphics& graphics, int x1, int y1, bool removeAtEnd,
                 std::string_view code, int x2, int y2, FlightPacing& pacing)
    : surface_(surface),
      pacing_(pacing),
      sprite_(graphics, x1, y1, x1 + graphics.Layout.CardWidth, y1 + graphics.Layout.CardHeight, code),
      line_(FlightLine(x1, y1, x2, y2)),
      removeAtEnd_(removeAtEnd) {
    // The card is drawn and pushed at its start, so it is visible before the first Step.
    sprite_.MoveSprite(surface_, x1, y1);
}

int TFlight::Step() {
    if (Done()) {
        return 0;
    }
    // next_ starts at 1 because point 0 is the start, already drawn by the constructor. At speed 6
    // the first step changes the canvas without pushing it.
    const bool drawn = !(pacing_.Speed == 6 && next_ == 1);
    sprite_.MoveSprite(surface_, line_[next_].x(), line_[next_].y(), drawn);
    ++next_;
    return pacing_.PauseAfterStep();
}

void TFlight::Finish() {
    if (removeAtEnd_) {
        sprite_.RemoveSprite(surface_);
    }
}

// A pause is passed to sleep only when it is above 0 and sleep is set; otherwise the steps run
// back to back.
void FlyCard(FlightSurface& surface, const CardGraphics& graphics, int x1, int y1, bool removeAtEnd,
             std::string_view code, int x2, int y2, FlightPacing& pacing,
             const std::function<void(int ms)>& sleep) {
    TFlight flight(surface, graphics, x1, y1, removeAtEnd, code, x2, y2, pacing);
    while (!flight.Done()) {
        if (const int pause = flight.Step(); pause > 0 && sleep) {
            sleep(pause);
        }
    }
    flight.Finish();
}

}  // namespace table
