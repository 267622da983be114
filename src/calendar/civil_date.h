// Date arithmetic of the holiday calendar: the Gregorian calendar counted
// forward and back without limits (proleptic), no time zones and no locale.
#pragma once

#include <optional>
#include <string_view>

namespace calendar {

struct CivilDate {
    int Year = 0;
    int Month = 0;   // 1..12
    int Day = 0;     // 1..month length
    friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

// A day of some year; {0, 0} stands for "no date" and never equals a real day.
struct DayMonth {
    int Day = 0;
    int Month = 0;
    friend bool operator==(const DayMonth&, const DayMonth&) = default;
};

inline constexpr DayMonth NoDate{};

// Weekday numbers as the date patterns write them.
inline constexpr int Sunday = 1;
inline constexpr int Thursday = 5;
inline constexpr int Saturday = 7;

bool IsLeapYear(int year);
// 0 for a month outside 1..12.
int MonthLength(int month, bool leap);
bool IsValidDate(const CivilDate& date);

// 1 for 1 January; 0 when the day and month do not form a date.
int DayOfYear(int day, int month, bool leap);
// The day and month of a day of the year 1..365 + leap; NoDate outside that range.
DayMonth DayToDate(int dayOfYear, bool leap);

// 1 = Sunday .. 7 = Saturday.
int WeekdayOf(const CivilDate& date);

// Easter Sunday as a Gregorian day of the year (1 = 1 January).
// The Orthodox feast is reckoned in the Julian calendar and moved to the
// Gregorian one by the calendars' difference in that century.
int OrthodoxEasterDay(int year);
int WesternEasterDay(int year);

// 0 = Aries .. 11 = Pisces.
int ZodiacOf(int day, int month);
// The animal of the eastern twelve-year cycle: 0 = rat .. 11 = pig.
int YearAnimalOf(int year);

// Exactly "YYYY-MM-DD" naming a real date; nullopt otherwise.
std::optional<CivilDate> ParseIsoDate(std::string_view text);

// The local date of the system clock.
CivilDate TodayLocal();

}  // namespace calendar
