/*
 * Builds vector outlines and painting helpers for the generated pictures. SuitPath builds the four
 * suit outlines once in a unit square, and Normalised recentres each one on the origin with its
 * longer side equal to 1. FillFitted and DrawFittedText fit a path into any target box with the
 * same steps: move the path's centre to the origin, scale it, then move it to the box centre. The
 * painting helpers save and restore the painter around their own pen and brush changes, so the
 * caller's painter settings are unchanged afterwards.
 */
#include "gen/art.h"

#include <QFontMetricsF>
#include <QTransform>

#include <algorithm>
#include <array>

namespace assetgen {

// QTransform applies the step added last first, so each point is moved by minus the box centre
// before the uniform scale. For the heart, whose bounds run 0.02..0.98 on both axes, s = 1/0.96 ≈
// 1.042, and the result spans -0.5..0.5.
static QPainterPath Normalised(const QPainterPath& path) {
    const QRectF b = path.boundingRect();
    const qreal s = 1.0 / std::max(b.width(), b.height());
    QTransform t;
    t.scale(s, s);
    t.translate(-b.center().x(), -b.center().y());
    return t.map(path);
}

// All coordinates are in a unit square with y pointing down. The heart starts at its bottom tip
// and meets its two lobes at the dip (0.5, 0.20). The diamond has four curved sides through its
// top, right, bottom and left points. Any suit number other than 0, 1 or 2 falls to the default
// branch, which is the spade.
static QPainterPath MakeSuit(int suit) {
    QPainterPath path;
    switch (suit) {
    case Hearts:
        path.moveTo(0.5, 0.98);
        path.cubicTo(0.38, 0.80, 0.02, 0.58, 0.02, 0.30);
        path.cubicTo(0.02, 0.10, 0.16, 0.02, 0.28, 0.02);
        path.cubicTo(0.40, 0.02, 0.47, 0.10, 0.50, 0.20);
        path.cubicTo(0.53, 0.10, 0.60, 0.02, 0.72, 0.02);
        path.cubicTo(0.84, 0.02, 0.98, 0.10, 0.98, 0.30);
        path.cubicTo(0.98, 0.58, 0.62, 0.80, 0.5, 0.98);
        break;
    case Diamonds:
        path.moveTo(0.5, 0.0);
        path.cubicTo(0.60, 0.18, 0.70, 0.32, 0.84, 0.5);
        path.cubicTo(0.70, 0.68, 0.60, 0.82, 0.5, 1.0);
        path.cubicTo(0.40, 0.82, 0.30, 0.68, 0.16, 0.5);
        path.cubicTo(0.30, 0.32, 0.40, 0.18, 0.5, 0.0);
        break;
    case Clubs: {
        // The club is made of three lobes, a centre disc that fills the gap between them, and a
        // separate stem subpath that flares to the bottom edge.
        path.addEllipse(QPointF(0.5, 0.25), 0.235, 0.235);
        path.addEllipse(QPointF(0.27, 0.58), 0.235, 0.235);
        path.addEllipse(QPointF(0.73, 0.58), 0.235, 0.235);
        path.addEllipse(QPointF(0.5, 0.50), 0.16, 0.16);
        QPainterPath stem;
        stem.moveTo(0.46, 0.55);
        stem.cubicTo(0.46, 0.80, 0.40, 0.92, 0.28, 0.99);
        stem.lineTo(0.72, 0.99);
        stem.cubicTo(0.60, 0.92, 0.54, 0.80, 0.54, 0.55);
        stem.closeSubpath();
        path.addPath(stem.toReversed());
        break;
    }
    default: {
        path.moveTo(0.5, 0.0);
        path.cubicTo(0.62, 0.20, 0.98, 0.38, 0.98, 0.62);
        path.cubicTo(0.98, 0.80, 0.84, 0.86, 0.72, 0.86);
        path.cubicTo(0.62, 0.86, 0.55, 0.80, 0.53, 0.74);
        path.cubicTo(0.54, 0.86, 0.60, 0.94, 0.72, 0.99);
        path.lineTo(0.28, 0.99);
        path.cubicTo(0.40, 0.94, 0.46, 0.86, 0.47, 0.74);
        path.cubicTo(0.45, 0.80, 0.38, 0.86, 0.28, 0.86);
        path.cubicTo(0.16, 0.86, 0.02, 0.80, 0.02, 0.62);
        path.cubicTo(0.02, 0.38, 0.38, 0.20, 0.5, 0.0);
        break;
    }
    }
    // Winding fill replaces Qt's default odd-even rule, under which the areas where two subpaths
    // overlap would be left unfilled.
    path.setFillRule(Qt::WindingFill);
    return Normalised(path);
}

// The array is a function-local static, so it is built once on the first call and the returned
// reference stays valid for the rest of the program. Out-of-range suits are clamped, so -1 gives
// hearts and 7 gives spades.
const QPainterPath& SuitPath(int suit) {
    static const std::array<QPainterPath, 4> paths = {MakeSuit(0), MakeSuit(1), MakeSuit(2), MakeSuit(3)};
    return paths[static_cast<size_t>(std::clamp(suit, 0, 3))];
}

QPainterPath TextPath(const QString& text, const QFont& font) {
    QPainterPath path;
    // addText puts the baseline at y = 0, so the glyphs lie mostly at negative y until the
    // bounding box is moved to the origin.
    path.addText(0, 0, font, text);
    const QRectF b = path.boundingRect();
    return QTransform::fromTranslate(-b.left(), -b.top()).map(path);
}

// Without stretch, both axes take the smaller factor, so proportions are kept. A 1 × 1 path in a
// 40 × 20 box gets sx = 40 and sy = 20, both become 20, and the shape is drawn 20 × 20 at the box
// centre.
void FillFitted(QPainter& p, const QPainterPath& path, const QRectF& box, const QBrush& brush, const QPen& pen,
                bool stretch) {
    const QRectF b = path.boundingRect();
    // An empty path bound or box would make a scale factor divide by zero or vanish, so nothing is
    // drawn.
    if (b.isEmpty() || box.isEmpty()) return;
    qreal sx = box.width() / b.width();
    qreal sy = box.height() / b.height();
    if (!stretch) sx = sy = std::min(sx, sy);
    QTransform t;
    t.translate(box.center().x(), box.center().y());
    t.scale(sx, sy);
    t.translate(-b.center().x(), -b.center().y());
    p.save();
    p.setBrush(brush);
    p.setPen(pen);
    p.drawPath(t.map(path));
    p.restore();
}

void DrawFittedText(QPainter& p, const QRectF& box, const QString& text, const QFont& font, const QBrush& fill,
                    const QColor& outline, qreal outlineWidth, const QColor& shadow, bool stretch) {
    if (text.isEmpty()) return;
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF ink = path.boundingRect();
    // Scale by the height of a capital rather than the ink, so that digits and
    // letters of one row come out the same height.
    const qreal capital = std::max<qreal>(QFontMetricsF(font).capHeight(), 1);
    // The ink width is floored at 1 pixel. Because the height is divided by the larger of cap
    // height and ink height, a lowercase or short word never grows taller than a capital would.
    // With a cap height of 40 and a 20-pixel box, "ace" and "10" both get sy = 0.5.
    qreal sx = box.width() / std::max<qreal>(ink.width(), 1);
    qreal sy = box.height() / std::max(capital, ink.height());
    if (!stretch) sx = sy = std::min(sx, sy);
    QTransform t;
    t.translate(box.center().x(), box.center().y());
    t.scale(sx, sy);
    t.translate(-ink.center().x(), -ink.center().y());
    const QPainterPath placed = t.map(path);
    p.save();
    if (shadow.alpha() > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(shadow);
        // The shadow offset is 1/25 of the box height, and at least 1 pixel. A 100-pixel-high box
        // puts the shadow 4 pixels right and 4 pixels down.
        p.drawPath(placed.translated(std::max<qreal>(1, box.height() / 25), std::max<qreal>(1, box.height() / 25)));
    }
    if (outline.alpha() > 0 && outlineWidth > 0) {
        // The pen is twice outlineWidth because the fill drawn next covers the inner half of the
        // stroke, which leaves outlineWidth showing outside the glyphs.
        p.setPen(QPen(outline, outlineWidth * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(placed);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(placed);
    p.restore();
}

QImage NewImage(int w, int h, const QColor& fill) {
    // The image starts fully transparent unless another fill is given, so anything left unpainted
    // keeps zero alpha.
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    return image;
}

QFont MakeFont(const QString& family, int pixelSize, bool bold, bool italic) {
    QFont font(family);
    // Pixel sizes of zero or below become 1, because QFont needs a positive pixel size.
    font.setPixelSize(std::max(1, pixelSize));
    font.setBold(bold);
    font.setItalic(italic);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QLinearGradient VerticalGradient(const QRectF& r, const QColor& top, const QColor& bottom) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    return g;
}

// Each channel, alpha included, is interpolated linearly. t = 0 gives a and t = 1 gives b.
QColor Mix(const QColor& a, const QColor& b, qreal t) {
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t),
                            static_cast<float>(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

void DrawGlassPanel(QPainter& p, const QRectF& r, qreal radius, const QColor& base, const QColor& edge) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(edge, std::max<qreal>(1, r.height() / 30)));
    p.setBrush(VerticalGradient(r, base.lighter(150), base.darker(140)));
    // Insetting by half a pixel keeps the 1-pixel edge stroke on pixel centres and inside r.
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    // The highlight is inset by 8% of the height at the sides and 6% at the top, and it ends 55%
    // of the height above the bottom. On a panel 100 pixels high it covers y + 6 to y + 45 and
    // fades from half-opaque white to nearly clear.
    QRectF shine = r.adjusted(r.height() * 0.08, r.height() * 0.06, -r.height() * 0.08, -r.height() * 0.55);
    QLinearGradient g(shine.topLeft(), shine.bottomLeft());
    g.setColorAt(0, QColor(255, 255, 255, 150));
    g.setColorAt(1, QColor(255, 255, 255, 10));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(shine, radius * 0.7, radius * 0.7);
    p.restore();
}

}  // namespace assetgen
