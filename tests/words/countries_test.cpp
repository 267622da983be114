/*
 * Tests the country and continent tables. Each continent has a fixed count of countries, with
 * index 0 as an "Unknown" entry. The tests cover English, Russian and short names, continent names
 * by language, and five-character "C-NNN" codes that turn into a country and back. Continents or
 * indices out of range give empty strings or no value.
 */
#include "words/countries.h"
#include "words/words.h"

#include "text/cp1251.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(Countries, EveryContinentHasItsCount) {
    // Continents 1 to 6 hold these counts, and valid indices run from 0 to the count. So index 49
    // is the first invalid one in continent 1.
    const int counts[] = {48, 51, 35, 14, 23, 54};
    for (int c = 1; c <= words::ContinentCount; ++c) {
        EXPECT_EQ(words::CountryCount(c), counts[c - 1]) << c;
        EXPECT_TRUE(words::IsCountry(c, 0));
        EXPECT_TRUE(words::IsCountry(c, counts[c - 1]));
        EXPECT_FALSE(words::IsCountry(c, counts[c - 1] + 1));
        EXPECT_EQ(words::CountryEnglishName(c, counts[c - 1] + 1), "");
    }
    EXPECT_EQ(words::CountryCount(0), 0);
    EXPECT_EQ(words::CountryCount(7), 0);
    EXPECT_EQ(words::CountryEnglishName(0, 1), "");
}

TEST(Countries, EntryZeroIsUnknownEverywhere) {
    for (int c = 1; c <= words::ContinentCount; ++c) {
        EXPECT_EQ(words::CountryEnglishName(c, 0), "Unknown");
        EXPECT_EQ(words::CountryRussianName(c, 0), "Неизвестно");
        EXPECT_EQ(words::CountryShortName(c, 0), "Unknown");
    }
}

TEST(Countries, KnownEntries) {
    struct Case { int continent; int index; const char* english; const char* russian; const char* shortName; };
    const Case cases[] = {
        {1, 1, "Russia", "Россия", "Russia"},
        {1, 7, "Bosnia & Herzegovina", "Босния и Герцеговина", "Bosnia_Herz."},
        {1, 48, "United Kingdom", "Великобритания", "United_Kingdom"},
        {2, 7, "British Indian Ocean Territory", "Британская территория в Индийском океане", "B.I.O.T."},
        {2, 48, "United Arab Emirates", "Объединённые Арабские Эмираты", "UAE"},
        {3, 34, "USA", "США", "USA"},
        {3, 31, "Saint Vincent and the Grenadines", "Сент-Винсент и Гренадины", "S.V._Grenadines"},
        {4, 6, "Equador", "Эквадор", "Equador"},
        {5, 23, "Wallis and Futuna", "Уоллис и Футуна", "Wallis-Futuna"},
        {6, 12, "Congo Republic", "Республика Конго", ""},
        {6, 24, "Ivory Coast (Cote Divoire)", "Кот-д`Ивуар", "Cote_Divoire"},
        {6, 54, "Zimbabwe", "Зимбабве", "Zimbabwe"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(words::CountryEnglishName(c.continent, c.index), c.english);
        EXPECT_EQ(words::CountryRussianName(c.continent, c.index), c.russian);
        EXPECT_EQ(words::CountryShortName(c.continent, c.index), c.shortName);
    }
}

TEST(Countries, NamesAreCompleteAndShortNamesHaveNoSpaces) {
    for (int c = 1; c <= words::ContinentCount; ++c) {
        std::set<std::string_view> shortNames;
        for (int i = 1; i <= words::CountryCount(c); ++i) {
            EXPECT_FALSE(words::CountryEnglishName(c, i).empty()) << c << "-" << i;
            const auto russian = words::CountryRussianName(c, i);
            EXPECT_FALSE(russian.empty()) << c << "-" << i;
            // Russian names must convert to code page 1251, which fails if a character has no byte
            // there.
            EXPECT_TRUE(text::Utf8ToCp1251(russian).has_value()) << russian;
            const auto shortName = words::CountryShortName(c, i);
            EXPECT_EQ(shortName.find(' '), std::string_view::npos) << shortName;
            // Congo Republic, 6-12, has an empty short name, so it is left out of the emptiness
            // and uniqueness checks. Duplicates are looked for within one continent only.
            if (!(c == 6 && i == 12)) {
                EXPECT_FALSE(shortName.empty()) << c << "-" << i;
                EXPECT_TRUE(shortNames.insert(shortName).second) << shortName;
            }
        }
    }
}

TEST(Countries, ContinentNames) {
    EXPECT_EQ(words::ContinentEnglishName(1), "Europe");
    EXPECT_EQ(words::ContinentRussianName(6), "Африка");
    for (int c = 1; c <= words::ContinentCount; ++c) {
        EXPECT_EQ(words::ContinentEnglishName(c), words::ContinentNameIn(c, 0));
        EXPECT_EQ(words::ContinentRussianName(c), words::ContinentNameIn(c, 1));
    }
    EXPECT_EQ(words::ContinentNameIn(3, 0), "North America");
    // SetLanguage changes shared state, so it is set back to 0 before the end of the test.
    words::SetLanguage(2);
    EXPECT_EQ(words::ContinentName(3), "Nordamerika");
    words::SetLanguage(0);
    EXPECT_EQ(words::ContinentName(3), "North America");
    EXPECT_EQ(words::ContinentName(0), "");
    EXPECT_EQ(words::ContinentName(7), "");
    EXPECT_EQ(words::ContinentEnglishName(7), "");
}

TEST(Countries, CodesRoundTrip) {
    // A code is the continent digit, a dash and the index in three digits. An index past the
    // count, or continent 0, gives an empty code.
    EXPECT_EQ(words::CountryCode(1, 7), "1-007");
    EXPECT_EQ(words::CountryCode(1, 1), "1-001");
    EXPECT_EQ(words::CountryCode(6, 54), "6-054");
    EXPECT_EQ(words::CountryCode(words::CountryRef{2, 0}), "2-000");
    EXPECT_EQ(words::CountryCode(1, 49), "");
    EXPECT_EQ(words::CountryCode(0, 1), "");

    const auto bosnia = words::ParseCountryCode("1-007");
    ASSERT_TRUE(bosnia.has_value());
    EXPECT_EQ(bosnia->Continent, 1);
    EXPECT_EQ(bosnia->Index, 7);
    EXPECT_EQ(words::CountryShortName(bosnia->Continent, bosnia->Index), "Bosnia_Herz.");

    // Every valid pair, index 0 included, must give five characters and parse back to the same
    // pair.
    for (int c = 1; c <= words::ContinentCount; ++c) {
        for (int i = 0; i <= words::CountryCount(c); ++i) {
            const std::string code = words::CountryCode(c, i);
            ASSERT_EQ(code.size(), 5u);
            EXPECT_EQ(words::ParseCountryCode(code), (words::CountryRef{c, i})) << code;
        }
    }
}

TEST(Countries, BadCodesAreRefused) {
    // Refused: wrong lengths, a leading space or sign, other separators, non-digits, continents 0
    // and 7, and indices one past a continent's count. For example, 4-015 fails because continent
    // 4 has 14 countries.
    for (const char* code : {"", "1-07", "1-0071", " 1-007", "1_007", "1-00a", "a-001", "0-001",
                             "7-001", "1-049", "4-015", "6-055", "1--07", "+1-07"}) {
        EXPECT_FALSE(words::ParseCountryCode(code).has_value()) << '"' << code << '"';
    }
}

}  // namespace
