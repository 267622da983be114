/*
 * Command-line tool that builds one card library, chosen by the single argument, into a
 * ResourceSet. Sources lists the styles of that library. Each style takes its faces from an
 * installed SVG deck when the deck loads and renders with ink, and otherwise from DrawFace with
 * the style's CardLook. main runs MakeStyle for all styles concurrently on the same set, adds the
 * generated backs only for library "B", and returns the result of Finish as the exit status.
 */
#include "gen/art.h"
#include "gen/cards.h"
#include "gen/resource_set.h"

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QSvgRenderer>
#include <QtConcurrent>

#include <cstdio>
#include <memory>

// Makes one optional card library: "A" (styles 1..31), "B" (32..39 and the
// back styles), "C" (40..47). Faces come from the SVG decks of the kdegames and
// aisleriot packages where a deck suits the style, else from our own drawing.

namespace {

using namespace assetgen;

// Install directories of the two SVG deck collections. A missing file is not an error: that style
// falls back to drawing.
const QString kKde = "/usr/share/carddecks/";
const QString kGnome = "/usr/share/aisleriot/cards/";

// One card style: the resource-name suffix, whether its cards use the narrow 126-pixel large width
// instead of 146, and where its faces come from.
struct StyleSource {
    QString code;
    bool narrow;
    QString svg;         // deck file, empty for a drawn style
    CardLook look;       // used when svg is empty or unusable
    // When set, only the aces (rank 13) are produced, and no suit symbols.
    bool acesOnly = false;
};

// Drawn look for styles with no usable deck. kind selects one of the looks, and values outside 0
// to 3 take the last one.
CardLook Variation(int kind) {
    CardLook look;
    switch (kind) {
    case 0:  // Celtic: green and gold, ornamented corners
        look.frame = 3;
        look.frameColour = QColor(30, 120, 60);
        look.robe = QColor(20, 110, 60);
        look.robe2 = QColor(170, 120, 20);
        look.paper = QColor(250, 252, 240);
        look.indexFamily = "DejaVu Serif";
        break;
    case 1:  // Big: large emblems
        look.court = 1;
        look.pip = 1;
        look.frame = 1;
        look.frameColour = QColor(80, 80, 80);
        break;
    case 2:  // Maya: warm colours, monograms
        look.court = 2;
        look.paper = QColor(255, 246, 225);
        look.paperEdge = QColor(235, 215, 170);
        look.suitColour[0] = QColor(190, 60, 0);
        look.suitColour[1] = QColor(200, 110, 0);
        look.suitColour[2] = QColor(40, 80, 40);
        look.suitColour[3] = QColor(30, 30, 80);
        look.frame = 2;
        look.frameColour = QColor(160, 90, 20);
        look.indexFamily = "DejaVu Serif";
        break;
    case 3:  // Lubok: Russian indices, folk colours
        look.rankLabels = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "В", "Д", "К", "Т"};
        look.robe = QColor(30, 60, 150);
        look.robe2 = QColor(210, 40, 30);
        look.courtBack = QColor(255, 240, 200);
        look.frame = 1;
        look.frameColour = QColor(200, 40, 30);
        look.pip = 2;
        break;
    default:  // Playboy aces: pink paper, shadowed pips
        look.paper = QColor(255, 235, 245);
        look.paperEdge = QColor(245, 200, 225);
        look.pip = 2;
        look.frameColour = QColor(220, 60, 140);
        look.frame = 3;
        break;
    }
    return look;
}

