/*
 * Paints each element of the game screen into its own image, sized to that element. Start makes
 * the image at the device pixel ratio and lays the background under it; each Paint method then
 * draws frames, cards and texts from the table state, at positions taken from screen_ and the
 * layout. Relayout resets screen_ and the Lift offsets together, and the constructor calls it so
 * positions exist before the first paint. HandX gives the hand card positions, and the input code
 * uses the same positions for its hit tests. The message log lives in four fixed slots: AddLogLine
 * fills them and PaintLog draws them, oldest line at the top.
 */
#include "table/painting.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace table {
namespace {

// Maps a plate colour letter to its picture name. 'y' and any letter not listed fall to the
// default yellow picture.
QString PlatePicture(char colour) {
    switch (colour) {
        case 'b': return "SPBlue";
        case 'g': return "SPGreen";
        case 'r': return "SPRed";
        case 'o': return "SPFiolet";
        default: return "SPYellow";
    }
}

// Seat 1 moves in phase 1 and seat 2 in phase 2. Seat 3 moves in phase 3 (drawing) and phase 13
// (playing from the hand). Any other seat or phase answers false.
bool IsTurnOf(const engine::TableState& state, int seat) {
    const int phase = state.TurnPhase;
    return (seat == 1 && phase == 1) || (seat == 2 && phase == 2) ||
           (seat == 3 && (phase == 3 || phase == 13));
}

// The text box spans the full width and one font cell in height, with its top at y, so a text of
// any length is centred horizontally on the element.
void DrawCentred(QPainter& p, int width, int y, const QString& text) {
    const QFontMetrics fm(p.font());
    p.drawText(QRect(0, y, width, fm.height()), Qt::AlignHCenter | Qt::AlignTop, text);
}

}  // namespace

// Starts at a pixel size equal to the wanted cell and steps down one pixel at a time until the
// metrics height fits. For example, if size 20 gave a cell of 23, it would try 19, 18 and so on.
// Size 1 is the floor even if it still does not fit, and a cellHeight of 0 or less is treated as
// 1.
QFont CellFont(const QString& family, int cellHeight, bool bold) {
    QFont font(family);
    font.setBold(bold);
    int size = std::max(cellHeight, 1);
    font.setPixelSize(size);
    while (size > 1 && QFontMetrics(font).height() > cellHeight) {
        font.setPixelSize(--size);
    }
    return font;
}

// Any kind outside 1..4 is drawn in black.
QColor LogColour(int kind) {
    switch (kind) {
        case 1: return QColor(128, 0, 0);
        case 2: return QColor(0, 0, 128);
        case 3: return QColor(0, 128, 0);
        case 4: return QColor(128, 128, 0);
        default: return QColor(0, 0, 0);
    }
}

// Relayout runs here so screen_ holds positions before the first paint.
TablePainter::TablePainter(const CardGraphics& graphics) : graphics_(graphics) { Relayout(); }

// Lift is cleared because lift offsets are in pixels of the old scale and would misplace cards at
// the new one.
void TablePainter::Relayout() {
    screen_ = LayoutGameScreen(L());
    for (auto& seat : Lift) {
        seat.fill(0);
    }
}

// Empties all four slots; the next AddLogLine writes to slot 0 again.
void TablePainter::ClearLog() {
    logLines_.fill(QString());
    logColours_.fill(QColor());
    logUsed_ = 0;
}

