/*
 * Builds the picture resources that the widget tests run on. Card faces, backs, suit marks,
 * frames, bars and backgrounds are drawn in memory, packed by the rcc tool into a binary resource
 * file and registered as the built-in resources. Resources::Get does this once per process, after
 * making sure an offscreen QApplication exists, and keeps a temporary folder for the packed file
 * and a folder for card libraries. Each card's fill comes from FaceColour, which differs for each
 * of the 52 card numbers.
 */
#include "support/test_resources.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>

#include <gtest/gtest.h>

#include "engine/cards.h"
#include "widgets/resources.h"

namespace resourcetest {

// The function-local static makes creation happen on the first call only; later calls do nothing.
void EnsureApp() {
    static QApplication* app = [] {
        // Set before the constructor, which picks the platform plugin.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "widget_tests";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    (void)app;
}

// Writes each picture and data blob into a temporary folder, lists each one under its key as an
// alias in a qrc file at prefix "/", and runs rcc to make an uncompressed binary resource at file.
// Returns false at the first save that fails, when the qrc cannot be written, or when rcc does not
// exit with code 0 within 60 s.
bool Pack(const QString& file, const QMap<QString, QImage>& pictures, const QMap<QString, QByteArray>& data) {
    QTemporaryDir work;
    QString qrc = "<RCC><qresource prefix=\"/\">\n";
    for (auto it = pictures.begin(); it != pictures.end(); ++it) {
        // Keys starting with "Fon", and BGLilu, are saved as JPEG at quality 95; all others are
        // saved as lossless PNG, which keeps their exact pixel values.
        const bool jpeg = it.key().startsWith("Fon") || it.key() == "BGLilu";
        const QString path = work.filePath(it.key() + (jpeg ? ".jpg" : ".png"));
        // A name with a slash is a picture in a folder of the library.
        QDir().mkpath(QFileInfo(path).path());
        if (!it.value().save(path, jpeg ? "JPG" : "PNG", jpeg ? 95 : -1)) {
            return false;
        }
        // The alias is the bare key, so a picture is reached as ":/" plus its key, with no
        // extension.
        qrc += QString("<file alias=\"%1\">%2</file>\n").arg(it.key(), path);
    }
    for (auto it = data.begin(); it != data.end(); ++it) {
        // Blobs get a .bin name on disk, but they are still listed under their bare key.
        const QString path = work.filePath(it.key() + ".bin");
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(it.value()) != it.value().size()) {
            return false;
        }
        qrc += QString("<file alias=\"%1\">%2</file>\n").arg(it.key(), path);
    }
    qrc += "</qresource></RCC>\n";
    QFile qrcFile(work.filePath("set.qrc"));
    if (!qrcFile.open(QIODevice::WriteOnly)) {
        return false;
    }
    qrcFile.write(qrc.toUtf8());
    qrcFile.close();
    QProcess rcc;
    rcc.start(MORVANE_RCC, {"--binary", "--no-compress", "-o", file, qrcFile.fileName()});
    return rcc.waitForFinished(60000) && rcc.exitCode() == 0;
}

// Example: card 1 gives (250, 248, 151) and card 52 gives (250, 146, 202); green falls by 2 and
// blue rises by 1 for each number, so no two cards share a fill.
QColor FaceColour(int cardNumber) { return QColor(250, 250 - cardNumber * 2, 150 + cardNumber); }

namespace {

// Index 0 is empty in both tables, so the rank value and suit position index them directly; ranks
// 1 to 13 read "2" to "A".
const char* const RankLabels[14] = {"", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};
const char* const SuitLabels[5] = {"", "\u2665", "\u2666", "\u2663", "\u2660"};

// A face the eye can read: the rank and suit in two corners and a big suit
// in the middle, on the card's own fill colour.
QImage Face(int cardNumber, int w, int h) {
    const engine::CardSlot card = engine::CardFromNumber(cardNumber);
    const int rank = engine::RankValueOf(card.Code.Rank);
    const int suit = engine::SuitPositionOf(card.Code.Suit);
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(FaceColour(cardNumber));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Suit positions 1 and 2, the heart and diamond of SuitLabels, are drawn red and the others
    // black.
    p.setPen(suit <= 2 ? QColor(200, 0, 0) : QColor(0, 0, 0));
    QFont font("DejaVu Sans");
    font.setBold(true);
    // Sizes follow the height: on a 94-pixel face the corner labels are 15 px and the middle suit
    // is 23 px.
    font.setPixelSize(h / 6);
    p.setFont(font);
    const QString label = QString(RankLabels[rank]) + QString::fromUtf8(SuitLabels[suit]);
    p.drawText(QRect(3, 2, w, h / 4), Qt::AlignLeft | Qt::AlignTop, label);
    p.drawText(QRect(0, h - h / 4 - 2, w - 3, h / 4), Qt::AlignRight | Qt::AlignBottom, label);
    font.setPixelSize(h / 4);
    p.setFont(font);
    p.drawText(QRect(0, h / 4, w, h / 4), Qt::AlignCenter, QString::fromUtf8(SuitLabels[suit]));
    return image;
}

QImage Solid(int w, int h, const QColor& colour) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// A rounded rectangle inset by 1 pixel on a transparent image, with an edge h/20 wide but at least
// 2 and corners h/6; a 160 x 20 bar gets a 2-pixel edge and 3.3-pixel corners.
QImage Framed(int w, int h, const QColor& fill, const QColor& edge) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setPen(QPen(edge, std::max(2, h / 20)));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(1, 1, w - 2, h - 2), h / 6.0, h / 6.0);
    return image;
}

