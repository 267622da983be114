/*
 * Runs RunCalendarCommand on argument lists with string streams and compares its exact output: a
 * zodiac line, a year-animal line, then one picture line per holiday of the date, or just the
 * first two lines when none falls on it. Bad arguments must give exit code 2, empty output and a
 * single line on err starting with "calendar: ".
 */
#include "calendar/calendar_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace calendar {
namespace {

struct Result {
    int code;
    std::string out;
    std::string err;
};

// Captures the exit code and both streams so each test can compare them whole.
Result RunCommand(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    const int code = RunCalendarCommand(args, out, err);
    return {code, out.str(), err.str()};
}

TEST(CalendarCommand, VictoryDay2025InEnglish) {
    // Without --lang the text is English.
    const Result result = RunCommand({"--date", "2025-05-09"});
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.out,
              "zodiac=Taurus\n"
              "animal=Year Of The Snake\n"
              "picture=R_RUSORDN hint=Victory day in Great Patriotic war (80-th anniversary, Russian Festival)\n");
    EXPECT_EQ(result.err, "");
}

TEST(CalendarCommand, LanguageByIndexOrCode) {
    const std::string expected =
        "zodiac=Близнецы\n"
        "animal=Год Дракона\n"
        "picture=R_RUSFLAG hint=День России (Праздник России)\n";
    // The index, the code and its lower-case form must give identical output.
    for (const char* lang : {"1", "Rus", "rus"}) {
        const Result result = RunCommand({"--lang", lang, "--date", "2024-06-12"});
        EXPECT_EQ(result.code, 0) << lang;
        EXPECT_EQ(result.out, expected) << lang;
    }
}

TEST(CalendarCommand, SeveralHolidaysAndNone) {
    EXPECT_EQ(RunCommand({"--date", "2024-09-12"}).out,
              "zodiac=Virgo\n"
              "animal=Year Of The Dragon\n"
              "picture=R_ALLPROG hint=Programmer`s day\n");
    // Two holidays on one date give two picture lines, one after another.
    EXPECT_EQ(RunCommand({"--date", "2025-04-20", "--lang", "Deu"}).out,
              "zodiac=Widder\n"
              "animal=Jahr der Schlange\n"
              "picture=R_PASHA00 hint=Ostern (Orthodoxer Feiertag)\n"
              "picture=R_PASHA00 hint=Ostern (Katholisches Fest)\n");
    EXPECT_EQ(RunCommand({"--date", "2025-03-03"}).out,
              "zodiac=Pisces\n"
              "animal=Year Of The Snake\n");
}

TEST(CalendarCommand, BadArgumentsGiveOneLineAndExitTwo) {
    // Covers no arguments, a missing value, an impossible day, another date format, a rejected
    // year, language 10, an unknown code, a repeated --date, a date with no --date option, an
    // unknown option and a bare value.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--date"},
        {"--date", "2025-02-30"},
        {"--date", "09.05.2025"},
        {"--date", "1500-05-09"},
        {"--date", "2025-05-09", "--lang", "10"},
        {"--date", "2025-05-09", "--lang", "Xyz"},
        {"--date", "2025-05-09", "--lang"},
        {"--date", "2025-05-09", "--date", "2025-05-10"},
        {"--lang", "1"},
        {"--when", "2025-05-09"},
        {"2025-05-09"},
    };
    for (const auto& args : cases) {
        std::string joined;
        for (const auto& a : args) joined += a + " ";
        const Result result = RunCommand(args);
        EXPECT_EQ(result.code, 2) << joined;
        EXPECT_EQ(result.out, "") << joined;
        EXPECT_TRUE(result.err.starts_with("calendar: ")) << joined << "-> " << result.err;
        // Exactly one newline, and it at the end, means a single-line message.
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << joined;
        EXPECT_TRUE(result.err.ends_with("\n")) << joined;
    }
}

}  // namespace
}  // namespace calendar
