/*
 * Turns each EntryTable row, once, into a CalendarEntry with a parsed date pattern.
 * ResolveEntryDate maps a pattern to a day in the year of the given date, and HolidaysOn keeps the
 * entries that resolve to that very day, up to MaxHolidayPictures, each with its hint.
 * BuildCalendarDay adds the month name, zodiac and animal for the panels and the command.
 */
#include "calendar/holidays.h"

#include "calendar/calendar_words.h"

namespace calendar {

namespace {

constexpr std::string_view ProgrammersDayCaption = "День программиста";

// Empty text or any non-digit gives nullopt; callers pass at most four characters.
std::optional<int> Digits(std::string_view text) {
    if (text.empty()) return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::optional<DatePattern> ParseFixed(std::string_view text) {
    // The length is already 10 here ("dd.mm.yyyy"). A bad month has length 0, so every day fails
    // the range test. The year "0000" means the event has no year.
    if (text[2] != '.' || text[5] != '.') return std::nullopt;
    const auto day = Digits(text.substr(0, 2));
    const auto month = Digits(text.substr(3, 2));
    const auto year = Digits(text.substr(6, 4));
    // 29 February is allowed: such an entry simply waits for a leap year.
    if (!day || !month || !year || *day < 1 || *day > MonthLength(*month, true)) {
        return std::nullopt;
    }
    DatePattern pattern;
    pattern.Rule = DateRule::Fixed;
    pattern.Day = *day;
    pattern.Month = *month;
    pattern.Year = *year;
    return pattern;
}

std::optional<DatePattern> ParseWeekday(std::string_view text) {
    // In "****n.w.mm", index 4 holds n or 'l', index 6 the weekday and 8..9 the month:
    // "****2.1.05" is the second Sunday of May.
    if (text[5] != '.' || text[7] != '.') return std::nullopt;
    const auto weekday = Digits(text.substr(6, 1));
    const auto month = Digits(text.substr(8, 2));
    if (!weekday || !month || *weekday < 1 || *weekday > 7 || *month < 1 || *month > 12) {
        return std::nullopt;
    }
    DatePattern pattern;
    pattern.Weekday = *weekday;
    pattern.Month = *month;
    if (text[4] == 'l') {
        pattern.Rule = DateRule::LastWeekday;
        return pattern;
    }
    const auto nth = Digits(text.substr(4, 1));
    if (!nth || *nth < 1 || *nth > 5) return std::nullopt;
    pattern.Rule = DateRule::NthWeekday;
    pattern.Nth = *nth;
    return pattern;
}

std::optional<DatePattern> ParseEaster(std::string_view text) {
    DatePattern pattern;
    // Index 6 chooses the calendar and 7..9 hold a signed two-digit offset: "pasha.p+39" is 39
    // days after Orthodox Easter and "pasha.k-07" is 7 days before Western Easter.
    if (text[6] == 'p') {
        pattern.Rule = DateRule::OrthodoxEaster;
    } else if (text[6] == 'k') {
        pattern.Rule = DateRule::WesternEaster;
    } else {
        return std::nullopt;
    }
    const std::string_view offset = text.substr(7, 3);
    if (offset == "000") return pattern;
    const auto days = Digits(offset.substr(1));
    if (!days || (offset[0] != '+' && offset[0] != '-')) return std::nullopt;
    pattern.Offset = offset[0] == '-' ? -*days : *days;
    return pattern;
}

std::vector<CalendarEntry> LoadEntries() {
    std::vector<CalendarEntry> entries;
    entries.reserve(EntryCount);
    for (const auto& row : EntryTable) {
        CalendarEntry entry;
        // A pattern that cannot be read becomes DatePattern{}, whose rule is Never, so the entry
        // never matches a day.
        entry.Date = ParseDatePattern(row[EntryPatternColumn]).value_or(DatePattern{});
        entry.Region = row[EntryRegionColumn];
        entry.Picture = row[EntryPictureColumn];
        for (int lang = 0; lang < LanguageCount; ++lang) {
            entry.Captions[static_cast<std::size_t>(lang)] = row[EntryCaptionColumn + lang];
        }
        entries.push_back(entry);
    }
    return entries;
}

DayMonth FromEaster(int easterDay, int offset, bool leap) {
    return DayToDate(easterDay + offset, leap);
}

}  // namespace

std::optional<DatePattern> ParseDatePattern(std::string_view text) {
    if (text.size() != 10) return std::nullopt;
    if (text[0] >= '0' && text[0] <= '3') return ParseFixed(text);
    if (text.starts_with("****")) return ParseWeekday(text);
    if (text.starts_with("pasha.")) return ParseEaster(text);
    return std::nullopt;
}

std::span<const CalendarEntry> CalendarEntries() {
    // Built on the first call, with thread-safe static initialisation, and kept for the rest of
    // the program; the entries' views point into EntryTable.
    static const std::vector<CalendarEntry> entries = LoadEntries();
    return entries;
}

DayMonth ResolveEntryDate(const CalendarEntry& entry, const CivilDate& today) {
    const DatePattern& date = entry.Date;
    const bool leap = IsLeapYear(today.Year);
    switch (date.Rule) {
        case DateRule::Fixed:
            // Programmer's day is the 256th day of the year.
            if (leap && entry.Captions[RussianLang] == ProgrammersDayCaption) {
                return DayToDate(256, leap);
            }
            // The event year plays no part here, so the entry matches every year. A 29 February
            // entry in a common year never equals a real today.
            return {date.Day, date.Month};
        case DateRule::NthWeekday:
            if (today.Month == date.Month && WeekdayOf(today) == date.Weekday &&
                (today.Day - 1) / 7 + 1 == date.Nth) {
                return {today.Day, today.Month};
            }
            return NoDate;
        case DateRule::LastWeekday:
            if (today.Month == date.Month && WeekdayOf(today) == date.Weekday &&
                today.Day > MonthLength(today.Month, leap) - 7) {
                return {today.Day, today.Month};
            }
            return NoDate;
        case DateRule::OrthodoxEaster:
            // Easter plus an offset that leaves the year gives NoDate before 1 January; past 31
            // December, DayToDate also gives NoDate.
            return FromEaster(OrthodoxEasterDay(today.Year), date.Offset, leap);
        case DateRule::WesternEaster:
            return FromEaster(WesternEasterDay(today.Year), date.Offset, leap);
        case DateRule::Never:
            break;
    }
    return NoDate;
}

std::string HolidayHint(const CalendarEntry& entry, int year, int lang) {
    const int validLang = lang >= 0 && lang < LanguageCount ? lang : EnglishLang;
    std::string hint(entry.Captions[static_cast<std::size_t>(validLang)]);

    std::string age;
    // Only for a fixed entry with a year, and only from the year after it: event year 1961 and
    // year 2024 give "63" followed by the suffix.
    if (entry.Date.Rule == DateRule::Fixed && entry.Date.Year != 0 && year > entry.Date.Year) {
        age = std::to_string(year - entry.Date.Year);
        age += AnniversarySuffix(validLang);
    }
    std::string region;
    // Region codes with no name, such as "ALL", add nothing.
    if (const auto index = RegionIndexOf(entry.Region)) {
        region = RegionName(*index, validLang);
    }

    // The full form is "caption (63<suffix>, <region>)"; the comma appears only when both parts
    // are present.
    if (age.empty() && region.empty()) return hint;
    hint += " (";
    hint += age;
    if (!age.empty() && !region.empty()) hint += ", ";
    hint += region;
    hint += ")";
    return hint;
}

std::vector<TodayHoliday> HolidaysOn(const CivilDate& date, int lang,
                                     std::span<const CalendarEntry> entries) {
    std::vector<TodayHoliday> holidays;
    const DayMonth today{date.Day, date.Month};
    // Once six holidays are found, later entries in the list are dropped.
    for (std::size_t i = 0; i < entries.size() && holidays.size() < MaxHolidayPictures; ++i) {
        if (ResolveEntryDate(entries[i], date) != today) continue;
        holidays.push_back({i, std::string(entries[i].Picture),
                            HolidayHint(entries[i], date.Year, lang)});
    }
    return holidays;
}

std::vector<TodayHoliday> HolidaysOn(const CivilDate& date, int lang) {
    return HolidaysOn(date, lang, CalendarEntries());
}

CalendarDay BuildCalendarDay(const CivilDate& date, int lang) {
    CalendarDay day;
    day.Date = date;
    day.IsSunday = WeekdayOf(date) == Sunday;
    day.MonthName = MonthName(date.Month, lang);
    day.Zodiac = ZodiacOf(date.Day, date.Month);
    day.ZodiacPicture = ZodiacPicture(day.Zodiac);
    day.ZodiacName = ZodiacName(day.Zodiac, lang);
    day.Animal = YearAnimalOf(date.Year);
    day.AnimalPicture = YearAnimalPicture(day.Animal);
    day.AnimalName = YearAnimalName(day.Animal, lang);
    day.Holidays = HolidaysOn(date, lang);
    return day;
}

}  // namespace calendar
