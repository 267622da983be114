/*
 * Turns the 760 x 500 design canvas into window pixels for each window size and derives from it
 * the card size, hand spacing, deck stack and meld slot positions, and the rectangles of the game
 * and menu screens. ApplyWindowSize sets the three scales first and then calls ApplyCardSize, so
 * every later function that reads ScaleK, CardWidth or CardHeight depends on that order. PlaceX
 * and PlaceY move a box by the axis scale but size it by ScaleK, then shift it by half the
 * difference so it stays centred where the design put it. Everything is arithmetic on a
 * TableLayout value, with no shared state.
 */
#include "layout.h"

#include <algorithm>
#include <cmath>

namespace table {

namespace {

// X of the slots of one row of the meld area; the last is 391, not 392, so a
// 71-wide card ends exactly at the area's right edge of 462.
constexpr std::array<int, 15> SlotX = {0,   28,  56,  84,  112, 140, 168, 196,
                                       224, 252, 280, 308, 336, 364, 391};

// Indexed by window size; entries 0 and 2 stay zero because the size is clamped to 1..5 and full
// screen (2) takes its scales from the client area.
constexpr double FixedScale[6] = {0, 1.0, 0, 1.3, 1.7, 2.0};
constexpr int FixedWidth[6] = {0, 760, 0, 990, 1290, 1520};
constexpr int FixedHeight[6] = {0, 500, 0, 650, 850, 1000};

}  // namespace

int Nearest(double x) {
    return static_cast<int>(std::nearbyint(x));
}

// Example at ScaleX 2.0, ScaleK 1.5, left 10, width 130: 20 + Nearest(32.5) = 20 + 32 (ties to
// even) = 52. With equal scales the centring term is 0.
int TableLayout::PlaceX(double left, double width) const {
    return Nearest(ScaleX * left) + Nearest((ScaleX - ScaleK) * width / 2);
}

int TableLayout::PlaceY(double top, double height) const {
    return Nearest(ScaleY * top) + Nearest((ScaleY - ScaleK) * height / 2);
}

Rect TableLayout::PlaceRect(double l, double t, double r, double b) const {
    return Rect{PlaceX(l, r - l), PlaceY(t, b - t), ScaleLen(r - l), ScaleLen(b - t)};
}

// The size is not scaled, only the centre moves: x 7, size 160, scale 1.3 gives Nearest(9.1) +
// Nearest(24) = 33.
int CentredFixed(double x, double size, double scale) {
    return Nearest(scale * x) + Nearest((scale - 1) * size / 2);
}

// Three classes by ScaleK: below 1.3 the 71 x 96 bitmaps at their own size even for narrow styles;
// from 1.3 scaled (narrow at 1.3: Nearest(79.3) = 79 by Nearest(124.8) = 125); from 2 the large
// pictures unscaled.
void ApplyCardSize(TableLayout& layout, bool wideCards) {
    layout.WideCards = wideCards ? 1 : 0;
    layout.CardWidth = 71;
    layout.CardHeight = 96;
    layout.CardSizeClass = 1;
    if (layout.ScaleK >= 1.3) {
        layout.CardWidth = layout.ScaleLen(wideCards ? 71 : 61);
        layout.CardHeight = layout.ScaleLen(96);
        layout.CardSizeClass = 0;
    }
    if (layout.ScaleK >= 2) {
        // The large pictures are used at their own size: 146 x 198, not 142 x 192.
        layout.CardWidth = wideCards ? 146 : 126;
        layout.CardHeight = 198;
        layout.CardSizeClass = 2;
    }
    // The 5-pixel inset applies only to narrow styles and never at window size 1.
    layout.NarrowCardInset = wideCards || layout.WindowSize == 1 ? 0 : 5;
}

TableLayout ApplyWindowSize(int windowSize, bool wideCards, int clientWidth, int clientHeight) {
    TableLayout layout;
    if (windowSize < 1 || windowSize > 5) {
        windowSize = 1;
    }
    layout.WindowSize = windowSize;
    // A full-screen request with a zero or negative client area matches neither branch and keeps
    // the default 760 x 500 at scale 1 while WindowSize stays 2. Example client 1920 x 1000:
    // ScaleX 2.526, ScaleY 2.0, ScaleK 2.0, so cards become class 2.
    if (windowSize == 2 && clientWidth > 0 && clientHeight > 0) {
        layout.TableWidth = clientWidth;
        layout.TableHeight = clientHeight;
        layout.ScaleX = static_cast<double>(clientWidth) / DesignWidth;
        layout.ScaleY = static_cast<double>(clientHeight) / DesignHeight;
        layout.ScaleK = std::min(layout.ScaleX, layout.ScaleY);
    } else if (windowSize != 2) {
        layout.TableWidth = FixedWidth[windowSize];
        layout.TableHeight = FixedHeight[windowSize];
        layout.ScaleX = layout.ScaleY = layout.ScaleK = FixedScale[windowSize];
    }
    ApplyCardSize(layout, wideCards);
    return layout;
}

int FontSize(double base, FontKind kind, const FontPercentages& pct) {
    // Any kind other than the first three uses the Conew percentage. Example base 12 at 150 gives
    // 18.
    const int percent = kind == FontKind::Decor   ? pct.Decor
                        : kind == FontKind::Serif ? pct.Serif
                        : kind == FontKind::Fixed ? pct.Fixed
                                                  : pct.Conew;
    return Nearest(base * percent / 100);
}

std::vector<int> HandSlots(int imageWidth, int n, int cardWidth) {
    // n + 1 entries so cards index from 1; n of zero or less returns the single unused zero.
    std::vector<int> x(static_cast<std::size_t>(std::max(n, 0)) + 1, 0);
    if (n <= 0) {
        return x;
    }
    // The step includes the 3-pixel gap. Width 460, five 71-wide cards: step 74 fits in the 92
    // share, centre 230, so x = 45, 119, 193, 267, 341.
    const int step = cardWidth + 3;
    const double share = static_cast<double>(imageWidth) / n;
    if (step <= share) {
        const int centre = Nearest(imageWidth / 2.0);
        for (int i = 1; i <= n; ++i) {
            x[i] = Nearest(centre - n * step / 2.0 + (i - 1) * step);
        }
    } else {
        // Ten such cards do not fit: spacing (460 - 74) / 9 = 42 by integer division, the last
        // card at 378. One card that is too wide sits at 0.
        const int spacing = n == 1 ? 0 : (imageWidth - step) / (n - 1);
        for (int i = 1; i <= n; ++i) {
            x[i] = (i - 1) * spacing;
        }
    }
    return x;
}

// The kind is ignored; both stacks use the same steps of six cards.
int StackTop(int /*kind*/, int n) {
    if (n <= 6) {
        return 48;
    }
    if (n <= 12) {
        return 46;
    }
    if (n <= 18) {
        return 44;
    }
    return n <= 24 ? 42 : 40;
}

// slot must be 1..30: 1..15 form the top row, 16..30 the row at design y 100, both using the same
// 15 columns.
Point TableSlotPosition(const TableLayout& layout, int slot) {
    const int column = (slot - 1) % 15;
    int x = layout.ScaleLen(SlotX[column]);
    // At scale 2 column 14 goes to 782 - 4 = 778, so a 146-wide card ends at 924, the scaled right
    // edge 2 x 462.
    if (column == 14 && layout.ScaleK > 1) {
        x -= layout.ScaleLen(2);
    }
    return Point{x, layout.ScaleLen(slot > 15 ? 100 : 0)};
}

int TableSlotAt(const TableLayout& layout, int x, int y) {
    // Counting down returns the higher slot where cards overlap: at scale 1, x 30, y 10 lies in
    // slots 1 (0..70) and 2 (28..98) and gives 2.
    for (int slot = 30; slot >= 1; --slot) {
        const Point p = TableSlotPosition(layout, slot);
        if (Rect{p.X, p.Y, layout.CardWidth, layout.CardHeight}.Contains(x, y)) {
            return slot;
        }
    }
    return 0;
}

int PileCardX(const TableLayout& layout) {
    return layout.ScaleLen(0);
}

int StockCardX(const TableLayout& layout) {
    return layout.ScaleLen(72);
}

int StackCardY(const TableLayout& layout, int kind, int n) {
    return layout.ScaleLen(StackTop(kind, n));
}

// The area runs from the pile's visible top to the bottom of a card at design y 48, one pixel
// larger each way: 20 cards at scale 1 give top 42, height 48 + 96 - 42 + 1 = 103.
Rect PileTopRect(const TableLayout& layout, int pileCount) {
    const int top = layout.ScaleLen(StackTop(1, pileCount));
    return Rect{0, top, layout.CardWidth + 1, layout.ScaleLen(48) + layout.CardHeight - top + 1};
}

Rect StockTopRect(const TableLayout& layout, int stockCount) {
    const int top = layout.ScaleLen(StackTop(2, stockCount));
    return Rect{layout.ScaleLen(72), top, layout.CardWidth + 1,
                layout.ScaleLen(48) + layout.CardHeight - top + 1};
}

GameScreen LayoutGameScreen(const TableLayout& l) {
    GameScreen g;
    g.ImageTab[1] = l.PlaceRect(10, 140, 140, 200);
    g.ImageTab[2] = l.PlaceRect(620, 140, 750, 200);
    g.ImageTab[3] = l.PlaceRect(10, 300, 140, 360);
    g.ImageCards[1] = l.PlaceRect(20, 10, 310, 106);
    g.ImageCards[2] = l.PlaceRect(450, 10, 740, 106);
    g.ImageCards[3] = l.PlaceRect(150, 395, 610, 491);
    for (int seat = 1; seat <= 3; ++seat) {
        // The hand height is forced to the card height, which can differ from the scaled 96: at
        // scale 2 it is 198, not 192.
        g.ImageCards[seat].Height = l.CardHeight;
    }
    g.ImageSay[1] = l.PlaceRect(85, 115, 245, 135);
    g.ImageSay[2] = l.PlaceRect(510, 115, 670, 135);
    g.ImageSay[3] = l.PlaceRect(300, 370, 460, 390);
    for (int seat = 1; seat <= 3; ++seat) {
        const Rect& say = g.ImageSay[seat];
        // A square as high as the name plate, 10 scaled pixels to its right.
        g.ImTimer[seat] = Rect{say.Right() + l.ScaleLen(10), say.Top, say.Height, say.Height};
    }
    g.ImageKoloda = l.PlaceRect(614, 210, 614 + 150, 210 + 150);
    g.ImageStol = l.PlaceRect(149, 150, 149 + 462, 150 + 200);
    g.ImageKon = l.PlaceRect(315, 5, 315 + 130, 5 + 60);
    g.ImageMemo = l.PlaceRect(10, 373, 10 + 130, 373 + 90);

    const Rect& memo = g.ImageMemo;
    const int below = memo.Bottom() + l.ScaleLen(1);
    // The edit box is centred vertically in the 35-high band under the memo and leaves 36 units
    // for the square button at its right end.
    g.Edit1 = Rect{memo.Left, below + Nearest((l.ScaleLen(35) - l.ScaleLen(20)) / 2.0),
                   memo.Width - l.ScaleLen(36), l.ScaleLen(20)};
    g.BitBtn1 = Rect{memo.Right() - l.ScaleLen(35), below, l.ScaleLen(35), l.ScaleLen(35)};
    // These two buttons stretch with each axis instead of using PlaceRect; Button8 starts 30
    // design units below Button7.
    g.Button7 = Rect{Nearest(l.ScaleX * 615), Nearest(l.ScaleY * 360), Nearest(l.ScaleX * 140),
                     l.ScaleLen(30)};
    g.Button8 = Rect{Nearest(l.ScaleX * 615), Nearest(l.ScaleY * 360 + l.ScaleY * 30),
                     Nearest(l.ScaleX * 140), l.ScaleLen(30)};
    return g;
}

MenuScreen LayoutMenuScreen(const TableLayout& l, bool calendarShown) {
    MenuScreen m;
    // One button height, from ScaleK, is shared by all menu buttons and panels.
    const int hb = Nearest(l.ScaleK * 30);
    m.ButtonHeight = hb;
    const auto nx = [&](double v) { return Nearest(l.ScaleX * v); };
    const auto ny = [&](double v) { return Nearest(l.ScaleY * v); };

    m.ImTitle = Rect{nx(230), ny(90) - l.ScaleLen(5), nx(300), 3 * hb};
    m.Panel4 = Rect{nx(180), ny(265) - hb - l.ScaleLen(10), nx(400), hb};
    for (int k = 1; k <= 5; ++k) {
        m.ClubButton[k] = Rect{nx(180), ny(265) + (k - 1) * hb, nx(400), hb};
    }
    m.Button6 = Rect{nx(280), ny(265) + 5 * hb + l.ScaleLen(10), nx(200), hb};
    m.Button9 = Rect{nx(40), ny(225), nx(100), hb};
    m.BHistory = Rect{nx(40), ny(255), nx(100), hb};
    m.Button10 = Rect{nx(620), ny(225), nx(100), hb};
    m.BMode = Rect{nx(620), ny(255), nx(100), hb};
    m.Button11 = Rect{nx(330), ny(465), nx(100), hb};
    m.ImCaption = Rect{l.PlaceX(180, 400), l.PlaceY(12, 70), l.ScaleLen(400), l.ScaleLen(70)};
    m.ImElite = Rect{l.PlaceX(205, 350), l.PlaceY(183, 40), l.ScaleLen(350), l.ScaleLen(40)};
    m.RxGIFAn1 = Rect{CentredFixed(7, 160, l.ScaleX), CentredFixed(290, 200, l.ScaleY), 160, 200};
    m.RxGIFAn2 = Rect{CentredFixed(592, 160, l.ScaleX), CentredFixed(290, 200, l.ScaleY), 160, 200};
    const int p = calendarShown ? 20 : 0;
    m.ImageSvLeft = Rect{CentredFixed(60 - p, 100, l.ScaleX), CentredFixed(30, 200, l.ScaleY), 100, 200};
    m.ImageSvRight =
        Rect{CentredFixed(600 + p, 100, l.ScaleX), CentredFixed(30, 200, l.ScaleY), 100, 200};
    m.ImCalL = Rect{CentredFixed(150, 60, l.ScaleX), CentredFixed(95, 100, l.ScaleY), 60, 100};
    m.ImCalR = Rect{CentredFixed(550, 60, l.ScaleX), CentredFixed(95, 100, l.ScaleY), 60, 100};

    m.ClocksShown = l.WindowSize == 4 || l.WindowSize == 5 ||
                    (l.WindowSize == 2 && l.TableWidth > 1290 && l.TableHeight > 850);
    // Halfway between the candlestick and the button below it, but never
    // closer to the button than ClockGap: at 1290 x 850 the halfway place
    // left the clock touching "Top Ten" and "Options".
    constexpr int ClockGap = 6;
    const auto clockUnder = [](const Rect& stick, const Rect& button) {
        // Example at size 4 (scale 1.7): candlestick bottom 321, Button9 top 382, halfway 321 + 30
        // - 36 = 315, limited to 382 - 64 - 6 = 312; the clock is 115 x 64 at left 130.
        const int halfway = stick.Bottom() + Nearest((button.Top - stick.Bottom()) / 2.0) - 36;
        return Rect{stick.Left - 7, std::min(halfway, button.Top - 64 - ClockGap), 115, 64};
    };
    m.ImClock1 = clockUnder(m.ImageSvLeft, m.Button9);
    m.ImClock2 = clockUnder(m.ImageSvRight, m.Button10);

    const int leftY[5] = {5, 58, 111, 164, 217};
    // The fifth left icon only appears from ScaleK 1.3; icons keep 48 pixels and their design y at
    // every scale, the right ones 53 pixels from the right edge.
    m.LeftIconCount = l.ScaleK >= 1.3 ? 5 : 4;
    for (int i = 0; i < m.LeftIconCount; ++i) {
        m.LeftIcons[i] = Rect{5, leftY[i], 48, 48};
    }
    for (int i = 0; i < 4; ++i) {
        m.RightIcons[i] = Rect{l.TableWidth - 53, leftY[i], 48, 48};
    }

    // Horizontal and vertical sums whose halves give the centre for the news elements: between the
    // right animation's left edge and Button6's right edge, and between the last club button and
    // the table bottom.
    const double mSum = m.RxGIFAn2.Left + m.Button6.Right();
    const double nSum = l.TableHeight + m.ClubButton[5].Bottom();
    m.NewsPanelShown = l.ScaleK >= 1.6;
    if (!m.NewsPanelShown) {
        const int x = Nearest(mSum / 2 - 15);
        const int y = Nearest(nSum / 2 - 16.5);
        m.NewsIcon = Rect{x - 25, y, 30, 33};
        m.ChatIcon = Rect{x + 15, y, 30, 33};
    } else {
        m.ImNews = Rect{Nearest(mSum / 2 - 110), Nearest(nSum / 2 - 62.5), 220, 125};
        m.NewsIcon = Rect{m.ImNews.Left + 50, m.ImNews.Top + 55, 30, 33};
        m.ChatIcon = Rect{m.ImNews.Left + 140, m.ImNews.Top + 55, 30, 33};
    }
    m.RadioShown = l.ScaleK >= 1.6;
    if (m.RadioShown) {
        // The radio panel, 220 x 125, is centred between the left animation and Button6 on the
        // same vertical centre as the news panel.
        m.ImRadio = Rect{Nearest((m.RxGIFAn1.Right() + m.Button6.Left) / 2.0 - 110),
                         Nearest(nSum / 2 - 62.5), 220, 125};
    }
    return m;
}

}  // namespace table
