// Calendar words and picture names in the ten interface languages
// (0 English, 1 Russian, 2 German, 3 French, 4 Spanish, 5 Chinese, 6 Italian,
// 7 Czech, 8 Japanese, 9 Korean). A language outside 0..9 reads as English.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "calendar/calendar_tables.h"

namespace calendar {

inline constexpr int EnglishLang = 0;
inline constexpr int RussianLang = 1;

// Month 1..12 in the form written after a day number (Russian "Мая").
std::string_view MonthName(int month, int lang);
std::string_view ZodiacName(int sign, int lang);        // 0 = Aries
std::string_view YearAnimalName(int animal, int lang);  // 0 = rat, "Year Of The Rat"
std::string_view AnniversarySuffix(int lang);

// 0..7 for "ENG", "RUS", "DEU", "FRA", "ISP", "USA", "PRA", "KAT"; nullopt for
// the codes that carry no region name ("ALL", "RU-", ...).
std::optional<int> RegionIndexOf(std::string_view regionCode);
std::string_view RegionName(int region, int lang);

// "R_01" (Aries) .. "R_12" (Pisces).
std::string ZodiacPicture(int sign);
// "R_VOSKRIS" (rat) .. "R_VOSPIG0" (pig).
std::string_view YearAnimalPicture(int animal);

// A language given as its index "0".."9" or as its three-letter code
// ("Eng", "Rus", "Deu", "Fra", "Spa", "Chi", "Ita", "Cze", "Jap", "Kor"),
// letters in any case.
std::optional<int> LanguageFromText(std::string_view text);

// The font size of the month name on the page: one point smaller when the
// name is longer than eight characters (characters, not UTF-8 bytes).
int MonthNameFontSize(std::string_view monthName, int size);

}  // namespace calendar
