/*
 * Checks the compiled resource files against a tab-separated manifest of name, file, kind, width
 * and height. ReadManifest turns the manifest into entries, Mounted registers one resource file
 * under a private root so its names can be read and listed, and QtEnvironment creates the
 * QCoreApplication before any test runs. The first two tests group entries by file: one requires
 * every entry to be present with the right kind, size and content header, the other requires each
 * file to hold exactly the named entries. The last two inspect pixels for transparency and colour
 * on particular pictures.
 */
#include <QBuffer>
#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QMap>
#include <QResource>
#include <QString>

#include <gtest/gtest.h>

#include <vector>

namespace {

// One manifest line: the resource name, the resource file holding it, its kind (wav, midi or an
// image format name) and the picture size.
struct Entry {
    QString name, file, kind;
    int width = 0, height = 0;
};

std::vector<Entry> ReadManifest() {
    std::vector<Entry> entries;
    QFile file(MORVANE_ASSET_MANIFEST);
    if (!file.open(QIODevice::ReadOnly)) return entries;
    // Blank and '#' lines are skipped; a line without exactly five tab-separated fields is kept
    // with file "malformed" so the first test can name it instead of dropping it; non-numeric
    // sizes become 0 through toInt.
    for (const QByteArray& raw : file.readAll().split('\n')) {
        if (raw.isEmpty() || raw.startsWith('#')) continue;
        const QList<QByteArray> f = raw.split('\t');
        if (f.size() != 5) {
            entries.push_back({QString::fromUtf8(raw), "malformed", "", 0, 0});
            continue;
        }
        entries.push_back({QString::fromLatin1(f[0]), QString::fromLatin1(f[1]), QString::fromLatin1(f[2]), f[3].toInt(), f[4].toInt()});
    }
    return entries;
}

// Each resource file is mounted under its own root so that names of different
// files cannot hide each other.
class Mounted {
public:
    explicit Mounted(const QString& file) : path_(QString(MORVANE_ASSET_BIN) + "/" + file), root_("/check/" + file) {
        ok_ = QResource::registerResource(path_, root_);
    }
    // Unregisters only a successful registration, with the same path and root.
    ~Mounted() {
        if (ok_) QResource::unregisterResource(path_, root_);
    }
    bool ok() const { return ok_; }
    QString Path(const QString& name) const { return ":" + root_ + "/" + name; }
    QByteArray Read(const QString& name) const {
        QFile f(Path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The iterator does not descend into subdirectories, and section keeps only the last path
    // component so names compare with the manifest's.
    QStringList Names() const {
        QStringList names;
        QDirIterator it(":" + root_);
        while (it.hasNext()) names << it.next().section('/', -1);
        return names;
    }

private:
    QString path_, root_;
    bool ok_ = false;
};

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // argc and argv are static because QCoreApplication keeps references to them for its whole
        // life.
        static int argc = 1;
        static char name[] = "assets_tests";
        static char* argv[] = {name, nullptr};
        app_ = new QCoreApplication(argc, argv);
    }
    void TearDown() override { delete app_; }

private:
    QCoreApplication* app_ = nullptr;
};
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

// Format and frame count are taken before read(), from the buffer's content since there is no file
// name; an animated GIF reports more than one frame.
QImage ReadImage(const QByteArray& data, QByteArray* format, int* frames) {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    *format = reader.format();
    *frames = reader.imageCount();
    return reader.read();
}

}  // namespace

TEST(AssetManifest, EveryEntryIsInItsFileWithItsKindAndSize) {
    const std::vector<Entry> entries = ReadManifest();
    // An unopenable manifest gives no entries, so this also catches a missing manifest.
    ASSERT_GT(entries.size(), 5000u) << "manifest missing or truncated: " << MORVANE_ASSET_MANIFEST;
    QMap<QString, std::vector<const Entry*>> byFile;
    // Grouping by file lets each resource file be mounted once.
    for (const Entry& e : entries) byFile[e.file].push_back(&e);
    ASSERT_FALSE(byFile.contains("malformed")) << byFile["malformed"].front()->name.toStdString();
    int checked = 0;
    for (auto it = byFile.cbegin(); it != byFile.cend(); ++it) {
        Mounted mounted(it.key());
        ASSERT_TRUE(mounted.ok()) << "cannot open " << it.key().toStdString();
        for (const Entry* e : it.value()) {
            SCOPED_TRACE((e->file + ":" + e->name).toStdString());
            const QByteArray data = mounted.Read(e->name);
            ASSERT_FALSE(data.isEmpty()) << "missing";
            if (e->kind == "wav") {
                // "RIFF" at offset 0 and "WAVEfmt " at offsets 8..15; the size must exceed a
                // 44-byte header plus 200 bytes of samples.
                EXPECT_TRUE(data.startsWith("RIFF") && data.mid(8, 8) == "WAVEfmt ");
                EXPECT_GT(data.size(), 44 + 200) << "no sound in it";
            } else if (e->kind == "midi") {
                EXPECT_TRUE(data.startsWith("MThd"));
                EXPECT_TRUE(data.contains("MTrk"));
            } else {
                QByteArray format;
                int frames = 0;
                const QImage image = ReadImage(data, &format, &frames);
                ASSERT_FALSE(image.isNull()) << "not a readable picture";
                // The detected format name, such as "png" or "gif", must equal the manifest kind.
                EXPECT_EQ(QString::fromLatin1(format), e->kind);
                EXPECT_EQ(image.width(), e->width);
                EXPECT_EQ(image.height(), e->height);
                if (e->kind == "gif") {
                    EXPECT_GT(frames, 1) << "an animation needs frames";
                }
            }
            ++checked;
        }
    }
    // Every entry must have been checked; a failed ASSERT above ends the test before this line.
    EXPECT_EQ(checked, static_cast<int>(entries.size()));
}

