// History files "History/Morvane_I0001.hst" onwards: one line per recorded
// session, at most 840 to a file, files 0001..9999, each file closed by a
// trailer line and a sum line so that an edited file is recognised.
//
//   record lines (0..840)   114 characters: 99 of data and three line sums
//   trailer                 "$", GameId + 100, "}", "#" up to 99, line sums
//   sum line                three ten-digit totals of the sums A, B, C
//
// Line sums over a line's first 99 bytes (positions 1-based): A adds all,
// B those at even positions, C those at positions divisible by 3; five
// digits each with leading zeros.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "records/fields.h"

namespace records {

inline constexpr int HistoryRecordsPerFile = 840;
inline constexpr int HistoryFileLimit = 9999;
inline constexpr int HistoryEntriesPerCall = 4;

namespace historyline {
inline constexpr TField Time{0, 5};      // "hh:nn"
inline constexpr TField Date{5, 10};     // short date, right-aligned
inline constexpr TField Name{15, 51};    // left-aligned
inline constexpr TField Kon{66, 3};
inline constexpr TField Res{69, 10};
inline constexpr TField Rei{79, 10};     // two decimals, comma
inline constexpr TField Kind{89, 10};    // "L#########", "A...", "T...", "N..."
inline constexpr TField SumA{99, 5};
inline constexpr TField SumB{104, 5};
inline constexpr TField SumC{109, 5};
inline constexpr std::size_t Body = 99;
inline constexpr std::size_t Length = 114;
inline constexpr std::size_t SumLineLength = 30;
inline constexpr int RatingDecimals = 2;
}  // namespace historyline

// One recorded session. Ac is the kind of play: 0 Local, 1 Account,
// 2 Tourney, 3 Net (the GameMode codes).
struct HisStr {
    std::string HName;   // code page 1251
    int HKon = 0;        // rounds played
    int HRes = 0;        // the session result
    double HRei = 0;     // the rating after the session
    std::uint8_t Ac = 0;
};

// The name of a LAN or online-table session: the seats 3, 2, 1 joined by
// "/", each without trailing spaces.
std::string HistoryNetName(std::string_view seat3, std::string_view seat2, std::string_view seat1);

std::string HistoryLineSums(std::string_view text);
// "0,00", "3,50", "-0,05": round(rating x 100), ties to even.
std::string FormatHistoryRating(double rating);

// The full 114-character record line. Numbers too wide for their field are
// held at the widest value that fits, so one odd session cannot spoil a file.
std::string EncodeHistoryRecord(const HisStr& entry, std::string_view time, std::string_view date);

// A record line as the viewer shows it: the fields as they stand in the file.
struct THistoryRecord {
    std::string Time;
    std::string Date;
    std::string Player;
    std::string Games;
    std::string Result;
    std::string Rating;
    char Kind = 'L';
    // "Local", "Net", "Account" or "Tourney" (not translated).
    std::string_view TypeName() const;
};
std::optional<THistoryRecord> DecodeHistoryRecord(std::string_view line);

std::string HistoryTrailerLine();

// "Morvane.clb" -> "Morvane"; "Morvane", 1 -> "Morvane_I0001.hst".
std::string HistoryBaseName(std::string_view clubFileName);
std::string HistoryFileName(std::string_view baseName, int number);

struct THistoryCheck {
    bool Valid = false;
    int Records = 0;
    std::string Date;   // last write date of the file, short date format
};
THistoryCheck CheckHistoryFile(const std::filesystem::path& folder, std::string_view baseName,
                               int number);
// The check of a file's bytes alone.
THistoryCheck CheckHistoryText(std::string_view bytes);

// The short date format of the program: "dd.mm.yyyy".
std::string FormatShortDate(const std::tm& when);

struct THistoryWhen {
    std::string Time;   // "hh:nn"
    std::string Date;
};
THistoryWhen HistoryWhen(const std::tm& when);

struct TAppendResult {
    bool Saved = false;
    int FileNumber = 0;   // the file written, or 0 when every file is full
};
// Appends one record line per entry (1..4) to the current history file: the
// first that is missing, damaged (started anew) or not yet full. The folder
// is created when needed.
TAppendResult AppendHistory(const std::filesystem::path& folder, std::string_view baseName,
                            std::span<const HisStr> entries, const THistoryWhen& when);
TAppendResult AppendHistory(const std::filesystem::path& folder, std::string_view baseName,
                            std::span<const HisStr> entries);

struct THistoryFileInfo {
    int Number = 0;
    THistoryCheck Check;
};
// Files 1, 2, ... up to the first missing number, valid or not.
std::vector<THistoryFileInfo> ListHistoryFiles(const std::filesystem::path& folder,
                                               std::string_view baseName);
// The record lines of a valid file; nullopt for a missing or invalid one.
std::optional<std::vector<THistoryRecord>> ReadHistoryRecords(const std::filesystem::path& folder,
                                                              std::string_view baseName, int number);

}  // namespace records
