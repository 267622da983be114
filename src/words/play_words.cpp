/*
 * Reads the PLAY table by row and language, with range checks, and fills a text's %1 and %2
 * placeholders.
 */
#include "words/play_words.h"

#include "words/words.h"

namespace words {
namespace data {
extern const char* const PlayTable[PlayRowCount][LanguageCount];
}  // namespace data

std::string_view PlayWordIn(int row, int langId) {
    if (langId < 0 || langId >= LanguageCount || row < 0 || row >= PlayRowCount) {
        return {};
    }
    return data::PlayTable[row][langId];
}

std::string_view PlayWord(int row) { return PlayWordIn(row, Language()); }

std::string FillWord(std::string_view text, std::string_view arg1, std::string_view arg2) {
    std::string out;
    out.reserve(text.size() + arg1.size() + arg2.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Inserted arguments are not rescanned, so an argument containing "%2" stays literal; "%3"
        // or a trailing '%' is copied unchanged.
        if (text[i] == '%' && i + 1 < text.size() && (text[i + 1] == '1' || text[i + 1] == '2')) {
            out += text[i + 1] == '1' ? arg1 : arg2;
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace words
