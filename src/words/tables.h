// The arrays generated from data/words at build time.
#pragma once

#include "words/words.h"

namespace words::data {

extern const char* const UiTable[UiRowCount][LanguageCount];
extern const char* const GameTable[GameRowCount][LanguageCount];
extern const char* const OwnTable[OwnRowCount][LanguageCount];
// Row 0 the product name, row 1 its upper-case form.
extern const char* const ProductTable[2][LanguageCount];
// Row = card number 1..52; row 0 is empty.
extern const char* const CardTable[53][LanguageCount];

// Row c (1..6) names continent c; row 100 * c + i is country i of continent c.
inline constexpr int CountryRows = 655;
inline constexpr int CountryColumns = 3;   // English, Russian, short name
extern const char* const CountryTable[CountryRows][CountryColumns];

}  // namespace words::data
