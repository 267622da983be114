/*
 * Chooses, loads and draws the card faces, card backs, suit symbols and table backgrounds, taking
 * them either from the built-in resources (root ":") or from named resource libraries.
 * CardGraphics keeps the player's choices in Choice, and the face and back pictures in arrays
 * indexed by face entry or back number. LoadCardFaces sets the card size, loads faces and suits,
 * and then calls LoadBacks. When a library is missing, the choice falls back to the built-in set
 * and Notice reports the file. Drawing prefers a source picture at the device's pixel density,
 * then a large picture scaled through scaledCache_, and otherwise a small bitmap inside a drawn
 * outline.
 */
#include "table/graphics.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <deque>
#include <optional>

namespace table {
namespace {

constexpr const char* StyleCodes[48] = {
    "",    "Med", "Mod", "Anc", "Bar", "Cel", "Cor", "Cro", "Eng", "Fra", "His", "Nat",
    "Old", "Par", "Roy", "Sha", "Big", "004", "Lon", "Cl2", "Hea", "Sea", "Rhi", "Me2",
    "Doo", "Boy", "Epi", "USR", "Pla", "SkN", "SkT", "SkF", "Bel", "Dia", "Kny", "Pas",
    "Rus", "Sla", "May", "Lub", "Fra", "Mus", "BS1", "BS2", "BS3", "Chi", "BIt", "Cze"};

constexpr const char* BackCodes[13] = {"",    "Cl1", "Cl2", "Car", "Cro", "Che", "Dia",
                                       "Kni", "Ani", "Flo", "Pla", "Oth", "Rus"};

constexpr const char* BackBaseNames[11] = {"",       "Ob01Mo", "Ob02Tu", "Ob03We",
                                           "Ob04Th", "Ob05Fr", "Ob06Su", "Ob07Su",
                                           "Ob08XX", "Ob09XX", "Ob10XX"};

constexpr const char* ColourParts[7] = {"Gr", "Re", "Or", "Ye", "B1", "B2", "Fi"};
constexpr QRgb ColourWindow[7] = {qRgb(0, 128, 0),   qRgb(128, 0, 0), qRgb(128, 64, 0),
                                  qRgb(128, 128, 0), qRgb(0, 128, 128), qRgb(0, 0, 128),
                                  qRgb(128, 0, 128)};

constexpr const char* SuitBase[5] = {"", "Cher", "Bubi", "Kres", "Piki"};

const QString LibraryB = "QulCards06B.dll";
const QString LibraryBackgrounds = "QulBackG03.dll";
const QString LibraryGraphics = "QulCGraph1.dll";
const QRgb Silver = qRgb(192, 192, 192);

// Styles outside 0..47 become 0, the built-in set, which adds no style code to names.
int ClampStyle(int style) { return style < 0 || style > 47 ? 0 : style; }

// Code N names two to king, code A the aces; most styles use their own code for both.
QString StyleCodeN(int style) {
    // Some styles borrow another style's code. Style 7 uses "Mod" for every card; style 6 uses
    // "Mod" for two to king but keeps its own "Cor" for the aces.
    switch (style) {
        case 6: case 7: case 10: case 13: return "Mod";
        case 19: case 20: return "Sea";
        case 25: return "Rhi";
        case 27: return "Big";
        default: return StyleCodes[ClampStyle(style)];
    }
}

QString StyleCodeA(int style) {
    switch (style) {
        case 6: return "Cor";
        case 7: case 10: case 13: return "Mod";
        case 19: case 20: return "Sea";
        case 25: return "Boy";
        case 27: return "USR";
        default: return StyleCodes[ClampStyle(style)];
    }
}

// Size class 1 adds no suffix; every other class adds "B".
QString SizePart(int sizeClass) { return sizeClass == 1 ? "" : "B"; }

// A null picture, or one already at the size, is returned as it is; any other is stretched,
// ignoring the aspect ratio.
QImage Fitted(const QImage& picture, int w, int h) {
    if (picture.isNull() || picture.size() == QSize(w, h)) {
        return picture;
    }
    return picture.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The silver of the small suit symbols stands for transparency.
QImage SilverToAlpha(QImage image) {
    // The picture is converted to unpremultiplied ARGB so that the colour comparison sees the
    // stored RGB. Alpha is ignored in the test, and each match becomes fully transparent.
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((line[x] & 0xFFFFFF) == (Silver & 0xFFFFFF)) {
                line[x] = 0;
            }
        }
    }
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Fills with silver from the top-left corner up to the border colour, so a
// symbol drawn on an opaque square gets a transparent background.
QImage FloodSilver(QImage image, QRgb border) {
    if (image.isNull()) {
        return image;
    }
    image = image.convertToFormat(QImage::Format_ARGB32);
    // Breadth-first fill over four neighbours from the top-left pixel. The fill stops at the
    // border colour and at silver, so each pixel is painted once and the loop ends; a top-left
    // pixel that is already the border colour leaves the image unchanged.
    std::deque<QPoint> todo{QPoint(0, 0)};
    while (!todo.empty()) {
        const QPoint q = todo.front();
        todo.pop_front();
        if (!image.rect().contains(q)) {
            continue;
        }
        // Alpha is forced to opaque on both sides of the test, so transparency does not hide a
        // border.
        const QRgb c = image.pixel(q) | 0xFF000000;
        if (c == (border | 0xFF000000) || c == (Silver | 0xFF000000)) {
            continue;
        }
        image.setPixel(q, Silver | 0xFF000000);
        todo.push_back(q + QPoint(1, 0));
        todo.push_back(q + QPoint(-1, 0));
        todo.push_back(q + QPoint(0, 1));
        todo.push_back(q + QPoint(0, -1));
    }
    return image;
}

}  // namespace

int FaceEntry(engine::CardCode code) {
    if (!engine::IsCard(code)) {
        return 0;
    }
    const int rank = engine::RankValueOf(code.Rank);
    const int suit = engine::SuitPositionOf(code.Suit);
    // Ranks valued 5 and up take entries first, four per rank; lower ranks follow from 40. For
    // example rank value 7 with suit position 3 gives (7 - 5) * 4 + 3 = 11, and rank value 4 with
    // suit position 2 gives 40 + 12 + 2 = 54.
    return rank >= 5 ? (rank - 5) * 4 + suit : 40 + (rank - 1) * 4 + suit;
}

// Style 0 needs no library, styles 1 to 31 use library A, 32 to 39 use B, and 40 to 47 use C.
QString CardLibrary(int cardStyle) {
    cardStyle = ClampStyle(cardStyle);
    if (cardStyle == 0) {
        return {};
    }
    if (cardStyle <= 31) {
        return "QulCards06A.dll";
    }
    return cardStyle <= 39 ? LibraryB : "QulCards06C.dll";
}

bool StyleIsWide(int cardStyle) {
    cardStyle = ClampStyle(cardStyle);
    // Styles 0 to 27 are wide, and so are 40 and 45; all others are narrow.
    return cardStyle < 28 || cardStyle == 40 || cardStyle == 45;
}

// The name is the card's base picture name, then the style code (the ace variant for aces), then
// the size suffix. It is empty for anything that is not a card.
QString FaceName(int cardStyle, int sizeClass, engine::CardCode code) {
    const std::string base = engine::CardPictureName(code);
    if (base.empty() || !engine::IsCard(code)) {
        return {};
    }
    cardStyle = ClampStyle(cardStyle);
    const bool ace = engine::RankValueOf(code.Rank) == engine::AceValue;
    const QString style = cardStyle == 0 ? QString() : ace ? StyleCodeA(cardStyle) : StyleCodeN(cardStyle);
    return QString::fromStdString(base) + style + SizePart(sizeClass);
}

QString SuitName(int cardStyle, int sizeClass, int suit) {
    cardStyle = ClampStyle(cardStyle);
    // Style 11 takes "Mod" for its suit symbols, although its faces use its own code.
    const QString style = cardStyle == 0 ? QString() : cardStyle == 11 ? QString("Mod") : StyleCodeN(cardStyle);
    return QString(SuitBase[std::clamp(suit, 1, 4)]) + style + SizePart(sizeClass);
}

// Back styles 8 to 11 have ten backs; all others have seven.
int BackCount(int backStyle) { return backStyle >= 8 && backStyle <= 11 ? 10 : 7; }

QString BackName(int backStyle, int sizeClass, bool wideCards, int back) {
    backStyle = std::clamp(backStyle, 0, 12);
    // Class 1 adds no suffix; larger classes add "B" for wide cards and "U" for narrow ones. The
    // back index is clamped to 1..10.
    const QString size = sizeClass == 1 ? "" : wideCards ? "B" : "U";
    return QString(BackBaseNames[std::clamp(back, 1, 10)]) + BackCodes[backStyle] + size;
}

QString BackgroundName(int texture, int colour, int windowSize, bool* builtin) {
    const QString size = windowSize == 1 ? "" : "B";
    // Only texture 2 with colour 0 is built in, and it is named "FonG". Any other choice is
    // written as a two-digit texture, a colour part and a size suffix, so texture 5, colour 1,
    // window size 2 gives "Fon05ReB".
    const bool own = texture == 2 && colour == 0;
    if (builtin) {
        *builtin = own;
    }
    if (own) {
        return "FonG" + size;
    }
    return QString("Fon%1%2").arg(texture, 2, 10, QChar('0')).arg(ColourParts[std::clamp(colour, 0, 6)]) +
           size;
}

QColor BackgroundWindowColour(int colour) {
    return QColor::fromRgb(ColourWindow[std::clamp(colour, 0, 6)]);
}

bool DesignLibraryPresent(const QStringList& dirs) {
    const auto library = widgets::ResourceLibrary::Open(LibraryGraphics, dirs);
    // The library counts as present only if it opens and its "GIcon48Opt" picture loads.
    return library && !widgets::LoadPicture(library->Root(), "GIcon48Opt").isNull();
}

QImage RecolourCaption(const QImage& picture, int captionColour) {
    // Caption colours 0, 1 and anything above 8 leave the picture unchanged.
    if (captionColour <= 1 || captionColour > 8 || picture.isNull()) {
        return picture;
    }
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            int r = qRed(line[x]);
            int g = qGreen(line[x]);
            int b = qBlue(line[x]);
            // Each case moves or mixes the channels of every pixel, keeping its alpha. Case 2
            // changes only pixels where red dominates, leaving b and g as set on the next lines.
            switch (captionColour) {
                case 2:
                    if (g < r && b < r) {
                        b = Nearest(0.7 * std::min(b, g));
                        g = b + Nearest(0.4 * std::abs(r - b));
                    }
                    break;
                case 3: g = r; break;
                case 4: std::swap(r, g); break;
                case 5: {
                    const int oldR = r;
                    r = b;
                    g = oldR;
                    b = oldR;
                    break;
                }
                case 6: std::swap(r, b); break;
                case 7: b = r; break;
                // Case 8 writes one weighted sum of the three channels into all of them, which
                // turns the pixel grey.
                case 8: r = g = b = Nearest(0.3 * r + 0.59 * g + 0.11 * b); break;
            }
            // Each channel is capped at 255 before being packed.
            line[x] = qRgba(std::min(r, 255), std::min(g, 255), std::min(b, 255), qAlpha(line[x]));
        }
    }
    // The result is converted back to the format it came in.
    return image.convertToFormat(picture.format());
}

