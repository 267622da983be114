/*
 * Implements the words subcommand: it reads option/value pairs, checks that a table and an
 * in-range row were given, and prints that row in one language or in all ten. A repeated option
 * overwrites the earlier value. Any problem stops at the first error with one line on err and exit
 * code 2, and nothing is written to out in that case.
 */
#include "words/words_command.h"

#include "words/words.h"

#include <charconv>
#include <optional>
#include <string_view>

namespace words {
namespace {

constexpr std::string_view Usage = "usage: words --table ui|game|own --row N [--lang L]";

// from_chars accepts a leading minus but no plus or spaces, and ptr != end rejects trailing text
// such as "12x"; "-3" parses here and is rejected later by the range check.
std::optional<int> ParseNumber(std::string_view text) {
    int value = 0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc{} || ptr != end) {
        return std::nullopt;
    }
    return value;
}

// Texts break lines with LF CR, so a text "a", LF, CR, "b" prints as a\n\rb on one line.
std::string ShowBreaks(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (char c : text) {
        if (c == '\n') {
            shown += "\\n";
        } else if (c == '\r') {
            shown += "\\r";
        } else {
            shown += c;
        }
    }
    return shown;
}

int Fail(std::ostream& err, std::string_view message) {
    err << "words: " << message << " (" << Usage << ")\n";
    return 2;
}

}  // namespace

int RunWordsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::optional<Table> table;
    std::optional<int> row;
    std::optional<int> lang;

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        // Every argument must be an option followed by its value; a bare value such as "5" is
        // reported as an unknown argument.
        if (option != "--table" && option != "--row" && option != "--lang") {
            return Fail(err, "unknown argument '" + option + "'");
        }
        if (i + 1 >= args.size()) {
            return Fail(err, option + " needs a value");
        }
        const std::string& value = args[++i];
        if (option == "--table") {
            if (value == "ui") {
                table = Table::Ui;
            } else if (value == "game") {
                table = Table::Game;
            } else if (value == "own") {
                table = Table::Own;
            } else {
                return Fail(err, "unknown table '" + value + "'");
            }
        } else if (option == "--row") {
            row = ParseNumber(value);
            if (!row) {
                return Fail(err, "row '" + value + "' is not a number");
            }
        } else {
            // Accepts the same forms as ParseLanguage: one digit, or a picture or voice code in
            // any letter case.
            const int langId = ParseLanguage(value);
            if (langId < 0) {
                return Fail(err, "unknown language '" + value + "'");
            }
            lang = langId;
        }
    }

    if (!table) {
        return Fail(err, "--table is missing");
    }
    if (!row) {
        return Fail(err, "--row is missing");
    }
    // With --table own --row 9 this reports "row 9 is outside 0..8", since the own table has 9
    // rows.
    if (*row < 0 || *row >= RowCount(*table)) {
        return Fail(err, "row " + std::to_string(*row) + " is outside 0.." +
                             std::to_string(RowCount(*table) - 1));
    }

    if (lang) {
        out << ShowBreaks(WordIn(*table, *row, *lang)) << '\n';
        return 0;
    }
    // Without --lang, ten lines in column order, one per language.
    for (int langId = 0; langId < LanguageCount; ++langId) {
        out << ShowBreaks(WordIn(*table, *row, langId)) << '\n';
    }
    return 0;
}

}  // namespace words
