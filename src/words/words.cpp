/*
 * Looks up texts in the generated UI, GAME and own tables, the product name and the spoken card
 * names, all selected by a language index. The current language is one file-level integer shared
 * by Word, ProductName and every caller of Language(); SetLanguage changes it for all of them.
 * Each accessor range-checks its language and row and returns an empty view rather than reading
 * out of bounds. ParseLanguage maps user text to an index by digit, picture code or voice code.
 */
#include "words/words.h"

#include "words/tables.h"

#include <array>
#include <cctype>

namespace words {
namespace {

// Starts as English (0) and changes only when SetLanguage gets an index in 0..9.
int currentLanguage = 0;

bool ValidLanguage(int langId) { return langId >= 0 && langId < LanguageCount; }

// Japanese and Korean reuse "Eng", so these codes are not unique; ParseLanguage depends on this
// order.
constexpr std::array<std::string_view, LanguageCount> PictureCodes = {
    "Eng", "Rus", "Deu", "Fra", "Spa", "Chi", "Ita", "Cze", "Eng", "Eng"};
constexpr std::array<std::string_view, LanguageCount> VoiceCodes = {
    "Eng", "Rus", "Deu", "Fra", "Spa", "Chi", "Ita", "Cze", "Jap", "Kor"};
constexpr std::array<std::string_view, LanguageCount> LanguageNames = {
    "English", "Русский", "Deutsche", "Français", "Español",
    "中文",    "Italiano", "Čeština", "日本",     "한국인"};

// Case-insensitive equality by std::tolower on unsigned bytes, so "RUS" equals "Rus"; strings of
// different length never match.
bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[i]);
        if (std::tolower(ca) != std::tolower(cb)) {
            return false;
        }
    }
    return true;
}

}  // namespace

void SetLanguage(int langId) {
    if (ValidLanguage(langId)) {
        currentLanguage = langId;
    }
}

int Language() { return currentLanguage; }

int RowCount(Table table) {
    switch (table) {
        case Table::Ui:
            return UiRowCount;
        case Table::Own:
            return OwnRowCount;
        // Game leaves the switch and reaches the final return, so every enum value gets a count
        // without a default label.
        case Table::Game:
            break;
    }
    return GameRowCount;
}

std::string_view WordIn(Table table, int row, int langId) {
    // The row is checked against the chosen table's own count before any array is read.
    if (!ValidLanguage(langId) || row < 0 || row >= RowCount(table)) {
        return {};
    }
    switch (table) {
        case Table::Ui:
            return data::UiTable[row][langId];
        case Table::Own:
            return data::OwnTable[row][langId];
        case Table::Game:
            break;
    }
    return data::GameTable[row][langId];
}

std::string_view Word(Table table, int row) { return WordIn(table, row, currentLanguage); }

std::string_view ProductNameIn(int langId, bool upper) {
    if (!ValidLanguage(langId)) {
        return {};
    }
    return data::ProductTable[upper ? 1 : 0][langId];
}

std::string_view ProductName(bool upper) { return ProductNameIn(currentLanguage, upper); }

std::string_view LanguagePictureCode(int langId) {
    return ValidLanguage(langId) ? PictureCodes[langId] : std::string_view{};
}

std::string_view VoiceLanguageCode(int langId) {
    return ValidLanguage(langId) ? VoiceCodes[langId] : std::string_view{};
}

std::string_view LanguageName(int langId) {
    return ValidLanguage(langId) ? LanguageNames[langId] : std::string_view{};
}

int ParseLanguage(std::string_view text) {
    // Only a single digit is taken this way, so "10" falls through to the code search and yields
    // -1.
    if (text.size() == 1 && text[0] >= '0' && text[0] <= '9') {
        return text[0] - '0';
    }
    // Picture codes first, so the shared "Eng" means English.
    for (int langId = 0; langId < LanguageCount; ++langId) {
        if (SameLetters(text, PictureCodes[langId])) {
            return langId;
        }
    }
    // Reached only when no picture code matched; this is the only way "Jap" and "Kor" give 8 and
    // 9.
    for (int langId = 0; langId < LanguageCount; ++langId) {
        if (SameLetters(text, VoiceCodes[langId])) {
            return langId;
        }
    }
    return -1;
}

std::string_view SpokenCardName(int cardNumber, int langId) {
    // Row 0 of CardTable is empty, so card numbers start at 1.
    if (!ValidLanguage(langId) || cardNumber < 1 || cardNumber > 52) {
        return {};
    }
    return data::CardTable[cardNumber][langId];
}

}  // namespace words