CardGraphics::CardGraphics() : Layout(ApplyWindowSize(1, true)), libraryDirs_(widgets::DefaultLibraryDirs()) {}

// Without a notice hook the message is dropped. Otherwise it is the notice word, a space and the
// file name.
void CardGraphics::Notice(const QString& fileName) const {
    if (notice_) {
        notice_(noticeWord_ + " " + fileName);
    }
}

// All three face arrays are emptied first, so a face that fails to load stays null. Small cards
// fill FaceBitmaps, fitted to the small face size; larger classes fill FacePictures.
void CardGraphics::LoadFaceSet(const QString& root, int style, int sizeClass) {
    FaceBitmaps.fill(QImage());
    FacePictures.fill(QImage());
    FaceSources.fill(QImage());
    for (int n = 1; n <= 52; ++n) {
        const engine::CardCode code = engine::CardFromNumber(n).Code;
        const int entry = FaceEntry(code);
        const QImage picture = widgets::LoadPicture(root, FaceName(style, sizeClass, code));
        if (sizeClass == 1) {
            FaceBitmaps[entry] = Fitted(picture, SmallFaceWidth, SmallFaceHeight);
        } else {
            FacePictures[entry] = picture;
        }
        // Sources are kept only when DeviceRatio is above 1. For small cards the size-0 name
        // carries the "B" suffix, so the large picture is loaded as the sharp source.
        FaceSources[entry] = DeviceRatio <= 1.0 ? QImage()
                             : sizeClass == 1  ? widgets::LoadPicture(root, FaceName(style, 0, code))
                                               : picture;
    }
    for (int suit = 1; suit <= 4; ++suit) {
        QImage picture = widgets::LoadPicture(root, SuitName(style, sizeClass, suit));
        if (sizeClass == 1) {
            // Style 26's second suit symbol is filled with silver from its corner up to the
            // near-silver border, so that its background also turns transparent.
            if (style == 26 && suit == 2) {
                picture = FloodSilver(picture, qRgb(195, 196, 195));
            }
            // Small symbols are fitted to 20 x 20 with silver made transparent. Only one of the
            // two suit arrays is filled for each size class.
            SuitBitmaps[suit] = SilverToAlpha(Fitted(picture, 20, 20));
            SuitPictures[suit] = QImage();
        } else {
            SuitPictures[suit] = picture;
            SuitBitmaps[suit] = QImage();
        }
    }
}

