/*
 * Paints a pill-shaped push button out of a left cap, a right cap and a middle part, then the
 * caption, an optional glyph and a focus mark. The cap and middle pictures come from LoadPicture
 * under a root shared by every button, or are drawn by DrawnPicture when missing, and CapPicture
 * caches them. For other colour schemes or a lightness above zero they are recoloured channel by
 * channel through Scheme and Lighten. paintEvent calls DrawButton, which builds the pill in an
 * image at the device's pixel ratio, greys it out when the button is disabled, and then draws the
 * caption, shrunk to fit the room between the caps. For the heights 30, 45 and 60 the classic look
 * fills the middle one row at a time from the colour tables; any other height scales the cap
 * pictures.
 */
#include "widgets/button.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include "table/layout.h"
#include "widgets/resources.h"

namespace widgets {
namespace {

// Shared by all buttons; changing it affects only pictures not already in the cache, whose key
// includes the root.
QString pictureRoot = ":";

// One colour per pixel row of the middle part for the heights 30, 45 and 60; each table has height
// − 1 entries, matching the rows 0 to h − 2 that DrawButton fills.
constexpr QRgb Lines30[29] = {
    0x800000, 0x110000, 0x875B5B, 0xE8ADAD, 0xDFA3A3, 0xD79999, 0xCF9191, 0xC88888, 0xC27F7F, 0xBC7575,
    0xB86C6C, 0xB46363, 0xB25959, 0xB05050, 0x982424, 0x880000, 0x900000, 0x990000, 0xA10000, 0xAA0000,
    0xB20000, 0xBB0000, 0xC30000, 0xCC0000, 0xD40000, 0xDD0000, 0xE50000, 0xEE0000, 0x800000};
constexpr QRgb Lines45[44] = {
    0x800000, 0x0B0000, 0x845D5D, 0xEFB4B4, 0xE9AFAF, 0xE3A9A9, 0xDDA2A2, 0xD79C9C, 0xD29696,
    0xCE9090, 0xC98B8B, 0xC48585, 0xC17F7F, 0xBD7979, 0xBA7373, 0xB76D6D, 0xB56767, 0xB26161,
    0xB25B5B, 0xB05555, 0xB04F4F, 0xAF4A4A, 0x992222, 0x880000, 0x8D0000, 0x930000, 0x990000,
    0x9E0000, 0xA40000, 0xAA0000, 0xAF0000, 0xB50000, 0xBB0000, 0xC00000, 0xC60000, 0xCC0000,
    0xD10000, 0xD70000, 0xDD0000, 0xE30000, 0xE80000, 0xEE0000, 0xF40000, 0x800000};
constexpr QRgb Lines60[59] = {
    0x800000, 0x090000, 0x835E5E, 0xF3B7B7, 0xEDB2B2, 0xE8AEAE, 0xE4A9A9, 0xE0A5A5, 0xDB9F9F, 0xD69C9C,
    0xD29797, 0xCE9393, 0xCA8E8E, 0xC78A8A, 0xC48686, 0xC18181, 0xBE7D7D, 0xBD7878, 0xB97474, 0xB76F6F,
    0xB56B6B, 0xB46666, 0xB16161, 0xB05D5D, 0xAF5959, 0xAE5454, 0xAD5050, 0xAC4B4B, 0xAC4747, 0x962121,
    0x840000, 0x880000, 0x8C0000, 0x900000, 0x940000, 0x990000, 0x9D0000, 0xA10000, 0xA50000, 0xAA0000,
    0xAE0000, 0xB20000, 0xB60000, 0xBB0000, 0xBF0000, 0xC30000, 0xC80000, 0xCC0000, 0xD00000, 0xD40000,
    0xD90000, 0xDD0000, 0xE10000, 0xE50000, 0xEA0000, 0xEE0000, 0xF20000, 0xF60000, 0x800000};

// Outline and Dots are indexed by the scheme's enum value in FocusOutlineColour and
// FocusDotColour.
constexpr QRgb Outline[8] = {qRgb(255, 200, 200), qRgb(200, 200, 255), qRgb(200, 255, 200),
                             qRgb(200, 255, 200), qRgb(255, 200, 200), qRgb(255, 255, 200),
                             qRgb(255, 128, 64),  qRgb(200, 175, 50)};
constexpr QRgb Dots[8] = {qRgb(255, 255, 0), qRgb(0, 0, 255),     qRgb(0, 0, 255),
                          qRgb(0, 255, 0),   qRgb(255, 0, 0),     qRgb(255, 255, 255),
                          qRgb(255, 255, 255), qRgb(220, 180, 255)};

// Euclidean distance in RGB from pure red (255, 0, 0); RecolourPixel treats anything closer than
// 180 as near red.
double DistanceFromRed(int r, int g, int b) {
    return std::sqrt(static_cast<double>((r - 255) * (r - 255) + g * g + b * b));
}

void Scheme(int& r, int& g, int& b, TColorSB scheme, bool nata, bool nearRed) {
    // The original channels are copied first, so each assignment reads unchanged values; e.g.
    // DGreen turns (200, 50, 30) into (50, 200, 30).
    const int R = r, G = g, B = b;
    switch (scheme) {
        case TColorSB::DRed: break;
        case TColorSB::DGreen: r = G; g = R; break;
        case TColorSB::DBlue: r = B; g = R; b = R; break;
        case TColorSB::DNavy: r = B; b = R; break;
        case TColorSB::DYellow: g = R; break;
        case TColorSB::DViolet: b = R; break;
        case TColorSB::DOrang:
            // Only pixels where red is the largest channel change; e.g. (200, 40, 40) gives b = 28
            // and g = 28 + Nearest(68.8) = 97.
            if (G < R && B < R) {
                b = table::Nearest(0.7 * B);
                g = b + table::Nearest(0.4 * (R - b));
            }
            break;
        case TColorSB::DCards:
            // Without nata every pixel is remapped; with nata only pixels near red change, so the
            // other parts of the picture keep their colours.
            if (!nata) {
                r = table::Nearest(0.7 * R);
                g = 0;
                b = R;
            } else if (nearRed) {
                r = table::Nearest(0.6 * R);
                g = table::Nearest(0.7 * G);
                b = R;
            }
            break;
    }
}

// Moves v toward 255 by k percent, e.g. v 100 with k 50 gives Nearest(177.5).
int Lighten(int v, int k) { return table::Nearest(v + (255 - v) * k / 100.0); }

// Red pill artwork for a cap or middle picture the resources do not hold:
// "R29_L" style names, old look "R", new look "Q".
QImage DrawnPicture(const QString& name) {
    // The name is parsed by position: character 0 is the look, characters 1–2 are the height and
    // everything from index 4 is the part, e.g. "R29_L" gives height 29 and part "L".
    const bool nata = name.startsWith('Q');
    const int h = name.mid(1, 2).toInt();
    const QString part = name.mid(4);
    // Heights other than 29 and 44 get the 17-pixel cap.
    const int capW = h == 29 ? 8 : h == 44 ? 13 : 17;
    const int w = part == "2" ? 2 : capW;
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, h);
    if (nata) {
        fill.setColorAt(0, QColor(255, 90, 90));
        fill.setColorAt(0.5, QColor(230, 0, 0));
        fill.setColorAt(1, QColor(170, 0, 0));
    } else {
        fill.setColorAt(0, QColor(232, 173, 173));
        fill.setColorAt(0.45, QColor(176, 80, 80));
        fill.setColorAt(0.5, QColor(136, 0, 0));
        fill.setColorAt(1, QColor(238, 0, 0));
    }
    QPainterPath shape;
    if (part == "2") {
        shape.addRect(0, 0, w, h);
    } else {
        // Half of a rounded end; the right cap is its mirror.
        const double x = part == "L" ? 0 : -capW;
        // The rounded rectangle is twice as wide as the cap with end radii that make a semicircle;
        // at x 0 the image holds its left half, and at −capW its right half.
        shape.addRoundedRect(QRectF(x + 0.5, 0.5, 2.0 * capW - 1, h - 1), capW - 0.5, h / 2.0 - 0.5);
    }
    p.setPen(QPen(QColor(128, 0, 0), 1));
    p.setBrush(fill);
    p.drawPath(shape);
    return image;
}

QImage CapPicture(const QString& name) {
    // Function-local cache that lives for the whole program and is shared by every button; a drawn
    // fallback is stored too, so the lookup on disk happens once per key.
    static QHash<QString, QImage> cache;
    const QString key = pictureRoot + "/" + name;
    if (const auto found = cache.constFind(key); found != cache.constEnd()) {
        return *found;
    }
    QImage picture = LoadPicture(pictureRoot, name);
    if (picture.isNull()) {
        picture = DrawnPicture(name);
    }
    cache.insert(key, picture);
    return picture;
}

}  // namespace

