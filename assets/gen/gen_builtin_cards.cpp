/*
 * Draws the built-in deck and adds it to the resource set: all 52 faces at 69 x 94 with square
 * corners and again at 146 x 198 with round corners under the same name plus "B", seven backs in
 * the same two sizes, and the four suit symbols at 20 px on silver and 40 px on transparency.
 * Every picture is drawn from the single BuiltinLook.
 */
#include "gen/builtin.h"

#include "gen/art.h"
#include "gen/cards.h"

namespace assetgen {

void MakeBuiltinCards(ResourceSet& set) {
    const CardLook look = BuiltinLook();
    for (int suit = 0; suit < 4; ++suit)
        for (int rank = 1; rank <= 13; ++rank) {
            const QString name = FaceBaseName(suit, rank);
            set.AddPng(name, DrawFace(look, suit, rank, 69, 94, false), "faces small");
            set.AddPng(name + "B", DrawFace(look, suit, rank, 146, 198, true), "faces large");
        }
    static const char* const backs[7] = {"Ob01Mo", "Ob02Tu", "Ob03We", "Ob04Th", "Ob05Fr", "Ob06Su", "Ob07Su"};
    for (int i = 0; i < 7; ++i) {
        set.AddPng(backs[i], DrawBack(BuiltinBack(i), 69, 94, false), "backs");
        set.AddPng(QString(backs[i]) + "B", DrawBack(BuiltinBack(i), 146, 198, true), "backs");
    }
    for (int suit = 0; suit < 4; ++suit) {
        set.AddPng(SuitSymbolBaseName(suit), DrawSuitSymbol(look, suit, 20, true), "suits");
        set.AddPng(SuitSymbolBaseName(suit) + "B", DrawSuitSymbol(look, suit, 40, false), "suits");
    }
}

}  // namespace assetgen