bool CardGraphics::LoadCardFaces() {
    // Scaled copies of the outgoing pictures are dropped.
    scaledCache_.clear();
    bool loaded = true;
    Choice.CardStyle = ClampStyle(Choice.CardStyle);
    std::optional<widgets::ResourceLibrary> library;
    const QString libraryName = CardLibrary(Choice.CardStyle);
    if (!libraryName.isEmpty()) {
        library = widgets::ResourceLibrary::Open(libraryName, libraryDirs_);
        // A missing library is reported and the style switches to the built-in set. Built-in faces
        // are still loaded, but the call returns false.
        if (!library) {
            Notice(libraryName);
            Choice.CardStyle = 0;
            loaded = false;
        }
    }
    // The size class depends only on the scale; the card width also on the style.
    ApplyCardSize(Layout, StyleIsWide(Choice.CardStyle));
    LoadFaceSet(library ? library->Root() : QString(":"), Choice.CardStyle, Layout.CardSizeClass);
    // The library stays open only while its pictures are read.
    library.reset();
    // LoadBacks is evaluated first, so it runs even after a face failure; the result is true only
    // when both succeed.
    return LoadBacks() && loaded;
}

void CardGraphics::LoadBackSet(const QString& root, int backStyle, int sizeClass, bool wide) {
    BackBitmaps.fill(QImage());
    BackPictures.fill(QImage());
    BackSources.fill(QImage());
    // Only the style's own number of backs is loaded; the remaining slots stay null.
    for (int back = 1; back <= BackCount(backStyle); ++back) {
        const QImage picture = widgets::LoadPicture(root, BackName(backStyle, sizeClass, wide, back));
        if (sizeClass == 1) {
            BackBitmaps[back] = Fitted(picture, SmallFaceWidth, SmallFaceHeight);
        } else {
            BackPictures[back] = picture;
        }
        // This follows the same rule as the face sources: a sharp source only above ratio 1, and
        // the "B" picture for small cards.
        BackSources[back] = DeviceRatio <= 1.0 ? QImage()
                            : sizeClass == 1  ? widgets::LoadPicture(root, BackName(backStyle, 0, wide, back))
                                              : picture;
    }
}

