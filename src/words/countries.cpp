/*
 * Answers country and continent questions from the generated CountryTable, whose rows are
 * addressed as 100 * continent + index, and from the UI word table for continent names in a chosen
 * language. Every lookup first passes its continent and index through ValidContinent or IsCountry,
 * so out-of-range input yields an empty view or string instead of an array read. CountryCode and
 * ParseCountryCode turn a pair into the five-character code and back, with the same range check on
 * both sides.
 */
#include "words/countries.h"

#include "words/tables.h"
#include "words/words.h"

#include <array>

namespace words {
namespace {

// Counts[c] is the number of countries of continent c; the leading 0 fills slot 0 so a continent
// number indexes the array directly.
constexpr std::array<int, ContinentCount + 1> Counts = {0, 48, 51, 35, 14, 23, 54};
constexpr int FirstContinentWord = 168;   // UI words 168..173: Europe .. Africa

// Column numbers of CountryTable, used as its second subscript.
enum Column { English = 0, Russian = 1, Short = 2 };

bool ValidContinent(int continent) { return continent >= 1 && continent <= ContinentCount; }

std::string_view CountryField(int continent, int index, Column column) {
    if (!IsCountry(continent, index)) {
        return {};
    }
    // Continent 2, index 51 reads row 251; index 0 reads the row of that continent's "Unknown"
    // entry.
    return data::CountryTable[100 * continent + index][column];
}

std::string_view ContinentField(int continent, Column column) {
    return ValidContinent(continent) ? data::CountryTable[continent][column] : std::string_view{};
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

int CountryCount(int continent) { return ValidContinent(continent) ? Counts[continent] : 0; }

bool IsCountry(int continent, int index) {
    // Index 0 is accepted as "Unknown", so valid indices run 0..Counts[continent] inclusive.
    return ValidContinent(continent) && index >= 0 && index <= Counts[continent];
}

std::string_view ContinentNameIn(int continent, int langId) {
    if (!ValidContinent(continent)) {
        return {};
    }
    // Continent 3 reads UI row 168 + 3 - 1 = 170.
    return WordIn(Table::Ui, FirstContinentWord + continent - 1, langId);
}

std::string_view ContinentName(int continent) { return ContinentNameIn(continent, Language()); }

std::string_view ContinentEnglishName(int continent) { return ContinentField(continent, English); }
std::string_view ContinentRussianName(int continent) { return ContinentField(continent, Russian); }

std::string_view CountryEnglishName(int continent, int index) {
    return CountryField(continent, index, English);
}

std::string_view CountryRussianName(int continent, int index) {
    return CountryField(continent, index, Russian);
}

std::string_view CountryShortName(int continent, int index) {
    return CountryField(continent, index, Short);
}

std::string CountryCode(int continent, int index) {
    if (!IsCountry(continent, index)) {
        return {};
    }
    // Continent 6, index 54 gives "6-054"; the hundreds digit is 0 for every index the counts
    // allow.
    return std::string{static_cast<char>('0' + continent), '-',
                       static_cast<char>('0' + index / 100),
                       static_cast<char>('0' + index / 10 % 10),
                       static_cast<char>('0' + index % 10)};
}

std::string CountryCode(CountryRef country) { return CountryCode(country.Continent, country.Index); }

std::optional<CountryRef> ParseCountryCode(std::string_view code) {
    if (code.size() != 5 || code[1] != '-' || !IsDigit(code[0]) || !IsDigit(code[2]) ||
        !IsDigit(code[3]) || !IsDigit(code[4])) {
        return std::nullopt;
    }
    const CountryRef country{code[0] - '0',
                             (code[2] - '0') * 100 + (code[3] - '0') * 10 + (code[4] - '0')};
    // Well-formed digits are not enough: "2-052" and "7-001" are rejected here, while "1-000" is
    // accepted as Unknown.
    if (!IsCountry(country.Continent, country.Index)) {
        return std::nullopt;
    }
    return country;
}

}  // namespace words
