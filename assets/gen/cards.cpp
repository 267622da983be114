/*
 * Renders card faces, card backs and suit symbols into images from look settings, and maps a suit
 * and rank to resource base names. Ranks run 1–9 for two to ten (pip count = rank + 1), 10–12 for
 * the courts, and 13 for the ace. DrawFace paints the paper and clips to the card outline. It then
 * draws the frame (pip cards only) and two corner indices, the second turned half a turn about the
 * card centre. Last it hands off to the pip layout, DrawCourt or DrawAce. DrawBack fills a clipped
 * inner panel with one of twelve patterns and may add a medallion. Helpers save and restore the
 * painter so that their transforms, pens and brushes do not reach the next helper.
 */
#include "gen/cards.h"

#include "gen/art.h"

#include <QRandomGenerator>
#include <QtMath>

#include <algorithm>

namespace assetgen {

// Expects suit 0–3 and rank 1–13, which index the two tables directly. For example, suit 2 and
// rank 13 give "Kr" + "5A".
QString FaceBaseName(int suit, int rank) {
    static const char* const prefixes[4] = {"Ch", "Bu", "Kr", "Pi"};
    static const char* const parts[13] = {"02", "03", "04", "05", "06", "07", "08", "09", "10", "2J", "3Q", "4K", "5A"};
    return QString(prefixes[suit]) + parts[rank - 1];
}

// Expects suit 0–3.
QString SuitSymbolBaseName(int suit) {
    static const char* const names[4] = {"Cher", "Bubi", "Kres", "Piki"};
    return names[suit];
}

namespace {

// A pip centre given as fractions of the card's width (x) and height (y).
struct PipSpot {
    qreal x, y;
};

// Pip centres as parts of the card, for the two to the ten: the usual layouts
// of a French deck (pips below the middle stand upside down).
QVector<PipSpot> PipLayout(int pips) {
    const qreal l = 0.33, c = 0.5, r = 0.67;
    const qreal top = 0.20, bottom = 0.80, mid = 0.5;
    // q1 and q2 split the band from top to bottom into thirds: q1 = 0.40 and q2 = 0.60.
    const qreal q1 = top + (bottom - top) / 3, q2 = top + 2 * (bottom - top) / 3;
    switch (pips) {
    case 2: return {{c, top}, {c, bottom}};
    case 3: return {{c, top}, {c, mid}, {c, bottom}};
    case 4: return {{l, top}, {r, top}, {l, bottom}, {r, bottom}};
    case 5: return {{l, top}, {r, top}, {c, mid}, {l, bottom}, {r, bottom}};
    case 6: return {{l, top}, {r, top}, {l, mid}, {r, mid}, {l, bottom}, {r, bottom}};
    // The seven adds a centre pip halfway between the top row and the middle, at y = 0.35. The
    // eight adds its mirror at y = 0.65.
    case 7: return {{l, top}, {r, top}, {c, (top + mid) / 2}, {l, mid}, {r, mid}, {l, bottom}, {r, bottom}};
    case 8:
        return {{l, top}, {r, top}, {c, (top + mid) / 2}, {l, mid}, {r, mid}, {c, (mid + bottom) / 2}, {l, bottom}, {r, bottom}};
    case 9: return {{l, top}, {r, top}, {l, q1}, {r, q1}, {c, mid}, {l, q2}, {r, q2}, {l, bottom}, {r, bottom}};
    // Ten, and any count not listed above, adds pips at (top + q1) / 2 = 0.30 and (q2 + bottom) /
    // 2 = 0.70 between the two side columns.
    default:
        return {{l, top}, {r, top}, {c, (top + q1) / 2}, {l, q1}, {r, q1},
                {l, q2}, {r, q2}, {c, (q2 + bottom) / 2}, {l, bottom}, {r, bottom}};
    }
}

// Style 2 adds a translucent black shadow offset by 5% and 6% of the size, and starts its gradient
// lighter. Style 1 outlines the pip in a darker shade. Other styles draw a plain gradient fill.
void DrawPip(QPainter& p, const CardLook& look, int suit, QPointF centre, qreal size, bool upsideDown) {
    p.save();
    p.translate(centre);
    // Turning happens after moving to the centre, so an upside-down pip rotates about its own
    // centre, and its gradient's light corner turns with it.
    if (upsideDown) p.rotate(180);
    const QRectF box(-size / 2, -size / 2, size, size);
    const QColor colour = look.suitColour[suit];
    if (look.pip == 2) FillFitted(p, SuitPath(suit), box.translated(size * 0.05, size * 0.06), QColor(0, 0, 0, 60));
    QPen pen = Qt::NoPen;
    if (look.pip == 1) pen = QPen(colour.darker(250), std::max<qreal>(0.6, size / 22));
    QLinearGradient g(box.topLeft(), box.bottomRight());
    g.setColorAt(0, colour.lighter(look.pip == 2 ? 140 : 100));
    g.setColorAt(1, colour);
    FillFitted(p, SuitPath(suit), box, g, pen);
    p.restore();
}

void DrawIndex(QPainter& p, const CardLook& look, int suit, int rank, int w, int h) {
    const QColor colour = look.suitColour[suit];
    // The font size is a sixth of the card height, at least 8 pixels. DrawFittedText rescales the
    // glyphs to the box anyway, so the font size mainly sets outline detail.
    const QFont font = MakeFont(look.indexFamily, std::max(8, h / 6), look.indexBold);
    const QRectF rankBox(w * 0.015, h * 0.02, w * 0.19, h * 0.155);
    // Labels longer than one character are stretched to fill the box on both axes, so "10" is
    // squeezed sideways instead of being shrunk to fit the width.
    DrawFittedText(p, rankBox, look.rankLabels[rank - 1], font, colour, Qt::transparent, 0, Qt::transparent,
                   look.rankLabels[rank - 1].size() > 1);
    // On a 100 × 150 card the rank box ends at y = 26.25. The index pip is 13 pixels, centred 8.06
    // pixels lower at y ≈ 34.3 and under the rank's centre.
    const qreal s = w * 0.13;
    DrawPip(p, look, suit, QPointF(rankBox.center().x(), rankBox.bottom() + s * 0.62), s, false);
}

void DrawFrame(QPainter& p, const CardLook& look, int w, int h) {
    // Frame style 0 draws nothing. Style 1 draws one rounded rectangle, style 2 adds a second one
    // inset by 2.5 line widths, and style 3 adds filled discs on the four corners.
    if (look.frame == 0) return;
    p.save();
    const qreal lw = std::max<qreal>(0.8, w / 110.0);
    p.setPen(QPen(look.frameColour, lw));
    p.setBrush(Qt::NoBrush);
    // The frame covers the middle 60% of the width and 90% of the height, leaving the corner
    // indices outside it.
    const QRectF inner(w * 0.2, h * 0.05, w * 0.6, h * 0.9);
    if (look.frame >= 1) p.drawRoundedRect(inner, w * 0.03, w * 0.03);
    if (look.frame == 2) p.drawRoundedRect(inner.adjusted(lw * 2.5, lw * 2.5, -lw * 2.5, -lw * 2.5), w * 0.02, w * 0.02);
    if (look.frame == 3) {
        const qreal s = w * 0.07;
        for (const QPointF& c : {inner.topLeft(), inner.topRight(), inner.bottomLeft(), inner.bottomRight()}) {
            QPainterPath leaf;
            leaf.addEllipse(c, s * 0.55, s * 0.55);
            p.setBrush(look.frameColour);
            p.drawPath(leaf);
        }
    }
    p.restore();
}

// The upper half of a court figure in a box of width fw and height fh; the
// lower half is the same drawing turned by half a turn, as on real cards.
void DrawFigureHalf(QPainter& p, const CardLook& look, int suit, int rank, qreal fw, qreal fh) {
    // P maps unit coordinates into the half box. Because fh is half the court panel, v = 1 is the
    // panel's midline, where this half meets its rotated copy.
    auto P = [fw, fh](qreal u, qreal v) { return QPointF(u * fw, v * fh); };
    const QColor ink = look.suitColour[suit];
    // Hearts and diamonds swap the two robe colours. With suitRobes set, each suit instead gets
    // its own fixed robe and trim colours.
    QColor robe = (suit == Hearts || suit == Diamonds) ? look.robe2 : look.robe;
    QColor robeAlt = (suit == Hearts || suit == Diamonds) ? look.robe : look.robe2;
    if (look.suitRobes) {
        static const QColor robes[4] = {{190, 20, 40}, {235, 130, 10}, {20, 125, 55}, {25, 45, 130}};
        static const QColor alts[4] = {{250, 215, 90}, {120, 40, 150}, {245, 240, 225}, {200, 200, 215}};
        robe = robes[suit];
        robeAlt = alts[suit];
    }
    const qreal line = std::max<qreal>(0.6, fw / 70);
    QPen outline(QColor(40, 30, 20), line);

    // Hair behind the head (queen: long, jack: short, king: grey).
    p.setPen(outline);
    // The queen's hair is drawn before the robe and head so that they cover it.
    if (rank == 11) {
        p.setBrush(QColor(150, 90, 30));
        QPainterPath hair;
        hair.moveTo(P(0.30, 0.42));
        hair.cubicTo(P(0.26, 0.20), P(0.74, 0.20), P(0.70, 0.42));
        hair.cubicTo(P(0.76, 0.60), P(0.74, 0.70), P(0.68, 0.76));
        hair.lineTo(P(0.32, 0.76));
        hair.cubicTo(P(0.26, 0.70), P(0.24, 0.60), P(0.30, 0.42));
        p.drawPath(hair);
    }
    // Robe with shoulders, a collar in the second colour and a golden trim.
    QPainterPath body;
    // The robe reaches down to v = 1, so it joins the matching robe of the rotated lower half at
    // the midline.
    body.moveTo(P(0.10, 1.0));
    body.lineTo(P(0.12, 0.84));
    body.cubicTo(P(0.16, 0.70), P(0.32, 0.66), P(0.5, 0.66));
    body.cubicTo(P(0.68, 0.66), P(0.84, 0.70), P(0.88, 0.84));
    body.lineTo(P(0.90, 1.0));
    body.closeSubpath();
    QLinearGradient rg(P(0, 0.66), P(1, 1));
    rg.setColorAt(0, robe.lighter(130));
    rg.setColorAt(1, robe.darker(120));
    p.setBrush(rg);
    p.drawPath(body);
    QPainterPath collar;
    collar.moveTo(P(0.34, 0.68));
    collar.lineTo(P(0.5, 0.98));
    collar.lineTo(P(0.66, 0.68));
    collar.closeSubpath();
    p.setBrush(robeAlt);
    p.drawPath(collar);
    p.setPen(QPen(look.gold, line * 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawLine(P(0.34, 0.68), P(0.5, 0.98));
    p.drawLine(P(0.66, 0.68), P(0.5, 0.98));
    // Qt arc angles are in sixteenths of a degree. This arc starts at 25° and sweeps 130°
    // counter-clockwise, over the upper part of its ellipse.
    p.drawArc(QRectF(P(0.22, 0.76), P(0.78, 1.06)), 25 * 16, 130 * 16);
    if (look.suitRobes) {
        // The suit on the chest, on a light medallion.
        const qreal r = fw * 0.15;
        // The medallion's radius is 15% of the width. The pip inside is 1.45 radii across, which
        // fits within the 2-radius disc.
        const QPointF c = P(0.5, 0.86);
        p.setPen(QPen(look.gold, line));
        p.setBrush(QColor(255, 252, 240));
        p.drawEllipse(c, r, r);
        DrawPip(p, look, suit, c, r * 1.45, false);
    }

    // Head and face.
    p.setPen(outline);
    p.setBrush(look.skin);
    // The head is drawn after the robe and collar, so it covers their top edges.
    p.drawEllipse(QRectF(P(0.38, 0.36), P(0.62, 0.64)));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 30, 30));
    const qreal eye = std::max<qreal>(0.7, fw * 0.022);
    p.drawEllipse(P(0.45, 0.48), eye, eye);
    p.drawEllipse(P(0.55, 0.48), eye, eye);
    p.setPen(QPen(QColor(170, 40, 40), line));
    p.drawLine(P(0.47, 0.57), P(0.53, 0.57));
    p.setPen(outline);
    if (rank == 12) {
        // King: white beard and a three-pointed crown with jewels.
        p.setBrush(QColor(235, 235, 235));
        QPainterPath beard;
        beard.moveTo(P(0.39, 0.54));
        beard.cubicTo(P(0.40, 0.74), P(0.46, 0.80), P(0.5, 0.82));
        beard.cubicTo(P(0.54, 0.80), P(0.60, 0.74), P(0.61, 0.54));
        beard.cubicTo(P(0.56, 0.62), P(0.44, 0.62), P(0.39, 0.54));
        p.drawPath(beard);
        QPainterPath crown;
        crown.moveTo(P(0.35, 0.38));
        crown.lineTo(P(0.33, 0.12));
        crown.lineTo(P(0.42, 0.24));
        crown.lineTo(P(0.5, 0.06));
        crown.lineTo(P(0.58, 0.24));
        crown.lineTo(P(0.67, 0.12));
        crown.lineTo(P(0.65, 0.38));
        crown.closeSubpath();
        p.setBrush(look.gold);
        p.drawPath(crown);
        // The jewels use robe2 whatever the suit or suitRobes setting.
        p.setBrush(look.robe2);
        p.setPen(Qt::NoPen);
        const qreal j = std::max<qreal>(0.8, fw * 0.03);
        for (qreal u : {0.42, 0.5, 0.58}) p.drawEllipse(P(u, 0.32), j, j);
        // Sceptre held beside the figure.
        p.setPen(QPen(look.gold.darker(130), line * 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(P(0.86, 0.95), P(0.86, 0.30));
        p.setPen(outline);
        p.setBrush(look.gold);
        p.drawEllipse(P(0.86, 0.27), fw * 0.05, fw * 0.05);
    } else if (rank == 11) {
        // Queen: a small tiara and a flower in her hand.
        QPainterPath tiara;
        // The queen's tiara uses the same outline pen as the head.
        tiara.moveTo(P(0.37, 0.37));
        tiara.lineTo(P(0.40, 0.22));
        tiara.lineTo(P(0.46, 0.30));
        tiara.lineTo(P(0.5, 0.18));
        tiara.lineTo(P(0.54, 0.30));
        tiara.lineTo(P(0.60, 0.22));
        tiara.lineTo(P(0.63, 0.37));
        tiara.closeSubpath();
        p.setBrush(look.gold);
        p.drawPath(tiara);
        p.setPen(QPen(QColor(30, 120, 30), line * 1.5));
        p.drawLine(P(0.18, 0.95), P(0.18, 0.62));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(220, 40, 80));
        const qreal petal = fw * 0.045;
        // Five petals sit 72° apart. Each is centred one petal radius from the flower centre, so
        // all of them overlap the gold centre disc drawn next.
        for (int k = 0; k < 5; ++k) {
            const qreal a = k * 2 * M_PI / 5;
            p.drawEllipse(P(0.18, 0.58) + QPointF(std::cos(a) * petal, std::sin(a) * petal), petal, petal);
        }
        p.setBrush(look.gold);
        p.drawEllipse(P(0.18, 0.58), petal * 0.8, petal * 0.8);
    } else {
        // Jack: a feathered cap and a halberd.
        p.setBrush(QColor(110, 60, 20));
        // A chord from 0° to 180° is the upper half of the ellipse, used as the hair under the
        // cap.
        p.drawChord(QRectF(P(0.38, 0.33), P(0.62, 0.50)), 0, 180 * 16);
        QPainterPath cap;
        cap.moveTo(P(0.33, 0.38));
        cap.cubicTo(P(0.34, 0.20), P(0.66, 0.18), P(0.68, 0.38));
        cap.closeSubpath();
        p.setBrush(robeAlt);
        p.drawPath(cap);
        p.setPen(QPen(look.gold, line * 1.4));
        p.drawLine(P(0.33, 0.38), P(0.68, 0.38));
        p.setPen(outline);
        p.setBrush(QColor(250, 250, 250));
        QPainterPath feather;
        feather.moveTo(P(0.62, 0.30));
        feather.cubicTo(P(0.75, 0.10), P(0.90, 0.12), P(0.92, 0.06));
        feather.cubicTo(P(0.86, 0.22), P(0.74, 0.30), P(0.62, 0.30));
        p.drawPath(feather);
        p.setPen(QPen(QColor(120, 80, 40), line * 2, Qt::SolidLine, Qt::RoundCap));
        // The halberd shaft is drawn before the blade so that the blade covers the shaft's top
        // end.
        p.drawLine(P(0.12, 0.98), P(0.12, 0.30));
        p.setPen(outline);
        p.setBrush(QColor(200, 200, 210));
        QPainterPath axe;
        axe.moveTo(P(0.12, 0.30));
        axe.lineTo(P(0.12, 0.16));
        axe.lineTo(P(0.20, 0.28));
        axe.lineTo(P(0.12, 0.40));
        axe.closeSubpath();
        p.drawPath(axe);
    }
    Q_UNUSED(ink);
}

void DrawEmblemHalf(QPainter& p, const CardLook& look, int suit, int rank, qreal fw, qreal fh) {
    // A crown (king), tiara (queen) or helmet (jack) over the suit, in gold and the suit's colour.
    auto P = [fw, fh](qreal u, qreal v) { return QPointF(u * fw, v * fh); };
    const QColor ink = look.suitColour[suit];
    // The same pen stays set for the emblem shape and the band, so both are outlined in a darker
    // suit colour.
    p.setPen(QPen(ink.darker(150), std::max<qreal>(0.6, fw / 80)));
    p.setBrush(look.gold);
    QPainterPath shape;
    if (rank == 12) {
        shape.moveTo(P(0.18, 0.70));
        shape.lineTo(P(0.14, 0.22));
        shape.lineTo(P(0.32, 0.46));
        shape.lineTo(P(0.5, 0.14));
        shape.lineTo(P(0.68, 0.46));
        shape.lineTo(P(0.86, 0.22));
        shape.lineTo(P(0.82, 0.70));
        shape.closeSubpath();
    } else if (rank == 11) {
        shape.moveTo(P(0.2, 0.70));
        shape.cubicTo(P(0.2, 0.40), P(0.36, 0.30), P(0.5, 0.18));
        shape.cubicTo(P(0.64, 0.30), P(0.8, 0.40), P(0.8, 0.70));
        shape.closeSubpath();
    } else {
        shape.moveTo(P(0.22, 0.72));
        shape.lineTo(P(0.22, 0.42));
        shape.cubicTo(P(0.22, 0.16), P(0.78, 0.16), P(0.78, 0.42));
        shape.lineTo(P(0.78, 0.72));
        shape.closeSubpath();
    }
    p.drawPath(shape);
    // The suit symbol is fitted into the middle of the emblem, over the gold shape drawn just
    // before.
    FillFitted(p, SuitPath(suit), QRectF(P(0.38, 0.42), P(0.62, 0.66)), ink);
    p.setBrush(ink);
    // The band at v = 0.74–0.84 sits close to the midline, so the two halves show a pair of bands
    // around it.
    p.drawRect(QRectF(P(0.14, 0.74), P(0.86, 0.84)));
}

void DrawCourt(QPainter& p, const CardLook& look, int suit, int rank, int w, int h) {
    // On a 100 × 150 card the panel spans x 21–79 and y 11.25–138.75, so each half is 58 × 63.75.
    const QRectF frame(w * 0.21, h * 0.075, w * 0.58, h * 0.85);
    const QColor ink = look.suitColour[suit];
    p.save();
    p.setPen(QPen(ink, std::max<qreal>(0.8, w / 90.0)));
    p.setBrush(look.courtBack);
    p.drawRect(frame);
    // The clip is one pixel inside the panel, so neither half paints over the panel's border.
    p.setClipRect(frame.adjusted(1, 1, -1, -1));
    const QString letter = look.rankLabels[rank - 1];
    for (int half = 0; half < 2; ++half) {
        p.save();
        // For the second half, turning about the panel centre and then moving to the top-left
        // corner sends local (0, 0)–(fw, fh) to the lower half, upside down.
        if (half == 1) {
            p.translate(frame.center());
            p.rotate(180);
            p.translate(-frame.center());
        }
        p.translate(frame.topLeft());
        const qreal fw = frame.width(), fh = frame.height() / 2;
        if (look.court == 0) {
            DrawFigureHalf(p, look, suit, rank, fw, fh);
        } else if (look.court == 1) {
            DrawEmblemHalf(p, look, suit, rank, fw, fh);
        } else {
            p.setPen(QPen(look.gold, std::max<qreal>(1, fw / 30)));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QRectF(fw * 0.16, fh * 0.18, fw * 0.68, fh * 0.8));
            DrawFittedText(p, QRectF(fw * 0.25, fh * 0.28, fw * 0.5, fh * 0.62), letter,
                           MakeFont("DejaVu Serif", static_cast<int>(fh), true), ink, look.gold, 0.4);
        }
        const qreal s = w * (look.suitRobes ? 0.12 : 0.09);
        // The pip sits in each half's top-left corner, so in the turned lower half it appears at
        // the panel's bottom right.
        DrawPip(p, look, suit, QPointF(s * 0.75, s * 0.75), s, false);
        p.restore();
    }
    // Clipping is switched off before the dividing line so that the line reaches the panel's
    // edges.
    p.setClipping(false);
    p.setPen(QPen(ink, std::max<qreal>(0.6, w / 140.0)));
    p.drawLine(QPointF(frame.left(), frame.center().y()), QPointF(frame.right(), frame.center().y()));
    p.restore();
}

void DrawAce(QPainter& p, const CardLook& look, int suit, int w, int h) {
    // The spade ace's pip is 54% of the width, against 44% for other suits. A ring of 0.72 × size
    // is added for the spade or when frame style 3 is used.
    const qreal size = w * (suit == Spades ? 0.54 : 0.44);
    const QPointF c(w / 2.0, h / 2.0);
    if (suit == Spades || look.frame == 3) {
        p.save();
        p.setPen(QPen(look.frameColour, std::max<qreal>(0.8, w / 90.0)));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, size * 0.72, size * 0.72);
        p.restore();
    }
    DrawPip(p, look, suit, c, size, false);
}

}  // namespace