bool CardGraphics::LoadBacks() {
    scaledCache_.clear();
    Choice.BackStyle = std::clamp(Choice.BackStyle, 0, 12);
    const bool wide = StyleIsWide(Choice.CardStyle);
    const int sizeClass = Layout.CardSizeClass;
    // Narrow cards above class 1 have no built-in backs, so even back style 0 must come from
    // library B.
    const bool narrowBuiltin = !wide && sizeClass != 1;
    if (Choice.BackStyle == 0 && !narrowBuiltin) {
        LoadBackSet(":", 0, sizeClass, wide);
        return true;
    }
    // Library B supplies every back style, style 0 included when the cards are narrow.
    if (auto library = widgets::ResourceLibrary::Open(LibraryB, libraryDirs_)) {
        LoadBackSet(library->Root(), Choice.BackStyle, sizeClass, wide);
        return true;
    }
    Notice(LibraryB);
    Choice.BackStyle = 0;
    if (narrowBuiltin) {
        // The narrow backs exist only in that library, so the narrow faces
        // cannot be shown either: fall back to the built-in cards altogether.
        Choice.CardStyle = 0;
        // With style 0 the cards are wide, so the nested LoadBacks takes the built-in branch and
        // does not come back here.
        LoadCardFaces();
        return false;
    }
    LoadBackSet(":", 0, sizeClass, wide);
    return false;
}