QFont FittedFont(const QFont& font, const QString& caption, int room) {
    const int wide = QFontMetrics(font).horizontalAdvance(caption);
    // A zero or negative room means no limit, and the font comes back unchanged.
    if (room <= 0 || wide <= room) {
        return font;
    }
    // A caption wider than the button (a long word in another language)
    // is drawn smaller rather than cut at both ends.
    QFont smaller = font;
    // Shrinks by 1 pixel, or by 0.5 point for point-sized fonts, and stops at 6 px or 5 pt or
    // after 40 steps; the result may still be wider than the room.
    for (int step = 0; step < 40 && QFontMetrics(smaller).horizontalAdvance(caption) > room; ++step) {
        if (smaller.pixelSize() > 0) {
            if (smaller.pixelSize() <= 6) {
                break;
            }
            smaller.setPixelSize(smaller.pixelSize() - 1);
        } else {
            if (smaller.pointSizeF() <= 5) {
                break;
            }
            smaller.setPointSizeF(smaller.pointSizeF() - 0.5);
        }
    }
    return smaller;
}

// Expects premultiplied pixels, as in DrawButton's work image; fully transparent pixels stay as
// they are.
void GreyOut(QImage& picture) {
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = line[x];
            const int alpha = qAlpha(pixel);
            if (alpha == 0) {
                continue;
            }
            // Premultiplied: the grey is lifted towards white in proportion to alpha.
            const int grey = qGray(pixel);
            // Every channel stays at or below alpha, so the pixel stays valid premultiplied data;
            // e.g. opaque grey 100 becomes 100 + 155 × 15 / 100 = 123.
            const int lifted = grey + (alpha - grey) * 15 / 100;
            line[x] = qRgba(lifted, lifted, lifted, alpha);
        }
    }
}

