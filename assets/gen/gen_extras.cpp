/*
 * Builds one of four optional picture sets, chosen by the first free argument: textured table
 * backgrounds, purple interface art with headings and animated badges, calendar medallions and
 * flags, or radio controls and station logos. main parses the arguments, opens a ResourceSet under
 * the matching library name, passes it to one Make function and then calls Finish, whose result
 * sets the exit code. Each Make function draws its pictures with the shared drawing helpers and
 * adds them to the set under fixed resource names and a sheet group label. Only the background
 * maker spreads its work over threads.
 */
#include "gen/art.h"
#include "gen/cards.h"
#include "gen/flags.h"
#include "gen/pictures.h"
#include "gen/resource_set.h"

#include <QFile>
#include <QGuiApplication>
#include <QPainterPath>
#include <QtConcurrent>
#include <QtMath>

#include <cstdio>

// Makes the optional picture libraries: "Backg" (QulBackG03.dll), "Graph"
// (QulCGraph1.dll), "Calendar" (QulCalendar01.dll) and "Radio" (QulRadio02.dll).

namespace {

using namespace assetgen;

// The index into this array is also the index into the options and speed arrays and the argument
// to Family, so all three must keep the same language order.
const char* const kCodes[8] = {"Eng", "Rus", "Deu", "Fra", "Spa", "Chi", "Ita", "Cze"};

// Only index 5 ("Chi") gets its own font family, because its headings are Han characters; every
// other language shares one serif family.
QString Family(int language) { return language == 5 ? "WenQuanYi Micro Hei" : "DejaVu Serif"; }

void MakeBackgrounds(ResourceSet& set) {
    // Each part code becomes the second piece of a resource name, and the array index joins the
    // seed.
    const struct { const char* part; QColor colour; } colours[7] = {
        {"Gr", QColor(0, 128, 0)}, {"Re", QColor(128, 0, 0)}, {"Or", QColor(128, 64, 0)}, {"Ye", QColor(128, 128, 0)},
        {"B1", QColor(0, 128, 128)}, {"B2", QColor(0, 0, 128)}, {"Fi", QColor(128, 0, 128)}};
    struct Job { int texture; int colour; bool large; };
    QVector<Job> jobs;
    // 10 textures times 7 colours, less the one skipped pair, gives 69 pairs and 138 jobs: each
    // pair once small and once large.
    for (int t = 1; t <= 10; ++t)
        for (int c = 0; c < 7; ++c) {
            if (t == 2 && c == 0) continue;  // the green gradient is the program's own picture
            jobs.push_back({t, c, false});
            jobs.push_back({t, c, true});
        }
    // Jobs render in parallel, and blockingMap returns only after every job has been added; the
    // lambda captures set and colours by reference.
    QtConcurrent::blockingMap(jobs, [&](const Job& job) {
        // Example: texture 3, colour 1 and large gives "Fon03ReB"; the small one is "Fon03Re".
        const QString name = QString("Fon%1%2%3").arg(job.texture, 2, 10, QChar('0')).arg(colours[job.colour].part).arg(job.large ? "B" : "");
        // The seed 31 x texture + colour is the same for both sizes (texture 3, colour 1 gives
        // 94), so a pair's small and large pictures start from one seed.
        const QImage image = job.large ? TableBackground(1920, 922, job.texture, colours[job.colour].colour, 31u * job.texture + job.colour)
                                       : TableBackground(760, 500, job.texture, colours[job.colour].colour, 31u * job.texture + job.colour);
        // Only small pictures get a "texture N" sheet label; large ones pass an empty label.
        set.AddJpeg(name, image, 85, job.large ? QString() : QString("texture %1").arg(job.texture));
    });
}

QImage PurpleBackground(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(QPointF(w / 2.0, h / 3.0), std::max(w, h) * 0.8);
    g.setColorAt(0, QColor(170, 90, 240));
    g.setColorAt(0.6, QColor(110, 20, 190));
    g.setColorAt(1, QColor(50, 0, 90));
    p.fillRect(image.rect(), g);
    // Symbol spacing is w/16 but never below 40: 1520 gives 95, while 520 gives 40 because 32.5 is
    // below the floor.
    const qreal s = std::max(40.0, w / 16.0);
    int k = 0;
    // Odd rows shift by half a step, and k keeps counting across rows so the four suit shapes
    // cycle; each symbol is a quarter of a step and almost transparent.
    for (qreal y = s / 2; y < h; y += s)
        for (qreal x = s / 2 + (static_cast<int>(y / s) % 2) * s / 2; x < w; x += s)
            FillFitted(p, SuitPath(k++ % 4), QRectF(x - s / 8, y - s / 8, s / 4, s / 4), QColor(255, 255, 255, 22));
    return image;
}

QImage Heading(int w, int h, const QString& text, int language) {
    // All headings share one gold gradient and purple outline; only the size, the text and the
    // font family change.
    return TitleLettering(w, h, text, Family(language), QColor(255, 240, 160), QColor(210, 150, 30), QColor(80, 20, 110));
}

void MakeGraph(ResourceSet& set) {
    set.AddJpeg("BGLilu", PurpleBackground(1520, 1000), 88, "design");
    set.AddJpeg("GFormOpt", PurpleBackground(520, 400), 88, "design");
    set.AddJpeg("GFormRadio", PurpleBackground(340, 320), 88, "design");
    set.AddJpeg("GFormTour", PurpleBackground(800, 600), 88, "design");
    {
        QImage strip = NewImage(480, 48);
        QPainter p(&strip);
        // Ten 48 x 48 frames placed side by side fill the 480-pixel strip exactly.
        const QVector<QImage> frames = SpinningSuits(48, 48, 10, QColor(255, 220, 255, 170));
        for (int i = 0; i < 10; ++i) p.drawImage(48 * i, 0, frames[i]);
        set.AddPng("GIcon48Opt", strip, "design");
    }
    {
        // Click burst: 30 frames of 100 x 100, an expanding ring of sparks.
        QImage strip = NewImage(3000, 100);
        QPainter p(&strip);
        p.setRenderHint(QPainter::Antialiasing);
        for (int f = 0; f < 30; ++f) {
            const QPointF c(f * 100 + 50, 50);
            // The radius grows 1.5 per frame, from 6 at frame 0 to 49.5 at frame 29. Alpha falls
            // by 8 per frame to 23, and hue steps by 4 from 280, wrapping to 0 at frame 20.
            const qreal r = 6 + f * 1.5;
            QColor colour = QColor::fromHsv((280 + f * 4) % 360, 160, 255, 255 - f * 8);
            p.setPen(QPen(colour, 3));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(c, r, r);
            for (int k = 0; k < 8; ++k) {
                // Eight sparks sit 45 degrees apart, and the whole set turns 0.05 radian per
                // frame; outer ends are capped at 48, inside the 50-pixel half of the frame.
                const qreal a = k * M_PI / 4 + f * 0.05;
                const QPointF d(std::cos(a), std::sin(a));
                p.drawLine(c + d * r * 1.1, c + d * std::min(48.0, r * 1.5));
            }
        }
        set.AddPng("GTouch", strip, "design");
    }
    static const char* const options[8] = {"Options", "Настройки", "Optionen", "Options", "Opciones", "选项", "Opzioni", "Možnosti"};
    static const char* const speed[8] = {"Speed", "Скорость", "Tempo", "Vitesse", "Velocidad", "速度", "Velocità", "Rychlost"};
    // Each language gets a large form heading and a smaller button heading for both words, named
    // as prefix plus language code, e.g. "SpeedDeu".
    for (int i = 0; i < 8; ++i) {
        set.AddPng(QString("GFormOpt") + kCodes[i], Heading(300, 80, QString::fromUtf8(options[i]), i), "headings");
        set.AddPng(QString("Options") + kCodes[i], Heading(280, 48, QString::fromUtf8(options[i]), i), "headings");
        set.AddPng(QString("GFormSpeed") + kCodes[i], Heading(300, 80, QString::fromUtf8(speed[i]), i), "headings");
        set.AddPng(QString("Speed") + kCodes[i], Heading(200, 48, QString::fromUtf8(speed[i]), i), "headings");
    }
    set.AddPng("Radio", Heading(300, 48, "Radio", 0), "headings");
    set.AddPng("GFormRadioL", Heading(280, 80, "Internet Radio", 0), "headings");
    const struct { const char* name; const char* text; QColor colour; } clubs[6] = {
        {"GifA", "R", QColor(170, 60, 230)}, {"GifB", "\u2605", QColor(200, 60, 200)}, {"GifC", "PC", QColor(120, 60, 220)},
        {"GifE", "@", QColor(90, 40, 200)}, {"GifF", "\u2663", QColor(150, 30, 180)}, {"GifG", "LAN", QColor(110, 0, 160)}};
    // Each club badge is 12 frames of 60 x 60.
    for (const auto& c : clubs) set.AddGif(c.name, BouncingBadge(60, 60, 12, c.colour, QString::fromUtf8(c.text)), 8, "animations");
}

QImage Medallion(int size, const QColor& colour, const QString& glyph, const QString& family = "DejaVu Sans") {
    return GlassIcon(size, colour, glyph, Qt::white, family);
}

void MakeCalendar(ResourceSet& set, const QString& flagDir) {
    {
        QImage page = NewImage(60, 100);
        QPainter p(&page);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(120, 120, 120), 1));
        p.setBrush(VerticalGradient(QRectF(0, 0, 60, 100), QColor(255, 255, 250), QColor(235, 232, 220)));
        p.drawRoundedRect(QRectF(0.5, 4.5, 59, 95), 4, 4);
        p.setBrush(QColor(200, 30, 30));
        p.drawRoundedRect(QRectF(0.5, 4.5, 59, 12), 4, 4);
        p.setBrush(QColor(80, 80, 80));
        for (int x : {14, 30, 46}) p.drawEllipse(QPointF(x, 5), 2.5, 2.5);
        set.AddPng("R_BASE", page, "calendar");
    }
    // Twelve 26-pixel medallions named with two digits, R_01 to R_12; sign n draws code point
    // 0x2647 + n.
    for (int sign = 1; sign <= 12; ++sign)
        set.AddPng(QString("R_%1").arg(sign, 2, 10, QChar('0')), Medallion(26, QColor(60, 80, 170), QString(QChar(0x2647 + sign))), "zodiac");
    static const char* const animals[12][2] = {{"R_VOSKRIS", "鼠"}, {"R_VOSBULL", "牛"}, {"R_VOSTIGR", "虎"}, {"R_VOSRABB", "兔"},
                                               {"R_VOSDRAG", "龙"}, {"R_VOSSNAK", "蛇"}, {"R_VOSHORS", "马"}, {"R_VOSKOZA", "羊"},
                                               {"R_VOSMONK", "猴"}, {"R_VOSPETU", "鸡"}, {"R_VOSDOG0", "狗"}, {"R_VOSPIG0", "猪"}};
    for (int i = 0; i < 12; ++i)
        set.AddPng(animals[i][0], Medallion(54, QColor::fromHsv(i * 30, 170, 200), QString::fromUtf8(animals[i][1]), "WenQuanYi Micro Hei"), "animals");
    static const char* const flagsOf[6][2] = {{"R_RUSFLAG", "ru"}, {"R_USAFLAG", "us"}, {"R_ISPFLAG", "es"},
                                              {"R_FRAFLAG", "fr"}, {"R_DEUFLAG", "de"}, {"R_ENGFLAG", "gb"}};
    for (const auto& f : flagsOf) {
        QImage image = NewImage(54, 54);
        QPainter p(&image);
        // A 50 x 36 flag placed at (2, 9) leaves 2 pixels at each side and 9 above and below,
        // which centres it in the 54-pixel square.
        p.drawImage(2, 9, RenderFlag(flagDir, f[1], 50, 36, true));
        set.AddPng(f[0], image, "holidays");
    }
    static const struct { const char* name; const char* glyph; QColor colour; } holidays[] = {
        {"R_NEWYEAR", "\u2744", QColor(40, 120, 220)}, {"R_RUSZNAN", "\u270E", QColor(30, 90, 160)},
        {"R_RUSORDN", "\u2605", QColor(190, 20, 20)}, {"R_LOVE000", "\u2665", QColor(230, 40, 110)},
        {"R_RUSGEOR", "\u2720", QColor(230, 120, 0)}, {"R_8MARCH0", "8", QColor(220, 60, 140)},
        {"R_USAPATR", "\u2618", QColor(30, 150, 50)}, {"R_1April0", "\u263A", QColor(240, 170, 0)},
        {"R_1May000", "\u273F", QColor(200, 30, 60)}, {"R_BABY000", "\u263B", QColor(60, 170, 220)},
        {"R_FRAMUS0", "\u266B", QColor(40, 60, 180)}, {"R_USA4JUL", "\u2605", QColor(30, 50, 140)},
        {"R_USAELVI", "\u266A", QColor(80, 80, 80)}, {"R_WAR0000", "\u262E", QColor(90, 110, 90)},
        {"R_ALLPROG", "</>", QColor(20, 120, 100)}, {"R_OLD0000", "\u2615", QColor(140, 90, 50)},
        {"R_TEACHER", "\u270F", QColor(160, 110, 20)}, {"R_HALLO00", "\u2620", QColor(240, 120, 0)},
        {"R_USABLAG", "\u2766", QColor(170, 90, 30)},
        {"R_PRAKRES", "\u2626", QColor(200, 150, 20)}, {"R_ROGDEST", "\u2605", QColor(200, 160, 0)},
        {"R_KATKRES", "\u271D", QColor(120, 60, 160)}};
    for (const auto& h : holidays) set.AddPng(h.name, Medallion(54, h.colour, QString::fromUtf8(h.glyph)), "holidays");
    // Easter: a painted egg on the medallion. No installed font has an egg
    // glyph, and a missing glyph would show as an empty box.
    QImage easter = Medallion(54, QColor(200, 60, 40), QString());
    {
        QPainter p(&easter);
        p.setRenderHint(QPainter::Antialiasing);
        // The egg spans x 17 to 37, centred on 27, the middle of the 54-pixel medallion.
        const QRectF egg(17, 11, 20, 28);
        QPainterPath shape;
        shape.addEllipse(egg);
        p.setPen(QPen(QColor(110, 20, 10), 1.2));
        p.setBrush(VerticalGradient(egg, QColor(255, 245, 225), QColor(245, 200, 150)));
        p.drawPath(shape);
        // The clip is set after the outline is drawn, so the outline is not cut. The stripes can
        // then run from x 15 to 39 and still stop at the egg's edge.
        p.setClipPath(shape);
        p.setPen(QPen(QColor(200, 40, 30), 2.5));
        p.drawLine(QPointF(15, 22), QPointF(39, 22));
        p.drawLine(QPointF(15, 29), QPointF(39, 29));
        p.setPen(QPen(QColor(40, 120, 60), 1.5));
        // Five green ticks at x 19, 23, 27, 31 and 35, between the two red stripes.
        for (int x = 19; x <= 35; x += 4) p.drawLine(QPointF(x, 25.5), QPointF(x + 2, 24));
    }
    set.AddPng("R_PASHA00", easter, "holidays");
}

