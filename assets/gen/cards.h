#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>

namespace assetgen {

// Rank values 1..13 run from the two to the ace; suits 0..3 are hearts,
// diamonds, clubs, spades.
QString FaceBaseName(int suit, int rank);  // "Ch02", "Pi5A"
QString SuitSymbolBaseName(int suit);      // "Cher", "Bubi", "Kres", "Piki"

// How a drawn card style looks. Every style of the game that has no deck
// of its own is a variation of these parameters.
struct CardLook {
    QColor paper{255, 255, 255};
    QColor paperEdge{236, 236, 228};
    QColor border{60, 60, 60};
    QColor suitColour[4] = {{210, 0, 0}, {210, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    QString indexFamily = "DejaVu Sans";
    bool indexBold = true;
    QStringList rankLabels = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};
    int frame = 0;  // 0 none, 1 thin inner line, 2 double line, 3 corner ornaments
    QColor frameColour{160, 130, 60};
    int court = 0;  // 0 double-headed figure, 1 crowned emblem, 2 monogram medallion
    QColor robe{40, 70, 170};
    QColor robe2{200, 30, 30};
    QColor gold{230, 180, 40};
    QColor skin{250, 215, 180};
    QColor courtBack{252, 246, 222};
    // Court figures dressed by suit (hearts red, diamonds orange, clubs green,
    // spades blue) with the suit on the chest, so that the four kings (and
    // queens, jacks) differ at a glance even at the small size.
    bool suitRobes = true;
    int pip = 0;     // 0 plain, 1 with a thin dark outline, 2 with a soft shadow
    qreal radius = 0.07;  // corner radius as a part of the width (large faces)
};

QImage DrawFace(const CardLook& look, int suit, int rank, int w, int h, bool roundCorners);

// A card back: pattern family, three colours and an optional medallion.
struct BackLook {
    int pattern = 0;  // 0..11
    QColor c1{20, 50, 150};
    QColor c2{240, 240, 250};
    QColor c3{200, 160, 40};
    int medallion = 0;  // 0 none, 1 suit rosette, 2 crown, 3 star
    QColor paper{255, 255, 255};
};

QImage DrawBack(const BackLook& look, int w, int h, bool roundCorners);

// Suit symbol on a square: small ones on silver (the transparent colour of
// the small set), large ones on transparency.
QImage DrawSuitSymbol(const CardLook& look, int suit, int size, bool silverBackground);

// The seven built-in backs, Monday to Sunday.
BackLook BuiltinBack(int index);
CardLook BuiltinLook();

}  // namespace assetgen
