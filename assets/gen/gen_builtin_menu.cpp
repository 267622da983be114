/*
 * Draws the menu, clock, icon, medal, button and caption pictures and adds each to the resource
 * set under a fixed name and a group label. Helpers in the anonymous namespace each return one
 * image or a list of animation frames; the two exported functions call them and shared drawing
 * functions from the included headers, passing still images to AddPng and frame lists to AddGif.
 * The only shared data is kLanguageCodes, whose order must match the caption text tables.
 */
#include "gen/builtin.h"

#include "gen/art.h"
#include "gen/cards.h"
#include "gen/pictures.h"

#include <QRandomGenerator>
#include <QtMath>

namespace assetgen {

namespace {

// Index i goes with entry i of capText, eliteText and netText; index 5 is the one drawn with the
// other font family.
const char* const kLanguageCodes[8] = {"Eng", "Rus", "Deu", "Fra", "Spa", "Chi", "Ita", "Cze"};

// Seven-segment digit (0..9, 10 = minus, 11 = blank) in a w x h cell.
void DrawSegmentDigit(QPainter& p, const QRectF& r, int digit, const QColor& on) {
    // Bit s of an entry decides whether lines[s] is lit, so the bit order must follow the order of
    // the lines array below. digit is used as an index with no range check and must be 0..11.
    static const int segments[12] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F, 0x40, 0x00};
    // The stroke is a fifth of the cell width, 3.2 px in Digit's 16-wide cell; every segment end
    // is inset by half of it so the round caps stay inside the cell.
    const qreal t = r.width() * 0.2;
    const qreal x0 = r.left() + t / 2, x1 = r.right() - t / 2;
    // y1 is the cell's vertical centre, shared by the two right verticals, the two left verticals
    // and the middle bar, so all seven segments meet on it.
    const qreal y0 = r.top() + t / 2, y1 = r.center().y(), y2 = r.bottom() - t / 2;
    const QLineF lines[7] = {{x0, y0, x1, y0}, {x1, y0, x1, y1}, {x1, y1, x1, y2}, {x0, y2, x1, y2},
                             {x0, y1, x0, y2}, {x0, y0, x0, y1}, {x0, y1, x1, y1}};
    // Unlit segments are drawn too, in the same colour at alpha 35, so the full figure-eight shows
    // faintly behind the lit ones.
    QColor off = on;
    off.setAlpha(35);
    for (int s = 0; s < 7; ++s) {
        p.setPen(QPen((segments[digit] >> s) & 1 ? on : off, t, Qt::SolidLine, Qt::RoundCap));
        const QLineF l = lines[s];
        // Each segment is shortened at both ends by 0.6 t along its own direction, 1.92 px for t =
        // 3.2, so the round caps of neighbouring segments leave a gap at the corners. The max with
        // 1 keeps a zero-length line from dividing by zero.
        const QPointF d = (l.p2() - l.p1()) * (t * 0.6 / std::max<qreal>(1, l.length()));
        p.drawLine(l.p1() + d, l.p2() - d);
    }
}

// The 16 x 30 digit cell leaves a one-pixel margin on every side of the 18 x 32 image.
QImage Digit(int digit, const QColor& colour) {
    QImage image = NewImage(18, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    DrawSegmentDigit(p, QRectF(1, 1, 16, 30), digit, colour);
    return image;
}

// The left and right pictures share all metal shapes; left only changes the lower colour of the
// candle wax.
QImage Candlestick(bool left) {
    QImage image = NewImage(100, 200);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor brass(200, 160, 60);
    // The gradient spans the full 100 px width, so the stem, arms, base and dishes share one
    // shading from dark edges to a light middle.
    const QLinearGradient metal = [&] {
        QLinearGradient g(0, 0, 100, 0);
        g.setColorAt(0, brass.darker(150));
        g.setColorAt(0.5, brass.lighter(140));
        g.setColorAt(1, brass.darker(160));
        return g;
    }();
    p.setPen(QPen(brass.darker(220), 1.2));
    p.setBrush(metal);
    p.drawRect(QRectF(47, 70, 6, 100));
    QPainterPath arms;
    arms.moveTo(26, 78);
    // The arms run from the outer candles' bottoms at x 26 and 74, y 78, down below y 100 and back
    // up, passing behind the stem.
    arms.cubicTo(26, 110, 74, 110, 74, 78);
    // The arms are stroked with the gradient as a 5 px pen and no fill; pen and brush are then
    // restored because the base and candles need both outline and fill again.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(metal, 5));
    p.drawPath(arms);
    p.setPen(QPen(brass.darker(220), 1.2));
    p.setBrush(metal);
    p.drawEllipse(QRectF(30, 168, 40, 14));
    p.drawRect(QRectF(28, 176, 44, 12));
    p.drawEllipse(QRectF(20, 184, 60, 14));
    // Candles: their wicks sit just under the flame pictures at (16,15), (41,1), (66,15).
    const QRectF candles[3] = {QRectF(21, 44, 10, 34), QRectF(46, 30, 10, 40), QRectF(71, 44, 10, 34)};
    // Each candle gets a metal dish across its bottom, a wax body and a 3 px wick above its top;
    // the pen is reset at the end so the next dish is outlined in brass again.
    for (const QRectF& c : candles) {
        p.setBrush(metal);
        p.drawEllipse(QRectF(c.left() - 5, c.bottom() - 3, c.width() + 10, 7));
        p.setBrush(VerticalGradient(c, QColor(255, 252, 235), left ? QColor(235, 225, 190) : QColor(240, 220, 200)));
        p.drawRect(c);
        p.setPen(QPen(QColor(40, 30, 20), 1.2));
        p.drawLine(QPointF(c.center().x(), c.top()), QPointF(c.center().x(), c.top() - 3));
        p.setPen(QPen(brass.darker(220), 1.2));
    }
    return image;
}

QImage FlameStrip() {
    // Six 20 x 30 flame frames on the list's transparent green.
    QImage strip(120, 30, QImage::Format_ARGB32_Premultiplied);
    // The strip is filled before painting and antialiasing is never enabled here, so every pixel
    // outside the flames stays exactly (0, 128, 0) and flame edges do not blend into nearby
    // greens.
    strip.fill(QColor(0, 128, 0));
    QPainter p(&strip);
    for (int f = 0; f < 6; ++f) {
        // The sway follows a sine over the six frames, one full period, so frame 5 leads back into
        // frame 0; the height uses twice the angle and so repeats every three frames. Frame 0
        // gives sway 0 and height 25, frame 1 sway about 2.6 and height 20.5.
        const qreal sway = std::sin(f * M_PI / 3) * 3;
        const qreal height = 22 + std::cos(f * M_PI / 3 * 2) * 3;
        const qreal cx = f * 20 + 10;
        QPainterPath flame;
        // Both curves run from the swaying tip to the base point (cx, 29), one on each side,
        // closing a teardrop that leans with the tip while its base stays fixed.
        flame.moveTo(cx + sway, 29 - height);
        flame.cubicTo(cx + 7, 29 - height * 0.5, cx + 6, 29, cx, 29);
        flame.cubicTo(cx - 6, 29, cx - 7, 29 - height * 0.5, cx + sway, 29 - height);
        // The gradient is centred near the base, so the flame is pale at the bottom and turns
        // orange towards the tip, 12 px away.
        QRadialGradient g(QPointF(cx, 24), 12);
        g.setColorAt(0, QColor(255, 255, 220));
        g.setColorAt(0.5, QColor(255, 210, 60));
        g.setColorAt(1, QColor(230, 90, 10));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawPath(flame);
        p.setBrush(QColor(120, 160, 255));
        p.drawEllipse(QPointF(cx, 26), 2, 2.5);
    }
    return strip;
}

QVector<QImage> ShimmerText(int w, int h, int frames, const QString& text) {
    QVector<QImage> out;
    for (int f = 0; f < frames; ++f) {
        QImage image = NewImage(w, h);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // The gradient's start moves 3w/frames per frame, from -w to 2w - 3w/frames, so the light
        // band sweeps across the text and leaves it again: for w = 200 and 16 frames, x runs from
        // -200 to 362.5 in steps of 37.5.
        const qreal x = -w + 3.0 * w * f / frames;
        QLinearGradient g(x, 0, x + w, h);
        g.setColorAt(0, QColor(200, 140, 20));
        g.setColorAt(0.5, QColor(255, 250, 200));
        g.setColorAt(1, QColor(200, 140, 20));
        DrawFittedText(p, QRectF(4, 4, w - 8, h - 8), text, MakeFont("DejaVu Serif", h, true), g, QColor(90, 50, 0), 1.2,
                       QColor(0, 0, 0, 100));
        out << image;
    }
    return out;
}

// The background is a vertical gradient of back, lighter at the top and darker at the bottom; head
// and shoulders are translucent white over it.
QImage Silhouette(int w, int h, const QColor& back, bool woman) {
    QImage image = NewImage(w, h, back);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(image.rect(), VerticalGradient(QRectF(0, 0, w, h), back.lighter(130), back.darker(120)));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 200));
    // Only the woman's picture gets this larger ellipse behind the head, which reads as hair.
    if (woman) p.drawEllipse(QRectF(w * 0.26, h * 0.12, w * 0.48, h * 0.44));
    p.drawEllipse(QRectF(w * 0.32, h * 0.18, w * 0.36, h * 0.32));
    // Qt angles count sixteenths of a degree, so this is the upper half of an ellipse centred at
    // 0.96 h; its flat side lies near the bottom edge.
    p.drawChord(QRectF(w * 0.12, h * 0.56, w * 0.76, h * 0.8), 0, 180 * 16);
    return image;
}

}  // namespace

