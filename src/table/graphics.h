// Card faces, backs, suit symbols and the table background, from the
// program's own pictures or from the optional card and background
// libraries, and the two drawing operations every painter and sprite uses.
#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QStringList>

#include <array>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/cards.h"
#include "table/layout.h"
#include "widgets/resources.h"

namespace table {

inline constexpr int FaceEntries = 56;
inline constexpr int SmallFaceWidth = 69;
inline constexpr int SmallFaceHeight = 94;

// The picture choices of the settings file.
struct GraphicsChoice {
    int CardStyle = 0;    // 0 built in, 1..47 from libraries A, B, C
    int BackStyle = 0;    // 0 built in, 1..12 from library B
    int BackChange = 0;   // 0 weekday back, 1 always back 7; styles 8..11 always pick at random
    int BgTexture = 2;    // 1..10
    int BgColour = 0;     // 0..6
    int MenuDesign = 0;
    int TableDesign = 0;
};

// The face table entry 1..56 of a card code (sixes to aces 1..36, twos to
// fives 41..56, hearts, diamonds, clubs, spades inside each rank); 0 when
// the code is not a card.
int FaceEntry(engine::CardCode code);

// The library that holds a card style: "" for the built-in style 0.
QString CardLibrary(int cardStyle);
// Full-width faces (71 design units) or the narrow 61.
bool StyleIsWide(int cardStyle);
// The resource name of a face in a style and size class, as "Ch02" + style
// code + "B"; empty when the code is not a card.
QString FaceName(int cardStyle, int sizeClass, engine::CardCode code);
// "Cher" / "Bubi" / "Kres" / "Piki" + style code (+ "B" when large); suit 1..4.
QString SuitName(int cardStyle, int sizeClass, int suit);
// Number of backs of a back style: ten for styles 8..11, else seven.
int BackCount(int backStyle);
// "Ob01Mo" .. + back style code + "", "B" or "U"; back 1..10.
QString BackName(int backStyle, int sizeClass, bool wideCards, int back);
// The background picture of a texture and colour at a window size;
// `builtin` tells whether it is one of the program's own pictures.
QString BackgroundName(int texture, int colour, int windowSize, bool* builtin);
QColor BackgroundWindowColour(int colour);

// Whether the design library "QulCGraph1.dll" can be used: it is probed by
// loading its picture "GIcon48Opt".
bool DesignLibraryPresent(const QStringList& dirs);

// The caption pictures of the menu recoloured by the caption colour 1..8.
QImage RecolourCaption(const QImage& picture, int captionColour);

// The picture tables and the drawing operations.
class CardGraphics {
public:
    CardGraphics();

    GraphicsChoice Choice;
    TableLayout Layout;   // the scale state; loading faces updates its card size

    int CurrentBack = 1;
    std::array<QImage, FaceEntries + 1> FaceBitmaps{};
    std::array<QImage, FaceEntries + 1> FacePictures{};
    std::array<QImage, 11> BackBitmaps{};
    std::array<QImage, 11> BackPictures{};
    std::array<QImage, 5> SuitBitmaps{};
    std::array<QImage, 5> SuitPictures{};
    // Device pixels per layout pixel of the screen the table is shown on.
    // Above 1 the cards are drawn from the large pictures at the device's
    // own pixels, so the small set is never blown up.
    qreal DeviceRatio = 1.0;
    std::array<QImage, FaceEntries + 1> FaceSources{};   // the large faces, loaded when DeviceRatio > 1
    std::array<QImage, 11> BackSources{};
    QImage Background;
    QColor WindowColour{0, 128, 0};

    void SetNoticeHook(widgets::NoticeHook hook) { notice_ = std::move(hook); }
    // UI word 93 in the current language.
    void SetNoticeWord(QString word) { noticeWord_ = std::move(word); }
    void SetLibraryDirs(QStringList dirs) { libraryDirs_ = std::move(dirs); }
    const QStringList& LibraryDirs() const { return libraryDirs_; }

    // Faces and suit symbols of the chosen style, then the backs; false
    // when a library was missing (the choice falls back to the built-in set).
    bool LoadCardFaces();
    bool LoadBacks();
    bool LoadBackground(int menuDesign);
    // The back of a new deal: the weekday's (dayOfWeek 1 Monday .. 7 Sunday),
    // back 7 when asked for always one, at random of ten for styles 8..11.
    void PickBack(int dayOfWeek, std::mt19937& rng);

    // A card face with its top-left corner at (x, y); "##" draws nothing,
    // "No", "--" and "" draw only the outline in the small size.
    void DrawFace(QPainter& p, int x, int y, std::string_view code) const;
    void DrawBack(QPainter& p, int x, int y) const;
    // A picture at w x h: unchanged when it already has that size, else
    // flattened onto black, resampled smoothly and cut to rounded corners.
    void DrawScaled(QPainter& p, int x, int y, const QImage& picture, int w, int h) const;
    QImage Scaled(const QImage& picture, int w, int h) const;
    // The picture at w x h layout pixels drawn at the device pixels of the
    // painter's device; false (nothing drawn) on a device of ratio 1.
    bool DrawSharp(QPainter& p, int x, int y, const QImage& picture, int w, int h) const;
    // A card (a face, "00" for the current back, a blank card for "No",
    // "##" and "--") alone at the card size, transparent outside it.
    QImage CardPicture(std::string_view code) const;
    // The background part under an element at (left, top) of the window.
    void DrawBackgroundUnder(QPainter& p, const Rect& element) const;

private:
    void Notice(const QString& fileName) const;
    void LoadFaceSet(const QString& root, int style, int sizeClass);
    void LoadBackSet(const QString& root, int backStyle, int sizeClass, bool wide);
    void DrawOutline(QPainter& p, int x, int y) const;

    widgets::NoticeHook notice_;
    QString noticeWord_ = "Can`t find the file";
    QStringList libraryDirs_;
    mutable QHash<quint64, QImage> scaledCache_;
};

// Inverts the visible part of card i (1..n) of a hand drawn in `hand` at
// x positions `xs` (index 0 unused) and top `y`; twice restores the card.
void HighlightCard(QImage& hand, const TableLayout& layout, const std::vector<int>& xs, int i,
                   int n, int y);

}  // namespace table
