/*
 * Tests the button's drawing code, from its colour arithmetic up to whole renders. The helper
 * functions for pixel recolouring, cap widths and smooth resampling are checked against exact
 * worked numbers. TQulCardsButton is then drawn onto a plain canvas by Render. Single pixels or
 * pixel counts are compared while the scheme, height, lightening, press, focus, enabled state and
 * caption font change. Each drawing test calls resourcetest::Resources::Get() before it builds a
 * button.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

#include "widgets/button.h"
#include "support/test_resources.h"

namespace {

using namespace widgets;

// Converts a QColor to the packed ARGB value that RecolourPixel works on and back again, so cases
// can be written as colour triples. nata and light default to false and 0, which means no
// lightening.
QColor Recoloured(QColor in, TColorSB scheme, bool nata = false, int light = 0) {
    return QColor::fromRgba(RecolourPixel(in.rgba(), scheme, nata, light));
}

// Each case recolours one pixel under one scheme. For the red source, DGreen swaps red and green,
// DBlue copies the 200 into green and blue, and DNavy copies it into blue only.
TEST(ButtonColours, SchemesRearrangeTheRedArtwork) {
    struct Case {
        TColorSB scheme;
        bool nata;
        QColor in, out;
    };
    // In the orange case blue becomes 0.7 × 30 = 21, and 0.4 × 179 = 71.6 rounds to 72. Green is
    // therefore 93 while red keeps 200, and the green source pixel passes through unchanged.
    const Case cases[] = {
        {TColorSB::DRed, false, {200, 30, 30}, {200, 30, 30}},
        {TColorSB::DGreen, false, {200, 30, 30}, {30, 200, 30}},
        {TColorSB::DBlue, false, {200, 30, 30}, {30, 200, 200}},
        {TColorSB::DNavy, false, {200, 30, 30}, {30, 30, 200}},
        {TColorSB::DYellow, false, {200, 30, 10}, {200, 200, 10}},
        {TColorSB::DViolet, false, {200, 30, 10}, {200, 30, 200}},
        {TColorSB::DOrang, false, {200, 30, 30}, {200, 21 + 72, 21}},   // B 0.7 x 30, G = B + 0.4 x 179
        {TColorSB::DOrang, false, {30, 200, 30}, {30, 200, 30}},        // not a red pixel
        {TColorSB::DCards, false, {200, 30, 30}, {140, 0, 200}},
        {TColorSB::DCards, true, {200, 30, 30}, {120, 21, 200}},        // near pure red
        {TColorSB::DCards, true, {20, 20, 20}, {20, 20, 20}},           // far from it
    };
    for (const Case& c : cases) {
        // The cases have no names, so the scheme number and nata flag are streamed to identify a
        // failing one.
        EXPECT_EQ(Recoloured(c.in, c.scheme, c.nata), c.out) << static_cast<int>(c.scheme) << " " << c.nata;
    }
}

// With light 50 each channel moves halfway towards 255. So 100 + 155 / 2 = 177.5 and shows as 178,
// and in the red case 200 goes to 227.5 and 0 to 127.5. With light 100 the line colour reaches
// full white.
TEST(ButtonColours, LighteningTowardsWhite) {
    EXPECT_EQ(Recoloured({100, 100, 100}, TColorSB::DRed, false, 50), QColor(178, 178, 178));   // 177.5
    EXPECT_EQ(Recoloured({200, 0, 0}, TColorSB::DRed, true, 50), QColor(228, 128, 128));
    EXPECT_EQ(Recoloured({100, 100, 100}, TColorSB::DRed, true, 50), QColor(100, 100, 100));   // new look: red only
    // Under DGreen with no lightening, the red line colour 0xB8, 0x6C, 0x6C comes back with its
    // red and green values exchanged.
    EXPECT_EQ(QColor::fromRgb(RecolourLineColour(qRgb(0xB8, 0x6C, 0x6C), TColorSB::DGreen, 0)),
              QColor(0x6C, 0xB8, 0x6C));
    EXPECT_EQ(QColor::fromRgb(RecolourLineColour(qRgb(0xAA, 0, 0), TColorSB::DRed, 100)), QColor(255, 255, 255));
}

// Pins the cap width for several button heights. These values also bound the caption test further
// down, where CapWidth(30) gives the 8-pixel margins.
TEST(ButtonColours, CapWidthsAndSmoothResampling) {
    EXPECT_EQ(CapWidth(30), 8);
    EXPECT_EQ(CapWidth(31), 9);
    EXPECT_EQ(CapWidth(45), 13);
    EXPECT_EQ(CapWidth(60), 17);
    EXPECT_EQ(CapWidth(24), 6);   // 6.4

    // The top row steps from black to white and the bottom row is transparent, so each value in
    // the 4 × 4 result is a fraction of 255 that shows where it was sampled.
    QImage source(2, 2, QImage::Format_ARGB32);
    source.setPixel(0, 0, qRgba(0, 0, 0, 255));
    source.setPixel(1, 0, qRgba(255, 255, 255, 255));
    source.setPixel(0, 1, qRgba(0, 0, 0, 0));
    source.setPixel(1, 1, qRgba(255, 255, 255, 0));
    const QImage out = SmoothResample(source, 4, 4);
    ASSERT_EQ(out.size(), QSize(4, 4));
    EXPECT_EQ(qRed(out.pixel(2, 0)), 128);     // halfway: 127.5 rounds to even
    EXPECT_EQ(qRed(out.pixel(1, 0)), 64);      // 63.75
    EXPECT_EQ(qAlpha(out.pixel(0, 2)), 128);
    EXPECT_EQ(SmoothResample(source, 1, 5).size(), QSize(2, 2));   // too small: unchanged
}

// The button drawn alone on a plain canvas.
QImage Render(TQulCardsButton& button, bool pressed = false, bool focus = false) {
    // The canvas is filled with (10, 20, 30). Reading that colour back means the button painted
    // nothing at that pixel.
    QImage image(button.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(10, 20, 30));
    QPainter p(&image);
    button.DrawButton(p, pressed, focus);
    return image;
}

TEST(ButtonDrawing, OldLookMiddleLinesInEveryScheme) {
    resourcetest::Resources::Get();
    TQulCardsButton button;
    button.resize(120, 30);
    // The default scheme is DRed, and its middle line colour is the same red that
    // RecolourLineColour maps to green in the lightening test.
    EXPECT_EQ(Render(button).pixelColor(60, 10), QColor(0xB8, 0x6C, 0x6C));
    button.SetColorSB(TColorSB::DGreen);
    EXPECT_EQ(Render(button).pixelColor(60, 10), QColor(0x6C, 0xB8, 0x6C));
    button.SetKLightSB(50);
    // 0x6C = 108 -> 181.5 -> 182, 0xB8 = 184 -> 219.5 -> 220
    EXPECT_EQ(Render(button).pixelColor(60, 10), QColor(182, 220, 182));
    // Outside the pill the background stays.
    EXPECT_EQ(Render(button).pixelColor(60, 29), QColor(10, 20, 30));

    // SetHeightSB also resizes the widget, checked just below, so the sample row moves to 22. The
    // lightening and green scheme set earlier are cleared so the 45-high artwork is checked in
    // plain red.
    button.SetHeightSB(THeightSB::D45);
    button.SetKLightSB(0);
    button.SetColorSB(TColorSB::DRed);
    EXPECT_EQ(button.height(), 45);
    EXPECT_EQ(Render(button).pixelColor(60, 22), QColor(0x99, 0x22, 0x22));
}

// A pressed button is drawn one pixel right and one pixel down. Each sampled point of the raised
// image, on a cap such as (5, 12) or inside the pill, reappears one pixel diagonally in the
// pressed image.
TEST(ButtonDrawing, PressedShiftsByOnePixel) {
    resourcetest::Resources::Get();
    TQulCardsButton button("Go");
    button.resize(120, 30);
    const QImage up = Render(button);
    const QImage down = Render(button, true);
    for (const QPoint at : {QPoint(40, 10), QPoint(60, 14), QPoint(5, 12), QPoint(100, 20)}) {
        EXPECT_EQ(down.pixel(at + QPoint(1, 1)), up.pixel(at)) << at.x() << "," << at.y();
    }
}

// Counts only exact matches. Antialiased glyph edges blend into the pill, so the tests ask for
// more than 20 exact pixels rather than a full count.
int CountColour(const QImage& image, QColor colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            n += image.pixelColor(x, y) == colour;
        }
    }
    return n;
}

// Four wide letters in a bold 24-pixel font give enough solid glyph pixels to clear the threshold
// of 20.
TEST(ButtonDrawing, CaptionColours) {
    resourcetest::Resources::Get();
    TQulCardsButton button("MMMM");
    button.resize(160, 30);
    QFont font("DejaVu Sans");
    font.setBold(true);
    font.setPixelSize(24);
    button.setFont(font);
    button.SetFontColour(QColor(0, 0, 255));
    EXPECT_GT(CountColour(Render(button), QColor(0, 0, 255)), 20);

    // No hover takes place while rendering, so the mouse colour set with the light-font option
    // must not replace the caption colour.
    button.SetLightFont(true);
    button.SetColorMouse(QColor(255, 255, 0));
    EXPECT_GT(CountColour(Render(button), QColor(0, 0, 255)), 20);   // mouse not over it

    button.setEnabled(false);
    EXPECT_GT(CountColour(Render(button), QColor(0, 0, 255)), 20);   // disabled, no grey asked
    EXPECT_EQ(CountColour(Render(button), QColor(192, 192, 192)), 0);
    // With SetGrayDis on, a disabled caption is drawn in (192, 192, 192), and no pixel keeps the
    // blue that was set.
    button.SetGrayDis(true);
    EXPECT_GT(CountColour(Render(button), QColor(192, 192, 192)), 20);
    EXPECT_EQ(CountColour(Render(button), QColor(0, 0, 255)), 0);
}

TEST(ButtonDrawing, FocusMarks) {
    resourcetest::Resources::Get();
    TQulCardsButton button;
    button.resize(120, 30);
    const QImage plain = Render(button);
    const QImage focused = Render(button, false, true);
    // Old look, native height 30: the outline runs 7 in and 4 down.
    EXPECT_EQ(focused.pixelColor(7, 15), FocusOutlineColour(TColorSB::DRed));
    EXPECT_EQ(focused.pixelColor(60, 4), FocusOutlineColour(TColorSB::DRed));
    EXPECT_NE(plain.pixelColor(60, 4), FocusOutlineColour(TColorSB::DRed));
    // With the outline option off, a focused render equals the unfocused one pixel for pixel, so
    // focus adds nothing else.
    button.SetKontur(false);
    EXPECT_EQ(Render(button, false, true), plain);

    button.SetKontur(true);
    button.SetNata(true);
    button.SetColorSB(TColorSB::DNavy);
    // In the new look the dots cover x 10 to 13 and 106 to 109 on the 120-wide button, and y 13 to
    // 16 because (30 − 4) / 2 = 13. The sampled x values 11 and 108 at row 14 lie inside them.
    const QImage dots = Render(button, false, true);
    // New look: dots of 4 pixels, 10 from each end, centred vertically (top 13).
    EXPECT_EQ(dots.pixelColor(11, 14), FocusDotColour(TColorSB::DNavy));
    EXPECT_EQ(dots.pixelColor(120 - 12, 14), FocusDotColour(TColorSB::DNavy));
}

// Height 37 makes the caps scale. Resampled and stretched caps give different images, and the
// smooth render leaves the last row, 36, showing the canvas while the middle row is painted.
TEST(ButtonDrawing, OtherHeightsStretchTheCaps) {
    resourcetest::Resources::Get();
    TQulCardsButton button;
    button.resize(120, 37);
    const QImage smooth = Render(button);
    button.SetSmooth(false);
    const QImage stretched = Render(button);
    EXPECT_NE(smooth, stretched);   // caps resampled rather than stretched
    EXPECT_EQ(smooth.pixelColor(60, 36), QColor(10, 20, 30));   // h - 1 lines drawn
    EXPECT_NE(smooth.pixelColor(60, 18), QColor(10, 20, 30));
}

}  // namespace

TEST(ButtonDrawing, ADisabledButtonAskedToGreyLosesItsColour) {
    resourcetest::Resources::Get();
    TQulCardsButton button("Sort");
    button.resize(120, 30);
    // With the grey option on, a disabled button turns the pill grey too, not only the caption.
    // The middle pixel is clearly red while enabled and has three equal channels once disabled.
    button.SetGrayDis(true);
    const QColor live = Render(button).pixelColor(60, 10);
    EXPECT_GT(live.red() - live.green(), 40);   // the red pill
    button.setEnabled(false);
    const QColor dead = Render(button).pixelColor(60, 10);
    EXPECT_EQ(dead.red(), dead.green());
    EXPECT_EQ(dead.green(), dead.blue());
    // The pill keeps its shape: outside it the canvas shows.
    EXPECT_EQ(Render(button).pixelColor(60, 29), QColor(10, 20, 30));
    // Without the grey option a disabled button keeps its colours.
    button.SetGrayDis(false);
    // Turning the option off again gives back exactly the colour seen while the button was
    // enabled.
    EXPECT_EQ(Render(button).pixelColor(60, 10), live);
}

// The 22-pixel caption is first asserted to be wider than the 140-pixel button, so the test only
// passes if drawing narrows it. Every blue pixel must then lie between x = 8 and x = 131, inside
// the 8-pixel caps.
TEST(ButtonDrawing, ACaptionWiderThanTheButtonShrinksInsideIt) {
    resourcetest::Resources::Get();
    TQulCardsButton button("To Begin of Round");
    button.resize(140, 30);
    QFont font("DejaVu Sans");
    font.setBold(true);
    font.setPixelSize(22);
    button.setFont(font);
    button.SetFontColour(QColor(0, 0, 255));
    ASSERT_GT(QFontMetrics(font).horizontalAdvance(button.text()), 140);
    const QImage image = Render(button);
    int left = image.width();
    int right = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == QColor(0, 0, 255)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    // If no blue pixel is found, left and right keep their start values, and the bounds below
    // would then test nothing.
    ASSERT_GE(right, 0) << "no caption drawn";
    // The whole caption stands between the caps.
    EXPECT_GE(left, CapWidth(30));
    EXPECT_LE(right, 140 - CapWidth(30) - 1);
    // A caption that fits keeps its size.
    EXPECT_EQ(FittedFont(font, "Sort", 140), font);
}

// At device pixel ratios 1.25 and 2 the 120 × 30 button is painted in logical units onto a larger
// canvas. The bright green fill shows any gap between a cap and the middle section.
TEST(ButtonDrawing, OnAScaledCanvasThePillHasNoSeam) {
    resourcetest::Resources::Get();
    TQulCardsButton button("Top Ten");
    button.resize(120, 30);
    for (const qreal ratio : {1.25, 2.0}) {
        QImage canvas(qRound(120 * ratio), qRound(30 * ratio), QImage::Format_ARGB32_Premultiplied);
        canvas.setDevicePixelRatio(ratio);
        canvas.fill(QColor(0, 255, 0));
        {
            QPainter p(&canvas);
            button.DrawButton(p, false, false);
        }
        // Across the middle of the pill, from the left cap to the right one,
        // no pixel of the canvas shows through.
        const int y = qRound(12 * ratio);
        for (int x = qRound(4 * ratio); x < canvas.width() - qRound(4 * ratio); ++x) {
            EXPECT_NE(canvas.pixelColor(x, y), QColor(0, 255, 0)) << ratio << " at " << x;
        }
    }
}