QRgb RecolourPixel(QRgb pixel, TColorSB scheme, bool nata, int kLight) {
    int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
    // Nearness to red is measured on the original colour, before the scheme changes it.
    const bool nearRed = DistanceFromRed(r, g, b) < 180;
    Scheme(r, g, b, scheme, nata, nearRed);
    // In the nata look only near-red pixels are lightened; alpha is kept as it was.
    if (kLight != 0 && (!nata || nearRed)) {
        r = Lighten(r, kLight);
        g = Lighten(g, kLight);
        b = Lighten(b, kLight);
    }
    return qRgba(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255), qAlpha(pixel));
}

QRgb RecolourLineColour(QRgb colour, TColorSB scheme, int kLight) {
    int r = qRed(colour), g = qGreen(colour), b = qBlue(colour);
    // Line colours always count as near red and as the classic look, and come back fully opaque.
    Scheme(r, g, b, scheme, false, true);
    if (kLight != 0) {
        r = Lighten(r, kLight);
        g = Lighten(g, kLight);
        b = Lighten(b, kLight);
    }
    return qRgb(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
}

QImage RecolourPicture(const QImage& picture, TColorSB scheme, bool nata, int kLight) {
    // Converted to non-premultiplied ARGB32, so the channel arithmetic works on straight colours.
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            line[x] = RecolourPixel(line[x], scheme, nata, kLight);
        }
    }
    return image;
}