// RGB32 carries no alpha, so the background is opaque, with a vertical line every 16 pixels.
QImage Background(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(BackgroundColour);
    QPainter p(&image);
    p.setPen(QColor(0, 115, 0));
    for (int x = 0; x < w; x += 16) {
        p.drawLine(x, 0, x, h);
    }
    return image;
}

}  // namespace

// Cards 1 to 52 are named by CardPictureName, each with a 69 x 94 picture and a 146 x 198 one
// keyed with an added "B"; backs, suit marks, bars and frames use the same suffix for their big
// versions.
QMap<QString, QImage> BuiltinPictures() {
    QMap<QString, QImage> pictures;
    for (int n = 1; n <= 52; ++n) {
        const QString name = QString::fromStdString(engine::CardPictureName(engine::CardFromNumber(n).Code));
        pictures[name] = Face(n, 69, 94);
        pictures[name + "B"] = Face(n, 146, 198);
    }
    const char* const backs[7] = {"Ob01Mo", "Ob02Tu", "Ob03We", "Ob04Th", "Ob05Fr", "Ob06Su", "Ob07Su"};
    for (int i = 0; i < 7; ++i) {
        // Back i has its green raised by i over BackColour, so the seven backs differ from each
        // other.
        QColor colour = BackColour;
        colour.setGreen(BackColour.green() + i);
        pictures[backs[i]] = Solid(69, 94, colour);
        pictures[QString(backs[i]) + "B"] = Solid(146, 198, colour);
    }
    const char* const suits[4] = {"Cher", "Bubi", "Kres", "Piki"};
    for (const char* suit : suits) {
        pictures[suit] = Solid(20, 20, QColor(192, 192, 192));
        pictures[QString(suit) + "B"] = Solid(40, 40, QColor(200, 0, 0));
    }
    pictures["FonG"] = Background(760, 500);
    pictures["FonGB"] = Background(1920, 922);
    pictures["GRTable"] = Framed(924, 400, QColor(0, 80, 30), QColor(120, 80, 20));
    pictures["SPBlue"] = Framed(160, 20, QColor(30, 60, 200), Qt::white);
    pictures["SPBlueB"] = Framed(320, 40, QColor(30, 60, 200), Qt::white);
    pictures["SPGreen"] = Framed(160, 20, QColor(0, 150, 0), Qt::white);
    pictures["SPGreenB"] = Framed(320, 40, QColor(0, 150, 0), Qt::white);
    pictures["SPRed"] = Framed(160, 20, QColor(200, 0, 0), Qt::white);
    pictures["SPRedB"] = Framed(320, 40, QColor(200, 0, 0), Qt::white);
    pictures["SPYellow"] = Framed(160, 20, QColor(200, 160, 0), Qt::white);
    pictures["SPYellowB"] = Framed(320, 40, QColor(200, 160, 0), Qt::white);
    pictures["SPFiolet"] = Framed(160, 20, QColor(120, 0, 160), Qt::white);
    pictures["SPFioletB"] = Framed(320, 40, QColor(120, 0, 160), Qt::white);
    pictures["RamkaCGSm"] = Framed(130, 60, QColor(250, 240, 200), QColor(150, 100, 30));
    pictures["RamkaCGBg"] = Framed(260, 120, QColor(250, 240, 200), QColor(150, 100, 30));
    pictures["RamkaCBSm"] = Framed(130, 60, QColor(230, 240, 255), QColor(40, 70, 160));
    pictures["RamkaCBBg"] = Framed(260, 120, QColor(230, 240, 255), QColor(40, 70, 160));
    pictures["RamkaERSm"] = Framed(130, 90, QColor(255, 250, 235), QColor(120, 40, 40));
    pictures["RamkaERBg"] = Framed(260, 180, QColor(255, 250, 235), QColor(120, 40, 40));
    pictures["Hand_Right"] = Solid(60, 40, QColor(255, 128, 0));
    // A strip of 16 cells of 30 x 20, all transparent except cell 15, x 450 to 479, which is
    // orange.
    QImage strip = Solid(30 * 16, 20, Qt::transparent);
    {
        QPainter p(&strip);
        p.fillRect(15 * 30, 0, 30, 20, QColor(255, 128, 0));
    }
    pictures["ImageList3"] = strip;
    pictures["GKolodaSmall"] = Framed(58, 25, QColor(255, 255, 200), QColor(0, 0, 128));
    pictures["GKolodaSmallB"] = Framed(116, 50, QColor(255, 255, 200), QColor(0, 0, 128));
    pictures["GTimerR"] = Solid(50, 50, QColor(200, 0, 0));
    pictures["GTimerY"] = Solid(50, 50, QColor(240, 200, 0));
    // An animated cursor: a strip of three 32 x 32 frames of different colours.
    QImage hand = Solid(3 * 32, 32, Qt::transparent);
    {
        QPainter p(&hand);
        for (int frame = 0; frame < 3; ++frame) {
            p.fillRect(frame * 32 + 4, 4, 24, 24, QColor(80 * frame, 0, 200));
        }
    }
    // The hot spot is stored as image text under HotSpot, which the PNG save writes as text
    // metadata: x 8, y 2.
    hand.setText("HotSpot", "8,2");
    pictures["CURHAND"] = hand;
    return pictures;
}

