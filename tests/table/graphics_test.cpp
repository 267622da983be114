/*
 * Exercises CardGraphics against packed test libraries: how picture names and face entries are
 * built, how loading falls back to the built-in set when a library is missing, and how faces,
 * highlights, captions and backgrounds are drawn. Each test builds a Pictures helper, which limits
 * the library search to the shared test folder and collects every notice the graphics post.
 * Library files are packed on demand into that folder and reused for the rest of the binary.
 * Drawing tests paint onto a canvas of a known colour, then read single pixels back.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>

#include <set>

#include "engine/cards.h"
#include "table/graphics.h"
#include "support/test_resources.h"

namespace {

using namespace table;
using resourcetest::Resources;

// value() unwraps the parse result, so every card text used in these tests must be one
// CardFromText accepts.
engine::CardCode Card(const char* ascii) { return engine::CardFromText(ascii).value(); }

// A CardGraphics that looks for libraries only in the test folder and
// records its notices.
struct Pictures {
    // Layout is set from ApplyWindowSize with wide cards, so each test starts from the layout of
    // the window size it asks for.
    CardGraphics graphics;
    QStringList notices;
    explicit Pictures(int windowSize = 1) {
        // The first Get makes the test folder and registers the built-in set before any picture is
        // loaded.
        Resources::Get();
        graphics.SetLibraryDirs({Resources::Get().libraryDir});
        graphics.SetNoticeHook([this](const QString& text) { notices << text; });
        graphics.Layout = ApplyWindowSize(windowSize, true);
    }
};

// Library B with the "Dia" style and the narrow built-in backs.
void MakeLibraryB() {
    // The file is packed only if absent, so later tests reuse the library the first caller built.
    // A failing ASSERT_TRUE in this void helper returns only from the helper, not from the test.
    const QString file = Resources::Get().libraryDir + "/QulCards06B.dll";
    if (!QFile::exists(file)) {
        ASSERT_TRUE(resourcetest::Pack(file, resourcetest::CardLibraryPictures({"Dia"}, true)));
    }
}

// Each check pairs a style, variant and card with the exact resource name expected. An empty card
// yields an empty name, and style 0 yields no library file. Style 31 maps to library A, while
// styles 32 and 47 map to different files.
TEST(CardGraphics, PictureNames) {
    EXPECT_EQ(FaceName(0, 1, Card("2h")), "Ch02");
    EXPECT_EQ(FaceName(0, 2, Card("Js")), "Pi2JB");
    EXPECT_EQ(FaceName(6, 0, Card("2h")), "Ch02ModB");
    EXPECT_EQ(FaceName(6, 2, Card("Ah")), "Ch5ACorB");
    EXPECT_EQ(FaceName(33, 2, Card("10d")), "Bu10DiaB");
    EXPECT_EQ(FaceName(25, 1, Card("Ac")), "Kr5ABoy");
    EXPECT_EQ(FaceName(25, 1, Card("Kc")), "Kr4KRhi");
    EXPECT_EQ(FaceName(27, 0, Card("As")), "Pi5AUSRB");
    EXPECT_EQ(FaceName(0, 1, engine::EmptyCard), "");
    EXPECT_EQ(SuitName(11, 2, 1), "CherModB");
    EXPECT_EQ(SuitName(6, 1, 4), "PikiMod");
    EXPECT_EQ(BackName(0, 2, false, 1), "Ob01MoU");
    EXPECT_EQ(BackName(0, 0, true, 6), "Ob06SuB");
    EXPECT_EQ(BackName(9, 1, true, 10), "Ob10XXFlo");
    bool builtin = false;
    // The builtin out-flag reports whether the name comes from the program's own set; the seventh
    // texture sets it back to false.
    EXPECT_EQ(BackgroundName(2, 0, 1, &builtin), "FonG");
    EXPECT_TRUE(builtin);
    EXPECT_EQ(BackgroundName(2, 0, 3, &builtin), "FonGB");
    EXPECT_EQ(BackgroundName(7, 1, 5, &builtin), "Fon07ReB");
    EXPECT_FALSE(builtin);
    EXPECT_EQ(BackgroundName(10, 6, 1, &builtin), "Fon10Fi");
    EXPECT_EQ(CardLibrary(0), "");
    EXPECT_EQ(CardLibrary(31), "QulCards06A.dll");
    EXPECT_EQ(CardLibrary(32), "QulCards06B.dll");
    EXPECT_EQ(CardLibrary(47), "QulCards06C.dll");
}

// The four suits of one rank sit side by side: 6h is 1, 7h 5, 10h 1+4×4=17, and As is the ace of
// hearts at 33 plus 3. Twos start again at 41 rather than 37, so 5s is 41+3×4+3=56. The empty card
// maps to 0.
TEST(CardGraphics, FaceEntriesAndWideStyles) {
    EXPECT_EQ(FaceEntry(Card("6h")), 1);
    EXPECT_EQ(FaceEntry(Card("6s")), 4);
    EXPECT_EQ(FaceEntry(Card("10h")), 17);
    EXPECT_EQ(FaceEntry(Card("As")), 36);
    EXPECT_EQ(FaceEntry(Card("2h")), 41);
    EXPECT_EQ(FaceEntry(Card("5s")), 56);
    EXPECT_EQ(FaceEntry(engine::EmptyCard), 0);
    // Only these style numbers are checked; nothing here tells wide from narrow for the styles in
    // between.
    for (int style : {0, 1, 27, 40, 45}) {
        EXPECT_TRUE(StyleIsWide(style)) << style;
    }
    for (int style : {28, 33, 39, 41, 44, 46, 47}) {
        EXPECT_FALSE(StyleIsWide(style)) << style;
    }
}

// Style 12's library is not in the test folder. The load returns false, posts exactly one notice
// and resets the style to 0. The faces are still filled from the built-in set at 69×94.
TEST(CardGraphics, MissingLibraryFallsBackWithOneNotice) {
    Pictures p;
    p.graphics.Choice.CardStyle = 12;
    EXPECT_FALSE(p.graphics.LoadCardFaces());
    EXPECT_EQ(p.notices, QStringList{"Can`t find the file QulCards06A.dll"});
    EXPECT_EQ(p.graphics.Choice.CardStyle, 0);
    EXPECT_FALSE(p.graphics.FaceBitmaps[FaceEntry(Card("Qd"))].isNull());
    EXPECT_EQ(p.graphics.FaceBitmaps[1].size(), QSize(69, 94));

    Pictures backs;
    backs.graphics.Choice.BackStyle = 3;
    // SetNoticeWord replaces the leading text of the notice, so the message becomes that word, a
    // space and the file name.
    backs.graphics.SetNoticeWord("Datei fehlt:");
    EXPECT_FALSE(backs.graphics.LoadBacks());
    EXPECT_EQ(backs.notices, QStringList{"Datei fehlt: QulCards06B.dll"});
    EXPECT_EQ(backs.graphics.Choice.BackStyle, 0);
    EXPECT_FALSE(backs.graphics.BackBitmaps[7].isNull());
}

// At window size 5, narrow style 33 switches the layout to narrow cards: 126×198 instead of the
// wide 146×198 of the layout tests. The faces are sized to match.
TEST(CardGraphics, NarrowStyleFromLibraryInTheLargeWindow) {
    MakeLibraryB();
    Pictures p(5);
    p.graphics.Choice.CardStyle = 33;
    EXPECT_TRUE(p.graphics.LoadCardFaces());
    EXPECT_TRUE(p.notices.isEmpty());
    EXPECT_EQ(p.graphics.Layout.WideCards, 0);
    EXPECT_EQ(p.graphics.Layout.CardWidth, 126);
    EXPECT_EQ(p.graphics.Layout.CardHeight, 198);
    EXPECT_EQ(p.graphics.FacePictures[FaceEntry(Card("2h"))].size(), QSize(126, 198));
    // Back style 0 with narrow cards takes the "U" backs of library B.
    EXPECT_EQ(p.graphics.BackPictures[1].pixelColor(60, 100), resourcetest::NarrowBackColour);
    // The library is closed again once the pictures are copied.
    EXPECT_FALSE(QFile::exists(":/QulCards06B.dll/Ch02DiaB"));
}

// With the default choice the back follows the day number passed in. With BackChange set to 1, a
// later call keeps the back already picked (7).
TEST(CardGraphics, PickBack) {
    Pictures p;
    // The fixed seed makes the 200 draws repeatable. Under style 9 they must cover exactly backs 1
    // to 10.
    std::mt19937 rng(5);
    p.graphics.PickBack(6, rng);
    EXPECT_EQ(p.graphics.CurrentBack, 6);   // Saturday
    p.graphics.PickBack(7, rng);
    EXPECT_EQ(p.graphics.CurrentBack, 7);   // Sunday
    p.graphics.Choice.BackChange = 1;
    p.graphics.PickBack(2, rng);
    EXPECT_EQ(p.graphics.CurrentBack, 7);
    p.graphics.Choice.BackStyle = 9;
    p.graphics.Choice.BackChange = 0;
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        p.graphics.PickBack(2, rng);
        seen.insert(p.graphics.CurrentBack);
    }
    EXPECT_EQ(seen.size(), 10u);
    EXPECT_EQ(*seen.begin(), 1);
    EXPECT_EQ(*seen.rbegin(), 10);
}

// A pixel that still holds (1,2,3) afterwards shows that nothing was drawn there.
QImage Canvas(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(1, 2, 3));
    return image;
}

// In the small window every face gets a black outline with open corners: the top line starts at
// x+2 and the right line lies at x+70. "##" draws nothing at all. "No" draws only an outline,
// spanning pixels 1,1 to 69,94, with an untouched inside.
TEST(CardGraphics, SmallFacesHaveCutCornerOutlines) {
    Pictures p;
    ASSERT_TRUE(p.graphics.LoadCardFaces());
    QImage image = Canvas(100, 120);
    {
        QPainter painter(&image);
        p.graphics.DrawFace(painter, 10, 10, Card("Qd").Text());
        p.graphics.DrawFace(painter, 0, 0, "##");
    }
    EXPECT_EQ(image.pixelColor(12, 10), QColor(Qt::black));     // top line starts at x + 2
    EXPECT_EQ(image.pixelColor(10, 10), QColor(1, 2, 3));       // the corner stays open
    EXPECT_EQ(image.pixelColor(80, 50), QColor(Qt::black));     // right line at x + 70
    EXPECT_EQ(image.pixelColor(10 + 60, 10 + 50),
              resourcetest::FaceColour(engine::CardNumberOf(Card("Qd"))));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(1, 2, 3));         // "##" draws nothing

    QImage blank = Canvas(80, 100);
    {
        QPainter painter(&blank);
        p.graphics.DrawFace(painter, 0, 0, "No");
    }
    EXPECT_EQ(blank.pixelColor(1, 1), QColor(Qt::black));
    EXPECT_EQ(blank.pixelColor(69, 94), QColor(Qt::black));
    EXPECT_EQ(blank.pixelColor(30, 30), QColor(1, 2, 3));
}

// At window size 3, the faces are resampled to 92×125. Both corners, at x+0 and x+91, keep the
// canvas colour, and column x+92 is past the card. At size 5 with wide cards no resampling
// happens, so even the corner pixel shows the face fill.
TEST(CardGraphics, ScaledFacesAreCutOnlyWhenResampled) {
    const engine::CardCode card = Card("7c");
    const QColor fill = resourcetest::FaceColour(engine::CardNumberOf(card));
    Pictures medium(3);
    ASSERT_TRUE(medium.graphics.LoadCardFaces());
    ASSERT_EQ(medium.graphics.Layout.CardWidth, 92);
    QImage image = Canvas(120, 150);
    {
        QPainter painter(&image);
        medium.graphics.DrawFace(painter, 5, 5, card.Text());
    }
    EXPECT_EQ(image.pixelColor(5, 5), QColor(1, 2, 3));              // corner cut
    EXPECT_EQ(image.pixelColor(5 + 91, 5 + 124), QColor(1, 2, 3));
    EXPECT_EQ(image.pixelColor(5 + 20, 5 + 100), fill);               // face inside
    EXPECT_EQ(image.pixelColor(5 + 92, 5 + 60), QColor(1, 2, 3));     // 92 wide

    Pictures large(5);
    ASSERT_TRUE(large.graphics.LoadCardFaces());
    QImage same = Canvas(160, 210);
    {
        QPainter painter(&same);
        large.graphics.DrawFace(painter, 0, 0, card.Text());
    }
    EXPECT_EQ(same.pixelColor(0, 0), fill);   // its own size: drawn unchanged
}

// HandSlots places ten cards 24 apart, so highlighting card 3 inverts only its visible strip:
// 255−1 gives 254, and so on. The last card has no neighbour over it and is inverted over its full
// width. Inverting is its own undo, so highlighting the same cards again restores the exact
// original.
TEST(CardGraphics, HighlightInvertsTheVisiblePartAndUndoes) {
    Pictures p;
    ASSERT_TRUE(p.graphics.LoadCardFaces());
    const std::vector<int> xs = HandSlots(290, 10, 71);   // overlapping, 24 apart
    QImage hand = Canvas(290, 96);
    const QImage before = hand.copy();
    HighlightCard(hand, p.graphics.Layout, xs, 3, 10, 0);
    EXPECT_EQ(hand.pixelColor(xs[3] + 5, 40), QColor(254, 253, 252));
    EXPECT_EQ(hand.pixelColor(xs[4] + 5, 40), QColor(1, 2, 3));   // the next card is not touched
    HighlightCard(hand, p.graphics.Layout, xs, 10, 10, 0);
    EXPECT_EQ(hand.pixelColor(xs[10] + 70, 40), QColor(254, 253, 252));   // the last card whole
    HighlightCard(hand, p.graphics.Layout, xs, 3, 10, 0);
    HighlightCard(hand, p.graphics.Layout, xs, 10, 10, 0);
    EXPECT_EQ(hand, before);
}

// One-pixel images show each caption colour mode on its own. Mode 1 leaves the colour as it is,
// and modes 3 to 7 swap or copy channels. Mode 2 acts only where red is the largest channel. Mode
// 8 gives a grey: 0.30×200 + 0.59×100 + 0.11×40 = 123.4, rounded to 123.
TEST(CardGraphics, CaptionRecolouring) {
    struct Case {
        int colour;
        QColor in, out;
    };
    const Case cases[] = {
        {1, {200, 100, 50}, {200, 100, 50}},
        {2, {200, 100, 50}, {200, 35 + 66, 35}},   // B = Nearest(0.7 x 50), G = B + Nearest(0.4 x 165)
        {2, {50, 100, 20}, {50, 100, 20}},          // only where red leads
        {3, {200, 100, 50}, {200, 200, 50}},
        {4, {200, 100, 50}, {100, 200, 50}},
        {5, {200, 100, 50}, {50, 200, 200}},
        {6, {200, 100, 50}, {50, 100, 200}},
        {7, {200, 100, 50}, {200, 100, 200}},
        {8, {200, 100, 40}, {123, 123, 123}},       // 60 + 59 + 4.4
    };
    for (const Case& c : cases) {
        QImage image(1, 1, QImage::Format_ARGB32);
        image.setPixelColor(0, 0, c.in);
        EXPECT_EQ(RecolourCaption(image, c.colour).pixelColor(0, 0), c.out) << c.colour;
    }
}

// Texture 2 in green comes from the built-in set at the small table size 760×500. When a library
// is missing, the load returns false and resets the choice: texture 5 falls back to texture 2 in
// colour 0, sized 990×650 for window size 3, with window colour (0,128,0). Design 1 falls back to
// 0 for both the menu and the table.
TEST(CardGraphics, BackgroundFallsBackToTheBuiltInOne) {
    Pictures own;
    EXPECT_TRUE(own.graphics.LoadBackground(0));
    EXPECT_TRUE(own.notices.isEmpty());   // texture 2 in green never needs the library
    EXPECT_EQ(own.graphics.Background.size(), QSize(760, 500));

    Pictures missing(3);
    missing.graphics.Choice.BgTexture = 5;
    missing.graphics.Choice.BgColour = 1;
    EXPECT_FALSE(missing.graphics.LoadBackground(0));
    EXPECT_EQ(missing.notices, QStringList{"Can`t find the file QulBackG03.dll"});
    EXPECT_EQ(missing.graphics.Choice.BgTexture, 2);
    EXPECT_EQ(missing.graphics.Choice.BgColour, 0);
    EXPECT_EQ(missing.graphics.Background.size(), QSize(990, 650));
    EXPECT_EQ(missing.graphics.WindowColour, QColor(0, 128, 0));

    Pictures design;
    design.graphics.Choice.MenuDesign = 1;
    design.graphics.Choice.TableDesign = 1;
    EXPECT_FALSE(design.graphics.LoadBackground(1));
    EXPECT_EQ(design.notices, QStringList{"Can`t find the file QulCGraph1.dll"});
    EXPECT_EQ(design.graphics.Choice.MenuDesign, 0);
    EXPECT_EQ(design.graphics.Choice.TableDesign, 0);
}

}  // namespace