// Every picture is stored under a fixed name, so the names and sizes here are what the game looks
// up.
void MakeMenuPictures(ResourceSet& set) {
    set.AddPng("GTitle", TitleLettering(600, 180, "Morvane", "DejaVu Serif", QColor(255, 240, 150), QColor(200, 120, 10),
                                        QColor(90, 30, 0)), "menu");
    // The title screen, and the same drawn at twice the size for the large
    // window and scaled screens.
    for (const int k : {1, 2}) {
        // Every coordinate and size is multiplied by k, so the X2 screen is drawn again at double
        // size rather than scaled up from the small one.
        QImage title = TableBackground(760 * k, 500 * k, 6, QColor(0, 100, 30), 5);
        QPainter p(&title);
        p.drawImage(80 * k, 40 * k, TitleLettering(600 * k, 180 * k, "Morvane", "DejaVu Serif", QColor(255, 240, 150),
                                                   QColor(200, 120, 10), QColor(90, 30, 0)));
        // FannedCards returns frames; frame 2 of a four-frame fan serves as the still picture on
        // the title screen.
        p.drawImage(300 * k, 230 * k, FannedCards(160 * k, 200 * k, 4)[2]);
        p.end();
        set.AddPng(k == 1 ? "GTitleScreen" : "GTitleScreenX2", title, "menu");
    }
    set.AddPng("GSvLeft", Candlestick(true), "menu");
    set.AddPng("GSvRight", Candlestick(false), "menu");
    set.AddPng("ImageList2", FlameStrip(), "menu");
    set.AddGif("GifMenu1", FannedCards(160, 200, 24), 8, "animations");
    set.AddGif("GifMenu2", SpinningSuits(160, 200, 24, QColor(255, 230, 120, 160)), 8, "animations");
    // Twice the size, for screens scaled above 1.
    set.AddGif("GifMenu1X2", FannedCards(320, 400, 24), 8, "animations");
    set.AddGif("GifMenu2X2", SpinningSuits(320, 400, 24, QColor(255, 230, 120, 160)), 8, "animations");
    set.AddGif("GSirenaB", Siren(30, 33, 4, QColor(40, 90, 255)), 25, "animations");
    set.AddGif("GSirenaR", Siren(30, 33, 4, QColor(240, 30, 30)), 25, "animations");
    set.AddGif("GEndBest", Fireworks(150, 150, 30, QColor(255, 200, 0), 1), 10, "animations");
    set.AddGif("GEndGood", Fireworks(150, 150, 30, QColor(100, 200, 255), 2), 10, "animations");
    set.AddGif("GEndBads", BouncingBadge(150, 150, 8, QColor(90, 90, 140), ":-("), 15, "animations");
    const struct { const char* name; const char* text; QColor colour; } clubs[6] = {
        {"GClubA", "R", QColor(200, 150, 0)}, {"GClubB", "\u2605", QColor(200, 40, 40)},
        {"GClubC", "PC", QColor(30, 120, 200)}, {"GClubE", "@", QColor(40, 160, 60)},
        {"GClubF", "\u2663", QColor(20, 100, 40)}, {"GClubG", "LAN", QColor(120, 40, 160)}};
    // The badge texts pass through fromUtf8 because some literals hold non-ASCII characters.
    for (const auto& c : clubs) set.AddGif(c.name, BouncingBadge(60, 60, 12, c.colour, QString::fromUtf8(c.text)), 8, "animations");
    set.AddGif("GTopTen", ShimmerText(200, 60, 16, "TOP 10"), 8, "animations");
    set.AddGif("GOpt", SpinningSuits(90, 120, 40, QColor(180, 200, 255, 150)), 8, "animations");

    set.AddPng("GClockBG", [] {
        QImage image = NewImage(115, 64);
        QPainter p(&image);
        DrawGlassPanel(p, QRectF(0, 0, 115, 64), 10, QColor(30, 40, 60), QColor(160, 160, 180));
        return image;
    }(), "clocks");
    // The blue clock set has digits only; the six coloured sets below also get a minus picture.
    for (int d = 0; d < 10; ++d) set.AddPng(QString("GBClock%1").arg(d), Digit(d, QColor(120, 220, 255)), "clocks");
    set.AddPng("GBClockP", [] {
        QImage image = NewImage(6, 16);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(120, 220, 255));
        p.drawEllipse(QRectF(0.5, 1, 5, 5));
        p.drawEllipse(QRectF(0.5, 10, 5, 5));
        return image;
    }(), "clocks");
    const struct { const char* prefix; QColor colour; } digitSets[6] = {
        {"GRClock", QColor(255, 60, 60)}, {"GAClock", QColor(255, 160, 30)}, {"GGClock", QColor(60, 230, 80)},
        {"GYClock", QColor(255, 240, 60)}, {"GVClock", QColor(210, 110, 255)}, {"GNClock", QColor(90, 150, 255)}};
    for (const auto& s : digitSets) {
        // Names join prefix and digit, GRClock0 to GRClock9, then "M" for the minus drawn by
        // Digit(10).
        for (int d = 0; d < 10; ++d) set.AddPng(QString("%1%2").arg(s.prefix).arg(d), Digit(d, s.colour), "clocks");
        set.AddPng(QString(s.prefix) + "M", Digit(10, s.colour), "clocks");
    }

    const struct { const char* name; QColor colour; const char* glyph; } icons[] = {
        {"AdvGiftR", QColor(200, 30, 30), "\u2605"}, {"AdvGiftG", QColor(30, 150, 50), "\u2665"},
        {"Android", QColor(120, 190, 30), "A"}, {"GooglePlay", QColor(20, 140, 200), "\u25B6"},
        {"Earth48", QColor(30, 90, 200), "\u2295"}, {"Stats", QColor(150, 80, 200), "%"},
        {"Account48", QColor(40, 110, 180), "\u263A"}, {"Windows", QColor(0, 120, 215), "\u229E"},
        {"GHelp48", QColor(230, 170, 0), "?"}, {"GTourney48", QColor(160, 30, 30), "\u265B"},
        {"GTourOn", QColor(30, 160, 40), "\u2714"}, {"GTourOff", QColor(180, 30, 30), "\u2716"}};
    for (const auto& icon : icons) set.AddPng(icon.name, GlassIcon(48, icon.colour, QString::fromUtf8(icon.glyph), Qt::white), "icons");
    // An empty glyph leaves only the coloured glass, used as a lamp.
    set.AddPng("LampR24", GlassIcon(24, QColor(230, 20, 20), "", Qt::white), "icons");
    set.AddPng("LampY24", GlassIcon(24, QColor(250, 210, 0), "", Qt::white), "icons");
    set.AddPng("LampG24", GlassIcon(24, QColor(20, 200, 40), "", Qt::white), "icons");
    set.AddPng("FaceMan16", GlassIcon(16, QColor(40, 100, 220), QString::fromUtf8("\u2642"), Qt::white), "icons");
    set.AddPng("FaceWoman16", GlassIcon(16, QColor(230, 60, 150), QString::fromUtf8("\u2640"), Qt::white), "icons");
    set.AddPng("GAcNoM", Silhouette(200, 250, QColor(60, 100, 170), false), "icons");
    set.AddPng("GAcNoF", Silhouette(200, 250, QColor(190, 80, 140), true), "icons");
    set.AddPng("GNew", [] {
        QImage image = NewImage(32, 16);
        QPainter p(&image);
        DrawGlassPanel(p, QRectF(0, 0, 32, 16), 5, QColor(230, 30, 30), QColor(120, 0, 0));
        DrawFittedText(p, QRectF(3, 3, 26, 10), "NEW", MakeFont("DejaVu Sans", 12, true), Qt::white);
        return image;
    }(), "icons");
    set.AddPng("AdvBar3", [] {
        QImage image = NewImage(175, 40);
        QPainter p(&image);
        DrawGlassPanel(p, QRectF(0, 0, 175, 40), 12, QColor(255, 220, 90), QColor(150, 100, 0));
        return image;
    }(), "icons");
    set.AddPng("GMedal", [] {
        QImage image = NewImage(100, 100);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 30, 30));
        p.drawPolygon(QPolygonF({QPointF(30, 0), QPointF(48, 0), QPointF(58, 40), QPointF(40, 40)}));
        p.setBrush(QColor(30, 60, 200));
        p.drawPolygon(QPolygonF({QPointF(70, 0), QPointF(52, 0), QPointF(42, 40), QPointF(60, 40)}));
        QRadialGradient g(QPointF(42, 55), 40);
        g.setColorAt(0, QColor(255, 245, 170));
        g.setColorAt(1, QColor(200, 140, 20));
        p.setPen(QPen(QColor(140, 90, 0), 2));
        p.setBrush(g);
        p.drawEllipse(QRectF(18, 30, 64, 64));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(25, 37, 50, 50));
        return image;
    }(), "medal");
    for (int place = 1; place <= 10; ++place) {
        QImage image = NewImage(40, 40);
        QPainter p(&image);
        DrawFittedText(p, QRectF(4, 6, 32, 28), QString::number(place), MakeFont("DejaVu Serif", 40, true),
                       QColor(120, 60, 0), QColor(255, 250, 210), 1.5);
        // Places are zero-padded to two digits: GPlace01 to GPlace10.
        set.AddPng(QString("GPlace%1").arg(place, 2, 10, QChar('0')), image, "medal");
    }
    set.AddPng("GPolkaNw", [] {
        QImage image = NewImage(220, 54);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(70, 40, 10), 1.5));
        p.setBrush(VerticalGradient(QRectF(0, 0, 220, 20), QColor(190, 130, 70), QColor(120, 70, 30)));
        p.drawRoundedRect(QRectF(2, 2, 216, 16), 4, 4);
        p.drawRect(QRectF(20, 18, 10, 34));
        p.drawRect(QRectF(190, 18, 10, 34));
        return image;
    }(), "menu icons");
    set.AddPng("GNews072", [] {
        QImage image = NewImage(72, 52);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(90, 90, 90), 1));
        p.setBrush(QColor(250, 250, 240));
        p.drawRect(QRectF(4, 2, 64, 48));
        DrawFittedText(p, QRectF(8, 5, 56, 12), "NEWS", MakeFont("DejaVu Serif", 14, true), QColor(30, 30, 30));
        p.setPen(QPen(QColor(150, 150, 150), 2));
        for (int y = 22; y < 46; y += 5) p.drawLine(10, y, 62, y);
        return image;
    }(), "menu icons");
    set.AddPng("GChat072", [] {
        QImage image = NewImage(72, 50);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(20, 60, 120), 1.5));
        p.setBrush(QColor(200, 230, 255));
        p.drawRoundedRect(QRectF(2, 2, 44, 28), 10, 10);
        p.setBrush(QColor(255, 240, 200));
        p.drawRoundedRect(QRectF(24, 18, 46, 28), 10, 10);
        return image;
    }(), "menu icons");
    // With body set, the wooden case is drawn and lamp is ignored; without it only the lamp is
    // drawn, on a transparent image of the same size at (118, 48), so each lamp picture can lie
    // over the case picture.
    auto radio = [](const QColor& lamp, bool body) {
        QImage image = NewImage(146, 66);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        if (body) {
            p.setPen(QPen(QColor(60, 30, 10), 2));
            p.setBrush(VerticalGradient(QRectF(0, 0, 146, 66), QColor(170, 100, 50), QColor(100, 50, 20)));
            p.drawRoundedRect(QRectF(2, 2, 142, 62), 12, 12);
            p.setBrush(QColor(230, 210, 160));
            p.drawRoundedRect(QRectF(12, 10, 80, 46), 6, 6);
            p.setPen(QPen(QColor(120, 90, 50), 1));
            for (int x = 18; x < 90; x += 6) p.drawLine(x, 16, x, 50);
            p.setBrush(QColor(60, 40, 20));
            p.drawEllipse(QPointF(118, 22), 10, 10);
        } else {
            p.setPen(QPen(QColor(30, 30, 30), 1));
            p.setBrush(lamp);
            p.drawEllipse(QPointF(118, 48), 7, 7);
        }
        return image;
    };
    // The colour is unused when body is true, so any value works here.
    set.AddPng("GRadioA", radio(Qt::transparent, true), "menu icons");
    set.AddPng("GRadioB", radio(QColor(120, 120, 120), false), "menu icons");
    set.AddPng("GRadioR", radio(QColor(230, 30, 30), false), "menu icons");
    set.AddPng("GRadioG", radio(QColor(30, 220, 40), false), "menu icons");
    // Both pictures draw two gold lines with four suits between them; picture 2 draws the suits in
    // reverse order, and the colour follows the position s, not the suit.
    for (int i = 1; i <= 2; ++i) {
        QImage image = NewImage(300, 30);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(230, 190, 80), 2));
        p.drawLine(10, 15, 120, 15);
        p.drawLine(180, 15, 290, 15);
        for (int s = 0; s < 4; ++s)
            FillFitted(p, SuitPath(i == 1 ? s : 3 - s), QRectF(124 + s * 13, 8, 12, 14), s < 2 ? QColor(220, 20, 20) : QColor(20, 20, 20));
        set.AddPng(QString("PngMenu%1").arg(i), image, "menu");
    }
}

