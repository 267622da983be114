/*
 * Drawing routines for the asset generators. Some return a single picture (table backgrounds,
 * glass icons, title lettering, ribbons); others return one image per animation frame (spinning
 * suits, fanned cards, siren, fireworks, bouncing badge). Each routine creates its own image,
 * paints it with QPainter and the shared helpers for fitted text, suit paths, gradients and glass
 * panels, and returns it by value, keeping no state between calls. Random details come from a
 * QRandomGenerator seeded by the caller, so the same arguments redraw the same pixels. Most
 * animations take their phase from f / frames, which completes one cycle over the frame count.
 */
#include "gen/pictures.h"

#include "gen/art.h"
#include "gen/cards.h"

#include <QRandomGenerator>
#include <QtMath>

#include <algorithm>

namespace assetgen {

namespace {

// Adds fine grain so large flat areas do not band.
void AddGrain(QImage& image, int amount, quint32 seed) {
    // The seed fixes the noise, so a rerun gives identical pixels.
    QRandomGenerator rng(seed);
    for (int y = 0; y < image.height(); ++y) {
        // Pixels are written through QRgb pointers, so the image must have a 32-bit pixel layout
        // such as the RGB32 that TableBackground creates.
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // One offset in -amount..amount shifts all three channels alike, so brightness changes
            // but hue does not; amount 3 gives offsets from -3 to 3.
            const int d = static_cast<int>(rng.bounded(2 * amount + 1)) - amount;
            const QRgb c = line[x];
            line[x] = qRgb(std::clamp(qRed(c) + d, 0, 255), std::clamp(qGreen(c) + d, 0, 255), std::clamp(qBlue(c) + d, 0, 255));
        }
    }
}

}  // namespace

