// Painting of the game screen's elements from the table state, each into a
// picture of its own size with the background under it first, so that every
// element looks transparent on the table and can be redrawn alone.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

#include <array>
#include <vector>

#include "engine/table_state.h"
#include "table/graphics.h"
#include "table/layout.h"

namespace table {

struct TableFonts {
    QString DecorFontName = "Comic Sans MS";
    QString TextFontName = "Comic Sans MS";
    FontPercentages Pct;
};

// A font whose cell (ascent + descent) is at most `cellHeight` pixels, as the
// heights of the table's texts are given.
QFont CellFont(const QString& family, int cellHeight, bool bold);

// The message log's line colours by kind 1..4: dark red, dark blue, dark
// green, olive.
QColor LogColour(int kind);

// What a name plate shows: the text and the plate colour letter
// ("b" blue, "g" green, "r" red, "y" yellow, "o" violet).
struct NamePlate {
    QString Text;
    char Colour = 'y';
};

class TablePainter {
public:
    explicit TablePainter(const CardGraphics& graphics);

    TableFonts Fonts;
    QString GameWord = "Game";   // GAME word 7
    // The local seat's selection is shown inverted on its hand.
    bool MarkSelection = true;
    const engine::Selection* Marked = nullptr;
    // Per seat and hand slot 1..36: how far table input has lifted a card.
    std::array<std::array<int, 37>, 4> Lift{};

    // Positions for the current scale; lifted cards drop back.
    void Relayout();
    void ClearLog();
    const GameScreen& Screen() const { return screen_; }

    std::vector<int> HandX(const engine::TableState& state, int seat, int cards) const;
    // Window position of hand card `slot` when the hand holds `cards`.
    QPoint HandCardPos(const engine::TableState& state, int seat, int slot, int cards) const;

    QImage PaintHand(const engine::TableState& state, int seat, bool faceUp) const;
    QImage PaintDeckArea(const engine::TableState& state) const;
    QImage PaintTable(const engine::TableState& state) const;
    QImage PaintScorePlate(const engine::TableState& state, int seat) const;
    QImage PaintGamePlate(int sessionGameNo) const;
    QImage PaintNamePlate(int seat, const NamePlate& plate) const;
    // seconds -1 leaves only the background.
    QImage PaintMoveTimer(int seat, int seconds) const;

    // The first character of text is a marker and is dropped; the fifth
    // line pushes the oldest out.
    void AddLogLine(int kind, const QString& text);
    QImage PaintLog() const;
    const std::array<QString, 4>& LogLines() const { return logLines_; }
    const std::array<QColor, 4>& LogColours() const { return logColours_; }

    // The design-canvas width a name may take on its plate before its font shrinks.
    int NameFontHeight(const QString& name) const;

private:
    QImage Start(const Rect& element) const;
    void DrawFrame(QPainter& p, const QString& smallName, const QString& largeName,
                   const Rect& element) const;
    const TableLayout& L() const { return graphics_.Layout; }

    const CardGraphics& graphics_;
    GameScreen screen_;
    std::array<QString, 4> logLines_{};
    std::array<QColor, 4> logColours_{};
    int logUsed_ = 0;
};

}  // namespace table
