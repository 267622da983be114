/*
 * Tests FlightLine, which lists every integer point between two ends by stepping one pixel at a
 * time along the longer axis. It also tests FlyCard, which moves a card picture along such a line
 * over a FlightSurface. The Flight fixture fills a green background and canvas and records each
 * rectangle FlyCard pushes and each pause it asks for. This lets the tests check pacing, which
 * FlightPacing carries from one flight to the next, and what the canvas holds afterwards.
 */
#include <gtest/gtest.h>

#include <QPainter>

#include <numeric>

#include "table/sprite.h"
#include "support/test_resources.h"

namespace {

using namespace table;

TEST(FlightLine, StepsAlongTheLongerAxis) {
    // Equal ends give a single point; otherwise there is one point more than the length of the
    // longer axis.
    EXPECT_EQ(FlightLine(5, 5, 5, 5), std::vector<QPoint>{QPoint(5, 5)});
    const auto vertical = FlightLine(10, 0, 10, -4);
    EXPECT_EQ(vertical, (std::vector<QPoint>{{10, 0}, {10, -1}, {10, -2}, {10, -3}, {10, -4}}));
    const auto diagonal = FlightLine(0, 0, 3, 3);
    EXPECT_EQ(diagonal, (std::vector<QPoint>{{0, 0}, {1, 1}, {2, 2}, {3, 3}}));
    // y = 1 x (x) / 4: 0.25 -> 0, 0.5 -> 0 (ties to even), 0.75 -> 1.
    const auto shallow = FlightLine(0, 0, 4, 1);
    EXPECT_EQ(shallow, (std::vector<QPoint>{{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}}));
    const auto steep = FlightLine(0, 0, -2, 6);
    EXPECT_EQ(steep.size(), 7u);
    // In this steep line y moves by one at each step and x follows at minus y over three, so at y
    // 3 it is -1.
    EXPECT_EQ(steep[3], QPoint(-1, 3));
    EXPECT_EQ(steep.back(), QPoint(-2, 6));
}

struct Flight {
    CardGraphics graphics;
    FlightSurface surface;
    std::vector<QRect> pushed;
    std::vector<int> sleeps;
    Flight() {
        resourcetest::Resources::Get();
        graphics.SetLibraryDirs({});
        EXPECT_TRUE(graphics.LoadCardFaces());
        surface.FlightBackground = QImage(760, 500, QImage::Format_ARGB32_Premultiplied);
        surface.FlightBackground.fill(QColor(0, 100, 0));
        // The canvas starts as a copy of the background, so removing the card leaves the two
        // equal.
        surface.FlightCanvas = surface.FlightBackground.copy();
        surface.Push = [this](const QRect& r) { pushed.push_back(r); };
    }
    void Fly(int x1, int y1, int x2, int y2, FlightPacing& pacing, bool remove = false) {
        FlyCard(surface, graphics, x1, y1, remove, "00", x2, y2, pacing, [this](int ms) { sleeps.push_back(ms); });
    }
};

TEST(FlyCard, SpeedOnePausesTwoMillisecondsEveryStep) {
    Flight f;
    FlightPacing pacing{1};
    f.Fly(0, 100, 400, 100, pacing);
    // 400 steps along x at speed 1 give one 2 ms pause per step and a push for each of the 401
    // points.
    EXPECT_EQ(f.sleeps.size(), 400u);
    EXPECT_EQ(std::accumulate(f.sleeps.begin(), f.sleeps.end(), 0), 800);
    EXPECT_EQ(f.pushed.size(), 401u);
    // Each push covers the old place two pixels wider on every side.
    EXPECT_EQ(f.pushed[5], QRect(4 - 2, 98, 71 + 4, 96 + 4));
}

TEST(FlyCard, SlowerSpeedsCountStepsAcrossFlights) {
    Flight f;
    FlightPacing pacing{4};
    f.Fly(0, 0, 2, 0, pacing);    // steps 1, 2
    // At speed 4, 1 ms pauses fall on every third step, counted through pacing, so a flight of two
    // steps alone pauses nothing.
    EXPECT_TRUE(f.sleeps.empty());
    f.Fly(0, 0, 4, 0, pacing);    // steps 3..6: pauses after 3 and 6
    EXPECT_EQ(f.sleeps, (std::vector<int>{1, 1}));
    FlightPacing fastest{6};
    f.pushed.clear();
    // Speed 6 over ten pixels gives eleven points on the line.
    f.Fly(0, 0, 10, 0, fastest);
    EXPECT_EQ(f.pushed.size(), 10u);   // the first step is not drawn
    EXPECT_EQ(f.sleeps.size(), 2u);
}

TEST(FlyCard, TheCanvasShowsTheCardOnlyWhereItIs) {
    Flight f;
    FlightPacing pacing{5};
    f.Fly(10, 10, 200, 50, pacing);
    // The card's face colour shows at the end point, and the start is table green again.
    EXPECT_EQ(f.surface.FlightCanvas.pixelColor(200 + 35, 50 + 40), resourcetest::BackColour);
    EXPECT_EQ(f.surface.FlightCanvas.pixelColor(10 + 35, 10 + 40), QColor(0, 100, 0));
    // With remove set, the card is taken off the canvas when it arrives.
    f.Fly(200, 50, 300, 300, pacing, true);
    EXPECT_EQ(f.surface.FlightCanvas, f.surface.FlightBackground);   // removed at the end
}

TEST(FlyCard, OnAScaledScreenTheCardFliesAtTheScreensPixels) {
    Flight f;
    f.graphics.DeviceRatio = 2.0;
    EXPECT_TRUE(f.graphics.LoadCardFaces());
    // At ratio 2, CardPicture is 142 by 192 device pixels but 71 by 96 in window units.
    const QImage card = f.graphics.CardPicture("00");
    EXPECT_EQ(card.size(), QSize(142, 192));
    EXPECT_EQ(card.deviceIndependentSize().toSize(), QSize(71, 96));
    // The background is 1520 by 1000 device pixels, which is a 760 by 500 window at ratio 2.
    f.surface.FlightBackground = QImage(1520, 1000, QImage::Format_ARGB32_Premultiplied);
    f.surface.FlightBackground.setDevicePixelRatio(2.0);
    f.surface.FlightBackground.fill(QColor(0, 100, 0));
    f.surface.FlightCanvas = f.surface.FlightBackground.copy();
    FlightPacing pacing{6};
    f.Fly(10, 10, 200, 50, pacing);
    // The card stands at its window place, counted in the screen's pixels,
    // and its old places are table again.
    EXPECT_EQ(f.surface.FlightCanvas.pixelColor((200 + 35) * 2, (50 + 40) * 2), resourcetest::BackColour);
    EXPECT_EQ(f.surface.FlightCanvas.pixelColor((10 + 35) * 2, (10 + 40) * 2), QColor(0, 100, 0));
    EXPECT_EQ(f.surface.FlightCanvas.pixelColor(199 * 2, 49 * 2), QColor(0, 100, 0));
}

}  // namespace