QImage TableBackground(int w, int h, int texture, const QColor& colour, quint32 seed) {
    QImage image(w, h, QImage::Format_RGB32);
    // The base tone fills the middle stop, the darker tone the rim and the lighter tone the centre
    // of the vignette.
    const QColor base = colour.lighter(115);
    const QColor dark = colour.darker(170);
    const QColor light = colour.lighter(160);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient vignette(QPointF(w / 2.0, h / 2.0), std::max(w, h) * 0.65);
    vignette.setColorAt(0, light);
    vignette.setColorAt(0.55, base);
    vignette.setColorAt(1, dark);
    p.fillRect(image.rect(), vignette);
    // Pattern scale follows the shorter side: 1 for 760 x 500, and 922/500 = 1.844 for 1920 x 922.
    const qreal u = std::min(w, h) / 500.0;
    // The pattern generator mixes seed and texture, while AddGrain below uses the seed alone.
    QRandomGenerator rng(seed * 7919u + static_cast<quint32>(texture));
    switch (texture) {
    case 1: {  // sun: rays from the upper middle
        p.setPen(Qt::NoPen);
        // 36 wedges, each filling half of its 10-degree slot, so lit and unlit wedges alternate
        // all the way round. A length of 1.5 times the longer side carries every wedge past the
        // corners.
        for (int i = 0; i < 36; ++i) {
            const qreal a0 = i * M_PI / 18, a1 = a0 + M_PI / 36;
            const QPointF c(w / 2.0, h * 0.3);
            const qreal R = std::max(w, h) * 1.5;
            p.setBrush(QColor(255, 255, 255, 14));
            p.drawPolygon(QPolygonF({c, c + QPointF(std::cos(a0), std::sin(a0)) * R, c + QPointF(std::cos(a1), std::sin(a1)) * R}));
        }
        break;
    }
    case 3: {  // cloth: woven threads
        // The thread step is round(3u) but at least 2. With u = 1 the step is 3, so x alternates
        // between odd and even and the lines alternate between alpha 18 and 8.
        for (int x = 0; x < w; x += std::max(2, qRound(3 * u))) {
            p.setPen(QPen(QColor(0, 0, 0, x % 2 ? 18 : 8), 1));
            p.drawLine(x, 0, x, h);
        }
        for (int y = 0; y < h; y += std::max(2, qRound(3 * u))) {
            p.setPen(QPen(QColor(255, 255, 255, y % 2 ? 14 : 6), 1));
            p.drawLine(0, y, w, y);
        }
        break;
    }
    case 4: {  // carpet: diamonds
        const qreal s = 40 * u;
        p.setPen(QPen(QColor(0, 0, 0, 40), 2 * u));
        p.setBrush(QColor(255, 255, 255, 16));
        // Rows and columns run one step past the edges, and odd rows shift by half a step, so the
        // diamonds tile with no gaps at the borders.
        for (qreal y = 0; y < h + s; y += s)
            for (qreal x = (static_cast<int>(y / s) % 2) * s / 2; x < w + s; x += s)
                p.drawPolygon(QPolygonF({QPointF(x, y - s / 2), QPointF(x + s / 2, y), QPointF(x, y + s / 2), QPointF(x - s / 2, y)}));
        break;
    }
    case 5: {  // tree: wood grain
        // Ninety grain lines, each made of eight quadratic segments across the width with random
        // vertical wobble. The rng calls come in a fixed order, so the seed alone decides the
        // result.
        for (int i = 0; i < 90; ++i) {
            const qreal y0 = rng.bounded(1.0) * h;
            QPainterPath grain;
            grain.moveTo(0, y0);
            for (qreal x = 0; x <= w; x += w / 8.0) grain.quadTo(x + w / 16.0, y0 + (rng.bounded(1.0) - 0.5) * 24 * u, x + w / 8.0, y0 + (rng.bounded(1.0) - 0.5) * 10 * u);
            p.setPen(QPen(QColor(0, 0, 0, 20 + static_cast<int>(rng.bounded(30))), (1 + rng.bounded(3.0)) * u));
            p.setBrush(Qt::NoBrush);
            p.drawPath(grain);
        }
        break;
    }
    case 6: {  // casino: faint suit symbols on felt
        const qreal s = 70 * u;
        int k = 0;
        for (qreal y = s / 2; y < h; y += s)
            for (qreal x = (static_cast<int>(y / s) % 2) * s / 2 + s / 2; x < w; x += s)
                FillFitted(p, SuitPath(k++ % 4), QRectF(x - s / 6, y - s / 6, s / 3, s / 3), QColor(255, 255, 255, 22));
        break;
    }
    case 7: {  // pattern: circles grid
        const qreal s = 50 * u;
        p.setPen(QPen(QColor(255, 255, 255, 26), 2 * u));
        p.setBrush(Qt::NoBrush);
        for (qreal y = 0; y < h + s; y += s)
            for (qreal x = 0; x < w + s; x += s) p.drawEllipse(QPointF(x, y), s / 2, s / 2);
        break;
    }
    case 8: {  // silk: sheen waves
        for (int i = 0; i < 30; ++i) {
            QPainterPath wave;
            // The waves are spaced h/25 apart but 30 are drawn, so the last ones start below the
            // bottom edge.
            const qreal y0 = i * h / 25.0;
            wave.moveTo(0, y0);
            wave.cubicTo(w * 0.3, y0 - 80 * u, w * 0.6, y0 + 80 * u, w, y0);
            p.setPen(QPen(QColor(255, 255, 255, 10 + (i % 3) * 8), 14 * u));
            p.setBrush(Qt::NoBrush);
            p.drawPath(wave);
        }
        break;
    }
    case 9: {  // ornament: rosettes
        const qreal s = 90 * u;
        p.setPen(QPen(QColor(255, 230, 150, 36), 2 * u));
        p.setBrush(Qt::NoBrush);
        for (qreal y = s / 2; y < h + s; y += s)
            for (qreal x = s / 2; x < w + s; x += s)
                for (int k = 0; k < 6; ++k) {
                    const qreal a = k * M_PI / 3;
                    // Six circles of radius s/6, each centred s/6 from the point, overlap into a
                    // rosette.
                    p.drawEllipse(QPointF(x + std::cos(a) * s / 6, y + std::sin(a) * s / 6), s / 6, s / 6);
                }
        break;
    }
    default:
        // Any texture number outside 1 and 3 to 9 also lands here.
        break;  // 2 gradient and 10 felt rely on the vignette and the grain
    }
    // Painting must end before AddGrain edits the pixels directly.
    p.end();
    // Textures 2 and 10 have no pattern, so they get twice the grain: 6 instead of 3.
    AddGrain(image, texture == 10 || texture == 2 ? 6 : 3, seed);
    return image;
}

