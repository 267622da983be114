// Countries by continent. Continents are numbered 1..6 (Europe, Asia, North
// America, South America, Oceania, Africa); inside a continent index 0 is
// "Unknown" and 1..CountryCount the countries. The pair travels as the country
// code "c-iii" (continent digit, hyphen, three-digit index), so the order of
// the tables never changes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace words {

inline constexpr int ContinentCount = 6;

struct CountryRef {
    int Continent = 1;
    int Index = 0;
    friend bool operator==(const CountryRef&, const CountryRef&) = default;
};

// Number of countries of a continent, not counting "Unknown"; 0 for a bad continent.
int CountryCount(int continent);
bool IsCountry(int continent, int index);

// Continent names: in the current language, in a given language, and the
// English and Russian names that go with the country names.
std::string_view ContinentName(int continent);
std::string_view ContinentNameIn(int continent, int langId);
std::string_view ContinentEnglishName(int continent);
std::string_view ContinentRussianName(int continent);

// Empty when the continent or the index is out of range. The short name is the
// one sent to the game service; Congo Republic has none.
std::string_view CountryEnglishName(int continent, int index);
std::string_view CountryRussianName(int continent, int index);
std::string_view CountryShortName(int continent, int index);

// "1-007" for Bosnia & Herzegovina; empty when the country does not exist.
std::string CountryCode(int continent, int index);
std::string CountryCode(CountryRef country);
// Exactly five characters: a continent digit 1..6, '-', and the three digits of
// an existing index. Anything else is nullopt.
std::optional<CountryRef> ParseCountryCode(std::string_view code);

}  // namespace words
