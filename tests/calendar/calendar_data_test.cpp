/*
 * Checks the generated holiday and word tables: every entry is complete, resolves to exactly one
 * day in several years, every word cell has text, and region, picture, language and font-size
 * helpers return the expected values. The tests read the tables through CalendarEntries,
 * EntryTable and CalendarWordTable and compare against known texts in English, Russian and German.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "calendar/calendar_words.h"
#include "calendar/holidays.h"

namespace calendar {
namespace {

TEST(CalendarData, EveryEntryIsComplete) {
    // Region codes an entry may carry; "ALL" and "RU-" are allowed here although RegionIndexOf
    // gives them no index.
    const std::set<std::string_view> regions = {"ALL", "RUS", "RU-", "USA", "ENG",
                                                "DEU", "FRA", "ISP", "PRA", "KAT"};
    const auto entries = CalendarEntries();
    ASSERT_EQ(entries.size(), static_cast<std::size_t>(EntryCount));
    int programmersDays = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const CalendarEntry& entry = entries[i];
        EXPECT_NE(entry.Date.Rule, DateRule::Never) << "entry " << i << ": " << EntryTable[i][0];
        EXPECT_TRUE(regions.contains(entry.Region)) << "entry " << i << ": " << entry.Region;
        // Picture names are nine characters starting with "R_", as in "R_RUSFLAG".
        EXPECT_EQ(entry.Picture.size(), 9u) << "entry " << i;
        EXPECT_TRUE(entry.Picture.starts_with("R_")) << "entry " << i;
        for (int lang = 0; lang < LanguageCount; ++lang) {
            const std::string_view caption = entry.Captions[static_cast<std::size_t>(lang)];
            EXPECT_FALSE(caption.empty()) << "entry " << i << " language " << lang;
            EXPECT_EQ(caption.find('#'), std::string_view::npos) << "entry " << i << " language " << lang;
        }
        if (entry.Captions[RussianLang] == "День программиста") ++programmersDays;
    }
    // Exactly one Programmer's day entry, found by its Russian caption.
    EXPECT_EQ(programmersDays, 1);
    // The table must begin with New Year and end with Christmas, so reordering it breaks this
    // test.
    EXPECT_EQ(entries.front().Captions[EnglishLang], "New Year");
    EXPECT_EQ(entries.back().Captions[EnglishLang], "Christmas");
}

TEST(CalendarData, EveryEntryFallsOnExactlyOneDayAYear) {
    const auto entries = CalendarEntries();
    // 2024 is leap and 2100 is not, being a century year not divisible by 400, so both February
    // lengths are covered.
    for (const int year : {2023, 2024, 2025, 2100}) {
        const bool leap = IsLeapYear(year);
        std::vector<int> days(entries.size(), 0);
        for (int dayOfYear = 1; dayOfYear <= 365 + (leap ? 1 : 0); ++dayOfYear) {
            const DayMonth dm = DayToDate(dayOfYear, leap);
            const CivilDate date{year, dm.Month, dm.Day};
            for (std::size_t i = 0; i < entries.size(); ++i) {
                // Each day of the year is tried against every entry; a count of exactly 1 per
                // entry means movable dates such as Easter land once, never zero or twice.
                if (ResolveEntryDate(entries[i], date) == dm) ++days[i];
            }
        }
        for (std::size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(days[i], 1) << year << " entry " << i << " " << entries[i].Captions[0];
        }
    }
}

TEST(CalendarData, WordsInEveryLanguage) {
    for (int lang = 0; lang < LanguageCount; ++lang) {
        for (int row = 0; row < CalendarWordRows; ++row) {
            EXPECT_STRNE(CalendarWordTable[row][lang], "") << "row " << row << " language " << lang;
        }
    }
    EXPECT_EQ(MonthName(1, 0), "January");
    // Russian month names take the form used after a day number, such as "Мая".
    EXPECT_EQ(MonthName(1, 1), "Января");
    EXPECT_EQ(MonthName(5, 1), "Мая");
    EXPECT_EQ(MonthName(12, 0), "December");
    EXPECT_EQ(ZodiacName(0, 0), "Aries");
    EXPECT_EQ(ZodiacName(11, 0), "Pisces");
    EXPECT_EQ(YearAnimalName(0, 0), "Year Of The Rat");
    EXPECT_EQ(YearAnimalName(11, 0), "Year Of The Pig");
    EXPECT_EQ(RegionName(0, 0), "Holiday UK");
    EXPECT_EQ(RegionName(7, 0), "Catholic feast");
    EXPECT_EQ(AnniversarySuffix(0), "-th anniversary");
    EXPECT_EQ(AnniversarySuffix(1), "-я годовщина");
    EXPECT_EQ(AnniversarySuffix(2), ". Jahrestag");
    EXPECT_TRUE(MonthName(0, 0).empty());
    EXPECT_TRUE(MonthName(13, 0).empty());
    // A language index of -1 falls back to English.
    EXPECT_EQ(MonthName(3, -1), "March");
}

TEST(CalendarData, RegionsAndPictures) {
    const char* const codes[] = {"ENG", "RUS", "DEU", "FRA", "ISP", "USA", "PRA", "KAT"};
    // RegionIndexOf numbers the eight named regions 0..7 in exactly this order.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(RegionIndexOf(codes[i]), i) << codes[i];
    for (const char* none : {"ALL", "RU-", "QUL", ""}) EXPECT_FALSE(RegionIndexOf(none)) << none;

    // Zodiac pictures are one-based and two-digit: sign 0 is "R_01", sign 9 "R_10".
    EXPECT_EQ(ZodiacPicture(0), "R_01");
    EXPECT_EQ(ZodiacPicture(9), "R_10");
    EXPECT_EQ(ZodiacPicture(11), "R_12");
    EXPECT_EQ(YearAnimalPicture(0), "R_VOSKRIS");
    EXPECT_EQ(YearAnimalPicture(7), "R_VOSKOZA");
    EXPECT_EQ(YearAnimalPicture(11), "R_VOSPIG0");
}

TEST(CalendarData, LanguagesByIndexOrCode) {
    struct Case { const char* text; std::optional<int> lang; };
    const Case cases[] = {
        {"0", 0}, {"9", 9}, {"Eng", 0}, {"Rus", 1}, {"rus", 1}, {"DEU", 2}, {"Fra", 3},
        {"Spa", 4}, {"Chi", 5}, {"Ita", 6}, {"Cze", 7}, {"Jap", 8}, {"Kor", 9},
        {"10", std::nullopt}, {"-1", std::nullopt}, {"", std::nullopt}, {"Russian", std::nullopt},
        {"Xyz", std::nullopt},
    };
    // Only a single digit or a three-letter code in any case is a language; "10", "-1", empty text
    // and full names give nullopt.
    for (const auto& c : cases) EXPECT_EQ(LanguageFromText(c.text), c.lang) << c.text;
}

TEST(CalendarData, MonthNameShrinksByCharactersNotBytes) {
    // The Cyrillic name has 8 letters in 16 bytes and keeps size 8 while the 9-letter "September"
    // drops to 7, so length is counted in characters; the 3-character Chinese name also keeps 8.
    EXPECT_EQ(MonthNameFontSize("Сентября", 8), 8);    // 8 letters, 16 bytes
    EXPECT_EQ(MonthNameFontSize("September", 8), 7);
    EXPECT_EQ(MonthNameFontSize("Července", 8), 8);
    EXPECT_EQ(MonthNameFontSize("Settembre", 8), 7);
    EXPECT_EQ(MonthNameFontSize("十一月", 8), 8);
}

}  // namespace
}  // namespace calendar
