/*
 * Checks the calendar arithmetic that the holiday code is built on: Orthodox and Western Easter
 * dates, day-of-year conversion in both directions, leap years, weekdays, zodiac signs, year
 * animals and strict ISO date parsing. Easter comes as a day of the year and is turned into a day
 * and month through DayToDate with the year's leap flag, so both Easter tests also depend on that
 * conversion. Each table-driven case streams its input into the failure message so that a failing
 * row can be identified.
 */
#include "calendar/civil_date.h"

#include <gtest/gtest.h>

namespace calendar {
namespace {

// Converts with the leap flag of the same year, because a leap day shifts every day number after
// 29 February by one.
DayMonth OrthodoxEaster(int year) {
    return DayToDate(OrthodoxEasterDay(year), IsLeapYear(year));
}

DayMonth WesternEaster(int year) {
    return DayToDate(WesternEasterDay(year), IsLeapYear(year));
}

TEST(Easter, KnownYears) {
    // DayMonth is written day first, so {22, 4} means 22 April.
    struct Case { int year; DayMonth orthodox; DayMonth western; };
    const Case cases[] = {
        {1900, {22, 4}, {15, 4}},
        {1961, {9, 4}, {2, 4}},
        {2000, {30, 4}, {23, 4}},
        {2008, {27, 4}, {23, 3}},
        {2010, {4, 4}, {4, 4}},
        {2013, {5, 5}, {31, 3}},
        {2016, {1, 5}, {27, 3}},
        {2021, {2, 5}, {4, 4}},
        {2023, {16, 4}, {9, 4}},
        {2024, {5, 5}, {31, 3}},    // leap year, both after 29 February
        {2025, {20, 4}, {20, 4}},
        {2026, {12, 4}, {5, 4}},
        {2038, {25, 4}, {25, 4}},   // the latest possible Western Easter
        {2099, {12, 4}, {12, 4}},
        {2100, {2, 5}, {28, 3}},    // the calendars are 14 days apart from here on
        {2200, {6, 4}, {6, 4}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OrthodoxEaster(c.year), c.orthodox) << c.year;
        EXPECT_EQ(WesternEaster(c.year), c.western) << c.year;
    }
}

TEST(Easter, AlwaysASundayInItsSeason) {
    for (int year = 1600; year <= 2400; ++year) {
        const bool leap = IsLeapYear(year);
        const DayMonth western = WesternEaster(year);
        const DayMonth orthodox = OrthodoxEaster(year);
        EXPECT_EQ(WeekdayOf({year, western.Month, western.Day}), Sunday) << year;
        EXPECT_EQ(WeekdayOf({year, orthodox.Month, orthodox.Day}), Sunday) << year;
        // Western Easter must fall between 22 March and 25 April. Orthodox Easter is compared as a
        // day number of the same year and may not come before it.
        EXPECT_GE(WesternEasterDay(year), DayOfYear(22, 3, leap)) << year;
        EXPECT_LE(WesternEasterDay(year), DayOfYear(25, 4, leap)) << year;
        EXPECT_GE(OrthodoxEasterDay(year), WesternEasterDay(year)) << year;
    }
}

TEST(CivilDate, DayToDateAndBack) {
    struct Case { int dayOfYear; bool leap; DayMonth expected; };
    // Day 256 shows the leap shift: January to August hold 243 days in a common year, so 256 − 243
    // gives 13 September, while in a leap year 244 days give 12 September. Day numbers outside
    // 1..365 (or 1..366) map to NoDate.
    const Case cases[] = {
        {1, false, {1, 1}},     {31, false, {31, 1}},   {32, false, {1, 2}},
        {59, false, {28, 2}},   {60, false, {1, 3}},    {60, true, {29, 2}},
        {61, true, {1, 3}},     {256, false, {13, 9}},  {256, true, {12, 9}},
        {365, false, {31, 12}}, {366, true, {31, 12}},
        {0, false, NoDate},     {366, false, NoDate},   {367, true, NoDate},
        {-5, true, NoDate},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DayToDate(c.dayOfYear, c.leap), c.expected) << c.dayOfYear << " leap " << c.leap;
        // Only valid days are converted back, so each of those cases checks that the two
        // conversions are inverses.
        if (c.expected != NoDate) {
            EXPECT_EQ(DayOfYear(c.expected.Day, c.expected.Month, c.leap), c.dayOfYear);
        }
    }
    // An impossible day and month gives 0 rather than a date.
    EXPECT_EQ(DayOfYear(29, 2, false), 0);
    EXPECT_EQ(DayOfYear(31, 4, true), 0);
}

TEST(CivilDate, LeapYearsAndWeekdays) {
    EXPECT_TRUE(IsLeapYear(2024));
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_FALSE(IsLeapYear(2025));

    struct Case { CivilDate date; int weekday; };
    // Weekdays are numbered Sunday = 1 through Saturday = 7. For example, 1 January 1970 was a
    // Thursday and expects 5, and 5 January 2025 was a Sunday and expects 1.
    const Case cases[] = {
        {{1970, 1, 1}, 5},   {{2000, 1, 1}, 7},  {{2024, 2, 29}, 5},
        {{2024, 11, 28}, 5}, {{2025, 5, 9}, 6},  {{2025, 1, 5}, 1},
        {{1900, 3, 1}, 5},   {{1600, 1, 1}, 7},  {{2100, 3, 1}, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WeekdayOf(c.date), c.weekday) << c.date.Year << "-" << c.date.Month << "-" << c.date.Day;
    }
}

TEST(CivilDate, ZodiacBoundaries) {
    struct Case { int day; int month; int sign; };
    // Signs are numbered from 0 at 21 March. Each pair of cases pins both sides of a boundary, and
    // the sign 9 that starts the year carries on through 31 December.
    const Case cases[] = {
        {1, 1, 9},    {20, 1, 9},   {21, 1, 10},  {20, 2, 10},  {21, 2, 11},
        {20, 3, 11},  {21, 3, 0},   {20, 4, 0},   {21, 4, 1},   {20, 5, 1},
        {21, 5, 2},   {21, 6, 2},   {22, 6, 3},   {22, 7, 3},   {23, 7, 4},
        {23, 8, 4},   {24, 8, 5},   {23, 9, 5},   {24, 9, 6},   {23, 10, 6},
        {24, 10, 7},  {22, 11, 7},  {23, 11, 8},  {21, 12, 8},  {22, 12, 9},
        {31, 12, 9},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZodiacOf(c.day, c.month), c.sign) << c.day << "." << c.month;
    }
}

