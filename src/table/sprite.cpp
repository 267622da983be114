#include "table/sprite.h"

#include <QPainter>

#include <cstdlib>

namespace table {

TSprite::TSprite(const CardGraphics& graphics, int x_, int y_, int z_, int t_, std::string_view CW)
    : FWidth(z_ - x_), FHeight(t_ - y_), FLeft(x_), FTop(y_), ImBMP2(graphics.CardPicture(CW)) {}

void TSprite::MoveSprite(FlightSurface& surface, int x, int y, bool push) {
    const QRect old(FLeft, FTop, FWidth, FHeight);
    FLeft = x;
    FTop = y;
    {
        QPainter p(&surface.FlightCanvas);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(old.topLeft(), surface.FlightBackground, old);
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
        p.drawImage(place.topLeft(), surface.FlightBackground, place);
    }
    if (surface.Push) {
        surface.Push(place.adjusted(-2, -2, 2, 2));
    }
}

std::vector<QPoint> FlightLine(int x1, int y1, int x2, int y2) {
    std::vector<QPoint> points{QPoint(x1, y1)};
    const int dx = x2 - x1;
    const int dy = y2 - y1;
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
    switch (Speed) {
        case 1: return 2;
        case 2: return 1;
        case 3: return ++StepCounter % 2 == 0 ? 1 : 0;
        case 4: return ++StepCounter % 3 == 0 ? 1 : 0;
        default: return 0;
    }
}

void FlyCard(FlightSurface& surface, const CardGraphics& graphics, int x1, int y1, bool removeAtEnd,
             std::string_view code, int x2, int y2, FlightPacing& pacing,
             const std::function<void(int ms)>& sleep) {
    const int w = graphics.Layout.CardWidth;
    const int h = graphics.Layout.CardHeight;
    TSprite sprite(graphics, x1, y1, x1 + w, y1 + h, code);
    sprite.MoveSprite(surface, x1, y1);
    const std::vector<QPoint> line = FlightLine(x1, y1, x2, y2);
    for (std::size_t k = 1; k < line.size(); ++k) {
        const bool drawn = !(pacing.Speed == 6 && k == 1);
        sprite.MoveSprite(surface, line[k].x(), line[k].y(), drawn);
        if (const int pause = pacing.PauseAfterStep(); pause > 0 && sleep) {
            sleep(pause);
        }
    }
    if (removeAtEnd) {
        sprite.RemoveSprite(surface);
    }
}

}  // namespace table
