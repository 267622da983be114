/*
 * Looks up calendar words by adding an index to a fixed row of CalendarWordTable, and turns sign
 * and animal indices into picture names. An index outside its range gives an empty view, and a
 * language outside 0..9 falls back to English in Word. LanguageFromText turns the command-line
 * text into a language index.
 */
#include "calendar/calendar_words.h"

#include <array>
#include <cstddef>

namespace calendar {

namespace {

int ValidLang(int lang) {
    return lang >= 0 && lang < LanguageCount ? lang : EnglishLang;
}

// A row outside the table gives an empty view; a bad language never does, because ValidLang
// replaces it with English.
std::string_view Word(int row, int lang) {
    if (row < 0 || row >= CalendarWordRows) return {};
    return CalendarWordTable[row][ValidLang(lang)];
}

// Position i here matches table row RegionRow + i, so RegionIndexOf and RegionName must keep the
// same order.
constexpr std::array<std::string_view, 8> RegionCodes = {"ENG", "RUS", "DEU", "FRA",
                                                         "ISP", "USA", "PRA", "KAT"};
constexpr std::array<std::string_view, 12> AnimalPictures = {
    "R_VOSKRIS", "R_VOSBULL", "R_VOSTIGR", "R_VOSRABB", "R_VOSDRAG", "R_VOSSNAK",
    "R_VOSHORS", "R_VOSKOZA", "R_VOSMONK", "R_VOSPETU", "R_VOSDOG0", "R_VOSPIG0"};
constexpr std::array<std::string_view, LanguageCount> LanguageCodes = {
    "eng", "rus", "deu", "fra", "spa", "chi", "ita", "cze", "jap", "kor"};

// Lowers ASCII letters only; other bytes pass unchanged, so the three-letter codes compare
// case-insensitively.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::string_view MonthName(int month, int lang) {
    if (month < 1 || month > 12) return {};
    return Word(MonthRow + month - 1, lang);
}

std::string_view ZodiacName(int sign, int lang) {
    if (sign < 0 || sign > 11) return {};
    return Word(ZodiacRow + sign, lang);
}

std::string_view YearAnimalName(int animal, int lang) {
    if (animal < 0 || animal > 11) return {};
    return Word(AnimalRow + animal, lang);
}

std::string_view AnniversarySuffix(int lang) {
    return Word(AnniversaryRow, lang);
}

std::optional<int> RegionIndexOf(std::string_view regionCode) {
    for (std::size_t i = 0; i < RegionCodes.size(); ++i) {
        if (RegionCodes[i] == regionCode) return static_cast<int>(i);
    }
    return std::nullopt;
}

std::string_view RegionName(int region, int lang) {
    if (region < 0 || region >= static_cast<int>(RegionCodes.size())) return {};
    return Word(RegionRow + region, lang);
}

std::string ZodiacPicture(int sign) {
    if (sign < 0 || sign > 11) return {};
    // The one-based number is written as two digits: sign 0 gives "R_01", and sign 11 gives 12,
    // then "R_12".
    const int number = sign + 1;
    return std::string("R_") + static_cast<char>('0' + number / 10) +
           static_cast<char>('0' + number % 10);
}

std::string_view YearAnimalPicture(int animal) {
    if (animal < 0 || animal > 11) return {};
    return AnimalPictures[static_cast<std::size_t>(animal)];
}

std::optional<int> LanguageFromText(std::string_view text) {
    // A single digit is taken as the index itself; otherwise "RUS", "Rus" and "rus" all give 1.
    if (text.size() == 1 && text[0] >= '0' && text[0] <= '9') return text[0] - '0';
    if (text.size() != 3) return std::nullopt;
    for (std::size_t i = 0; i < LanguageCodes.size(); ++i) {
        const std::string_view code = LanguageCodes[i];
        if (Lower(text[0]) == code[0] && Lower(text[1]) == code[1] && Lower(text[2]) == code[2]) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

int MonthNameFontSize(std::string_view monthName, int size) {
    int characters = 0;
    for (const char c : monthName) {
        // UTF-8 continuation bytes (10xxxxxx) are skipped, so each character counts once: Russian
        // "Сентября" is 16 bytes but 8 characters and keeps the size, while "September" has 9 and
        // gets size - 1.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
    }
    return characters > 8 ? size - 1 : size;
}

}  // namespace calendar