bool CardGraphics::LoadBackground(int menuDesign) {
    bool loaded = true;
    const QSize table(Layout.TableWidth, Layout.TableHeight);
    // Menu design 1 takes its background from the graphics library, scales it to the table and
    // sets a fixed window colour. If that library is missing, both designs are reset and the usual
    // background is loaded instead.
    if (menuDesign == 1) {
        if (auto library = widgets::ResourceLibrary::Open(LibraryGraphics, libraryDirs_)) {
            const QImage picture = widgets::LoadPicture(library->Root(), "BGLilu");
            Background = picture.isNull() ? picture
                                          : picture.scaled(table, Qt::IgnoreAspectRatio,
                                                           Qt::SmoothTransformation);
            WindowColour = QColor(120, 0, 200);
            return true;
        }
        Notice(LibraryGraphics);
        Choice.MenuDesign = 0;
        Choice.TableDesign = 0;
        loaded = false;
    }
    bool builtin = false;
    QString name = BackgroundName(Choice.BgTexture, Choice.BgColour, Layout.WindowSize, &builtin);
    std::optional<widgets::ResourceLibrary> library;
    // The built-in background needs no library. If the background library is missing, the built-in
    // texture 2 with colour 0 replaces the choice.
    if (!builtin) {
        library = widgets::ResourceLibrary::Open(LibraryBackgrounds, libraryDirs_);
        if (!library) {
            Notice(LibraryBackgrounds);
            Choice.BgTexture = 2;
            Choice.BgColour = 0;
            name = BackgroundName(2, 0, Layout.WindowSize, &builtin);
            loaded = false;
        }
    }
    QImage picture = widgets::LoadPicture(library ? library->Root() : QString(":"), name);
    library.reset();
    // Only window sizes other than 1 are stretched to the table; size 1 uses the picture as
    // loaded.
    if (!picture.isNull() && Layout.WindowSize != 1) {
        picture = picture.scaled(table, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    Background = picture;
    // This reads the colour after any fallback, so a failed library gives colour 0's window
    // colour.
    WindowColour = BackgroundWindowColour(Choice.BgColour);
    return loaded;
}

void CardGraphics::PickBack(int dayOfWeek, std::mt19937& rng) {
    // The day of week picks the back, and BackChange 1 fixes it at 7. Back styles 8 to 11 then
    // override either with a random back from 1 to 10.
    CurrentBack = std::clamp(dayOfWeek, 1, 7);
    if (Choice.BackChange == 1) {
        CurrentBack = 7;
    }
    if (Choice.BackStyle >= 8 && Choice.BackStyle <= 11) {
        CurrentBack = std::uniform_int_distribution<int>(1, 10)(rng);
    }
}

// Draws the frame of a 71 x 96 card with one-pixel lines, leaving two pixels open at each corner.
// Antialiasing is off so the lines stay crisp.
void CardGraphics::DrawOutline(QPainter& p, int x, int y) const {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, 0));
    p.drawLine(x + 2, y, x + 68, y);
    p.drawLine(x + 2, y + 95, x + 68, y + 95);
    p.drawLine(x, y + 2, x, y + 93);
    p.drawLine(x + 70, y + 2, x + 70, y + 93);
    p.restore();
}