// Builds pill-shaped buttons in three heights and two looks, and then the ribbons and the captions
// in eight languages.
void MakeButtonsAndCaptions(ResourceSet& set) {
    // Old-look line colours of the red middle pieces; the caps follow the same profile.
    static const QStringList lines29 = QString("800000 110000 875B5B E8ADAD DFA3A3 D79999 CF9191 C88888 C27F7F BC7575 B86C6C B46363 B25959 B05050 982424 880000 900000 990000 A10000 AA0000 B20000 BB0000 C30000 CC0000 D40000 DD0000 E50000 EE0000 800000").split(' ');
    static const QStringList lines44 = QString("800000 0B0000 845D5D EFB4B4 E9AFAF E3A9A9 DDA2A2 D79C9C D29696 CE9090 C98B8B C48585 C17F7F BD7979 BA7373 B76D6D B56767 B26161 B25B5B B05555 B04F4F AF4A4A 992222 880000 8D0000 930000 990000 9E0000 A40000 AA0000 AF0000 B50000 BB0000 C00000 C60000 CC0000 D10000 D70000 DD0000 E30000 E80000 EE0000 F40000 800000").split(' ');
    static const QStringList lines59 = QString("800000 090000 835E5E F3B7B7 EDB2B2 E8AEAE E4A9A9 E0A5A5 DB9F9F D69C9C D29797 CE9393 CA8E8E C78A8A C48686 C18181 BE7D7D BD7878 B97474 B76F6F B56B6B B46666 B16161 B05D5D AF5959 AE5454 AD5050 AC4B4B AC4747 962121 840000 880000 8C0000 900000 940000 990000 9D0000 A10000 A50000 AA0000 AE0000 B20000 B60000 BB0000 BF0000 C30000 C80000 CC0000 D00000 D40000 D90000 DD0000 E10000 E50000 EA0000 EE0000 F20000 F60000 800000").split(' ');
    // cap is the width of each rounded end. colourAt indexes the table by row, so each table needs
    // at least h entries; lines29 holds exactly 29.
    const struct { int h; int cap; const QStringList* lines; } bands[3] = {{29, 8, &lines29}, {44, 13, &lines44}, {59, 17, &lines59}};
    for (const auto& band : bands) {
        for (int look = 0; look < 2; ++look) {
            // Look 0 ("R" names) takes each row's colour from the table; look 1 ("Q" names)
            // computes it.
            auto colourAt = [&](int y) {
                if (look == 0) return QColor("#" + (*band.lines)[y]);
                // t runs from 0 on the top row to 1 on the bottom row. The upper 45 % is
                // overwritten with a lighter blend rescaled to 0..1, giving a highlight: for h =
                // 29 and y = 7, t = 0.25 and the blend gets about 0.56. The first and last rows
                // become a dark outline.
                const qreal t = y / static_cast<qreal>(band.h - 1);
                QColor c = Mix(QColor(255, 90, 90), QColor(170, 0, 0), t);
                if (t < 0.45) c = Mix(QColor(255, 200, 200), QColor(235, 40, 40), t / 0.45);
                if (y == 0 || y == band.h - 1) c = QColor(110, 0, 0);
                return c;
            };
            const QString prefix = QString(look == 0 ? "R" : "Q") + QString::number(band.h);
            // Every column of the middle piece has the same colour for its row, so the piece can
            // be repeated sideways between the caps.
            QImage middle(2, band.h, QImage::Format_ARGB32);
            for (int y = 0; y < band.h; ++y)
                for (int x = 0; x < 2; ++x) middle.setPixelColor(x, y, colourAt(y));
            // The caps are half pills: coverage of the rounded end decides each pixel's alpha.
            for (int side = 0; side < 2; ++side) {
                QImage cap(band.cap, band.h, QImage::Format_ARGB32);
                // r is half the band height, and dy below measures each sample from the band's
                // vertical centre.
                const qreal r = band.h / 2.0;
                for (int y = 0; y < band.h; ++y)
                    for (int x = 0; x < band.cap; ++x) {
                        // Each pixel is tested at 4 x 4 sample points; 16 inside gives alpha 255,
                        // 8 inside gives 127.
                        int inside = 0;
                        for (int sy = 0; sy < 4; ++sy)
                            for (int sx = 0; sx < 4; ++sx) {
                                const qreal px = x + (sx + 0.5) / 4, py = y + (sy + 0.5) / 4;
                                // Side 0 is the left cap, whose straight edge is on its right at x
                                // = cap, so distance is measured from there; the right cap
                                // measures from x = 0.
                                const qreal dx = side == 0 ? (band.cap - px) : px;  // distance from the straight edge
                                // Scaling by r / cap makes the cap's width count as one radius,
                                // squeezing the half circle to fit: for h = 29 and cap = 8, r =
                                // 14.5.
                                const qreal ex = dx / band.cap * r;                 // squeezed into a half ellipse
                                const qreal dy = py - r;
                                if (ex * ex + dy * dy <= r * r) ++inside;
                            }
                        QColor c = colourAt(y);
                        // edge is 0 only in the outermost column, the far end of the rounded side,
                        // which alone is darkened.
                        const qreal edge = side == 0 ? x : band.cap - 1 - x;
                        if (edge < 1) c = c.darker(140);
                        c.setAlpha(inside * 255 / 16);
                        cap.setPixelColor(x, y, c);
                    }
                set.AddPng(prefix + (side == 0 ? "_L" : "_R"), cap, "buttons");
            }
            set.AddPng(prefix + "_2", middle, "buttons");
        }
    }
    // GFree is a 10 x 10 image straight from NewImage with nothing drawn on it.
    set.AddPng("GFree", NewImage(10, 10), "buttons");
    {
        QImage cap = Ribbon(300, 64, QColor(190, 20, 20));
        set.AddPng("GCap300", cap, "captions");
        set.AddPng("GLenta280x090", Ribbon(280, 90, QColor(200, 30, 40)), "captions");
    }
    static const char* const capText[8] = {"Morvane Rummy", "Морване Рамми", "Morvane Rommé", "Morvane Rami",
                                           "Morvane Rummy", "莫尔瓦内拉米", "Morvane Ramino", "Morvane Žolíky"};
    static const char* const eliteText[8] = {"Elite Edition", "Элитное издание", "Elite-Ausgabe", "Édition Élite",
                                             "Edición Élite", "精英版", "Edizione Elite", "Elitní edice"};
    static const char* const netText[8] = {"Network Game", "Сетевая игра", "Netzwerkspiel", "Jeu en réseau",
                                           "Juego en red", "网络游戏", "Gioco in rete", "Síťová hra"};
    for (int i = 0; i < 8; ++i) {
        // Language 5's captions need CJK glyphs, so they use a different font family from the
        // others.
        const QString family = i == 5 ? "WenQuanYi Micro Hei" : "DejaVu Serif";
        set.AddPng(QString("Cap") + kLanguageCodes[i],
                   TitleLettering(800, 140, QString::fromUtf8(capText[i]), family, QColor(255, 90, 60), QColor(150, 0, 0), QColor(255, 230, 150)),
                   "captions");
        set.AddPng(QString("Elite") + kLanguageCodes[i],
                   TitleLettering(700, 80, QString::fromUtf8(eliteText[i]), family, QColor(255, 245, 170), QColor(210, 140, 20), QColor(90, 40, 0)),
                   "captions");
        set.AddPng(QString("Net__") + kLanguageCodes[i],
                   TitleLettering(700, 80, QString::fromUtf8(netText[i]), family, QColor(190, 230, 255), QColor(40, 110, 220), QColor(0, 30, 80)),
                   "captions");
    }
}

}  // namespace assetgen