TEST(AssetManifest, FilesHoldNothingTheManifestDoesNotName) {
    QMap<QString, QStringList> expected;
    // Duplicate manifest names stay in the list and make the comparison fail.
    for (const Entry& e : ReadManifest()) expected[e.file] << e.name;
    ASSERT_FALSE(expected.isEmpty());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        Mounted mounted(it.key());
        ASSERT_TRUE(mounted.ok()) << it.key().toStdString();
        QStringList names = mounted.Names();
        QStringList wanted = it.value();
        names.sort();
        wanted.sort();
        // Sorted lists catch both extra resources in the file and manifest names the file lacks.
        EXPECT_EQ(names, wanted) << it.key().toStdString();
    }
}

TEST(AssetPictures, TransparencyWhereTheGameReliesOnIt) {
    Mounted builtin("morvane-builtin.rcc");
    ASSERT_TRUE(builtin.ok());
    // Converting to ARGB32 makes pixel() carry alpha, so qAlpha is meaningful and opaque qRgb
    // values compare equal.
    auto load = [&builtin](const char* name) { return QImage::fromData(builtin.Read(name)).convertToFormat(QImage::Format_ARGB32); };
    // Small suit symbols sit on silver, the transparent colour of the small set.
    for (const char* name : {"Cher", "Bubi", "Kres", "Piki"}) {
        const QImage symbol = load(name);
        EXPECT_EQ(symbol.pixel(0, 0), qRgb(192, 192, 192)) << name;
        EXPECT_NE(symbol.pixel(10, 10), qRgb(192, 192, 192)) << name << " has no symbol in the middle";
    }
    // Large faces and backs have rounded, transparent corners; small ones are whole bitmaps.
    for (const char* name : {"Ch02B", "Pi5AB", "Kr3QB", "Ob01MoB"}) {
        const QImage face = load(name);
        // Top-left and bottom-right corners must be transparent and the centre opaque.
        EXPECT_EQ(qAlpha(face.pixel(0, 0)), 0) << name;
        EXPECT_EQ(qAlpha(face.pixel(face.width() - 1, face.height() - 1)), 0) << name;
        EXPECT_EQ(qAlpha(face.pixel(face.width() / 2, face.height() / 2)), 255) << name;
    }
    for (const char* name : {"Ch02", "Pi5A", "Ob07Su"}) EXPECT_EQ(qAlpha(load(name).pixel(0, 0)), 255) << name;
    EXPECT_EQ(qAlpha(load("GFree").pixel(5, 5)), 0);
    // Flag pictures are drawn with pure red as the transparent colour.
    const QImage europe = load("ILEuro");
    for (int y = 0; y < europe.height(); ++y) {
        for (int x = 0; x < europe.width(); ++x) {
            // Alpha is masked off, so even a transparent pixel fails if it still carries pure red;
            // ASSERT stops at the first one instead of reporting every pixel.
            ASSERT_NE(europe.pixel(x, y) & 0xFFFFFF, 0xFF0000u) << x << "," << y;
        }
    }
    // Flames stand on the image list's transparent green.
    EXPECT_EQ(load("ImageList2").pixel(0, 0) & 0xFFFFFF, 0x008000u);
}

TEST(AssetPictures, CardsOfDifferentSuitsAndStylesDiffer) {
    Mounted builtin("morvane-builtin.rcc");
    Mounted library("QulCards06A.dll");
    ASSERT_TRUE(builtin.ok() && library.ok());
    const QByteArray hearts = builtin.Read("Ch07"), diamonds = builtin.Read("Bu07");
    EXPECT_NE(hearts, diamonds);
    EXPECT_NE(library.Read("Ch07Eng"), library.Read("Ch07Fra"));
    // Style 6 takes its twos from "Mod" and its aces from "Cor": both must be there and differ.
    EXPECT_NE(library.Read("Ch02Mod"), library.Read("Ch5ACor"));
    // Red suits are drawn red and black suits black: look at the index corner.
    auto inkOf = [&builtin](const char* name) {
        // Counts strongly red and near-black pixels in the 15 x 30 top-left corner, where the card
        // index sits.
        const QImage image = QImage::fromData(builtin.Read(name)).convertToFormat(QImage::Format_ARGB32);
        long red = 0, dark = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 15; ++x) {
                const QRgb c = image.pixel(x, y);
                if (qRed(c) > 150 && qGreen(c) < 80 && qBlue(c) < 80) ++red;
                if (qRed(c) < 60 && qGreen(c) < 60 && qBlue(c) < 60) ++dark;
            }
        return std::pair{red, dark};
    };
    // The red ten needs over 20 red pixels; the black ten over 20 dark ones and no red at all.
    EXPECT_GT(inkOf("Ch10").first, 20);
    EXPECT_GT(inkOf("Pi10").second, 20);
    EXPECT_EQ(inkOf("Pi10").first, 0);
}