// The image has the element's size times the ratio, and at least one pixel each way. For example,
// a 100 x 40 element at ratio 1.5 gives 150 x 60 pixels. Because the device pixel ratio is set,
// callers still draw in element coordinates.
QImage TablePainter::Start(const Rect& element) const {
    // Painted at the device's pixels: texts and frames stay sharp on a scaled screen.
    const qreal ratio = std::max<qreal>(1.0, graphics_.DeviceRatio);
    QImage image(std::max(qRound(element.Width * ratio), 1), std::max(qRound(element.Height * ratio), 1),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    QPainter p(&image);
    graphics_.DrawBackgroundUnder(p, element);
    return image;
}

void TablePainter::DrawFrame(QPainter& p, const QString& smallName, const QString& largeName,
                             const Rect& element) const {
    // At window size 1 the small frame is drawn at its own size. At other sizes the large frame is
    // stretched to the element, and nothing is drawn if that picture fails to load.
    if (L().WindowSize == 1) {
        p.drawImage(0, 0, widgets::LoadPicture(":", smallName));
    } else {
        const QImage frame = widgets::LoadPicture(":", largeName);
        if (!frame.isNull()) {
            p.drawImage(QRect(0, 0, element.Width, element.Height), frame);
        }
    }
}

std::vector<int> TablePainter::HandX(const engine::TableState& state, int seat, int cards) const {
    (void)state;
    // The table state is not used; positions depend only on the hand element's width, the card
    // count and the card width. The result is indexed by slot, from 1.
    return HandSlots(screen_.ImageCards[seat].Width, cards, L().CardWidth);
}

QPoint TablePainter::HandCardPos(const engine::TableState& state, int seat, int slot,
                                 int cards) const {
    const Rect& hand = screen_.ImageCards[seat];
    const auto xs = HandX(state, seat, cards);
    // A slot outside the vector's range falls back to x 0, the hand's left edge, rather than
    // reading past the end.
    const int x = slot >= 1 && slot < static_cast<int>(xs.size()) ? xs[slot] : 0;
    return QPoint(hand.Left + x, hand.Top);
}

QImage TablePainter::PaintHand(const engine::TableState& state, int seat, bool faceUp) const {
    const Rect& element = screen_.ImageCards[seat];
    QImage image = Start(element);
    // Slots 1..HandCount are drawn in order, so a later card covers an earlier one where they
    // overlap.
    const int n = state.HandCount[seat];
    const auto xs = HandX(state, seat, n);
    // The local seat's hand is always open. The others are open only when all cards are shown or
    // the caller asks for faces.
    const bool open = seat == engine::LocalSeat || state.ShowAllCards || faceUp;
    {
        QPainter p(&image);
        for (int i = 1; i <= n; ++i) {
            const engine::CardCode code = state.HandCards[seat][i];
            // Each card is drawn lower or higher by its lift offset from table input; 0 draws it
            // at the top of the element.
            const int y = Lift[seat][i];
            if (open) {
                const std::string text = code.Text();
                graphics_.DrawFace(p, xs[i], y, text);
            } else if (!code.IsEmpty()) {
                graphics_.DrawBack(p, xs[i], y);
            }
        }
    }
    // The selection belongs to the seat that is playing: only in the local
    // user's play phase are its slots slots of this hand.
    if (MarkSelection && Marked != nullptr && seat == engine::LocalSeat &&
        state.TurnPhase == engine::PlayPhase(engine::LocalSeat)) {
        // The loop is bounded by both SelCount and the size of SelIndex, so an inconsistent
        // selection cannot index past the vector.
        for (int k = 1; k <= Marked->SelCount && k < static_cast<int>(Marked->SelIndex.size()); ++k) {
            const int i = Marked->SelIndex[k];
            // The lift index is clamped to 0..36, the range of a Lift row, because the selected
            // index is not checked here.
            HighlightCard(image, L(), xs, i, n, Lift[seat][std::clamp(i, 0, 36)]);
        }
    }
    return image;
}

QImage TablePainter::PaintDeckArea(const engine::TableState& state) const {
    const Rect& element = screen_.ImageKoloda;
    QImage image = Start(element);
    QPainter p(&image);
    const TableLayout& l = L();
    if (l.WindowSize == 1) {
        // The deck picture sits at canvas x 78. The stock count below is drawn in the band from 78
        // to 137 so that it lies over this picture.
        p.drawImage(78, 1, widgets::LoadPicture(":", "GKolodaSmall"));
    } else {
        const QImage deck = widgets::LoadPicture(":", "GKolodaSmallB");
        if (!deck.isNull()) {
            p.drawImage(QRect(l.ScaleLen(78), l.ScaleLen(1), l.ScaleLen(58), l.ScaleLen(25)), deck);
        }
    }
    // Unlike the other texts, the count's cell of 20 is not passed through ScaleLen, so its font
    // size does not change with the window scale.
    const QFont countFont = CellFont("Comic Sans MS", 20, true);
    p.setFont(countFont);
    p.setPen(QColor(0, 0, 255));
    const int textHeight = QFontMetrics(countFont).height();
    // At the large size the text is centred vertically in the 25-unit band of the deck picture.
    // For example, if ScaleLen(25) is 50 and the text is 20 high, the top is ScaleLen(1) + 15.
    const int y = l.WindowSize == 1 ? l.ScaleLen(4)
                                    : l.ScaleLen(1) + Nearest((l.ScaleLen(25) - textHeight) / 2.0);
    p.drawText(QRect(l.ScaleLen(78), y, l.ScaleLen(137) - l.ScaleLen(78), textHeight),
               Qt::AlignHCenter | Qt::AlignTop, QString::number(state.StockCount));
    // Both stacks are drawn from card 1 upward, so the top card (highest index) is drawn last and
    // lies over the others.
    for (int n = 1; n <= state.PileCount; ++n) {
        graphics_.DrawFace(p, PileCardX(l), StackCardY(l, 1, n), state.PileCards[n].Text());
    }
    for (int n = 1; n <= state.StockCount; ++n) {
        graphics_.DrawBack(p, StockCardX(l), StackCardY(l, 2, n));
    }
    return image;
}

QImage TablePainter::PaintTable(const engine::TableState& state) const {
    const Rect& element = screen_.ImageStol;
    QImage image = Start(element);
    QPainter p(&image);
    // If the cloth picture fails to load, only the background from Start remains under the cards.
    const QImage cloth = widgets::LoadPicture(":", "GRTable");
    if (!cloth.isNull()) {
        p.drawImage(QRect(0, 0, element.Width, element.Height), cloth);
    }
    // Table slots run from 1 to TableSlots. Empty slots are skipped and show the cloth.
    for (int slot = 1; slot <= engine::TableSlots; ++slot) {
        const engine::CardCode code = state.TableCards[slot];
        if (!code.IsEmpty()) {
            const Point at = TableSlotPosition(L(), slot);
            graphics_.DrawFace(p, at.X, at.Y, code.Text());
        }
    }
    return image;
}

QImage TablePainter::PaintScorePlate(const engine::TableState& state, int seat) const {
    const Rect& element = screen_.ImageTab[seat];
    QImage image = Start(element);
    QPainter p(&image);
    const TableLayout& l = L();
    DrawFrame(p, "RamkaCGSm", "RamkaCGBg", element);
    p.setFont(CellFont(Fonts.DecorFontName, FontSize(l.ScaleLen(26), FontKind::Decor, Fonts.Pct), false));
    p.setPen(QColor(255, 0, 0));
    // The seat's penalty total is drawn in red, centred on the plate.
    DrawCentred(p, element.Width, l.ScaleLen(16), QString::number(state.PenaltyTotal[seat]));
    // Only the seat whose turn it is gets the hand marker.
    if (IsTurnOf(state, seat)) {
        if (l.WindowSize == 1) {
            // Picture 15 of the 30 x 20 image list.
            p.drawImage(QPoint(0, 20), widgets::LoadPicture(":", "ImageList3"), QRect(15 * 30, 0, 30, 20));
        } else {
            const QImage hand = widgets::LoadPicture(":", "Hand_Right");
            if (!hand.isNull()) {
                p.drawImage(QRect(l.ScaleLen(15), l.ScaleLen(20), l.ScaleLen(30), l.ScaleLen(20)), hand);
            }
        }
    }
    return image;
}

QImage TablePainter::PaintGamePlate(int sessionGameNo) const {
    const Rect& element = screen_.ImageKon;
    QImage image = Start(element);
    QPainter p(&image);
    DrawFrame(p, "RamkaCBSm", "RamkaCBBg", element);
    // The decor font uses the same cell as the score plate, so both plates show text of the same
    // height.
    p.setFont(CellFont(Fonts.DecorFontName, FontSize(L().ScaleLen(26), FontKind::Decor, Fonts.Pct), false));
    p.setPen(QColor(0, 0, 255));
    DrawCentred(p, element.Width, L().ScaleLen(15), GameWord + " " + QString::number(sessionGameNo));
    return image;
}

int TablePainter::NameFontHeight(const QString& name) const {
    const TableLayout& l = L();
    // Tries cells of 18, then 16, then 14 design units. It stops at the first size at which the
    // bold name fits ScaleLen(150). For example, a name too wide at 18 but narrow enough at 16
    // gets the 16-unit height. The 14-unit height is returned without a width check.
    int height = FontSize(l.ScaleLen(18), FontKind::Serif, Fonts.Pct);
    for (const int base : {16, 14}) {
        if (QFontMetrics(CellFont(Fonts.TextFontName, height, true)).horizontalAdvance(name) <=
            l.ScaleLen(150)) {
            break;
        }
        height = FontSize(l.ScaleLen(base), FontKind::Serif, Fonts.Pct);
    }
    return height;
}

QImage TablePainter::PaintNamePlate(int seat, const NamePlate& plate) const {
    const Rect& element = screen_.ImageSay[seat];
    QImage image = Start(element);
    // A plate with no text shows only the background, with no coloured picture.
    if (plate.Text.isEmpty()) {
        return image;
    }
    QPainter p(&image);
    const QString picture = PlatePicture(plate.Colour);
    if (L().WindowSize == 1) {
        p.drawImage(0, 0, widgets::LoadPicture(":", picture));
    } else {
        // The large plate picture has the same name with "B" appended. It is stretched to the
        // element and skipped if missing.
        const QImage large = widgets::LoadPicture(":", picture + "B");
        if (!large.isNull()) {
            p.drawImage(QRect(0, 0, element.Width, element.Height), large);
        }
    }
    const QFont font = CellFont(Fonts.TextFontName, NameFontHeight(plate.Text), true);
    p.setFont(font);
    p.setPen(Qt::white);
    const int textHeight = QFontMetrics(font).height();
    // The text is centred vertically by rounding half the spare height. For example, a 30-pixel
    // plate with a 17-pixel cell puts the top at Nearest(6.5).
    p.drawText(QRect(0, Nearest((element.Height - textHeight) / 2.0), element.Width, textHeight),
               Qt::AlignHCenter | Qt::AlignTop, plate.Text);
    return image;
}

QImage TablePainter::PaintMoveTimer(int seat, int seconds) const {
    const Rect& element = screen_.ImTimer[seat];
    QImage image = Start(element);
    // Any negative value, not only -1, leaves just the background.
    if (seconds < 0) {
        return image;
    }
    QPainter p(&image);
    // Below 8 seconds (7 and less) the disc turns red with yellow digits; from 8 up it is yellow
    // with red digits.
    const bool hurry = seconds < 8;
    const QImage disc = widgets::LoadPicture(":", hurry ? "GTimerR" : "GTimerY");
    if (!disc.isNull()) {
        p.drawImage(QRect(0, 0, element.Width, element.Height), disc);
    }
    p.setFont(CellFont(Fonts.TextFontName, FontSize(L().ScaleLen(18), FontKind::Serif, Fonts.Pct), true));
    p.setPen(hurry ? QColor(255, 255, 0) : QColor(255, 0, 0));
    p.drawText(QRect(0, 0, element.Width, element.Height), Qt::AlignCenter, QString::number(seconds));
    return image;
}

void TablePainter::AddLogLine(int kind, const QString& text) {
    // The first character is dropped, so an empty or one-character text gives an empty line.
    QString line = text.mid(1);
    const QFontMetrics fm(CellFont(Fonts.TextFontName, L().ScaleLen(14), false));
    int removed = 0;
    // Up to 12 characters are cut from the end while the line is wider than ScaleLen(85). The
    // width check is made on the text without the dots, so a cut line may still be wider than that
    // limit.
    while (removed < 12 && !line.isEmpty() && fm.horizontalAdvance(line) > L().ScaleLen(85)) {
        line.chop(1);
        ++removed;
    }
    if (removed > 0) {
        line += "...";
    }
    // With all four slots used, the lines move up one slot and the oldest is dropped. For example,
    // A B C D plus E becomes B C D E. The new line then goes into slot 3.
    if (logUsed_ == 4) {
        for (int j = 0; j < 3; ++j) {
            logLines_[j] = logLines_[j + 1];
            logColours_[j] = logColours_[j + 1];
        }
        logUsed_ = 3;
    }
    logLines_[logUsed_] = line;
    logColours_[logUsed_] = LogColour(kind);
    ++logUsed_;
}

QImage TablePainter::PaintLog() const {
    const Rect& element = screen_.ImageMemo;
    QImage image = Start(element);
    QPainter p(&image);
    DrawFrame(p, "RamkaERSm", "RamkaERBg", element);
    const QFont font = CellFont(Fonts.TextFontName, L().ScaleLen(14), false);
    p.setFont(font);
    const int textHeight = QFontMetrics(font).height();
    // Line j is drawn at ScaleLen(14 * j + 3): for example, ScaleLen(17) for the first and
    // ScaleLen(31) for the second. The oldest line is at the top, each in the colour stored with
    // it.
    for (int j = 1; j <= logUsed_; ++j) {
        p.setPen(logColours_[j - 1]);
        p.drawText(QRect(L().ScaleLen(20), L().ScaleLen(14 * j + 3), element.Width, textHeight),
                   Qt::AlignLeft | Qt::AlignTop, logLines_[j - 1]);
    }
    return image;
}

}  // namespace table
