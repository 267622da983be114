/*
 * Checks that TablePainter turns an engine::TableState into images of each table element, built
 * from the card and background pictures loaded through resourcetest. It does so by sampling pixel
 * colours at places worked out from HandSlots, HandX or the element rectangles in Screen(). The
 * Painting fixture loads faces and background for one window size and calls Relayout last, after
 * Layout is set, so the painter's rectangles match that size. Tests fill the state by hand and,
 * for the local hand, point Marked at a Selection. The log test works on the painter alone, and
 * the final test repeats the setup at device ratio 2 to follow where card pixels come from.
 */
#include <gtest/gtest.h>

#include <QPainter>

#include "engine/table_state.h"
#include "table/painting.h"
#include "support/test_resources.h"

namespace {

using namespace table;

// graphics is declared before painter, so it is already built when painter is constructed from it,
// since members are built in declaration order.
struct Painting {
    CardGraphics graphics;
    TablePainter painter{graphics};
    engine::TableState state;
    explicit Painting(int windowSize = 1) {
        resourcetest::Resources::Get();
        graphics.SetLibraryDirs({});
        graphics.Layout = ApplyWindowSize(windowSize, true);
        EXPECT_TRUE(graphics.LoadCardFaces());
        EXPECT_TRUE(graphics.LoadBackground(0));
        // Relayout comes after the layout and both loads, so the rectangles it computes follow the
        // chosen window size.
        painter.Relayout();
    }
    // An element painted with nothing on it should equal this slice of the table background.
    QImage BackgroundUnder(const Rect& r) const { return graphics.Background.copy(r.Left, r.Top, r.Width, r.Height); }
};

TEST(TablePainting, EmptyHandShowsOnlyTheBackground) {
    Painting p;
    // Hand 2 holds no cards, so only the background under ImageCards[2] should show.
    const QImage hand = p.painter.PaintHand(p.state, 2, false);
    EXPECT_EQ(hand.size(), QSize(290, 96));
    // Both sides go to RGB32 so only colours are compared, not the stored pixel format.
    EXPECT_EQ(hand.convertToFormat(QImage::Format_RGB32),
              p.BackgroundUnder(p.painter.Screen().ImageCards[2]).convertToFormat(QImage::Format_RGB32));
}

TEST(TablePainting, HandsFaceUpOrDown) {
    Painting p;
    for (int i = 1; i <= 3; ++i) {
        // Hand slots are counted from 1, so cards 5, 10 and 15 go to slots 1 to 3 of seats 1 and
        // 3.
        p.state.HandCards[1][i] = engine::CardFromNumber(i * 5).Code;
        p.state.HandCards[3][i] = engine::CardFromNumber(i * 5).Code;
    }
    p.state.HandCount[1] = p.state.HandCount[3] = 3;
    const std::vector<int> xs1 = HandSlots(290, 3, 71);
    const QImage closed = p.painter.PaintHand(p.state, 1, false);
    // xs1[2] is the x of slot 2, which holds card number 10: closed it shows the back, open it
    // shows that card's face colour.
    EXPECT_EQ(closed.pixelColor(xs1[2] + 30, 50), resourcetest::BackColour);
    const QImage open = p.painter.PaintHand(p.state, 1, true);
    EXPECT_EQ(open.pixelColor(xs1[2] + 30, 70), resourcetest::FaceColour(10));
    // The local seat is always face up; its selection shows inverted.
    const std::vector<int> xs3 = HandSlots(460, 3, 71);
    // For a 460-pixel hand of three 71-pixel cards, the first slot starts at x 119.
    EXPECT_EQ(xs3[1], 119);
    const QColor face = resourcetest::FaceColour(15);
    EXPECT_EQ(p.painter.PaintHand(p.state, 3, false).pixelColor(xs3[3] + 30, 70), face);
    engine::Selection selection;
    selection.SelCount = 1;
    selection.SelIndex[1] = 3;
    // Slot 3 of the local hand is marked while TurnPhase 13 gives seat 3 the turn, so that card's
    // face shows with each colour channel inverted.
    p.painter.Marked = &selection;
    p.state.TurnPhase = 13;
    EXPECT_EQ(p.painter.PaintHand(p.state, 3, false).pixelColor(xs3[3] + 30, 70),
              QColor(255 - face.red(), 255 - face.green(), 255 - face.blue()));
    // A computer seat's selection names slots of its own hand, not of this one.
    p.state.TurnPhase = 11;
    EXPECT_EQ(p.painter.PaintHand(p.state, 3, false).pixelColor(xs3[3] + 30, 70), face);
}

TEST(TablePainting, DeckAreaStacksRiseWithTheirCount) {
    Painting p;
    // Thirteen pile cards against a single stock card show that a stack's top rises as its count
    // grows.
    p.state.PileCount = 13;
    for (int n = 1; n <= 13; ++n) {
        p.state.PileCards[n] = engine::CardFromNumber(n).Code;
    }
    p.state.StockCount = 1;
    const QImage area = p.painter.PaintDeckArea(p.state);
    EXPECT_EQ(area.size(), QSize(150, 150));
    // Card 13 lies at y 44: its face colour shows from y 45 on, its outline at 44.
    EXPECT_EQ(area.pixelColor(30, 44), QColor(Qt::black));
    EXPECT_EQ(area.pixelColor(35, 120), resourcetest::FaceColour(13));
    // The single stock card stands at x 72 and lies lower than the thirteen-card pile: its outline
    // is at y 48 and its back shows below.
    EXPECT_EQ(area.pixelColor(72 + 30, 48), QColor(Qt::black));
    EXPECT_EQ(area.pixelColor(72 + 30, 100), resourcetest::BackColour);
}

TEST(TablePainting, ScorePlateShowsTheTurnHand) {
    Painting p;
    p.state.TurnPhase = 13;
    const QImage turn = p.painter.PaintScorePlate(p.state, 3);
    p.state.TurnPhase = 1;
    const QImage other = p.painter.PaintScorePlate(p.state, 3);
    // Phase 13 is seat 3's turn, so its plate shows orange at (10, 30); at phase 1 that colour
    // moves to seat 1's plate.
    EXPECT_EQ(turn.pixelColor(10, 30), QColor(255, 128, 0));
    EXPECT_NE(other.pixelColor(10, 30), QColor(255, 128, 0));
    EXPECT_EQ(p.painter.PaintScorePlate(p.state, 1).pixelColor(10, 30), QColor(255, 128, 0));
}

TEST(TablePainting, ScorePlateShowsThePenaltiesNotTheScore) {
    // The plate counts the penalty points a seat has collected; the session
    // score is only its hint.
    Painting p;
    p.state.TurnPhase = 1;
    p.state.PenaltyTotal = {0, 12, 0, 30};
    p.state.SeatScore = {0, 6, 42, -48};
    const QImage withPenalty = p.painter.PaintScorePlate(p.state, 3);
    p.state.SeatScore = {0, 0, 0, 0};
    // Changing only SeatScore leaves the plate image identical, while a one-point change in seat
    // 3's PenaltyTotal changes it.
    EXPECT_EQ(p.painter.PaintScorePlate(p.state, 3), withPenalty);
    p.state.PenaltyTotal = {0, 12, 0, 31};
    EXPECT_NE(p.painter.PaintScorePlate(p.state, 3), withPenalty);
}

TEST(TablePainting, NamePlateFontShrinksForLongNames) {
    Painting p(3);
    const int normal = p.painter.NameFontHeight("Ann");
    EXPECT_EQ(normal, FontSize(p.graphics.Layout.ScaleLen(18), FontKind::Serif, {}));
    // A name too long for the plate drops from the 18-unit serif size to the 14-unit one, both
    // scaled by the layout.
    const int shrunk = p.painter.NameFontHeight("Maximilian Alexander von Hohenberg");
    EXPECT_EQ(shrunk, FontSize(p.graphics.Layout.ScaleLen(14), FontKind::Serif, {}));
    // An empty plate shows only the background under ImageSay[1], while a plate with colour letter
    // 'r' is drawn in (200, 0, 0).
    const QImage empty = p.painter.PaintNamePlate(1, {});
    EXPECT_EQ(empty.convertToFormat(QImage::Format_RGB32),
              p.BackgroundUnder(p.painter.Screen().ImageSay[1]).convertToFormat(QImage::Format_RGB32));
    const QImage red = p.painter.PaintNamePlate(1, {"Ann", 'r'});
    EXPECT_EQ(red.pixelColor(10, red.height() / 2), QColor(200, 0, 0));
}

TEST(TablePainting, MoveTimerColours) {
    Painting p;
    // 7 seconds is drawn red and 8 yellow, so the colour changes between them; -1 draws nothing
    // and leaves the background at ImTimer[3].
    EXPECT_EQ(p.painter.PaintMoveTimer(3, 7).pixelColor(2, 2), QColor(200, 0, 0));
    EXPECT_EQ(p.painter.PaintMoveTimer(3, 8).pixelColor(2, 2), QColor(240, 200, 0));
    EXPECT_EQ(p.painter.PaintMoveTimer(3, -1).pixelColor(2, 2), p.graphics.Background.pixelColor(
        p.painter.Screen().ImTimer[3].Left + 2, p.painter.Screen().ImTimer[3].Top + 2));
}

TEST(TablePainting, LogKeepsFourLinesWithTheirColours) {
    Painting p;
    for (int k = 1; k <= 5; ++k) {
        p.painter.AddLogLine(k == 5 ? 1 : k, "*L" + QString::number(k));
    }
    const auto& lines = p.painter.LogLines();
    // Only the last four lines stay, oldest first, and each colour moves with its line.
    EXPECT_EQ(lines[0], "L2");
    EXPECT_EQ(lines[3], "L5");
    EXPECT_EQ(p.painter.LogColours()[0], LogColour(2));
    EXPECT_EQ(p.painter.LogColours()[3], LogColour(1));

    // A 30-letter line is too wide for the log and is shortened with "...".
    p.painter.AddLogLine(3, "*" + QString(30, 'W'));
    const QString cut = p.painter.LogLines()[3];
    EXPECT_TRUE(cut.endsWith("...")) << cut.toStdString();
    EXPECT_EQ(cut.size(), 30 - 12 + 3);   // wide letters: the 12 removals are not enough
    // Once four lines are held, the newest always sits at index 3, and a short line is kept whole.
    p.painter.AddLogLine(3, "*ab");
    EXPECT_EQ(p.painter.LogLines()[3], "ab");
}

}  // namespace

