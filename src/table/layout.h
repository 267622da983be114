// Where everything of the main window goes. The table is designed once on a
// 760 x 500 canvas; every position and size is scaled from there for the
// chosen window size. Painting, flying cards and hit testing all read these
// numbers and compute none of their own. Plain arithmetic, no Qt.
#pragma once

#include <array>
#include <vector>

namespace table {

inline constexpr int DesignWidth = 760;
inline constexpr int DesignHeight = 500;

// x to the nearest integer, ties to even.
int Nearest(double x);

struct Rect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;

    int Right() const { return Left + Width; }
    int Bottom() const { return Top + Height; }
    bool Contains(int x, int y) const {
        return x >= Left && x < Left + Width && y >= Top && y < Top + Height;
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

enum class FontKind { Decor, Serif, Fixed, Conew };

// The four font percentages of the settings file, 100 by default.
struct FontPercentages {
    int Decor = 100;
    int Serif = 100;
    int Fixed = 100;
    int Conew = 100;
};

struct TableLayout {
    int WindowSize = 1;   // 1 small, 2 full screen, 3 medium 1, 4 medium 2, 5 large
    int TableWidth = DesignWidth;
    int TableHeight = DesignHeight;
    double ScaleX = 1.0;
    double ScaleY = 1.0;
    double ScaleK = 1.0;
    int CardWidth = 71;
    int CardHeight = 96;
    int CardSizeClass = 1;   // 1 small bitmaps, 0 large pictures scaled, 2 large at own size
    int WideCards = 1;
    int NarrowCardInset = 0;

    int ScaleLen(double v) const { return Nearest(ScaleK * v); }
    int PlaceX(double left, double width) const;
    int PlaceY(double top, double height) const;
    // The window rectangle of the design rectangle (l, t)-(r, b).
    Rect PlaceRect(double l, double t, double r, double b) const;
};

// A picture that keeps its pixel size at every scale, centred where the
// scaled design box would be.
int CentredFixed(double x, double size, double scale);

// The scale of a window size; `clientWidth` and `clientHeight` matter only for
// full screen (size 2), where they are the usable client area. Card sizes
// follow from the scale and whether the card style has full-width faces.
TableLayout ApplyWindowSize(int windowSize, bool wideCards, int clientWidth = 0,
                            int clientHeight = 0);
// The card size step alone, for a change of card style at the same size.
void ApplyCardSize(TableLayout& layout, bool wideCards);

// Nearest(base x percentage / 100) for the kind's percentage.
int FontSize(double base, FontKind kind, const FontPercentages& pct);

// x of cards 1..n of a hand image `imageWidth` wide (index 0 unused): side by
// side with 3-pixel gaps and centred when they fit, else overlapping evenly
// from the left edge.
std::vector<int> HandSlots(int imageWidth, int n, int cardWidth);

// Design y of the n-th card of the discard pile (kind 1) or the stock (kind 2)
// in the deck area: the pile's visible top rises by 2 every six cards.
int StackTop(int kind, int n);

// Top-left corner of table slot 1..30 inside the meld area, in pixels.
struct Point {
    int X = 0;
    int Y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};
Point TableSlotPosition(const TableLayout& layout, int slot);
// The highest slot whose card rectangle holds (x, y), occupied or not; 0 if none.
int TableSlotAt(const TableLayout& layout, int x, int y);

// Hit areas of the deck area, in its own pixels.
Rect PileTopRect(const TableLayout& layout, int pileCount);
Rect StockTopRect(const TableLayout& layout, int stockCount);
// x of discard pile and stock cards; y of card n of either.
int PileCardX(const TableLayout& layout);
int StockCardX(const TableLayout& layout);
int StackCardY(const TableLayout& layout, int kind, int n);

// The game screen's elements, indexed by seat where they are per seat.
struct GameScreen {
    std::array<Rect, 4> ImageTab{};     // score plates
    std::array<Rect, 4> ImageCards{};   // hands: exactly CardHeight high
    std::array<Rect, 4> ImageSay{};     // name plates
    std::array<Rect, 4> ImTimer{};      // move clocks at online tables
    Rect ImageKoloda, ImageStol, ImageKon, ImageMemo, Edit1, BitBtn1, Button7, Button8;
};
GameScreen LayoutGameScreen(const TableLayout& layout);

struct MenuScreen {
    int ButtonHeight = 0;
    Rect ImTitle, Panel4, Button6, Button9, BHistory, Button10, BMode, Button11;
    std::array<Rect, 6> ClubButton{};   // Button1..Button5
    Rect ImCaption, ImElite, RxGIFAn1, RxGIFAn2, ImageSvLeft, ImageSvRight, ImCalL, ImCalR;
    bool ClocksShown = false;
    Rect ImClock1, ImClock2;
    std::array<Rect, 6> LeftIcons{};    // ImageAdvL1, ImageAdvL2, ImHp, ImTR, ImageAdvL3
    int LeftIconCount = 4;
    std::array<Rect, 4> RightIcons{};   // ImageAdvR1, ImageAdvR2, ImageAdvR3, ImAc
    bool NewsPanelShown = false;        // the large 220 x 125 panel instead of two icons
    Rect ImNews, NewsIcon, ChatIcon;
    bool RadioShown = false;
    Rect ImRadio;
};
// `calendarShown`: today has a holiday, so the candlesticks step outwards.
MenuScreen LayoutMenuScreen(const TableLayout& layout, bool calendarShown);

// The three flames of a candlestick, offsets from its corner (unscaled).
inline constexpr std::array<std::array<int, 2>, 3> FlameOffsets = {{{16, 15}, {41, 1}, {66, 15}}};

}  // namespace table