// The styles of library "A" or "B". Any other name yields library "C"'s list. The order of entries
// only sets the order of the work handed to MakeStyle.
QVector<StyleSource> Sources(const QString& library) {
    auto kde = [](const char* deck, const char* file) { return kKde + "svg-" + deck + "/" + file; };
    auto gnome = [](const char* file) { return kGnome + file + ".svgz"; };
    if (library == "A")
        return {{"Med", false, gnome("ancient_french"), {}},
                {"Mod", false, gnome("anglo_modern"), {}},
                {"Anc", false, kde("ancient-egyptians", "Ancient_Egyptians.svgz"), {}},
                {"Bar", false, gnome("bellot"), {}},
                {"Cel", false, {}, Variation(0)},
                {"Eng", false, gnome("anglo"), {}},
                {"Fra", false, gnome("paris"), {}},
                {"Nat", false, kde("penguins", "penguins.svgz"), {}},
                {"Old", false, gnome("guyenne-classic"), {}},
                {"Roy", false, kde("jolly-royal", "jolly-royal.svgz"), {}},
                {"Sha", false, gnome("neoclassical"), {}},
                {"Big", false, {}, Variation(1)},
                {"004", false, kde("oxygen", "oxygen.svgz"), {}},
                {"Lon", false, gnome("anglo_poker"), {}},
                {"Sea", false, kde("oxygen-air", "oxygen-air.svgz"), {}},
                {"Rhi", false, gnome("rheinland"), {}},
                {"Me2", false, kde("nicu-ornamental", "ornamental.svgz"), {}},
                {"Doo", false, gnome("gnomangelo"), {}},
                {"Epi", false, kde("future", "future.svgz"), {}},
                {"Pla", true, gnome("plastic"), {}},
                // The three Skat styles as their names say: the German deck
                // (acorns, leaves, hearts, bells), the tournament deck in four
                // colours, the French deck.
                {"SkN", true, kde("xskat-german", "german.svgz"), {}},
                {"SkT", true, gnome("anglo_modern_4_color"), {}},
                {"SkF", true, kde("xskat-french", "french.svgz"), {}},
                {"Cor", false, kde("standard", "standard.svgz"), {}, true},
                {"Boy", false, {}, Variation(4), true},
                {"USR", false, gnome("anglo_modern_4_color"), {}, true}};
    if (library == "B")
        return {{"Bel", true, gnome("orell"), {}},
                {"Dia", true, gnome("dondorf"), {}},
                {"Kny", true, kde("dondorf", "dondorf.svgz"), {}},
                {"Pas", true, gnome("simplistic"), {}},
                {"Rus", true, gnome("atlasnye"), {}},
                {"Sla", true, gnome("slavic_costumes"), {}},
                {"May", true, {}, Variation(2)},
                {"Lub", true, {}, Variation(3)}};
    return {{"Fra", false, kde("gm-paris", "paris.svgz"), {}},
            {"Mus", true, kde("nicu-white", "white.svgz"), {}},
            {"BS1", true, gnome("neoclassical_4_color"), {}},
            {"BS2", true, gnome("anglo_bitmap"), {}},
            {"BS3", true, gnome("gnomangelo_bitmap"), {}},
            {"Chi", false, kde("tigullio-international", "tigullio-international.svgz"), {}},
            {"BIt", true, gnome("tigullio"), {}},
            {"Cze", true, kde("oxygen-white", "oxygen-white.svgz"), {}}};
}

// Element ids differ between the two packages: "queen_heart" or "heart_queen".
QString ElementId(const QSvgRenderer& svg, int suit, int rank) {
    // Index is rank - 1, so rank 1 is "2", rank 11 is "queen" and rank 13 is the ace ("1").
    // Callers must pass suit 0 to 3 and rank 1 to 13.
    static const char* const suits[4] = {"heart", "diamond", "club", "spade"};
    static const char* const ranks[13] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "jack", "queen", "king", "1"};
    // Tries rank-first, then suit-first. An empty result means the deck has no such card.
    for (const QString& id : {QString("%1_%2").arg(ranks[rank - 1], suits[suit]), QString("%1_%2").arg(suits[suit], ranks[rank - 1])})
        if (svg.elementExists(id)) return id;
    return {};
}

// Whether the rendered face has ink: a few decks come out blank in QtSvg.
bool HasInk(const QImage& image) {
    // Samples every third pixel in both directions, so 146 x 198 gives 3234 samples. Only
    // near-opaque pixels darker than grey 160 count, and more than 8 of them is taken as ink.
    int dark = 0;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3) {
            const QRgb c = image.pixel(x, y);
            if (qAlpha(c) > 200 && qGray(c) < 160) ++dark;
        }
    return dark > 8;
}

// Clips to a rounded rectangle so the corners become transparent, then adds a 1-pixel grey
// outline. The 0.5 offset centres that outline on the pixel grid.
QImage RoundedCut(const QImage& source, qreal radius) {
    QImage out = NewImage(source.width(), source.height());
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, source.width(), source.height()), radius, radius);
    p.setClipPath(clip);
    p.drawImage(0, 0, source);
    p.setClipping(false);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(0.5, 0.5, source.width() - 1, source.height() - 1), radius, radius);
    return out;
}

// Rescales the card onto an opaque white image, so the small version has no transparent corners.
QImage Flatten(const QImage& source, int w, int h) {
    QImage out = NewImage(w, h, Qt::white);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRect(0, 0, w, h), source.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return out;
}

