/*
 * Checks the holiday layer: parsing date patterns, resolving an entry to a day and month in a
 * given year, building hint texts per language, and choosing the holidays for one day. Tests
 * either use built-in entries found by English caption and region, or build their own entries from
 * pattern strings with MakeEntry. FallsOn and PicturesOn reduce the results to yes/no answers and
 * picture-name lists. The last tests go through BuildCalendarDay, which adds the month, zodiac and
 * year-animal data to the day's holidays.
 */
#include "calendar/holidays.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace calendar {
namespace {

CalendarEntry MakeEntry(std::string_view pattern, std::string_view region, std::string_view picture,
                        std::string_view english, std::string_view russian = "праздник") {
    // Every caption slot is first filled with a placeholder so that other languages have text, and
    // then slot 0 (English) and slot 1 (Russian) are set. Because std::optional::value() throws on
    // an empty result, a malformed pattern here makes the test fail right away.
    CalendarEntry entry;
    entry.Date = ParseDatePattern(pattern).value();
    entry.Region = region;
    entry.Picture = picture;
    entry.Captions.fill("caption");
    entry.Captions[0] = english;
    entry.Captions[1] = russian;
    return entry;
}

// The built-in entry with this English caption and region.
const CalendarEntry& Builtin(std::string_view english, std::string_view region) {
    // Returns the first entry whose English caption and region both match. A missing entry is
    // recorded as a test failure.
    const auto entries = CalendarEntries();
    const auto it = std::find_if(entries.begin(), entries.end(), [&](const CalendarEntry& e) {
        return e.Captions[0] == english && e.Region == region;
    });
    EXPECT_NE(it, entries.end()) << english;
    return *it;
}

std::vector<std::string> PicturesOn(const CivilDate& date, std::span<const CalendarEntry> entries) {
    std::vector<std::string> pictures;
    // Uses language 0 and keeps only the picture names, in the order HolidaysOn returns them.
    for (const auto& holiday : HolidaysOn(date, 0, entries)) pictures.push_back(holiday.Picture);
    return pictures;
}

bool FallsOn(const CalendarEntry& entry, const CivilDate& date) {
    // ResolveEntryDate uses the date's year to place movable entries. The entry falls on the date
    // only when the resolved day and month are exactly that day and month.
    return ResolveEntryDate(entry, date) == DayMonth{date.Day, date.Month};
}

TEST(DatePatterns, ReadsEveryForm) {
    const auto fixed = ParseDatePattern("09.05.1945");
    ASSERT_TRUE(fixed);
    EXPECT_EQ(fixed->Rule, DateRule::Fixed);
    EXPECT_EQ(fixed->Day, 9);
    EXPECT_EQ(fixed->Month, 5);
    EXPECT_EQ(fixed->Year, 1945);

    // The weekday-rule form is "****", then a count (or "l" for the last), a weekday numbered as
    // in WeekdayOf, and a two-digit month. "****3.2.01" therefore means the third Monday of
    // January.
    const auto nth = ParseDatePattern("****3.2.01");
    ASSERT_TRUE(nth);
    EXPECT_EQ(nth->Rule, DateRule::NthWeekday);
    EXPECT_EQ(nth->Nth, 3);
    EXPECT_EQ(nth->Weekday, 2);
    EXPECT_EQ(nth->Month, 1);

    const auto last = ParseDatePattern("****l.2.05");
    ASSERT_TRUE(last);
    EXPECT_EQ(last->Rule, DateRule::LastWeekday);
    EXPECT_EQ(last->Weekday, 2);
    EXPECT_EQ(last->Month, 5);

    struct EasterCase { const char* text; DateRule rule; int offset; };
    // An Easter pattern names the calendar ("p" for Orthodox, "k" for Western) followed by a
    // three-character offset in days, which may be signed.
    const EasterCase easters[] = {
        {"pasha.p000", DateRule::OrthodoxEaster, 0},
        {"pasha.p-07", DateRule::OrthodoxEaster, -7},
        {"pasha.p+49", DateRule::OrthodoxEaster, 49},
        {"pasha.k000", DateRule::WesternEaster, 0},
        {"pasha.k-02", DateRule::WesternEaster, -2},
    };
    for (const auto& c : easters) {
        const auto pattern = ParseDatePattern(c.text);
        ASSERT_TRUE(pattern) << c.text;
        EXPECT_EQ(pattern->Rule, c.rule) << c.text;
        EXPECT_EQ(pattern->Offset, c.offset) << c.text;
    }
}

TEST(DatePatterns, RejectsMalformed) {
    // Rejected cases include short fields, a day that no month allows, counts outside 1..5,
    // weekdays outside 1..7, months outside 1..12, unsigned-or-malformed offsets of the wrong
    // length, and trailing characters.
    for (const char* bad : {"", "1.1.0000", "01.01.000", "32.01.0000", "00.05.0000", "30.02.0000",
                            "01.13.0000", "01-01-0000", "****0.2.01", "****6.2.01", "****3.8.01",
                            "****3.0.01", "****3.2.13", "****x.2.01", "pasha.x000", "pasha.p+4x",
                            "pasha.p*07", "pasha.p00", "holiday!!!", "4.07.0000 "}) {
        EXPECT_FALSE(ParseDatePattern(bad).has_value()) << bad;
    }
    // Year 0000 stands for every year, so 29 February is accepted, as any leap year has it.
    EXPECT_TRUE(ParseDatePattern("29.02.0000").has_value());
}

TEST(WeekdayRules, ThanksgivingOnlyOnTheFourthThursdayOfNovember) {
    const CalendarEntry& thanksgiving = Builtin("Thanksgiving", "USA");
    // In 2024, 1 November was a Friday, so the Thursdays fell on 7, 14, 21 and 28, and the fourth
    // is the 28th. October and December are scanned too, to prove the rule matches nowhere else.
    const struct { int year; int day; } expected[] = {{2023, 23}, {2024, 28}, {2025, 27}, {2026, 26}};
    for (const auto& e : expected) {
        for (int month : {10, 11, 12}) {
            for (int day = 1; day <= MonthLength(month, IsLeapYear(e.year)); ++day) {
                const bool isThanksgiving = month == 11 && day == e.day;
                EXPECT_EQ(FallsOn(thanksgiving, {e.year, month, day}), isThanksgiving)
                    << e.year << "-" << month << "-" << day;
            }
        }
    }
}

TEST(WeekdayRules, ThirdMondayOfJanuary) {
    const CalendarEntry& kingDay = Builtin("Martin Luther King Day", "USA");
    const struct { int year; int day; } expected[] = {{2023, 16}, {2024, 15}, {2025, 20}, {2026, 19}};
    for (const auto& e : expected) {
        for (int day = 1; day <= 31; ++day) {
            EXPECT_EQ(FallsOn(kingDay, {e.year, 1, day}), day == e.day) << e.year << " " << day;
        }
    }
}

TEST(WeekdayRules, LastWeekdayOfTheMonth) {
    const CalendarEntry lastMondayOfMay = MakeEntry("****l.2.05", "USA", "R_USAFLAG", "Memorial day");
    const CalendarEntry lastThursdayOfFebruary = MakeEntry("****l.5.02", "ALL", "R_TEST0000", "Test");
    const CalendarEntry fifthSundayOfMarch = MakeEntry("****5.1.03", "ALL", "R_TEST0000", "Test");
    struct Case { const CalendarEntry* entry; int year; int month; int day; };
    // These cases cover months of 29 and 31 days and a fifth occurrence. Every day of the month is
    // checked, not just the expected one.
    const Case matches[] = {
        {&lastMondayOfMay, 2024, 5, 27},
        {&lastMondayOfMay, 2021, 5, 31},
        {&lastThursdayOfFebruary, 2024, 2, 29},   // leap year: the last week is 23..29
        {&lastThursdayOfFebruary, 2026, 2, 26},
        {&fifthSundayOfMarch, 2024, 3, 31},
    };
    for (const auto& c : matches) {
        for (int day = 1; day <= MonthLength(c.month, IsLeapYear(c.year)); ++day) {
            EXPECT_EQ(FallsOn(*c.entry, {c.year, c.month, day}), day == c.day)
                << c.year << "-" << c.month << "-" << day;
        }
    }
    // When the requested occurrence does not exist, the entry matches no day at all rather than
    // sliding into the next month.
    for (int day = 1; day <= 31; ++day) {   // March 2027 has four Sundays only
        EXPECT_FALSE(FallsOn(fifthSundayOfMarch, {2027, 3, day})) << day;
    }
}

TEST(FixedRules, ProgrammersDayIsTheTwoHundredFiftySixthDay) {
    const CalendarEntry& programmers = Builtin("Programmer`s day", "ALL");
    // The built-in entry resolves to day 256 of the year: 12 September in a leap year and 13
    // September otherwise, including in 2100, which is not a leap year.
    EXPECT_EQ(ResolveEntryDate(programmers, {2024, 9, 12}), (DayMonth{12, 9}));
    EXPECT_TRUE(FallsOn(programmers, {2024, 9, 12}));
    EXPECT_FALSE(FallsOn(programmers, {2024, 9, 13}));
    EXPECT_TRUE(FallsOn(programmers, {2023, 9, 13}));
    EXPECT_FALSE(FallsOn(programmers, {2023, 9, 12}));
    EXPECT_TRUE(FallsOn(programmers, {2100, 9, 13}));   // not a leap year

    // The move also reaches HolidaysOn: the picture appears on 12 September 2024 but not on 12
    // September 2025.
    const auto pictures2024 = PicturesOn({2024, 9, 12}, CalendarEntries());
    EXPECT_NE(std::find(pictures2024.begin(), pictures2024.end(), "R_ALLPROG"), pictures2024.end());
    const auto pictures2025 = PicturesOn({2025, 9, 12}, CalendarEntries());
    EXPECT_EQ(std::find(pictures2025.begin(), pictures2025.end(), "R_ALLPROG"), pictures2025.end());

    // Only the entry with that Russian caption moves.
    const CalendarEntry other = MakeEntry("13.09.0000", "ALL", "R_TEST0000", "Programmer`s day");
    // This entry's English caption matches the built-in one, yet it keeps 13 September, so the
    // English caption alone does not trigger the move.
    EXPECT_EQ(ResolveEntryDate(other, {2024, 9, 12}), (DayMonth{13, 9}));
}

TEST(EasterRules, OrthodoxFeastsOf2024) {
    const CivilDate anyDay{2024, 1, 1};
    // Orthodox Easter 2024 is 5 May. Offset −7 gives 28 April; +39 runs 26 days to 31 May and then
    // 13 more, giving 13 June; +49 gives 23 June. Western Easter 2024 is 31 March.
    EXPECT_EQ(ResolveEntryDate(Builtin("Easter", "PRA"), anyDay), (DayMonth{5, 5}));
    EXPECT_EQ(ResolveEntryDate(Builtin("The entry into Jerusalem", "PRA"), anyDay), (DayMonth{28, 4}));
    EXPECT_EQ(ResolveEntryDate(Builtin("Ascension Of Our Lord", "PRA"), anyDay), (DayMonth{13, 6}));
    EXPECT_EQ(ResolveEntryDate(Builtin("Trinity Sunday", "PRA"), anyDay), (DayMonth{23, 6}));
    EXPECT_EQ(ResolveEntryDate(Builtin("Easter", "KAT"), anyDay), (DayMonth{31, 3}));
}

TEST(EasterRules, MovableFeastsKeepTheirWeekday) {
    const CalendarEntry& palmSunday = Builtin("The entry into Jerusalem", "PRA");
    const CalendarEntry& ascension = Builtin("Ascension Of Our Lord", "PRA");
    const CalendarEntry& trinity = Builtin("Trinity Sunday", "PRA");
    // Since Easter is always a Sunday, a correct offset keeps a fixed weekday in every year. Any
    // year where a month boundary were mishandled would break this.
    for (int year = 1990; year <= 2060; ++year) {
        const auto weekday = [&](const CalendarEntry& entry) {
            const DayMonth date = ResolveEntryDate(entry, {year, 1, 1});
            return WeekdayOf({year, date.Month, date.Day});
        };
        EXPECT_EQ(weekday(palmSunday), Sunday) << year;
        EXPECT_EQ(weekday(ascension), Thursday) << year;
        EXPECT_EQ(weekday(trinity), Sunday) << year;
    }
}

TEST(EasterRules, OffsetsCrossMonthEnds) {
    const CalendarEntry goodFriday = MakeEntry("pasha.k-02", "KAT", "R_KATKRES", "Good Friday");
    // In 2024, 31 March is day 91 (31 + 29 + 31), and 91 − 40 = 51 gives 20 February. In 2025, 20
    // April is day 110, and 110 − 40 = 70 gives 11 March.
    EXPECT_EQ(ResolveEntryDate(goodFriday, {2024, 1, 1}), (DayMonth{29, 3}));
    const CalendarEntry beforeMarch = MakeEntry("pasha.k-40", "KAT", "R_KATKRES", "Test");
    EXPECT_EQ(ResolveEntryDate(beforeMarch, {2024, 1, 1}), (DayMonth{20, 2}));   // 31 March - 40 in a leap year
    EXPECT_EQ(ResolveEntryDate(beforeMarch, {2025, 1, 1}), (DayMonth{11, 3}));   // 20 April - 40
}

TEST(Hints, AgeAndRegionInTheLanguage) {
    const CalendarEntry& victory = Builtin("Victory day in Great Patriotic war", "RUS");
    // The anniversary is the current year minus the entry's year (2025 − 1945 = 80). It comes
    // first in the parentheses, followed by the region's wording in the same language.
    EXPECT_EQ(HolidayHint(victory, 2025, 0),
              "Victory day in Great Patriotic war (80-th anniversary, Russian Festival)");
    EXPECT_EQ(HolidayHint(victory, 2025, 1),
              "День Победы в Великой Отечественной войне (80-я годовщина, Праздник России)");
    EXPECT_EQ(HolidayHint(victory, 2025, 2),
              "Tag des Sieges im Großen Vaterländischen Krieg (80. Jahrestag, Russischer Feiertag)");

    // Regions "ALL" and "RU-" add no words, so the hint is just the caption. An entry with year
    // 0000 gets no anniversary.
    EXPECT_EQ(HolidayHint(Builtin("Independence day", "USA"), 2025, 0),
              "Independence day (Holiday United States)");
    EXPECT_EQ(HolidayHint(Builtin("New Year", "ALL"), 2025, 0), "New Year");
    EXPECT_EQ(HolidayHint(Builtin("Day of remembrance and mourning", "RU-"), 2025, 0),
              "Day of remembrance and mourning");
    EXPECT_EQ(HolidayHint(Builtin("Easter", "PRA"), 2025, 0), "Easter (The Orthodox holiday)");

    const CalendarEntry yearOnly = MakeEntry("01.03.1900", "RU-", "R_TEST0000", "Founding");
    // The English suffix is "-th" for every count, including 1.
    EXPECT_EQ(HolidayHint(yearOnly, 2025, 0), "Founding (125-th anniversary)");
    EXPECT_EQ(HolidayHint(yearOnly, 1901, 0), "Founding (1-th anniversary)");
    // No anniversary on or before the event itself.
    EXPECT_EQ(HolidayHint(yearOnly, 1900, 0), "Founding");
    EXPECT_EQ(HolidayHint(yearOnly, 1890, 0), "Founding");
    // A language outside 0..9 reads as English.
    EXPECT_EQ(HolidayHint(yearOnly, 2025, 12), "Founding (125-th anniversary)");
}

TEST(Holidays, AtMostSixInListOrder) {
    // 20 April 2025: both Easters, the third Sunday of April.
    const std::vector<CalendarEntry> entries = {
        MakeEntry("20.04.0000", "ALL", "R_FIXED01", "A"),
        MakeEntry("21.04.0000", "ALL", "R_MISSED1", "x"),
        MakeEntry("pasha.p000", "PRA", "R_ORTHODX", "B"),
        MakeEntry("pasha.k000", "KAT", "R_WESTERN", "C"),
        MakeEntry("****3.1.04", "USA", "R_3RDSUND", "D"),
        MakeEntry("pasha.k+01", "KAT", "R_MISSED2", "x"),
        MakeEntry("****l.1.04", "USA", "R_MISSED3", "x"),
        MakeEntry("20.04.2000", "RUS", "R_FIXED02", "E"),
        MakeEntry("pasha.p-00", "PRA", "R_ORTHOD2", "F"),
        MakeEntry("20.04.0000", "ALL", "R_SEVENTH", "G"),
    };
    // In 2025 both Easters fall on 20 April, which is also the third Sunday of April (the Sundays
    // were the 6th, 13th and 20th). Seven entries match, and the result stops at
    // MaxHolidayPictures, keeping the first six in list order.
    const auto holidays = HolidaysOn({2025, 4, 20}, 0, entries);
    ASSERT_EQ(holidays.size(), MaxHolidayPictures);
    const std::vector<std::string> expected = {"R_FIXED01", "R_ORTHODX", "R_WESTERN",
                                               "R_3RDSUND", "R_FIXED02", "R_ORTHOD2"};
    // EntryIndex is the position in the list that was passed in. The skipped indices 1, 5 and 6
    // resolve to 21 April, 21 April and 27 April.
    const std::vector<std::size_t> expectedIndex = {0, 2, 3, 4, 7, 8};
    for (std::size_t i = 0; i < holidays.size(); ++i) {
        EXPECT_EQ(holidays[i].Picture, expected[i]) << i;
        EXPECT_EQ(holidays[i].EntryIndex, expectedIndex[i]) << i;
    }
    EXPECT_EQ(holidays[4].Hint, "E (25-th anniversary, Russian Festival)");
}

TEST(Holidays, BuiltinDatesWithSeveralFeasts) {
    const auto easter2025 = HolidaysOn({2025, 4, 20}, 0);
    // In the built-in list, the Orthodox entry comes before the Western one. Both use the same
    // picture, so only the hint tells them apart.
    ASSERT_EQ(easter2025.size(), 2u);
    EXPECT_EQ(easter2025[0].Picture, "R_PASHA00");
    EXPECT_EQ(easter2025[0].Hint, "Easter (The Orthodox holiday)");
    EXPECT_EQ(easter2025[1].Picture, "R_PASHA00");
    EXPECT_EQ(easter2025[1].Hint, "Easter (Catholic feast)");
    EXPECT_LT(easter2025[0].EntryIndex, easter2025[1].EntryIndex);

    const auto borodino = HolidaysOn({2012, 9, 8}, 1);
    // Language 1 gives Russian hints. 2012 is the 200th anniversary, and a fixed feast on the same
    // day from another region follows in list order.
    ASSERT_EQ(borodino.size(), 2u);
    EXPECT_EQ(borodino[0].Picture, "R_RUSGEOR");
    EXPECT_EQ(borodino[0].Hint, "День Бородинского сражения (200-я годовщина, Праздник России)");
    EXPECT_EQ(borodino[1].Picture, "R_KATKRES");
    EXPECT_EQ(borodino[1].Hint, "Рождество Пресвятой Девы Марии (Католический праздник)");
}

TEST(CalendarDayTest, FirstOfJanuary) {
    const CalendarDay day = BuildCalendarDay({2025, 1, 1}, 0);
    EXPECT_FALSE(day.IsSunday);
    EXPECT_EQ(day.MonthName, "January");
    EXPECT_EQ(day.ZodiacPicture, "R_10");
    EXPECT_EQ(day.ZodiacName, "Capricorn");
    EXPECT_EQ(day.AnimalPicture, "R_VOSSNAK");
    EXPECT_EQ(day.AnimalName, "Year Of The Snake");
    ASSERT_EQ(day.Holidays.size(), 1u);
    EXPECT_EQ(day.Holidays[0].Picture, "R_NEWYEAR");
    EXPECT_EQ(day.Holidays[0].Hint, "New Year");
    // The picture count is the zodiac picture plus the animal picture plus one per holiday, here 2
    // + 1. The zodiac picture name is "R_" followed by the sign number plus one, in two digits
    // (sign 9 gives R_10).
    EXPECT_EQ(day.PictureCount(), 3);
}

TEST(CalendarDayTest, QuietSundayInRussian) {
    const CalendarDay day = BuildCalendarDay({2025, 3, 2}, 1);
    EXPECT_TRUE(day.IsSunday);
    EXPECT_EQ(day.MonthName, "Марта");
    EXPECT_EQ(day.ZodiacName, "Рыбы");
    EXPECT_EQ(day.ZodiacPicture, "R_12");
    EXPECT_EQ(day.AnimalName, "Год Змеи");
    EXPECT_TRUE(day.Holidays.empty());
    // A day with no holidays still has its two fixed pictures.
    EXPECT_EQ(day.PictureCount(), 2);
}

}  // namespace
}  // namespace calendar
