// The calendar's texts, generated at build time from data/calendar/*.tsv.
#pragma once

namespace calendar {

inline constexpr int LanguageCount = 10;   // columns in LangId order

// Built-in entries in list order: date pattern, region code, picture name,
// then the caption in each language.
inline constexpr int EntryCount = 82;
inline constexpr int EntryPatternColumn = 0;
inline constexpr int EntryRegionColumn = 1;
inline constexpr int EntryPictureColumn = 2;
inline constexpr int EntryCaptionColumn = 3;
inline constexpr int EntryColumns = EntryCaptionColumn + LanguageCount;
extern const char* const EntryTable[EntryCount][EntryColumns];

// Rows of the calendar words.
inline constexpr int MonthRow = 0;          // 12 month names, January first
inline constexpr int ZodiacRow = 12;        // 12 signs, Aries first
inline constexpr int AnimalRow = 24;        // 12 years of the cycle, the rat first
inline constexpr int RegionRow = 36;        // ENG, RUS, DEU, FRA, ISP, USA, PRA, KAT
inline constexpr int AnniversaryRow = 44;   // "-th anniversary"
inline constexpr int CalendarWordRows = 45;
extern const char* const CalendarWordTable[CalendarWordRows][LanguageCount];

}  // namespace calendar