void MakeStyle(ResourceSet& set, const StyleSource& style) {
    // Large faces are 198 high and 146 or 126 wide. The small faces are always 69 x 94.
    const int largeW = style.narrow ? 126 : 146;
    std::unique_ptr<QSvgRenderer> svg;
    if (!style.svg.isEmpty() && QFile::exists(style.svg)) {
        svg = std::make_unique<QSvgRenderer>(style.svg);
        // The deck is dropped if it fails to parse or has no element for the heart "2", and the
        // drawn look is used instead.
        if (!svg->isValid() || ElementId(*svg, 0, 1).isEmpty()) svg.reset();
    }
    if (svg) {
        // Probe a court card and an ace: a few decks come out blank in QtSvg.
        for (const auto& [suit, rank] : {std::pair{3, 13}, std::pair{0, 11}}) {
            QImage probe = NewImage(largeW, 198);
            QPainter p(&probe);
            svg->render(&p, ElementId(*svg, suit, rank), QRectF(0, 0, largeW, 198));
            p.end();
            if (!HasInk(probe)) {
                std::fprintf(stderr, "%s renders blank, drawing style %s instead\n", qPrintable(style.svg), qPrintable(style.code));
                svg.reset();
                break;
            }
        }
    }
    const QString group = QString("style %1").arg(style.code);
    for (int rank = style.acesOnly ? 13 : 1; rank <= 13; ++rank) {
        for (int suit = 0; suit < 4; ++suit) {
            const QString name = FaceBaseName(suit, rank) + style.code;
            // An empty id, whether there is no deck or the deck lacks this card, sends just this
            // card to DrawFace.
            const QString id = svg ? ElementId(*svg, suit, rank) : QString();
            QImage large, small;
            if (!id.isEmpty()) {
                large = NewImage(largeW * 2, 396);
                QPainter p(&large);
                p.setRenderHint(QPainter::Antialiasing);
                // Rendered at twice the target size and then smoothly halved, which gives the face
                // smoother edges than a direct render. The corner radius is 7% of the width, about
                // 10 pixels at 146.
                svg->render(&p, id, QRectF(0, 0, largeW * 2, 396));
                p.end();
                large = RoundedCut(large.scaled(largeW, 198, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), largeW * 0.07);
                small = Flatten(large, 69, 94);
            } else {
                large = DrawFace(style.look, suit, rank, largeW, 198, true);
                small = DrawFace(style.look, suit, rank, 69, 94, false);
            }
            set.AddPng(name + "B", large, group);
            // The small face is stored without a group argument, while the large one goes into the
            // style's group.
            set.AddPng(name, small);
        }
    }
    // Style 11 ("Nat") shows the suit symbols of "Mod"; aces-only codes have none.
    if (style.acesOnly || style.code == "Nat") return;
    CardLook symbols = style.look;
    for (int suit = 0; suit < 4; ++suit) {
        set.AddPng(SuitSymbolBaseName(suit) + style.code, DrawSuitSymbol(symbols, suit, 20, true), "suit symbols");
        set.AddPng(SuitSymbolBaseName(suit) + style.code + "B", DrawSuitSymbol(symbols, suit, 40, false), "suit symbols");
    }
}

// Produces the backs: seven built-in backs at the narrow large size, then generated backs in
// twelve styles. Styles 8 to 11 get ten backs each and the rest seven, 96 in all, each stored at
// three sizes.
void MakeBacks(ResourceSet& set) {
    static const char* const backNames[10] = {"Ob01Mo", "Ob02Tu", "Ob03We", "Ob04Th", "Ob05Fr", "Ob06Su", "Ob07Su", "Ob08XX", "Ob09XX", "Ob10XX"};
    // The narrow built-in backs for the narrow card styles in the large window.
    for (int i = 0; i < 7; ++i) set.AddPng(QString(backNames[i]) + "U", DrawBack(BuiltinBack(i), 126, 198, true), "backs built-in narrow");
    static const char* const codes[12] = {"Cl1", "Cl2", "Car", "Cro", "Che", "Dia", "Kni", "Ani", "Flo", "Pla", "Oth", "Rus"};
    for (int style = 1; style <= 12; ++style) {
        const int count = style >= 8 && style <= 11 ? 10 : 7;
        for (int i = 0; i < count; ++i) {
            BackLook look;
            // Pattern indices spread over 0 to 11: style 1, back 0 gives 5, and back 1 gives 0.
            look.pattern = (style * 5 + i * 7) % 12;
            // Hues are spaced evenly around the colour wheel within a style; for seven backs the
            // step is 51 degrees. The brightness cycles through 120, 150 and 180 with the style
            // number.
            look.c1 = QColor::fromHsv((style * 47 + i * 360 / count) % 360, 200, 120 + (style % 3) * 30);
            look.c2 = QColor::fromHsv((style * 47 + i * 360 / count + 30) % 360, 70, 250);
            look.c3 = QColor::fromHsv((style * 90 + 50) % 360, 150, 250);
            look.medallion = (style + i) % 4;
            const QString name = QString(backNames[i]) + codes[style - 1];
            const QString group = QString("backs %1").arg(codes[style - 1]);
            set.AddPng(name, DrawBack(look, 69, 94, false), group);
            set.AddPng(name + "B", DrawBack(look, 146, 198, true), group);
            set.AddPng(name + "U", DrawBack(look, 126, 198, true), group);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    GeneratorArgs args;
    // Exactly one positional argument, the library letter, is required. Otherwise the tool exits
    // with status 2.
    if (!ParseArgs(argc, argv, args) || args.rest.size() != 1) {
        std::fprintf(stderr, "which library: A, B or C\n");
        return 2;
    }
    const QString library = args.rest.first();
    ResourceSet set(args.outDir, args.sheetDir, "QulCards06" + library);
    const QVector<StyleSource> styles = Sources(library);
    // Blocks until every style is done. All the parallel MakeStyle calls add into the one shared
    // set.
    QtConcurrent::blockingMap(styles, [&set](const StyleSource& style) { MakeStyle(set, style); });
    if (library == "B") MakeBacks(set);
    // Exit status 0 on success, and 1 when Finish reports failure.
    return set.Finish() ? 0 : 1;
}