namespace {

// On a screen of twice the pixels the table's pictures are made at the
// device's pixels and the cards come from the large pictures resampled to
// them, never from the small set blown up.
TEST(TablePainting, AtTwiceTheDevicePixelsCardsComeFromTheLargePictures) {
    resourcetest::Resources::Get();
    table::CardGraphics graphics;
    graphics.SetLibraryDirs({});
    // DeviceRatio is set before LoadCardFaces so that loading keeps the large pictures for
    // resampling.
    graphics.DeviceRatio = 2.0;
    graphics.Layout = table::ApplyWindowSize(1, true);
    ASSERT_TRUE(graphics.LoadCardFaces());
    ASSERT_TRUE(graphics.LoadBackground(0));
    table::TablePainter painter(graphics);
    engine::TableState state;
    state.HandCards[3][1] = engine::CardFromNumber(7).Code;
    state.HandCount[3] = 1;
    const QImage hand = painter.PaintHand(state, 3, true);
    const table::Rect element = painter.Screen().ImageCards[3];
    EXPECT_EQ(hand.devicePixelRatio(), 2.0);
    // The hand picture is made at device pixels: twice the element's width and height, with ratio
    // 2 recorded on it.
    ASSERT_EQ(hand.size(), QSize(element.Width * 2, element.Height * 2));
    const QImage& source = graphics.FaceSources[table::FaceEntry(state.HandCards[3][1])];
    ASSERT_EQ(source.size(), QSize(146, 198)) << "the large picture of the card";
    // Inside its rounded corners the card is the large picture pixel for pixel.
    const QRect inner(8, 8, 126, 176);
    // 142 by 192 is the 71 by 96 card at twice the pixels, and the 8-pixel margin of inner leaves
    // out the rounded corners.
    const QImage expected = graphics.Scaled(source, 142, 192).copy(inner).convertToFormat(QImage::Format_RGB32);
    // HandX gives slot positions in window pixels, so slot 1's x is doubled to find it in the
    // device-pixel image.
    const int x = painter.HandX(state, 3, 1)[1] * 2;
    QImage drawn = hand.copy(inner.translated(x, 0)).convertToFormat(QImage::Format_RGB32);
    // The copy keeps ratio 2 from hand; setting it to 1 gives both images the same ratio before
    // they are compared.
    drawn.setDevicePixelRatio(1.0);
    EXPECT_EQ(drawn, expected);

    // At ratio 1 nothing changes: the small set, no large pictures kept.
    table::CardGraphics plain;
    plain.SetLibraryDirs({});
    plain.Layout = table::ApplyWindowSize(1, true);
    ASSERT_TRUE(plain.LoadCardFaces());
    // At ratio 1, FaceSources holds nothing for the card.
    EXPECT_TRUE(plain.FaceSources[table::FaceEntry(state.HandCards[3][1])].isNull());
}

}  // namespace
