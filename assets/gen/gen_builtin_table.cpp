/*
 * Paints the table's background, mats, coloured plates, carved frames, deck plate, timer discs, an
 * image list and media-player buttons, and stores them in a ResourceSet. Each helper draws one
 * image from scratch with shared drawing routines such as DrawGlassPanel and FillFitted.
 * MakeTablePictures calls the helpers and names the results, usually in a small size and a
 * double-size "B" variant.
 */
#include "gen/builtin.h"

#include "gen/art.h"
#include "gen/cards.h"
#include "gen/pictures.h"

#include <QRandomGenerator>
#include <QtMath>

namespace assetgen {

namespace {

// Glass bar whose corner radius is half its height, so the ends are fully round.
QImage Plate(int w, int h, const QColor& colour) {
    QImage image = NewImage(w, h);
    QPainter p(&image);
    DrawGlassPanel(p, QRectF(0, 0, w, h), h / 2.0, colour, colour.darker(200));
    return image;
}

// A frame for the score, game and log plates: a parchment panel with a
// carved border, half transparent so the table shows through a little.
QImage Frame(int w, int h, const QColor& border) {
    QImage image = NewImage(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // All measurements scale with height against a 60-pixel design. For example, h=120 gives s=2
    // and a 8-pixel outer border.
    const qreal s = h / 60.0;
    QRectF r(2 * s, 2 * s, w - 4 * s, h - 4 * s);
    p.setPen(QPen(border.darker(160), 4 * s));
    p.setBrush(VerticalGradient(r, QColor(255, 250, 225, 235), QColor(235, 220, 180, 235)));
    p.drawRoundedRect(r, 8 * s, 8 * s);
    p.setPen(QPen(border, 1.6 * s));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r.adjusted(4 * s, 4 * s, -4 * s, -4 * s), 6 * s, 6 * s);
    p.setBrush(border);
    p.setPen(Qt::NoPen);
    for (const QPointF& c : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()})
        p.drawEllipse(c + QPointF(c.x() < w / 2 ? 7 * s : -7 * s, c.y() < h / 2 ? 7 * s : -7 * s), 2.2 * s, 2.2 * s);
    return image;
}

// Hand pointing right, drawn in a 30 x 20 design space and stretched to w x h; 60 x 40 gives a
// uniform scale of 2.
QImage PointingHand(int w, int h) {
    QImage image = NewImage(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal sx = w / 30.0, sy = h / 20.0;
    p.scale(sx, sy);
    QPainterPath hand;
    hand.moveTo(2, 7);
    hand.lineTo(9, 7);
    hand.cubicTo(11, 4, 13, 4, 15, 6);
    hand.lineTo(27, 6);
    hand.cubicTo(29.5, 6, 29.5, 10, 27, 10);
    hand.lineTo(19, 10);
    hand.lineTo(19, 12);
    hand.cubicTo(21, 12, 21, 15, 19, 15);
    hand.lineTo(18, 15);
    hand.cubicTo(20, 15, 20, 18, 18, 18);
    hand.lineTo(9, 18);
    hand.cubicTo(6, 18, 5, 16, 2, 16);
    hand.closeSubpath();
    p.setPen(QPen(QColor(90, 50, 20), 1.0));
    p.setBrush(VerticalGradient(QRectF(0, 4, 30, 14), QColor(255, 225, 180), QColor(230, 170, 110)));
    p.drawPath(hand);
    p.setBrush(QColor(40, 80, 170));
    // Blue cuff drawn over the wrist end of the hand.
    p.drawRect(QRectF(0, 6, 3, 11));
    return image;
}

QImage DeckPlate(int w, int h) {
    QImage image = NewImage(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Scale against a 25-pixel design height. At h=25 the cards are 12 x 17, and at h=50 they are
    // 24 x 34.
    const qreal s = h / 25.0;
    DrawGlassPanel(p, QRectF(0, 0, w, h), 6 * s, QColor(210, 225, 255), QColor(40, 60, 140));
    const BackLook back = BuiltinBack(0);
    const QImage card = DrawBack(back, qRound(12 * s), qRound(17 * s), true);
    for (int i = 0; i < 3; ++i) {
        // Two stacks of three cards, each copy shifted right and down. The right stack starts 16*s
        // from the right edge, at x=42 for w=58.
        p.drawImage(QPointF(2 * s + i * 1.5 * s, 3 * s + i * 0.8 * s), card);
        p.drawImage(QPointF(w - 16 * s + i * 1.5 * s, 3 * s + i * 0.8 * s), card);
    }
    return image;
}

QImage TimerDisc(int size, const QColor& colour) {
    QImage image = NewImage(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(2, 2, size - 4, size - 4);
    // The gradient centre is shifted up and left so the disc looks lit from the top left.
    QRadialGradient g(r.center() - QPointF(size / 6.0, size / 6.0), size * 0.7);
    g.setColorAt(0, colour.lighter(170));
    g.setColorAt(1, colour.darker(130));
    p.setPen(QPen(QColor(60, 60, 60), size / 20.0));
    p.setBrush(g);
    p.drawEllipse(r);
    p.setPen(QPen(QColor(255, 255, 255, 160), size / 25.0));
    // Twelve clock ticks, 30 degrees apart, running from 40% to 46% of the size from the centre.
    for (int i = 0; i < 12; ++i) {
        const qreal a = i * M_PI / 6;
        const QPointF c = r.center();
        p.drawLine(c + QPointF(std::cos(a), std::sin(a)) * size * 0.40, c + QPointF(std::cos(a), std::sin(a)) * size * 0.46);
    }
    return image;
}

// 61 x 61 round button with a yellow symbol: 0 play, 1 pause, 2 skip to next, any other value
// volume.
QImage PlayerButton(int kind) {
    QImage image = NewImage(61, 61);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    DrawGlassPanel(p, QRectF(1, 1, 59, 59), 29, QColor(30, 90, 170), QColor(10, 30, 70));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 230, 80));
    if (kind == 0) {
        p.drawPolygon(QPolygonF({QPointF(23, 17), QPointF(45, 30.5), QPointF(23, 44)}));
    } else if (kind == 1) {
        p.drawRect(QRectF(20, 18, 8, 25));
        p.drawRect(QRectF(33, 18, 8, 25));
    } else if (kind == 2) {
        p.drawPolygon(QPolygonF({QPointF(16, 18), QPointF(30, 30.5), QPointF(16, 43)}));
        p.drawPolygon(QPolygonF({QPointF(30, 18), QPointF(44, 30.5), QPointF(30, 43)}));
        p.drawRect(QRectF(44, 18, 4, 25));
    } else {
        // Volume: minus on the left part, plus on the right; the number is written by the game.
        p.drawRect(QRectF(8, 29, 12, 4));
        p.drawRect(QRectF(42, 29, 12, 4));
        p.drawRect(QRectF(46, 25, 4, 12));
    }
    return image;
}

}  // namespace

void MakeTablePictures(ResourceSet& set) {
    // The same table background at two sizes; the second argument pair after the image is the JPEG
    // quality.
    set.AddJpeg("FonG", TableBackground(760, 500, 2, QColor(0, 128, 0), 1), 90, "table");
    set.AddJpeg("FonGB", TableBackground(1920, 922, 2, QColor(0, 128, 0), 1), 88, "table");
    {
        // Translucent play mat with a dashed inner outline and a dashed line across at y=200 that
        // splits it into two halves.
        QImage table = NewImage(924, 400);
        QPainter p(&table);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(230, 200, 90, 200), 4));
        p.setBrush(QColor(0, 60, 20, 70));
        p.drawRoundedRect(QRectF(3, 3, 918, 394), 28, 28);
        p.setPen(QPen(QColor(255, 255, 255, 60), 2, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(14, 14, 896, 372), 20, 20);
        p.drawLine(QPointF(20, 200), QPointF(904, 200));
        set.AddPng("GRTable", table, "table");
    }
    const struct { const char* name; QColor colour; } plates[5] = {
        {"SPBlue", QColor(40, 80, 200)}, {"SPGreen", QColor(20, 140, 50)}, {"SPRed", QColor(190, 30, 30)},
        {"SPYellow", QColor(200, 160, 0)}, {"SPFiolet", QColor(130, 40, 170)}};
    // Each colour is stored at 160 x 20 and as a "B" variant at 320 x 40.
    for (const auto& plate : plates) {
        set.AddPng(plate.name, Plate(160, 20, plate.colour), "plates");
        set.AddPng(QString(plate.name) + "B", Plate(320, 40, plate.colour), "plates");
    }
    // Three border colours, each as a small frame and a "B"-suffixed one at double size.
    set.AddPng("RamkaCGSm", Frame(130, 60, QColor(150, 100, 30)), "frames");
    set.AddPng("RamkaCGBg", Frame(260, 120, QColor(150, 100, 30)), "frames");
    set.AddPng("RamkaCBSm", Frame(130, 60, QColor(40, 70, 160)), "frames");
    set.AddPng("RamkaCBBg", Frame(260, 120, QColor(40, 70, 160)), "frames");
    set.AddPng("RamkaERSm", Frame(130, 90, QColor(120, 40, 40)), "frames");
    set.AddPng("RamkaERBg", Frame(260, 180, QColor(120, 40, 40)), "frames");
    set.AddPng("Hand_Right", PointingHand(60, 40), "frames");
    {
        // Image list of 16 pictures, 30 x 20 each; picture 15 is the pointing hand.
        QImage strip = NewImage(16 * 30, 20);
        QPainter p(&strip);
        p.setRenderHint(QPainter::Antialiasing);
        // Cells 0 to 3 hold the suit symbols, with the first two in red. Cells 4 to 14 hold
        // numbered discs whose hue steps by 37 degrees, so i=4 gets hue 148.
        for (int i = 0; i < 15; ++i) {
            const QRectF cell(i * 30, 0, 30, 20);
            if (i < 4) {
                FillFitted(p, SuitPath(i), cell.adjusted(8, 2, -8, -2), i < 2 ? QColor(200, 0, 0) : Qt::black);
            } else {
                p.setPen(Qt::NoPen);
                p.setBrush(QColor::fromHsv((i * 37) % 360, 180, 220));
                p.drawEllipse(cell.center(), 7, 7);
                DrawFittedText(p, cell.adjusted(9, 4, -9, -4), QString::number(i), MakeFont("DejaVu Sans", 12, true), Qt::white);
            }
        }
        // The last cell, 15, is the pointing hand at cell size.
        p.drawImage(15 * 30, 0, PointingHand(30, 20));
        set.AddPng("ImageList3", strip, "frames");
    }
    set.AddPng("GKolodaSmall", DeckPlate(58, 25), "frames");
    set.AddPng("GKolodaSmallB", DeckPlate(116, 50), "frames");
    set.AddPng("GTimerR", TimerDisc(50, QColor(200, 20, 20)), "frames");
    set.AddPng("GTimerY", TimerDisc(50, QColor(240, 200, 0)), "frames");
    set.AddPng("MP_Play", PlayerButton(0), "player");
    set.AddPng("MP_Pause", PlayerButton(1), "player");
    set.AddPng("MP_Next", PlayerButton(2), "player");
    set.AddPng("MP_Volume", PlayerButton(3), "player");
}

}  // namespace assetgen