QImage GlassIcon(int size, const QColor& colour, const QString& glyph, const QColor& glyphColour, const QString& family) {
    QImage image = NewImage(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(1, 1, size - 2, size - 2);
    // The gradient centre is moved up and left by a fifth of the size, giving the ball a lit
    // top-left.
    QRadialGradient g(r.center() - QPointF(size / 5.0, size / 5.0), size * 0.8);
    g.setColorAt(0, colour.lighter(170));
    g.setColorAt(1, colour.darker(140));
    p.setPen(QPen(colour.darker(220), std::max(1.0, size / 32.0)));
    p.setBrush(g);
    p.drawEllipse(r);
    // The glyph is fitted into the circle inset by 20% of the size on each side.
    DrawFittedText(p, r.adjusted(size * 0.2, size * 0.2, -size * 0.2, -size * 0.2), glyph,
                   MakeFont(family, size, true), glyphColour, glyphColour.darker(300), size / 48.0);
    QLinearGradient shine(0, 0, 0, size / 2.0);
    shine.setColorAt(0, QColor(255, 255, 255, 150));
    shine.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shine);
    // The shine is painted last, so this fading ellipse over the upper part lies on top of the
    // glyph.
    p.drawEllipse(QRectF(size * 0.18, size * 0.06, size * 0.64, size * 0.4));
    return image;
}