QImage SmoothResample(const QImage& picture, int tw, int th) {
    const int sw = picture.width();
    const int sh = picture.height();
    // Images narrower or shorter than 2 pixels on either side, source or target, are returned
    // unscaled, which keeps y0 + 1 and x0 + 1 meaningful.
    if (sw < 2 || sh < 2 || tw < 2 || th < 2) {
        return picture;
    }
    const QImage src = picture.convertToFormat(QImage::Format_ARGB32);
    QImage out(tw, th, QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    for (int y = 0; y < th; ++y) {
        const float sy = static_cast<float>(y) * (sh - 1) / th;
        const int y0 = static_cast<int>(sy);
        const float fy = sy - y0;
        const int y1 = std::min(y0 + 1, sh - 1);
        auto* target = reinterpret_cast<QRgb*>(out.scanLine(y));
        const auto* top = reinterpret_cast<const QRgb*>(src.constScanLine(y0));
        const auto* bottom = reinterpret_cast<const QRgb*>(src.constScanLine(y1));
        for (int x = 0; x < tw; ++x) {
            // Bilinear sampling: e.g. sw 8 and tw 9 put x 4 at sx = 28 / 9 ≈ 3.11, mixing columns
            // 3 and 4 with weights 0.89 and 0.11.
            const float sx = static_cast<float>(x) * (sw - 1) / tw;
            const int x0 = static_cast<int>(sx);
            const float fx = sx - x0;
            const int x1 = std::min(x0 + 1, sw - 1);
            // The four weights add up to 1, so a uniform area keeps its colour and alpha.
            const float w00 = (1 - fx) * (1 - fy), w10 = fx * (1 - fy), w01 = (1 - fx) * fy, w11 = fx * fy;
            auto mix = [&](int (*channel)(QRgb)) {
                return table::Nearest(w00 * channel(top[x0]) + w10 * channel(top[x1]) + w01 * channel(bottom[x0]) +
                               w11 * channel(bottom[x1]));
            };
            target[x] = qRgba(mix(qRed), mix(qGreen), mix(qBlue), mix(qAlpha));
        }
    }
    return out;
}

QRgb MiddleLineColour(int height, int y) {
    // Any height other than 30 or 45 uses the 60-row table; y is clamped into that table's range.
    const QRgb* table = height == 30 ? Lines30 : height == 45 ? Lines45 : Lines60;
    const int count = height == 30 ? 29 : height == 45 ? 44 : 59;
    // The tables hold RGB only; the OR sets full alpha.
    return 0xFF000000 | table[std::clamp(y, 0, count - 1)];
}

QColor FocusOutlineColour(TColorSB scheme) { return QColor::fromRgb(Outline[static_cast<int>(scheme)]); }
QColor FocusDotColour(TColorSB scheme) { return QColor::fromRgb(Dots[static_cast<int>(scheme)]); }

// The cap scales with the height inside its band, e.g. 36 gives Nearest(13 × 36 / 45) =
// Nearest(10.4) and 30 gives 8.
int CapWidth(int height) {
    const int base = height <= 30 ? 8 : height <= 45 ? 13 : 17;
    const int reference = height <= 30 ? 30 : height <= 45 ? 45 : 60;
    return table::Nearest(static_cast<double>(base) * height / reference);
}

void TQulCardsButton::SetPictureRoot(const QString& root) { pictureRoot = root; }

TQulCardsButton::TQulCardsButton(QWidget* parent) : QPushButton(parent) {
    resize(100, 30);
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
}

TQulCardsButton::TQulCardsButton(const QString& caption, QWidget* parent) : TQulCardsButton(parent) {
    setText(caption);
}

void TQulCardsButton::SetColorSB(TColorSB scheme) {
    if (scheme != FColorSB) {
        FColorSB = scheme;
        update();
    }
}

void TQulCardsButton::SetKLightSB(int percent) {
    // The percentage is clamped to 0–100 before comparing, and a repaint is asked for only on a
    // real change.
    percent = std::clamp(percent, 0, 100);
    if (percent != FKLightSB) {
        FKLightSB = percent;
        update();
    }
}

void TQulCardsButton::SetHeightSB(THeightSB height) {
    FHeightSB = height;
    // Only the height changes; the width is kept.
    resize(width(), height == THeightSB::D30 ? 30 : height == THeightSB::D45 ? 45 : 60);
    update();
}

void TQulCardsButton::DrawButton(QPainter& target, bool pressed, bool focusMark) {
    const int h = height();
    const int W = width();
    // When pressed, the whole face and the caption move one pixel right and down.
    const int c = pressed ? 1 : 0;
    // n is nonzero only for the exact heights 30, 45 and 60; any other height takes the
    // scaled-picture path below.
    const int n = h == 30 ? 1 : h == 45 ? 2 : h == 60 ? 3 : 0;
    const QString band = h <= 30 ? "29" : h <= 45 ? "44" : "59";
    const int base = h <= 30 ? 8 : h <= 45 ? 13 : 17;
    const int capW = CapWidth(h);
    const QString prefix = (FNata ? "Q" : "R") + band;
    // The default red scheme at zero lightness uses the pictures as loaded, with no per-pixel
    // pass.
    const bool recolour = FColorSB != TColorSB::DRed || FKLightSB != 0;
    auto picture = [&](const QString& part) {
        const QImage raw = CapPicture(prefix + part);
        return recolour ? RecolourPicture(raw, FColorSB, FNata, FKLightSB) : raw;
    };

    // The pill is drawn at the screen's own pixels: on a scaled screen a
    // pill drawn at 1x and enlarged turned each seam into a wide line.
    const qreal ratio = target.device() ? target.device()->devicePixelRatioF() : 1.0;
    QImage work(table::Nearest(W * ratio), table::Nearest(h * ratio), QImage::Format_ARGB32_Premultiplied);
    work.setDevicePixelRatio(ratio);
    work.fill(Qt::transparent);
    {
        QPainter p(&work);
        p.setRenderHint(QPainter::SmoothPixmapTransform, ratio != 1.0);
        const QImage left = picture("_L");
        const QImage right = picture("_R");
        // At exact heights, or with FSmooth off, the caps are stretched by QPainter; otherwise
        // SmoothResample scales them first.
        if (n != 0 || !FSmooth) {
            p.drawImage(QRect(0, 0, capW, h - 1), left);
            p.drawImage(QRect(W - capW - 1, 0, capW, h - 1), right);
        } else {
            p.drawImage(0, 0, SmoothResample(left, capW, h - 1));
            p.drawImage(W - capW - 1, 0, SmoothResample(right, capW, h - 1));
        }
        if (n != 0 && !FNata && FColorSB != TColorSB::DCards) {
            // Each middle line fills the pixels base .. W - base - 2 exactly; a
            // rectangle, unlike a line's end, meets the right cap at any scale.
            for (int y = 0; y <= h - 2; ++y) {
                p.fillRect(QRect(base, y, W - 2 * base - 1, 1),
                           QColor::fromRgb(RecolourLineColour(MiddleLineColour(h, y), FColorSB, FKLightSB)));
            }
        } else {
            // Covers the span from capW to W − capW with the stretched middle picture.
            p.drawImage(QRect(capW, 0, W - 2 * capW, h - 1), picture("_2"));
        }
        const QIcon glyph = icon();
        if (!glyph.isNull()) {
            const QSize size = iconSize();
            // Example: height 30 insets the glyph 15 pixels from the chosen end, and a 16-pixel
            // glyph gets y = Nearest(6.5).
            const int inset = n == 0 ? table::Nearest(1.6 * capW) : n == 1 ? 15 : n == 2 ? 18 : 20;
            const int y = table::Nearest((h - size.height() - 1) / 2.0);
            const int x = layout_ == GlyphLayout::Left    ? inset
                          : layout_ == GlyphLayout::Right ? W - size.width() - inset
                                                          : table::Nearest((W - size.width()) / 2.0);
            p.drawPixmap(x, y, glyph.pixmap(size, isEnabled() ? QIcon::Normal : QIcon::Disabled));
        }
    }
    // Greying comes after the glyph is drawn, so the glyph turns grey along with the pill.
    if (!isEnabled() && FGrayDis) {
        // A button that cannot be pressed shows it: the pill turns to a
        // light grey of its own brightness.
        GreyOut(work);
    }
    target.drawImage(c, c, work);

    // Disabled overrides hover: a greyed button always gets light grey, and one with FGrayDis off
    // keeps its normal font colour.
    QColor colour = fontColour_;
    if (FLightFont && FMouseInPos) {
        colour = FColorMouse;
    }
    if (!isEnabled()) {
        colour = FGrayDis ? QColor(192, 192, 192) : fontColour_;
    }
    QRect textRect = rect().translated(c, c);
    if (FNata) {
        textRect.translate(0, -1);
    }
    target.setPen(colour);
    // The room is the width between the caps less 2, e.g. W 100 at height 30 leaves 100 − 16 − 2 =
    // 82 pixels.
    target.setFont(FittedFont(font(), text(), W - 2 * capW - 2));
    if (margin_ == -1) {
        target.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, text());
    } else {
        // With a margin set, the caption is left-aligned; a glyph on the left or right pushes that
        // edge past the glyph by its width plus a gap tied to the height.
        if (!icon().isNull()) {
            const int gap = iconSize().width() + (n == 0 ? capW + 10 : n == 1 ? 25 : n == 2 ? 28 : 30);
            if (layout_ == GlyphLayout::Left) {
                textRect.setLeft(textRect.left() + gap);
            } else if (layout_ == GlyphLayout::Right) {
                textRect.setRight(textRect.right() - gap);
            }
        }
        target.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
    }
    // The callback runs after the caption and before the focus mark, with the same one-pixel press
    // offset.
    if (OnDrawButton) {
        OnDrawButton(this, rect().translated(c, c), pressed);
    }
    if (!focusMark || !FKontur) {
        return;
    }
    target.save();
    target.setRenderHint(QPainter::Antialiasing, false);
    if (!FNata) {
        int across, down, corner;
        // At exact heights the outline insets are fixed; other heights derive them from the cap
        // width and a radius step r, with a corner of 2r giving a corner radius of r.
        if (n != 0) {
            across = n == 1 ? 7 : n == 2 ? 9 : 11;
            down = n == 1 ? 4 : n == 2 ? 5 : 6;
            corner = across;
        } else {
            const int r = h <= 20 ? 3 : h <= 30 ? 4 : h <= 60 ? 5 : 6;
            across = table::Nearest(0.8 * capW);
            down = r;
            corner = 2 * r;
        }
        target.setPen(FocusOutlineColour(FColorSB));
        target.setBrush(Qt::NoBrush);
        target.drawRoundedRect(QRect(c + across, c + down, W - 2 * across - 1, h - 2 * down - 1),
                               corner / 2.0, corner / 2.0);
    } else {
        // The nata look marks focus with two dots of diameter d, centred vertically and placed the
        // same distance in from each end.
        const int d = h <= 20 ? 3 : h <= 30 ? 4 : h <= 45 ? 5 : h <= 60 ? 6 : 7;
        const int inset = n == 0 ? capW : n == 1 ? 10 : n == 2 ? 13 : 15;
        const int top = c + table::Nearest(h / 2.0 - d / 2.0);
        target.setPen(Qt::NoPen);
        target.setBrush(FocusDotColour(FColorSB));
        target.drawEllipse(QRect(c + inset, top, d, d));
        target.drawEllipse(QRect(W + c - inset - d, top, d, d));
    }
    // Restores the pen, brush and antialias setting changed for the focus mark.
    target.restore();
}

void TQulCardsButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // IsFocused is also true for a default button, yet the focus mark needs real focus, since
    // hasFocus() && IsFocused is true only when hasFocus() is.
    IsFocused = hasFocus() || isDefault();
    DrawButton(p, isDown(), hasFocus() && IsFocused);
}

void TQulCardsButton::enterEvent(QEnterEvent* event) {
    // The hover flag changes only the caption colour, which is why a repaint follows.
    FMouseInPos = true;
    update();
    emit MouseEnter();
    QPushButton::enterEvent(event);
}

void TQulCardsButton::leaveEvent(QEvent* event) {
    FMouseInPos = false;
    update();
    emit MouseLeave();
    QPushButton::leaveEvent(event);
}

void TQulCardsButton::changeEvent(QEvent* event) {
    QPushButton::changeEvent(event);
    // A change of enabled state switches the grey look, and a font change alters the fitted
    // caption, so both need a repaint.
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::FontChange) {
        update();
    }
}

}  // namespace widgets