void CardGraphics::DrawFace(QPainter& p, int x, int y, std::string_view code) const {
    if (code == "##") {
        return;
    }
    // Only two-character codes can name a face; anything else gets entry 0, which draws no
    // picture.
    const int entry = code.size() == 2 ? FaceEntry(engine::CardCode{code[0], code[1]}) : 0;
    if (entry != 0 && DrawSharp(p, x, y, FaceSources[entry], Layout.CardWidth, Layout.CardHeight)) {
        return;
    }
    // At larger classes a face draws only its scaled picture; "No" and unknown codes draw nothing.
    if (Layout.CardSizeClass != 1) {
        if (entry != 0 && !FacePictures[entry].isNull()) {
            DrawScaled(p, x, y, FacePictures[entry], Layout.CardWidth, Layout.CardHeight);
        }
        return;
    }
    DrawOutline(p, x, y);
    // "No" draws the outline and a dot inside each corner, with no picture.
    if (code == "No") {
        p.save();
        p.setPen(QPen(Qt::black, 0));
        p.drawPoint(x + 1, y + 1);
        p.drawPoint(x + 69, y + 1);
        p.drawPoint(x + 1, y + 94);
        p.drawPoint(x + 69, y + 94);
        p.restore();
        return;
    }
    if (entry != 0 && !FaceBitmaps[entry].isNull()) {
        p.drawImage(x + 1, y + 1, FaceBitmaps[entry]);
    }
}

void CardGraphics::DrawBack(QPainter& p, int x, int y) const {
    // The back number is clamped to 1..10.
    const int back = std::clamp(CurrentBack, 1, 10);
    if (DrawSharp(p, x, y, BackSources[back], Layout.CardWidth, Layout.CardHeight)) {
        return;
    }
    if (Layout.CardSizeClass == 1) {
        DrawOutline(p, x, y);
        if (!BackBitmaps[back].isNull()) {
            p.drawImage(x + 1, y + 1, BackBitmaps[back]);
        }
        return;
    }
    if (!BackPictures[back].isNull()) {
        DrawScaled(p, x, y, BackPictures[back], Layout.CardWidth, Layout.CardHeight);
    }
}

bool CardGraphics::DrawSharp(QPainter& p, int x, int y, const QImage& picture, int w, int h) const {
    // A painter with no device counts as ratio 1. Drawing into the logical w x h rect puts the
    // device-sized image pixel for pixel.
    const qreal ratio = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    if (ratio <= 1.0 || picture.isNull()) {
        return false;
    }
    QImage sharp = Scaled(picture, qRound(w * ratio), qRound(h * ratio));
    sharp.setDevicePixelRatio(ratio);
    p.drawImage(QRectF(x, y, w, h), sharp);
    return true;
}