// For each style code, every card gets a face keyed name plus code, and a 126 x 198 face with "B"
// added. The big suit marks here are blue, where the built-in ones are red; narrow backs, when
// asked for, add "U" to each back name.
QMap<QString, QImage> CardLibraryPictures(const QStringList& styleCodes, bool withNarrowBacks) {
    QMap<QString, QImage> pictures;
    for (const QString& code : styleCodes) {
        for (int n = 1; n <= 52; ++n) {
            const QString name = QString::fromStdString(engine::CardPictureName(engine::CardFromNumber(n).Code));
            pictures[name + code] = Face(n, 69, 94);
            pictures[name + code + "B"] = Face(n, 126, 198);
        }
        for (const char* suit : {"Cher", "Bubi", "Kres", "Piki"}) {
            pictures[suit + code] = Solid(20, 20, QColor(192, 192, 192));
            pictures[suit + code + "B"] = Solid(40, 40, QColor(0, 0, 200));
        }
    }
    if (withNarrowBacks) {
        for (const char* back : {"Ob01Mo", "Ob02Tu", "Ob03We", "Ob04Th", "Ob05Fr", "Ob06Su", "Ob07Su"}) {
            pictures[QString(back) + "U"] = Solid(126, 198, NarrowBackColour);
        }
    }
    return pictures;
}

// Built on the first call and never freed, so its temporary folder lasts for the whole process.
// Packing or registering failures are recorded as non-fatal test failures, and the object is
// returned anyway.
Resources& Resources::Get() {
    static Resources* resources = [] {
        EnsureApp();
        auto* r = new Resources;
        // The libs folder is made here, so it exists before any test writes libraries into it.
        r->libraryDir = r->dir.filePath("libs");
        QDir().mkpath(r->libraryDir);
        const QString builtin = r->dir.filePath("builtin.rcc");
        EXPECT_TRUE(Pack(builtin, BuiltinPictures()));
        EXPECT_TRUE(widgets::RegisterBuiltinResources(builtin));
        return r;
    }();
    return *resources;
}

}  // namespace resourcetest