QImage PowerButton(const QColor& colour) {
    QImage image = NewImage(145, 90);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    DrawGlassPanel(p, QRectF(2, 2, 141, 86), 40, colour, colour.darker(220));
    p.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Qt arc angles are sixteenths of a degree, counted anticlockwise from three o'clock. Starting
    // at 120 and sweeping 300 leaves a 60-degree gap centred at the top, where the vertical bar
    // stands.
    p.drawArc(QRectF(50, 22, 45, 45), 120 * 16, 300 * 16);
    // x 72.5 is both the picture's centre and the arc's centre (50 + 45/2).
    p.drawLine(QPointF(72.5, 16), QPointF(72.5, 44));
    return image;
}

QImage StationLogo(const QString& text, const QColor& colour) {
    QImage image = NewImage(150, 150);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    DrawGlassPanel(p, QRectF(5, 5, 140, 140), 30, colour, colour.darker(220));
    DrawFittedText(p, QRectF(15, 45, 120, 60), text, MakeFont("DejaVu Sans", 60, true), Qt::white, colour.darker(300), 1.5);
    return image;
}

void MakeRadio(ResourceSet& set, const QString& stationList) {
    set.AddPng("RRADIO_MAING", PowerButton(QColor(30, 170, 50)), "radio");
    set.AddPng("RRADIO_MAINR", PowerButton(QColor(200, 30, 30)), "radio");
    // Eleven pictures, levels 0 to 10: level n lights the first n bars, so level 0 is all grey.
    // Names are two-digit, e.g. RRADIO_VOLUME05.
    for (int level = 0; level <= 10; ++level) {
        QImage image = NewImage(78, 30);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        for (int bar = 0; bar < 10; ++bar) {
            // Each bar is 2.2 taller than the one before, starting at 6, and all share a bottom
            // edge at y 28. The tenth bar spans x 69.5 to 75, inside the 78-pixel width.
            const qreal h = 6 + bar * 2.2;
            p.setPen(Qt::NoPen);
            p.setBrush(bar < level ? QColor::fromHsv(120 - bar * 12, 230, 230) : QColor(120, 120, 120, 90));
            p.drawRect(QRectF(2 + bar * 7.5, 28 - h, 5.5, h));
        }
        set.AddPng(QString("RRADIO_VOLUME%1").arg(level, 2, 10, QChar('0')), image, "radio");
    }
    {
        QImage frame = NewImage(180, 180);
        QPainter p(&frame);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(60, 40, 20), 3));
        p.setBrush(VerticalGradient(QRectF(0, 0, 180, 180), QColor(200, 150, 80), QColor(120, 70, 30)));
        p.drawRoundedRect(QRectF(2, 2, 176, 176), 14, 14);
        p.setBrush(QColor(30, 30, 30));
        p.drawRoundedRect(QRectF(12, 12, 156, 156), 8, 8);
        set.AddPng("RRADIO_RAMKA", frame, "radio");
    }
    set.AddPng("RRADIO_LOGO_RADIOUN", StationLogo("FM", QColor(80, 80, 90)), "logos");
    // One logo per station of the list (field 5 of a station line).
    QStringList logos = {"RRADIO_LOGO_AVTORADIO"};
    QFile list(stationList);
    if (!stationList.isEmpty() && list.open(QIODevice::ReadOnly)) {
        // Lines starting with '#' are skipped. Other lines are trimmed and split on '#', and a
        // line with fewer than six fields adds no logo.
        for (const QByteArray& line : list.readAll().split('\n')) {
            if (line.startsWith('#')) continue;
            const QList<QByteArray> fields = line.trimmed().split('#');
            const QString logo = fields.size() > 5 ? QString::fromLatin1(fields[5]) : QString();
            // The general logo is drawn above; a station may name it.
            if (!logo.isEmpty() && logo != "RRADIO_LOGO_RADIOUN" && !logos.contains(logo))
                logos << logo;
        }
    }
    int k = 0;
    for (const QString& logo : logos) {
        // The label is the name after the 12-character prefix, cut to 8 characters:
        // RRADIO_LOGO_AVTORADIO gives AVTORADI. A name that is only the prefix falls back to "FM".
        QString label = logo.mid(QString("RRADIO_LOGO_").size()).left(8);
        // The hue steps 53 per logo and wraps at 360, so the eighth logo (k = 7) gets 11.
        set.AddPng(logo, StationLogo(label.isEmpty() ? "FM" : label, QColor::fromHsv((k++ * 53) % 360, 190, 190)), "logos");
    }
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    GeneratorArgs args;
    // The exit code is 2 for usage errors, 1 when Finish fails and 0 on success.
    if (!ParseArgs(argc, argv, args) || args.rest.isEmpty()) {
        std::fprintf(stderr, "which library: Backg, Graph, Calendar or Radio [station list]\n");
        return 2;
    }
    const QString which = args.rest.first();
    const QString name = which == "Backg" ? "QulBackG03" : which == "Graph" ? "QulCGraph1" : which == "Calendar" ? "QulCalendar01" : "QulRadio02";
    ResourceSet set(args.outDir, args.sheetDir, name);
    if (which == "Backg") MakeBackgrounds(set);
    else if (which == "Graph") MakeGraph(set);
    else if (which == "Calendar") MakeCalendar(set, args.sourceDir.isEmpty() ? DefaultFlagDir() : args.sourceDir);
    else if (which == "Radio") MakeRadio(set, args.rest.value(1));
    else return 2;
    return set.Finish() ? 0 : 1;
}
