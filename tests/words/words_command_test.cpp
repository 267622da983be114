/*
 * Checks the words command by its exit code and both output streams: one language prints one line,
 * no language prints ten lines, and every bad argument list exits with 2, prints nothing on stdout
 * and one line on stderr.
 */
#include "words/words_command.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

struct Result {
    int code;
    std::string out;
    std::string err;
};

Result RunWords(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    const int code = words::RunWordsCommand(args, out, err);
    return {code, out.str(), err.str()};
}

TEST(WordsCommand, OneLanguage) {
    struct Case { std::vector<std::string> args; std::string out; };
    // A language may be given by number or by three-letter code, as the two row-93 cases show with
    // the same text; options come in any order, and an empty entry still prints its newline.
    const std::vector<Case> cases = {
        {{"--table", "ui", "--row", "93", "--lang", "1"}, "Не могу найти файл\n"},
        {{"--table", "ui", "--row", "93", "--lang", "Rus"}, "Не могу найти файл\n"},
        {{"--lang", "Deu", "--row", "7", "--table", "game"}, "Spiel\n"},
        {{"--table", "game", "--row", "439", "--lang", "Spa"}, "¡Rummy!\n"},
        {{"--table", "ui", "--row", "209", "--lang", "0"}, "Club members: \n"},
        {{"--table", "ui", "--row", "76", "--lang", "Eng"},
         "Your name and/or the password were successfully changed!\\n\\rNew name: \n"},
        {{"--table", "ui", "--row", "404", "--lang", "Kor"}, "\n"},
        {{"--table", "ui", "--row", "1", "--lang", "0"}, "\n"},
    };
    for (const auto& c : cases) {
        const Result r = RunWords(c.args);
        // Labels a failure with the fourth argument, the row number in every case here.
        EXPECT_EQ(r.code, 0) << c.args[3];
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, "");
    }
}

TEST(WordsCommand, AllTenLanguagesOneLineEach) {
    Result r = RunWords({"--table", "game", "--row", "440"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out,
              "Sort\nПорядок\nSortieren\nSorte\nClasificar\n種類\nOrdinamento\nSeřadit\n選別\n종류\n");

    r = RunWords({"--table", "ui", "--row", "291"});
    EXPECT_EQ(r.code, 0);
    int lines = 0;
    std::istringstream in(r.out);
    // Escapes stored in the text stay as literal backslash pairs and no real carriage return
    // reaches the output.
    for (std::string line; std::getline(in, line); ++lines) {
        EXPECT_NE(line.find("\\n\\r"), std::string::npos) << line;
        EXPECT_EQ(line.find('\r'), std::string::npos) << line;
    }
    // Ten lines means one per language; a real line break inside any entry would raise the count.
    EXPECT_EQ(lines, 10);
}

TEST(WordsCommand, BadArgumentsExitWithTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--table", "ui"},
        {"--row", "5"},
        {"--table"},
        {"--table", "menu", "--row", "1"},
        {"--table", "ui", "--row", "405"},
        {"--table", "game", "--row", "653"},
        {"--table", "ui", "--row", "-1"},
        {"--table", "ui", "--row", "12x"},
        {"--table", "ui", "--row", ""},
        {"--table", "ui", "--row", "1", "--lang", "10"},
        {"--table", "ui", "--row", "1", "--lang", "Xyz"},
        {"--table", "ui", "--row", "1", "--lang"},
        {"--table", "ui", "--row", "1", "extra"},
        {"--verbose"},
    };
    for (const auto& args : cases) {
        const Result r = RunWords(args);
        std::string shown;
        for (const auto& a : args) {
            shown += a + " ";
        }
        EXPECT_EQ(r.code, 2) << shown;
        EXPECT_EQ(r.out, "") << shown;
        // Asserted first because on an empty string size() - 1 wraps to npos, which find also
        // returns, so the next check would pass.
        ASSERT_FALSE(r.err.empty()) << shown;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << shown;
    }
}

}  // namespace