QImage TitleLettering(int w, int h, const QString& text, const QString& family, const QColor& top, const QColor& bottom,
                      const QColor& outline) {
    QImage image = NewImage(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The text box leaves 3% margins at the sides and 8% at top and bottom; the outline width is
    // h/40 but at least 1.
    const QRectF box(w * 0.03, h * 0.08, w * 0.94, h * 0.84);
    DrawFittedText(p, box, text, MakeFont(family, h, true), VerticalGradient(box, top, bottom), outline,
                   std::max(1.0, h / 40.0), QColor(0, 0, 0, 120));
    return image;
}

QVector<QImage> SpinningSuits(int w, int h, int frames, const QColor& glow) {
    QVector<QImage> out;
    const QColor ink[4] = {QColor(220, 0, 0), QColor(220, 0, 0), QColor(20, 20, 20), QColor(20, 20, 20)};
    for (int f = 0; f < frames; ++f) {
        QImage image = NewImage(w, h);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF c(w / 2.0, h / 2.0);
        QRadialGradient g(c, std::min(w, h) / 2.0);
        g.setColorAt(0, glow);
        g.setColorAt(1, QColor(glow.red(), glow.green(), glow.blue(), 0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(c, w / 2.0, h / 2.0);
        for (int s = 0; s < 4; ++s) {
            // The four suits sit a quarter turn apart and all advance 1/frames of a turn per
            // frame.
            const qreal a = 2 * M_PI * (f / static_cast<qreal>(frames) + s / 4.0);
            // Depth runs from 0.5 to 1.0 with sin a. Because y points down, the suit at the bottom
            // of the orbit is the largest; a = pi/2 gives depth 1.
            const qreal depth = 0.75 + 0.25 * std::sin(a);
            const qreal size = std::min(w, h) * 0.28 * depth;
            // A flattened orbit, 0.28 w across and 0.18 h high.
            const QPointF at = c + QPointF(std::cos(a) * w * 0.28, std::sin(a) * h * 0.18);
            FillFitted(p, SuitPath(s), QRectF(at.x() - size / 2, at.y() - size / 2, size, size), ink[s],
                       QPen(Qt::white, 1.5));
        }
        out << image;
    }
    return out;
}

QVector<QImage> FannedCards(int w, int h, int frames) {
    QVector<QImage> out;
    const CardLook look;
    // The cards are drawn at the picture's own scale (160 x 200 is 1), so a
    // larger picture has sharper cards, not enlarged ones.
    const qreal k = w / 160.0;
    // w = 320 gives k = 2 and cards of 120 x 164.
    const int cw = qRound(60 * k), ch = qRound(82 * k);
    const QImage cards[5] = {DrawFace(look, 0, 13, cw, ch, true), DrawFace(look, 3, 12, cw, ch, true),
                             DrawFace(look, 1, 11, cw, ch, true), DrawFace(look, 2, 10, cw, ch, true),
                             DrawFace(look, 0, 9, cw, ch, true)};
    for (int f = 0; f < frames; ++f) {
        QImage image = NewImage(w, h);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // open is 0 at frame 0, reaches 1 at frames/2 and returns, so the fan opens and closes
        // once per loop.
        const qreal open = 0.5 - 0.5 * std::cos(2 * M_PI * f / frames);
        for (int i = 0; i < 5; ++i) {
            p.save();
            p.translate(w / 2.0, h * 0.78);
            // When the fan is fully open, the cards turn by -32, -16, 0, 16 and 32 degrees about a
            // pivot at 78% of the height. The -30k offset puts each card's horizontal centre on
            // the pivot.
            p.rotate((i - 2) * 16 * open);
            p.drawImage(QPointF(-30 * k, -90 * k), cards[i]);
            p.restore();
        }
        out << image;
    }
    return out;
}

QVector<QImage> Siren(int w, int h, int frames, const QColor& colour) {
    QVector<QImage> out;
    for (int f = 0; f < frames; ++f) {
        QImage image = NewImage(w, h);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // Even frames are lit and odd frames dark, so the light changes on every frame.
        const bool on = f % 2 == 0;
        const QRectF dome(w * 0.18, h * 0.18, w * 0.64, h * 0.62);
        QRadialGradient g(dome.center(), w * 0.5);
        g.setColorAt(0, on ? colour.lighter(180) : colour.darker(110));
        g.setColorAt(1, on ? colour : colour.darker(180));
        p.setPen(QPen(colour.darker(250), 1));
        p.setBrush(g);
        // Doubling the height makes the upper half of the ellipse fill the dome rect exactly, so
        // the 0 to 180 degree chord draws a half dome standing on the base.
        p.drawChord(dome.adjusted(0, 0, 0, dome.height()), 0, 180 * 16);
        p.setBrush(QColor(80, 80, 80));
        p.drawRect(QRectF(w * 0.12, h * 0.80, w * 0.76, h * 0.16));
        if (on) {
            p.setPen(QPen(colour.lighter(150), 1.5));
            p.drawLine(QPointF(w * 0.08, h * 0.30), QPointF(w * 0.0, h * 0.20));
            p.drawLine(QPointF(w * 0.92, h * 0.30), QPointF(w * 1.0, h * 0.20));
            p.drawLine(QPointF(w * 0.5, h * 0.10), QPointF(w * 0.5, 0));
        }
        out << image;
    }
    return out;
}

QVector<QImage> Fireworks(int w, int h, int frames, const QColor& colour, quint32 seed) {
    QVector<QImage> out;
    QRandomGenerator rng(seed);
    struct Burst { QPointF c; int start; QColor colour; };
    QVector<Burst> bursts;
    // Five bursts at random spots within 20-80% of the width and 20-70% of the height. Each starts
    // at a random frame, and each hue is 60 beyond the last.
    for (int i = 0; i < 5; ++i)
        bursts.push_back({QPointF(w * (0.2 + rng.bounded(0.6)), h * (0.2 + rng.bounded(0.5))), static_cast<int>(rng.bounded(frames)),
                          QColor::fromHsv((colour.hue() + i * 60) % 360, 200, 255)});
    for (int f = 0; f < frames; ++f) {
        QImage image = NewImage(w, h);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        for (const Burst& b : bursts) {
            // Age wraps around the loop: with 20 frames, start 15 and f 3, age is (3 - 15 + 20) %
            // 20 = 8.
            const int age = (f - b.start + frames) % frames;
            // A burst shows for half the loop after its start, and its radius grows toward half
            // the shorter side.
            if (age > frames / 2) continue;
            const qreal r = age * std::min(w, h) / static_cast<qreal>(frames);
            p.setPen(QPen(b.colour, 2));
            for (int k = 0; k < 12; ++k) {
                const qreal a = k * M_PI / 6;
                const QPointF d(std::cos(a), std::sin(a));
                p.drawLine(b.c + d * r * 0.6, b.c + d * r);
            }
        }
        out << image;
    }
    return out;
}

QVector<QImage> BouncingBadge(int w, int h, int frames, const QColor& colour, const QString& text) {
    QVector<QImage> out;
    for (int f = 0; f < frames; ++f) {
        QImage image = NewImage(w, h);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal t = f / static_cast<qreal>(frames);
        // |sin| peaks twice per cycle, so the badge bounces twice per loop, rising up to 12% of
        // the height. With 12 frames, frame 3 is at the top.
        const qreal lift = std::abs(std::sin(2 * M_PI * t)) * h * 0.12;
        const qreal s = std::min(w, h) * 0.8;
        // The badge is 80% of the shorter side, centred, lowered by 6% and raised by the bounce,
        // while the shadow below stays still.
        const QRectF r((w - s) / 2, (h - s) / 2 - lift + h * 0.06, s, s);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 50));
        p.drawEllipse(QRectF(w * 0.25, h * 0.88, w * 0.5, h * 0.08));
        DrawGlassPanel(p, r, s * 0.3, colour, colour.darker(200));
        DrawFittedText(p, r.adjusted(s * 0.15, s * 0.2, -s * 0.15, -s * 0.2), text, MakeFont("DejaVu Sans", qRound(s), true),
                       Qt::white, colour.darker(250), s / 40);
        out << image;
    }
    return out;
}

QImage Ribbon(int w, int h, const QColor& colour) {
    QImage image = NewImage(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath band;
    // n is the notch depth, 35% of the height; it is cut into both ends at the middle of the band,
    // which runs from 20% to 90% of h.
    const qreal n = h * 0.35;
    band.moveTo(0, h * 0.2);
    band.lineTo(w, h * 0.2);
    band.lineTo(w - n, h * 0.55);
    band.lineTo(w, h * 0.9);
    band.lineTo(0, h * 0.9);
    band.lineTo(n, h * 0.55);
    band.closeSubpath();
    p.setPen(QPen(colour.darker(200), 2));
    p.setBrush(VerticalGradient(QRectF(0, 0, w, h), colour.lighter(140), colour.darker(130)));
    p.drawPath(band);
    QPainterPath inner;
    // The inner panel keeps 1.3 n from each end so that it clears the notches.
    inner.addRect(QRectF(n * 1.3, h * 0.25, w - 2.6 * n, h * 0.6));
    p.setBrush(VerticalGradient(QRectF(0, h * 0.25, w, h * 0.6), colour.lighter(160), colour));
    p.drawPath(inner);
    return image;
}

}  // namespace assetgen
