/*
 * Reads the arguments as option and value pairs, each option at most once, then builds the day's
 * calendar and prints the zodiac name, the animal name and one line per holiday. Every argument
 * error goes through Fail, which writes one line to err and returns 2.
 */
#include "calendar/calendar_command.h"

#include <optional>

#include "calendar/calendar_words.h"
#include "calendar/civil_date.h"
#include "calendar/holidays.h"

namespace calendar {

namespace {

// The Western Easter rule needs the Gregorian calendar, which began in 1582.
constexpr int FirstYear = 1583;

constexpr const char* Usage = "usage: calendar --date YYYY-MM-DD [--lang 0..9|Eng|Rus|...]";

int Fail(std::ostream& err, const std::string& message) {
    err << "calendar: " << message << "; " << Usage << "\n";
    return 2;
}

}  // namespace

int RunCalendarCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::optional<CivilDate> date;
    std::optional<int> lang;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        // Options sit at even positions; their value is always the next word, even one that looks
        // like an option, so "--date --lang" tries to parse "--lang" as a date.
        if (option != "--date" && option != "--lang") return Fail(err, "unknown argument \"" + option + "\"");
        if (i + 1 >= args.size()) return Fail(err, option + " needs a value");
        const std::string& value = args[++i];
        if (option == "--date") {
            if (date) return Fail(err, "--date given twice");
            date = ParseIsoDate(value);
            if (!date) return Fail(err, "\"" + value + "\" is not a date YYYY-MM-DD");
            // The year is checked only after the text has parsed as a real date.
            if (date->Year < FirstYear) return Fail(err, "years before 1583 are not supported");
        } else {
            if (lang) return Fail(err, "--lang given twice");
            lang = LanguageFromText(value);
            if (!lang) return Fail(err, "\"" + value + "\" is not a language");
        }
    }
    if (!date) return Fail(err, "--date is required");

    // Without --lang the language is English, index 0.
    const CalendarDay day = BuildCalendarDay(*date, lang.value_or(EnglishLang));
    out << "zodiac=" << day.ZodiacName << "\n";
    out << "animal=" << day.AnimalName << "\n";
    for (const TodayHoliday& holiday : day.Holidays) {
        out << "picture=" << holiday.Picture << " hint=" << holiday.Hint << "\n";
    }
    return 0;
}

}  // namespace calendar