TEST(CivilDate, YearAnimals) {
    // The expected values match (year + 8) mod 12. For example, 2016 gives 2024 mod 12 = 8.
    EXPECT_EQ(YearAnimalOf(2020), 0);    // rat
    EXPECT_EQ(YearAnimalOf(2021), 1);    // ox
    EXPECT_EQ(YearAnimalOf(2024), 4);    // dragon
    EXPECT_EQ(YearAnimalOf(2025), 5);    // snake
    EXPECT_EQ(YearAnimalOf(2016), 8);    // monkey: year mod 12 = 0
    EXPECT_EQ(YearAnimalOf(2019), 11);   // pig
}

TEST(CivilDate, ParseIsoDate) {
    EXPECT_EQ(ParseIsoDate("2024-02-29"), (CivilDate{2024, 2, 29}));
    EXPECT_EQ(ParseIsoDate("1999-12-31"), (CivilDate{1999, 12, 31}));
    // Parsing requires exactly four, two and two digits joined by hyphens, with nothing after them
    // and no sign character inside a field. The date must also exist in that year, which is why 29
    // February 2023 is rejected.
    for (const char* bad : {"2023-02-29", "2024-13-01", "2024-00-10", "2024-04-31", "2024-4-01",
                            "2024/04/01", "24-04-01", "2024-04-01x", "", "abcd-ef-gh", "2024-04-0+"}) {
        EXPECT_FALSE(ParseIsoDate(bad).has_value()) << bad;
    }
}

}  // namespace
}  // namespace calendar
