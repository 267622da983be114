// The holidays of a day: the date patterns of the calendar entries, their
// resolution for a given year, and the hints shown beside their pictures.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/calendar_tables.h"
#include "calendar/civil_date.h"

namespace calendar {

enum class DateRule {
    Fixed,            // "dd.mm.yyyy"
    NthWeekday,       // "****n.w.mm"
    LastWeekday,      // "****l.w.mm"
    OrthodoxEaster,   // "pasha.p000", "pasha.p+39", "pasha.p-07"
    WesternEaster,    // "pasha.k000" and its offsets
    Never,            // a pattern that could not be read matches no day
};

struct DatePattern {
    DateRule Rule = DateRule::Never;
    int Day = 0;       // Fixed
    int Month = 0;     // Fixed and the weekday rules
    int Year = 0;      // Fixed: the year of the event, 0 when none
    int Nth = 0;       // NthWeekday: 1..5
    int Weekday = 0;   // weekday rules: 1 = Sunday .. 7 = Saturday
    int Offset = 0;    // Easter rules: days after (or, negative, before) Easter Sunday
};

// nullopt when the text is not one of the ten-character patterns.
std::optional<DatePattern> ParseDatePattern(std::string_view text);

struct CalendarEntry {
    DatePattern Date;
    std::string_view Region;    // "ALL", "RUS", "RU-", "USA", "ENG", "DEU", "FRA", "ISP", "PRA", "KAT"
    std::string_view Picture;   // resource name, e.g. "R_NEWYEAR"
    std::array<std::string_view, LanguageCount> Captions;   // by language index
};

// The built-in entries in list order.
std::span<const CalendarEntry> CalendarEntries();

// The day an entry falls on in the year of `today`. Weekday entries resolve
// to today itself when today is their day and to NoDate otherwise, so the
// answer is only meaningful for comparing with today.
DayMonth ResolveEntryDate(const CalendarEntry& entry, const CivilDate& today);

// Caption in the language, then " (" age and anniversary suffix ", " region
// name ")", each part only where the entry has it; the age appears only once
// the event is at least a year old.
std::string HolidayHint(const CalendarEntry& entry, int year, int lang);

inline constexpr std::size_t MaxHolidayPictures = 6;

struct TodayHoliday {
    std::size_t EntryIndex = 0;   // position in the entry list
    std::string Picture;
    std::string Hint;
};

// The entries that fall on `date`, in list order, at most six.
std::vector<TodayHoliday> HolidaysOn(const CivilDate& date, int lang,
                                     std::span<const CalendarEntry> entries);
std::vector<TodayHoliday> HolidaysOn(const CivilDate& date, int lang);

// What the two calendar panels show for one day, without the pictures.
struct CalendarDay {
    CivilDate Date;
    bool IsSunday = false;          // the day number is drawn in red
    std::string MonthName;
    int Zodiac = 0;                 // 0 = Aries
    std::string ZodiacPicture;      // "R_01" ..
    std::string ZodiacName;         // hint of the page
    int Animal = 0;                 // 0 = rat
    std::string AnimalPicture;      // "R_VOSKRIS" ..
    std::string AnimalName;         // hint of the animal picture
    std::vector<TodayHoliday> Holidays;

    // The page, the animal and one picture per holiday: 2..8.
    int PictureCount() const { return 2 + static_cast<int>(Holidays.size()); }
};

CalendarDay BuildCalendarDay(const CivilDate& date, int lang);

}  // namespace calendar