QImage CardGraphics::Scaled(const QImage& picture, int w, int h) const {
    if (picture.isNull() || w < 1 || h < 1 || picture.size() == QSize(w, h)) {
        return picture;
    }
    // The cache key combines the picture's cache key with the target width and height.
    const quint64 key = static_cast<quint64>(picture.cacheKey()) * 1000003ULL ^
                        (static_cast<quint64>(w) << 16 | static_cast<quint64>(h));
    if (const auto found = scaledCache_.constFind(key); found != scaledCache_.constEnd()) {
        return *found;
    }
    // Transparent parts are first flattened onto black, and the picture is then resampled.
    QImage flat(picture.size(), QImage::Format_RGB32);
    flat.fill(Qt::black);
    {
        QPainter fp(&flat);
        fp.drawImage(0, 0, picture);
    }
    const QImage resampled = flat.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage result(w, h, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    {
        QPainter rp(&result);
        // The corner radius is half of ScaleLen(8); outside the rounded rect the result stays
        // transparent.
        const double corner = Layout.ScaleLen(8) / 2.0;
        QPainterPath clip;
        clip.addRoundedRect(QRectF(0, 0, w, h), corner, corner);
        rp.setClipPath(clip);
        rp.drawImage(0, 0, resampled);
    }
    // Entries are removed only when a loader clears the cache.
    scaledCache_.insert(key, result);
    return result;
}

void CardGraphics::DrawScaled(QPainter& p, int x, int y, const QImage& picture, int w, int h) const {
    if (picture.isNull()) {
        return;
    }
    p.drawImage(x, y, Scaled(picture, w, h));
}

QImage CardGraphics::CardPicture(std::string_view code) const {
    // At the device's pixels, as the table's elements are: a flying card
    // looks like the card it leaves and becomes.
    const qreal ratio = std::max<qreal>(1.0, DeviceRatio);
    QImage card(std::max(qRound(Layout.CardWidth * ratio), 1), std::max(qRound(Layout.CardHeight * ratio), 1),
                QImage::Format_ARGB32_Premultiplied);
    card.setDevicePixelRatio(ratio);
    card.fill(Qt::transparent);
    QPainter p(&card);
    // "00" is a back. The placeholder codes draw an empty outline at small size and nothing at
    // larger sizes.
    if (code == "00") {
        DrawBack(p, 0, 0);
    } else if (code == "No" || code == "##" || code == "--") {
        if (Layout.CardSizeClass == 1) {
            DrawFace(p, 0, 0, "--");
        }
    } else {
        DrawFace(p, 0, 0, code);
    }
    return card;
}

void CardGraphics::DrawBackgroundUnder(QPainter& p, const Rect& element) const {
    // The painter must have its origin at the element's top-left corner. The element is filled
    // with the window colour, and then the part of the background under it is copied on top.
    p.fillRect(0, 0, element.Width, element.Height, WindowColour);
    if (!Background.isNull()) {
        p.drawImage(QPoint(0, 0), Background,
                    QRect(element.Left, element.Top, element.Width, element.Height));
    }
}

void HighlightCard(QImage& hand, const TableLayout& layout, const std::vector<int>& xs, int i,
                   int n, int y) {
    // i is a 1-based index up to n and also indexes xs; any value out of range leaves the hand
    // unchanged.
    if (i < 1 || i > n || i >= static_cast<int>(xs.size())) {
        return;
    }
    const bool small = layout.CardSizeClass == 1;
    // Small cards always measure 71 x 96, whatever the layout says.
    const int cardWidth = small ? 71 : layout.CardWidth;
    const int cardHeight = small ? 96 : layout.CardHeight;
    int visible = cardWidth;
    const int handWidth = qRound(hand.width() / hand.devicePixelRatio());
    // When the n cards do not fit side by side, every card but the last is inverted only up to the
    // next card's x; for example xs[2] = 100 and xs[3] = 130 invert 30 pixels of card 2.
    if (i < n && handWidth < n * cardWidth && i + 1 < static_cast<int>(xs.size())) {
        visible = std::min(cardWidth, xs[i + 1] - xs[i]);
    }
    const int x0 = xs[i];
    QPainterPath shape;
    if (small) {
        shape.addRect(x0, y, cardWidth, cardHeight);
    } else {
        // Class 2 uses a fixed radius of 8; other classes use half of ScaleLen(8).
        const double corner = (layout.CardSizeClass == 2 ? 16 : layout.ScaleLen(8)) / 2.0;
        shape.addRoundedRect(QRectF(x0, y, cardWidth, cardHeight), corner, corner);
    }
    // A hand painted at more device pixels than layout pixels is inverted
    // in its own pixels.
    const qreal r = hand.devicePixelRatio();
    const QRect area = QRectF(x0 * r, y * r, visible * r, cardHeight * r).toAlignedRect().intersected(hand.rect());
    // The loop below reads pixels as 32-bit values, so any other format is converted first.
    if (hand.format() != QImage::Format_ARGB32_Premultiplied && hand.format() != QImage::Format_RGB32 &&
        hand.format() != QImage::Format_ARGB32) {
        hand = hand.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    for (int py = area.top(); py <= area.bottom(); ++py) {
        auto* line = reinterpret_cast<QRgb*>(hand.scanLine(py));
        for (int px = area.left(); px <= area.right(); ++px) {
            // Each pixel's centre is tested in layout coordinates. Small cards are inverted over
            // the whole rect, corners included.
            if (small || shape.contains(QPointF((px + 0.5) / r, (py + 0.5) / r))) {
                // Premultiplied pixels of the opaque hand image: inverting the
                // colour keeps the alpha and undoes itself.
                line[px] = (line[px] & 0xFF000000) | (~line[px] & 0x00FFFFFF);
            }
        }
    }
}

}  // namespace table
