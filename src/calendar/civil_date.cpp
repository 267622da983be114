/*
 * Proleptic Gregorian arithmetic. It counts days from 1970-01-01 to get the weekday, converts
 * between day-and-month and day of the year using the month lengths, and computes both Easters as
 * a day of the year. It also gives the zodiac and animal indices, parses "YYYY-MM-DD" and reads
 * the local date.
 */
#include "calendar/civil_date.h"

#include <ctime>

namespace calendar {

namespace {

// C++ % truncates toward zero, so a negative remainder is moved into 0..m-1: -1 mod 7 gives 6, and
// FloorDiv(-1, 400) gives -1.
int FloorMod(int a, int m) {
    const int r = a % m;
    return r < 0 ? r + m : r;
}

int FloorDiv(int a, int m) {
    return (a - FloorMod(a, m)) / m;
}

// Days since 1970-01-01 of a proleptic Gregorian date.
long long DaysFromCivil(int year, int month, int day) {
    // Years are counted from March, so the leap day falls at the end of the counted year; January
    // and February belong to the year before.
    const int y = month <= 2 ? year - 1 : year;
    const int era = FloorDiv(y, 400);
    const int yearOfEra = y - era * 400;
    const int shiftedMonth = month > 2 ? month - 3 : month + 9;   // March = 0
    // Days before the shifted month: March (0) gives 0 and April (1) gives (153 + 2) / 5 = 31.
    const int dayOfYear = (153 * shiftedMonth + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // The constant makes the epoch zero: for 1970-01-01, y = 1969, era 4, yearOfEra 369, dayOfYear
    // 306 and dayOfEra 135080, and 4 * 146097 + 135080 = 719468.
    return static_cast<long long>(era) * 146097 + dayOfEra - 719468;
}

}  // namespace

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int MonthLength(int month, bool leap) {
    static constexpr int lengths[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    // February takes its length from the leap flag; the table's 28 is not used for it.
    return month == 2 ? 28 + (leap ? 1 : 0) : lengths[month];
}

bool IsValidDate(const CivilDate& date) {
    return date.Day >= 1 && date.Day <= MonthLength(date.Month, IsLeapYear(date.Year));
}

int DayOfYear(int day, int month, bool leap) {
    if (day < 1 || day > MonthLength(month, leap)) return 0;
    int total = day;
    // Adds the lengths of the earlier months: 1 March in a leap year gives 1 + 31 + 29 = 61.
    for (int m = 1; m < month; ++m) total += MonthLength(m, leap);
    return total;
}

DayMonth DayToDate(int dayOfYear, bool leap) {
    if (dayOfYear < 1) return NoDate;
    int rest = dayOfYear;
    for (int month = 1; month <= 12; ++month) {
        const int length = MonthLength(month, leap);
        if (rest <= length) return {rest, month};
        rest -= length;
    }
    // A day beyond 365 + leap runs past December and gives NoDate.
    return NoDate;
}

int WeekdayOf(const CivilDate& date) {
    // 1970-01-01 was a Thursday.
    const long long days = DaysFromCivil(date.Year, date.Month, date.Day);
    // Day 0 is a Thursday, and +4 maps it to 5 on the 1 = Sunday scale; the double modulo keeps
    // dates before 1970 in range.
    return static_cast<int>(((days + 4) % 7 + 7) % 7) + 1;
}

int OrthodoxEasterDay(int year) {
    const int leap = IsLeapYear(year) ? 1 : 0;
    const int d = (19 * FloorMod(year, 19) + 15) % 30;
    const int e = (2 * FloorMod(year, 4) + 4 * FloorMod(year, 7) + 6 * d + 6) % 7;
    // Julian 22 March + d + e. Easter never comes before March, so the
    // difference of the two calendars is the one in force after the Julian
    // leap day of that century: 13 days from 1900 to 2099, 14 in the 2100s.
    const int century = FloorDiv(year, 100);
    // 2024 gives 20 - 5 - 2 = 13 and 2100 gives 14. For 2024, d = 25 and e = 6, so 81 + 1 + 25 + 6
    // + 13 = 126, which is 5 May.
    const int julianLag = century - FloorDiv(year, 400) - 2;
    return 81 + leap + d + e + julianLag;
}

int WesternEasterDay(int year) {
    const int leap = IsLeapYear(year) ? 1 : 0;
    const int golden = FloorMod(year, 19) + 1;
    const int century = FloorDiv(year, 100) + 1;
    const int skippedLeaps = FloorDiv(3 * century, 4) - 12;
    const int moonCorrection = FloorDiv(8 * century + 5, 25) - 5;
    const int sundayKey = FloorDiv(5 * year, 4) - skippedLeaps - 10;
    int epact = FloorMod(11 * golden + 20 + moonCorrection - skippedLeaps, 30);
    // These are the two epact values moved up by one, which keeps the Paschal full moon from
    // falling on the latest allowed days.
    if ((epact == 25 && golden > 11) || epact == 24) ++epact;
    int n = 44 - epact;   // the Paschal full moon as a day of March
    // A full moon before 21 March is too early, so the next lunation is taken; an n above 31 means
    // a day of April.
    if (n < 21) n += 30;
    // Moves to the Sunday strictly after the full moon, a whole week later when the full moon is
    // itself a Sunday. For 2024: epact 19, n = 25, and the shift gives n = 31, so the day is 59 +
    // 1 + 31 = 91, which is 31 March.
    n = n + 7 - FloorMod(sundayKey + n, 7);
    return 59 + leap + n;
}

int ZodiacOf(int day, int month) {
    // The day of each month on which the next sign begins; the sign that
    // begins in January is Aquarius (10).
    static constexpr int signStarts[13] = {0, 21, 21, 21, 21, 21, 22, 23, 24, 24, 24, 23, 22};
    if (month < 1 || month > 12) return 0;
    // The sign that begins during the month: January gives 10 (Aquarius) and March gives 0
    // (Aries). Before the start day the previous sign applies, so 15 March gives 11 (Pisces).
    const int beginning = (month + 9) % 12;
    return day >= signStarts[month] ? beginning : (beginning + 11) % 12;
}

int YearAnimalOf(int year) {
    // 2020 gives 2016 mod 12 = 0, the rat; FloorMod keeps years below 4 in range.
    return FloorMod(year - 4, 12);
}

std::optional<CivilDate> ParseIsoDate(std::string_view text) {
    // Only the separator positions are checked here; the other eight characters must all be
    // digits, so signs and spaces fail.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    auto number = [&](std::size_t from, std::size_t count) -> std::optional<int> {
        int value = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9') return std::nullopt;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    const auto year = number(0, 4);
    const auto month = number(5, 2);
    const auto day = number(8, 2);
    if (!year || !month || !day) return std::nullopt;
    const CivilDate date{*year, *month, *day};
    // A month outside 1..12 has length 0 and fails here, and so does 29 February of a common year.
    if (!IsValidDate(date)) return std::nullopt;
    return date;
}

CivilDate TodayLocal() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace calendar