QImage DrawFace(const CardLook& look, int suit, int rank, int w, int h, bool roundCorners) {
    QImage image = NewImage(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF card(0, 0, w, h);
    QPainterPath shape;
    // The corner radius is look.radius as a fraction of the width. Without rounded corners, the
    // face fills the image edge to edge with no border stroke.
    const qreal radius = roundCorners ? look.radius * w : 0;
    if (roundCorners) shape.addRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    else shape.addRect(card);
    // The radial paper gradient reaches look.paperEdge at three quarters of the card's longer side
    // from the centre.
    QRadialGradient paper(card.center(), std::max(w, h) * 0.75);
    paper.setColorAt(0, look.paper);
    paper.setColorAt(1, look.paperEdge);
    p.setPen(roundCorners ? QPen(look.border, std::max<qreal>(1.0, w / 110.0)) : QPen(Qt::NoPen));
    p.setBrush(paper);
    p.drawPath(shape);
    // Everything drawn after this point is clipped to the card outline, so nothing spills past
    // rounded corners.
    p.setClipPath(shape);

    if (rank <= 9) DrawFrame(p, look, w, h);
    for (int corner = 0; corner < 2; ++corner) {
        p.save();
        // Moving to (w, h) and then turning 180° maps (x, y) to (w − x, h − y), which puts the
        // second index upside down in the bottom-right corner.
        if (corner == 1) {
            p.translate(w, h);
            p.rotate(180);
        }
        DrawIndex(p, look, suit, rank, w, h);
        p.restore();
    }
    if (rank <= 9) {
        const int pips = rank + 1;
        // The nine and ten use smaller pips (16.5% of the width against 19%) because their layouts
        // put pips at thirds of the band, closer together.
        const qreal size = w * (pips >= 9 ? 0.165 : 0.19);
        // Pips whose centre is below the middle are drawn upside down.
        for (const PipSpot& s : PipLayout(pips)) DrawPip(p, look, suit, QPointF(s.x * w, s.y * h), size, s.y > 0.5);
    } else if (rank <= 12) {
        DrawCourt(p, look, suit, rank, w, h);
    } else {
        DrawAce(p, look, suit, w, h);
    }
    // The painter is ended before the image is returned, so painting is finished.
    p.end();
    return image;
}

namespace {

// The star has 2 × points vertices that alternate between the outer radius and 0.45 of it. The
// first one points straight up, and each step is π/points; five points give 36° steps. The
// caller's current pen and brush are used.
void DrawStar(QPainter& p, QPointF c, qreal r, int points = 5) {
    QPainterPath star;
    for (int i = 0; i < points * 2; ++i) {
        const qreal a = -M_PI / 2 + i * M_PI / points;
        const qreal rr = (i % 2 == 0) ? r : r * 0.45;
        const QPointF pt = c + QPointF(std::cos(a) * rr, std::sin(a) * rr);
        if (i == 0) star.moveTo(pt);
        else star.lineTo(pt);
    }
    star.closeSubpath();
    p.drawPath(star);
}

void DrawPattern(QPainter& p, const BackLook& look, const QRectF& r) {
    // s is the pattern's tile size, a seventh of the panel width and at least 6 pixels. lw is the
    // thin line width.
    const qreal s = std::max<qreal>(6, r.width() / 7.0);
    const qreal lw = std::max<qreal>(0.8, r.width() / 120.0);
    p.fillRect(r, look.c1);
    p.setRenderHint(QPainter::Antialiasing);
    // A negative pattern gives a negative remainder in C++ and so falls to the chevron default.
    switch (look.pattern % 12) {
    case 0:  // diamond lattice with dots at the crossings
        p.setPen(QPen(look.c2, lw));
        // Each line runs r.height() across while it falls r.height(), giving 45° diagonals.
        // Starting one height left of the panel lets the lines cover every corner.
        for (qreal x = r.left() - r.height(); x < r.right() + r.height(); x += s / 2) {
            p.drawLine(QPointF(x, r.top()), QPointF(x + r.height(), r.bottom()));
            p.drawLine(QPointF(x, r.bottom()), QPointF(x + r.height(), r.top()));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(look.c3);
        // The row offset alternates between 0 and s/2. With s = 10, rows 0, 5, 10 and so on start
        // their dots at offsets 0, 5, 0, 5, so the dots sit on the lattice crossings.
        for (qreal y = r.top(); y <= r.bottom(); y += s / 2)
            for (qreal x = r.left() + std::fmod(y - r.top(), s) / 1.0; x <= r.right(); x += s) p.drawEllipse(QPointF(x, y), lw * 1.2, lw * 1.2);
        break;
    case 1:  // checks
        p.setPen(Qt::NoPen);
        // Checks are s/2 squares, and only those with an even i + j are filled, with a colour 35%
        // of the way from c1 to c2.
        p.setBrush(Mix(look.c1, look.c2, 0.35));
        for (int j = 0; j * s / 2 < r.height(); ++j)
            for (int i = 0; i * s / 2 < r.width(); ++i)
                if ((i + j) % 2 == 0) p.drawRect(QRectF(r.left() + i * s / 2, r.top() + j * s / 2, s / 2, s / 2));
        break;
    case 2:  // diagonal stripes
        // Wide stripes s/5 thick are drawn every s/2, with thin c3 lines laid halfway between
        // them.
        p.setPen(QPen(look.c2, s / 5));
        for (qreal x = r.left() - r.height(); x < r.right(); x += s / 2) p.drawLine(QPointF(x, r.bottom()), QPointF(x + r.height(), r.top()));
        p.setPen(QPen(look.c3, lw));
        for (qreal x = r.left() - r.height() + s / 4; x < r.right(); x += s / 2) p.drawLine(QPointF(x, r.bottom()), QPointF(x + r.height(), r.top()));
        break;
    case 3:  // concentric rings
        p.setBrush(Qt::NoBrush);
        for (int i = 0; i < 40; ++i) {
            p.setPen(QPen(i % 2 ? look.c2 : look.c3, lw * 1.5));
            const qreal rr = i * s / 3;
            // The vertical radius is scaled by the panel's height over its width, so the rings
            // follow the panel's shape. Forty rings spaced s/3 apart reach 13 × s, about 1.9 panel
            // widths.
            p.drawEllipse(r.center(), rr, rr * r.height() / r.width());
        }
        break;
    case 4:  // dots
        p.setPen(Qt::NoPen);
        for (qreal y = r.top() + s / 4; y < r.bottom(); y += s / 2)
            for (qreal x = r.left() + s / 4; x < r.right(); x += s / 2) {
                p.setBrush(look.c2);
                p.drawEllipse(QPointF(x, y), s / 7, s / 7);
                p.setBrush(look.c3);
                p.drawEllipse(QPointF(x + s / 4, y + s / 4), s / 14, s / 14);
            }
        break;
    case 5:  // waves
        p.setBrush(Qt::NoBrush);
        for (qreal y = r.top(); y < r.bottom() + s; y += s / 3) {
            QPainterPath wave;
            wave.moveTo(r.left(), y);
            // Each segment is s/2 long, and its control point swings s/5 up and down in turn, so
            // neighbouring bumps bend opposite ways.
            for (qreal x = r.left(); x <= r.right() + s; x += s / 2)
                wave.quadTo(QPointF(x + s / 4, y + (static_cast<int>((x - r.left()) / (s / 2)) % 2 ? s / 5 : -s / 5)),
                            QPointF(x + s / 2, y));
            // The row index picks c2 for odd rows and c3 for even rows.
            p.setPen(QPen(static_cast<int>((y - r.top()) / (s / 3)) % 2 ? look.c2 : look.c3, lw * 1.4));
            p.drawPath(wave);
        }
        break;
    case 6:  // stars
        p.setPen(Qt::NoPen);
        for (int j = 0; j * s / 1.6 < r.height() + s; ++j)
            for (int i = 0; i * s / 1.6 < r.width() + s; ++i) {
                // Stars lie on a grid with spacing s/1.6, and odd rows are shifted half a step.
                // Every cell where i + j is a multiple of three uses c3.
                p.setBrush((i + j) % 3 == 0 ? look.c3 : look.c2);
                DrawStar(p, QPointF(r.left() + i * s / 1.6 + (j % 2) * s / 3.2, r.top() + j * s / 1.6), s / 5);
            }
        break;
    case 7: {  // tartan
        QColor band = look.c2;
        // The bands are translucent, so where a horizontal band crosses a vertical one the colour
        // builds up to a darker square, as in tartan.
        band.setAlpha(110);
        QColor thin = look.c3;
        p.setPen(Qt::NoPen);
        for (qreal x = r.left(); x < r.right(); x += s) {
            p.fillRect(QRectF(x, r.top(), s / 3, r.height()), band);
            p.fillRect(QRectF(x + s / 2, r.top(), lw, r.height()), thin);
        }
        for (qreal y = r.top(); y < r.bottom(); y += s) {
            p.fillRect(QRectF(r.left(), y, r.width(), s / 3), band);
            p.fillRect(QRectF(r.left(), y + s / 2, r.width(), lw), thin);
        }
        break;
    }
    case 8:  // herringbone
        for (int i = 0; i * s / 2 < r.width() + s; ++i)
            for (qreal y = r.top() - s; y < r.bottom() + s; y += s / 3) {
                const qreal x = r.left() + i * s / 2;
                p.setPen(QPen(i % 2 ? look.c2 : look.c3, lw * 1.3));
                // Odd columns slope down and even columns slope up, each s/2 wide, forming the
                // herringbone's alternating zigzag.
                if (i % 2) p.drawLine(QPointF(x, y), QPointF(x + s / 2, y + s / 4));
                else p.drawLine(QPointF(x, y + s / 4), QPointF(x + s / 2, y));
            }
        break;
    case 9:  // flowers
        p.setPen(Qt::NoPen);
        for (qreal y = r.top(); y < r.bottom() + s; y += s / 1.5)
            for (qreal x = r.left(); x < r.right() + s; x += s / 1.5) {
                p.setBrush(look.c2);
                for (int k = 0; k < 4; ++k) {
                    // The four petals sit at 45°, 135°, 225° and 315°, s/7 from the centre. With a
                    // radius of s/8 they overlap the c3 centre.
                    const qreal a = k * M_PI / 2 + M_PI / 4;
                    p.drawEllipse(QPointF(x + std::cos(a) * s / 7, y + std::sin(a) * s / 7), s / 8, s / 8);
                }
                p.setBrush(look.c3);
                p.drawEllipse(QPointF(x, y), s / 12, s / 12);
            }
        break;
    case 10:  // scales
        p.setBrush(look.c1);
        for (int j = 0; j * s / 3 < r.height() + s; ++j)
            for (qreal x = r.left() - s + (j % 2) * s / 4; x < r.right() + s; x += s / 2) {
                p.setPen(QPen(j % 2 ? look.c2 : look.c3, lw * 1.2));
                // Each scale is the lower half of its ellipse, running from 180° through 270°. It
                // is filled with c1, so each later row covers the bottom of the row above.
                p.drawChord(QRectF(x, r.top() + j * s / 3 - s / 4, s / 2, s / 2), 180 * 16, 180 * 16);
            }
        break;
    default:  // chevrons
        p.setBrush(Qt::NoBrush);
        for (qreal y = r.top() - s; y < r.bottom() + s; y += s / 3) {
            QPainterPath zig;
            zig.moveTo(r.left(), y);
            bool up = true;
            for (qreal x = r.left(); x <= r.right() + s; x += s / 3) {
                // The zigzag alternates between a point s/6 above the baseline and a point on it,
                // every s/3.
                zig.lineTo(x + s / 3, y + (up ? -s / 6 : 0));
                up = !up;
            }
            p.setPen(QPen(static_cast<int>((y - r.top()) / (s / 3)) % 2 ? look.c2 : look.c3, lw * 1.8));
            p.drawPath(zig);
        }
        break;
    }
}

}  // namespace

QImage DrawBack(const BackLook& look, int w, int h, bool roundCorners) {
    QImage image = NewImage(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF card(0, 0, w, h);
    QPainterPath shape;
    // The back's corner radius is fixed at 7% of the width, instead of coming from a look as face
    // corners do.
    const qreal radius = roundCorners ? 0.07 * w : 0;
    if (roundCorners) shape.addRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    else shape.addRect(card);
    p.setPen(roundCorners ? QPen(QColor(60, 60, 60), std::max<qreal>(1.0, w / 110.0)) : QPen(Qt::NoPen));
    p.setBrush(look.paper);
    p.drawPath(shape);
    // The pattern panel is inset by 6.5% of the width on every side.
    const qreal m = w * 0.065;
    const QRectF inner = card.adjusted(m, m, -m, -m);
    QPainterPath innerShape;
    innerShape.addRoundedRect(inner, w * 0.04, w * 0.04);
    p.save();
    p.setClipPath(innerShape);
    DrawPattern(p, look, inner);
    // The restore drops the pattern clip, so the panel border and medallion can be drawn across
    // the clip edge.
    p.restore();
    p.setPen(QPen(look.c1.darker(150), std::max<qreal>(1.0, w / 70.0)));
    p.setBrush(Qt::NoBrush);
    p.drawPath(innerShape);
    // Medallion 0 draws nothing. Medallion 1 draws the four suits, 2 draws a crown and any other
    // value draws a star, all in a central oval 44% wide and 32% high.
    if (look.medallion != 0) {
        const QRectF oval(w * 0.28, h * 0.34, w * 0.44, h * 0.32);
        p.setPen(QPen(look.c3, std::max<qreal>(1.0, w / 50.0)));
        p.setBrush(look.paper);
        p.drawEllipse(oval);
        if (look.medallion == 1) {
            const qreal s = oval.width() * 0.3;
            // The colour table is indexed by suit, not by position: hearts and diamonds are red,
            // clubs and spades black. With the order below, that gives red hearts at the top,
            // black clubs at the right, red diamonds at the bottom and black spades at the left.
            const QColor ink[4] = {QColor(200, 0, 0), QColor(200, 0, 0), Qt::black, Qt::black};
            const QPointF c = oval.center();
            const QPointF at[4] = {c + QPointF(0, -s * 0.75), c + QPointF(s * 0.8, 0), c + QPointF(0, s * 0.75), c + QPointF(-s * 0.8, 0)};
            const int order[4] = {Hearts, Clubs, Diamonds, Spades};
            for (int i = 0; i < 4; ++i) FillFitted(p, SuitPath(order[i]), QRectF(at[i] - QPointF(s / 2, s / 2), QSizeF(s, s)), ink[order[i]]);
        } else if (look.medallion == 2) {
            auto P = [&oval](qreal u, qreal v) { return QPointF(oval.left() + u * oval.width(), oval.top() + v * oval.height()); };
            QPainterPath crown;
            crown.moveTo(P(0.22, 0.72));
            crown.lineTo(P(0.18, 0.30));
            crown.lineTo(P(0.36, 0.50));
            crown.lineTo(P(0.5, 0.22));
            crown.lineTo(P(0.64, 0.50));
            crown.lineTo(P(0.82, 0.30));
            crown.lineTo(P(0.78, 0.72));
            crown.closeSubpath();
            p.setPen(QPen(look.c1, std::max<qreal>(0.8, w / 120.0)));
            p.setBrush(look.c3);
            p.drawPath(crown);
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(look.c1);
            DrawStar(p, oval.center(), oval.height() * 0.38);
        }
    }
    p.end();
    return image;
}

QImage DrawSuitSymbol(const CardLook& look, int suit, int size, bool silverBackground) {
    QImage image = NewImage(size, size, silverBackground ? QColor(192, 192, 192) : Qt::transparent);
    QPainter p(&image);
    // Antialiasing is switched off on the silver background, so edge pixels are never blended with
    // the grey.
    p.setRenderHint(QPainter::Antialiasing, !silverBackground);
    // A 6% margin is left on every side, and the symbol is fitted into the remaining square with
    // its proportions kept.
    const qreal m = size * 0.06;
    QLinearGradient g(0, 0, size, size);
    g.setColorAt(0, look.suitColour[suit].lighter(150));
    g.setColorAt(1, look.suitColour[suit]);
    FillFitted(p, SuitPath(suit), QRectF(m, m, size - 2 * m, size - 2 * m), g,
               QPen(look.suitColour[suit].darker(200), std::max<qreal>(0.5, size / 40.0)));
    p.end();
    return image;
}

BackLook BuiltinBack(int index) {
    static const BackLook backs[7] = {
        {0, QColor(20, 50, 150), QColor(200, 215, 255), QColor(250, 210, 80), 1, Qt::white},   // Monday
        {2, QColor(160, 20, 30), QColor(250, 200, 200), QColor(255, 240, 200), 2, Qt::white},  // Tuesday
        {9, QColor(20, 110, 50), QColor(200, 240, 200), QColor(250, 220, 90), 3, Qt::white},   // Wednesday
        {10, QColor(90, 30, 130), QColor(210, 180, 240), QColor(250, 220, 120), 1, Qt::white}, // Thursday
        {7, QColor(150, 80, 10), QColor(255, 210, 140), QColor(255, 250, 230), 2, Qt::white},  // Friday
        {4, QColor(0, 110, 120), QColor(180, 240, 240), QColor(255, 230, 120), 3, Qt::white},  // Saturday
        {6, QColor(120, 0, 0), QColor(250, 210, 60), QColor(255, 255, 255), 2, Qt::white},     // Sunday
    };
    // The index is clamped, so -2 gives the first back and 9 gives the last.
    return backs[std::clamp(index, 0, 6)];
}

// The built-in face look is whatever a default-constructed CardLook holds.
CardLook BuiltinLook() { return CardLook{}; }

}  // namespace assetgen
