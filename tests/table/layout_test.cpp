/*
 * Checks the pure layout arithmetic: rounding, table and card sizes per window size, and
 * game-screen and menu rectangles. It also covers full-screen scaling with centring, hand and
 * stack positions, hit-testing of table slots, and font scaling. Every function takes a
 * TableLayout from ApplyWindowSize, and no widgets are created.
 */
#include "table/layout.h"

#include <gtest/gtest.h>

namespace {

using namespace table;

// Nearest rounds halfway cases to the even integer, on both sides of zero: 2.5 gives 2, 3.5 gives
// 4 and −2.5 gives −2. Other values round to the closer integer.
TEST(Layout, NearestRoundsTiesToEven) {
    EXPECT_EQ(Nearest(2.5), 2);
    EXPECT_EQ(Nearest(3.5), 4);
    EXPECT_EQ(Nearest(-2.5), -2);
    EXPECT_EQ(Nearest(508.3), 508);
}

// At sizes 3 and 4 the wide card is the 71×96 design scaled by ScaleK and rounded. For example,
// 71×1.3=92.3 gives 92, 96×1.3=124.8 gives 125, and 71×1.7=120.7 gives 121. Narrow cards report an
// inset of 5 at sizes 3 and 5, but 0 in the small window.
TEST(Layout, WindowSizesAndCards) {
    struct Case { int size; bool wide; int w, h; double k; int cardW, cardH, sizeClass, inset; };
    const Case cases[] = {
        {1, true, 760, 500, 1.0, 71, 96, 1, 0},
        {1, false, 760, 500, 1.0, 71, 96, 1, 0},   // narrow cards keep the slot in the small window
        {3, true, 990, 650, 1.3, 92, 125, 0, 0},
        {3, false, 990, 650, 1.3, 79, 125, 0, 5},
        {4, true, 1290, 850, 1.7, 121, 163, 0, 0},
        {5, true, 1520, 1000, 2.0, 146, 198, 2, 0},
        {5, false, 1520, 1000, 2.0, 126, 198, 2, 5},
    };
    for (const auto& c : cases) {
        const TableLayout l = ApplyWindowSize(c.size, c.wide);
        SCOPED_TRACE(c.size);
        EXPECT_EQ(l.TableWidth, c.w);
        EXPECT_EQ(l.TableHeight, c.h);
        EXPECT_DOUBLE_EQ(l.ScaleK, c.k);
        EXPECT_EQ(l.CardWidth, c.cardW);
        EXPECT_EQ(l.CardHeight, c.cardH);
        EXPECT_EQ(l.CardSizeClass, c.sizeClass);
        EXPECT_EQ(l.NarrowCardInset, c.inset);
    }
}

// Size 1 has a scale of 1.0, so these rectangles are the unscaled design positions.
TEST(Layout, SmallWindowIsTheDesign) {
    const GameScreen g = LayoutGameScreen(ApplyWindowSize(1, true));
    EXPECT_EQ(g.ImageTab[1], (Rect{10, 140, 130, 60}));
    EXPECT_EQ(g.ImageCards[3], (Rect{150, 395, 460, 96}));
    EXPECT_EQ(g.ImageKoloda, (Rect{614, 210, 150, 150}));
    EXPECT_EQ(g.ImageStol, (Rect{149, 150, 462, 200}));
    EXPECT_EQ(g.Button7, (Rect{615, 360, 140, 30}));
    EXPECT_EQ(g.Button8, (Rect{615, 390, 140, 30}));
    EXPECT_EQ(g.BitBtn1, (Rect{105, 464, 35, 35}));
}

// ScaleX is 1920/760≈2.526 and ScaleY is 1040/500=2.08, and ScaleK takes the smaller one so
// elements keep their proportions. Plate 2 is Nearest(2.08×130)=270 wide. It starts at
// Nearest(2.526×620)=1566 plus half the spare width, Nearest(0.446×65)=29, so its left edge is
// 1595.
TEST(Layout, FullScreenCentresElementsInTheirBoxes) {
    const TableLayout l = ApplyWindowSize(2, true, 1920, 1040);
    EXPECT_NEAR(l.ScaleX, 2.526, 0.001);
    EXPECT_DOUBLE_EQ(l.ScaleY, 2.08);
    EXPECT_DOUBLE_EQ(l.ScaleK, 2.08);
    EXPECT_EQ(l.CardWidth, 146);
    EXPECT_EQ(l.CardHeight, 198);
    const GameScreen g = LayoutGameScreen(l);
    // Score plate of seat 2: box from ScaleX x 620, element ScaleK x 130 wide.
    EXPECT_EQ(g.ImageTab[2].Width, 270);
    EXPECT_EQ(g.ImageTab[2].Left, Nearest(l.ScaleX * 620) + Nearest((l.ScaleX - 2.08) * 130 / 2));
    EXPECT_EQ(g.ImageTab[2].Top, Nearest(2.08 * 140));
    EXPECT_EQ(g.ImageCards[1].Height, 198);
    EXPECT_TRUE(LayoutMenuScreen(l, false).ClocksShown);
    EXPECT_FALSE(LayoutMenuScreen(ApplyWindowSize(3, true), false).ClocksShown);
}

// Index 0 of the result is a placeholder, and entries 1..n are the card x positions. With no cards
// only the placeholder is returned. Three cards at the bottom stand 74 apart, leaving 3 pixels
// between them.
TEST(Layout, HandSlots) {
    struct Case { int width, n; std::vector<int> x; };
    const Case cases[] = {
        // ten cards in a top hand of the small window: they overlap 24 apart
        {290, 10, {0, 0, 24, 48, 72, 96, 120, 144, 168, 192, 216}},
        // three cards at the bottom: centred side by side
        {460, 3, {0, 119, 193, 267}},
        {460, 0, {0}},
        {290, 1, {0, 108}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HandSlots(c.width, c.n, 71), c.x) << c.n;
    }
}

// The stack top rises 2 pixels after 6 cards and again after 12, and an empty stack counts like a
// short one. The pile rectangle with 13 cards includes column 71 and row 144, but not column 72 or
// row 43.
TEST(Layout, DeckAreaStacks) {
    const TableLayout l = ApplyWindowSize(1, true);
    for (int n = 1; n <= 13; ++n) {
        EXPECT_EQ(StackTop(1, n), n <= 6 ? 48 : n <= 12 ? 46 : 44) << n;
    }
    EXPECT_EQ(StackTop(1, 0), 48);
    EXPECT_EQ(StackTop(2, 25), 40);
    const Rect pile = PileTopRect(l, 13);
    EXPECT_EQ(pile.Top, 44);
    EXPECT_TRUE(pile.Contains(71, 144));
    EXPECT_FALSE(pile.Contains(72, 100));
    EXPECT_FALSE(pile.Contains(10, 43));
    EXPECT_TRUE(StockTopRect(l, 30).Contains(72, 40));
}

// A small-window row holds slots 1 to 15, and slot 16 starts the next row 100 pixels lower. At x
// 30 slots 1 and 2 overlap, and the higher-numbered slot is returned. A result of 0 means the
// point hits no slot.
TEST(Layout, TableSlots) {
    const TableLayout small = ApplyWindowSize(1, true);
    EXPECT_EQ(TableSlotPosition(small, 1), (Point{0, 0}));
    EXPECT_EQ(TableSlotPosition(small, 15), (Point{391, 0}));
    EXPECT_EQ(TableSlotPosition(small, 16), (Point{0, 100}));
    const TableLayout medium = ApplyWindowSize(3, true);
    EXPECT_EQ(TableSlotPosition(medium, 15).X, 505);   // 508 - 3
    EXPECT_EQ(TableSlotPosition(medium, 30), (Point{505, 130}));
    // Overlapping cards: the higher slot wins.
    EXPECT_EQ(TableSlotAt(small, 30, 10), 2);
    EXPECT_EQ(TableSlotAt(small, 27, 10), 1);
    EXPECT_EQ(TableSlotAt(small, 461, 195), 30);
    EXPECT_EQ(TableSlotAt(small, 100, 97), 0) << "between the rows";
}

// The decor size is scaled by its percentage, 20×90% giving 18. With the default percentages the
// fixed size 11 stays 11.
TEST(Layout, FontSizes) {
    FontPercentages pct;
    pct.Decor = 90;
    EXPECT_EQ(FontSize(20, FontKind::Decor, pct), 18);
    EXPECT_EQ(FontSize(11, FontKind::Fixed, pct), 11);
}

// Club buttons stack with no gap, so button 5 starts 4×30 below button 1. The calendar flag moves
// the left candlestick out from 60 to 40. The large window adds an icon, the news panel and the
// radio. Right icons are placed from the right edge, 1520−53.
TEST(Layout, MenuScreen) {
    const MenuScreen small = LayoutMenuScreen(ApplyWindowSize(1, true), false);
    EXPECT_EQ(small.ButtonHeight, 30);
    EXPECT_EQ(small.ClubButton[1], (Rect{180, 265, 400, 30}));
    EXPECT_EQ(small.ClubButton[5].Top, 265 + 4 * 30);
    EXPECT_EQ(small.Button6, (Rect{280, 425, 200, 30}));
    EXPECT_EQ(small.ImageSvLeft.Left, 60);
    EXPECT_EQ(LayoutMenuScreen(ApplyWindowSize(1, true), true).ImageSvLeft.Left, 40)
        << "the candlesticks step outwards for the calendar";
    EXPECT_EQ(small.LeftIconCount, 4);
    EXPECT_FALSE(small.NewsPanelShown);
    EXPECT_FALSE(small.RadioShown);
    const MenuScreen large = LayoutMenuScreen(ApplyWindowSize(5, true), false);
    EXPECT_EQ(large.LeftIconCount, 5);
    EXPECT_TRUE(large.NewsPanelShown);
    EXPECT_TRUE(large.RadioShown);
    EXPECT_EQ(large.RxGIFAn1.Width, 160) << "animations keep their pixel size";
    EXPECT_EQ(large.RightIcons[0].Left, 1520 - 53);
}

// Covers sizes 4 and 5 and two full-screen resolutions, in each case requiring a gap of at least 6
// pixels between a clock and the button under it.
TEST(Layout, TheClocksNeverTouchTheButtonsBelowThem) {
    struct Case {
        int size, width, height;
    };
    for (const Case c : {Case{4, 0, 0}, Case{5, 0, 0}, Case{2, 1920, 1040}, Case{2, 1366, 900}}) {
        const MenuScreen m = LayoutMenuScreen(ApplyWindowSize(c.size, true, c.width, c.height), false);
        ASSERT_TRUE(m.ClocksShown) << c.size << " " << c.width;
        EXPECT_LE(m.ImClock1.Bottom() + 6, m.Button9.Top) << c.size << " " << c.width;
        EXPECT_LE(m.ImClock2.Bottom() + 6, m.Button10.Top) << c.size << " " << c.width;
    }
    // Where there is room the clock stays halfway under its candlestick.
    const MenuScreen large = LayoutMenuScreen(ApplyWindowSize(5, true), false);
    // The clock top is the candlestick bottom plus half the gap down to Button9, rounded with
    // Nearest, minus 36.
    EXPECT_EQ(large.ImClock1.Top,
              large.ImageSvLeft.Bottom() + Nearest((large.Button9.Top - large.ImageSvLeft.Bottom()) / 2.0) - 36);
}

}  // namespace
