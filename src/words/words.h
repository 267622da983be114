// The word tables: every text the program shows is a row of the UI table or of
// the GAME table, held in ten languages. One language index selects the column
// everywhere; code addresses rows by number.
#pragma once

#include <string_view>

namespace words {

// Column order of every table: English, Russian, German, French, Spanish,
// Chinese, Italian, Czech, Japanese, Korean.
inline constexpr int LanguageCount = 10;
inline constexpr int UiRowCount = 405;
inline constexpr int GameRowCount = 653;
// Texts of this program that the family's two tables have no row for.
inline constexpr int OwnRowCount = 9;

enum class Table { Ui, Game, Own };

// An index outside 0..9 is ignored and the language stays as it was.
void SetLanguage(int langId);
int Language();

// UTF-8 text of a row in the current language; empty for a row out of range
// and for rows this game never shows.
std::string_view Word(Table table, int row);
// The same in a given language; empty when the row or the language is out of range.
std::string_view WordIn(Table table, int row, int langId);
int RowCount(Table table);

// The product's name in the current language, or its upper-case form.
std::string_view ProductName(bool upper = false);
std::string_view ProductNameIn(int langId, bool upper = false);

// Suffix of the per-language pictures ("Cap" + code, "FlagO" + code, ...).
// Japanese and Korean have no pictures of their own and use the English ones.
std::string_view LanguagePictureCode(int langId);
// Suffix of the voice recordings of the cards; unlike the picture codes it is
// distinct for every language ("Jap", "Kor").
std::string_view VoiceLanguageCode(int langId);
// The name shown in the language list, written in that language.
std::string_view LanguageName(int langId);
// A language given as its index "0".."9", a picture code or a voice code, in any
// letter case ("Eng" is English). -1 when the text names no language.
int ParseLanguage(std::string_view text);

// Spoken name of card number 1..52 (4 x (rank value - 1) + suit position),
// such as "ace of diamonds"; empty out of range.
std::string_view SpokenCardName(int cardNumber, int langId);

}  // namespace words
