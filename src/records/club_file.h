// The club files "Morvane.clb" (play against the computer) and "Morvane.net"
// (LAN play): the five club members and the ten local champions, 17 lines of
// fixed width in code page 1251, protected by three sums in line 17.
//
//   lines 1-5    members, best rating first        59 characters
//   lines 6-15   champions, best score first       26 characters
//   line 16      byte GameId + 100, "}", 26 carried characters
//   line 17      1-10 carried (1: "1" starts the program in Russian,
//                7-9: the club label), 11-28 the sums A, B, C
//
// Sums: lines 1-16 joined (583 bytes); A adds every byte, B those at the
// even positions (1-based), C those at positions divisible by 3; each is
// written as six digits with leading zeros.
#pragma once

#include "identity/identity.h"
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "records/fields.h"

namespace records {

// Line 16 of a club file and the trailer of a history file start with the
// game's number + 100.
inline constexpr int ClubGameId = identity::GameId;
inline constexpr char GameMark = static_cast<char>(ClubGameId + 100);

inline constexpr int MemberPlaces = 5;
inline constexpr int ChampionPlaces = 10;
inline constexpr int ClubLineCount = 17;
inline constexpr int ClubNameWidth = 20;
inline constexpr int PasswordLength = 5;
inline constexpr int CycleGames = identity::CycleLength;
inline constexpr double RatingLimit = 99.99;

// Member line: name, rating (six decimals, comma), games played in all, a
// space, score of the current cycle, encoded password.
namespace memberline {
inline constexpr TField Name{0, 20};
inline constexpr TField Rating{20, 10};
inline constexpr TField Games{30, 7};
inline constexpr TField Gap{37, 1};
inline constexpr TField Score{38, 6};
inline constexpr TField Password{44, 15};
inline constexpr std::size_t Length = 59;
inline constexpr int RatingDecimals = 6;
// A place is free when the last character of the games field is "#".
inline constexpr std::size_t FreeMarkPos = 36;
inline constexpr std::string_view Free =
    "##################################### #####################";
}  // namespace memberline

namespace championline {
inline constexpr TField Name{0, 20};
inline constexpr TField Score{20, 6};
inline constexpr std::size_t Length = 26;
}  // namespace championline

namespace clubtail {
inline constexpr std::size_t MarkLength = 28;     // line 16
inline constexpr std::size_t SumsLength = 28;     // line 17
inline constexpr std::size_t RussianStartPos = 0;
inline constexpr TField Label{6, 3};
inline constexpr TField Carried{0, 10};
inline constexpr TField SumA{10, 6};
inline constexpr TField SumB{16, 6};
inline constexpr TField SumC{22, 6};
}  // namespace clubtail

// One member line decoded. Name without its padding spaces; the password
// stays encoded, as the program keeps it.
struct TClubMember {
    std::string Name;
    double Rating = 0;
    int GameNo = 0;
    int TotalScore = 0;
    std::string PasswordCode;
    bool operator==(const TClubMember&) const = default;
};

struct TChampion {
    std::string Name;
    int Score = 0;
    bool operator==(const TChampion&) const = default;
};

// The password is padded with spaces to five characters and each byte is
// written as three digits: its code plus PasswordOffset (at most 255 + 317).
inline constexpr int PasswordOffset = 317;
// nullopt for a password longer than five characters.
std::optional<std::string> EncodePassword(std::string_view password);
// The five characters, padding included; nullopt for a malformed field.
std::optional<std::string> DecodePassword(std::string_view code);

// "  1,500000"; the rating is rounded to six decimals, ties to even.
std::string FormatClubRating(double rating);

// nullopt when a number does not fit its field or the password code is not
// 15 digits. The name is cut to 20 characters.
std::optional<std::string> EncodeMemberLine(const TClubMember& member);
// nullopt for a free place or a line that does not follow the layout.
std::optional<TClubMember> DecodeMemberLine(std::string_view line);
bool IsFreePlace(std::string_view line);

std::optional<std::string> EncodeChampionLine(const TChampion& champion);
std::optional<TChampion> DecodeChampionLine(std::string_view line);

// The new rating: the average over all games of a tenth of the score,
// kept to six decimals (ties to even) and clamped to +-99.99.
double LocalRating(int oldGames, double oldRating, int sessionScore, int newGames);

enum class ClubProblem {
    None,
    LineCount,      // not exactly 17 lines
    LineLength,     // a line of the wrong length (ProblemLine says which)
    GameMark,       // line 16 does not start with GameId + 100 and "}"
    SumsUnreadable, // line 17 does not hold three numbers
    SumsDiffer,     // the sums do not match lines 1-16
};
std::string_view ClubProblemText(ClubProblem problem);

// The 17 lines in memory, without line breaks. Index 0 is line 1.
struct TClubFile {
    std::array<std::string, ClubLineCount> Lines;

    std::string& Member(int place) { return Lines[static_cast<std::size_t>(place - 1)]; }
    const std::string& Member(int place) const { return Lines[static_cast<std::size_t>(place - 1)]; }
    std::string& Champion(int place) { return Lines[static_cast<std::size_t>(place + 4)]; }
    const std::string& Champion(int place) const { return Lines[static_cast<std::size_t>(place + 4)]; }
    std::string Label() const;
    bool RussianStart() const;
};

struct TClubParse {
    std::optional<TClubFile> File;   // set when the 17 lines have their lengths
    ClubProblem Problem = ClubProblem::None;
    int ProblemLine = 0;
    bool Valid() const { return Problem == ClubProblem::None; }
};

TClubParse ParseClubFile(std::string_view bytes);
std::array<std::int64_t, 3> ClubSums(const TClubFile& file);
// The file's bytes with fresh sums in line 17, each line ended by CR LF.
std::string SerializeClubFile(const TClubFile& file);

// A club with five free places, the given champions, line 16 made of the
// mark and `markTail` (26 characters) and line 17 starting with `carried`
// (10 characters).
TClubFile NewClubFile(const std::array<TChampion, ChampionPlaces>& champions,
                      std::string_view markTail, std::string_view carried);

// What the run keeps from the start-up checks.
struct TClubRun {
    std::string ClubLabel;
    // Writes are skipped while the file checked last carries bad attributes.
    bool WritesDisabled = false;
};

enum class ClubStatus { Ok, Missing, Damaged };

struct TClubCheck {
    ClubStatus Status = ClubStatus::Missing;
    ClubProblem Problem = ClubProblem::None;
    int ProblemLine = 0;
    // The program must close: the file is missing, or damaged on a strict check.
    bool Fatal = true;
    // Read-only (no owner write bit, or not writable by this process) or hidden.
    bool BadAttributes = false;
    std::string Label;
    bool RussianStart = false;
};

// Checks a club file and updates the run: a passing file's label becomes the
// club label, and its attributes decide whether club writes are allowed.
TClubCheck CheckClubFile(const std::filesystem::path& path, bool strict, TClubRun& run);

enum class ClubWrite { Written, Disabled, Failed };

std::optional<TClubMember> LoadMember(const std::filesystem::path& path, int slot);
bool CheckMemberPassword(const std::filesystem::path& path, int slot, std::string_view typed);

// In memory: moves places slot+1..5 up and frees place 5.
void DeleteMemberLine(TClubFile& file, int slot);

struct TChampionEntry {
    int ChampionPlace = 0;   // 0 when the score stays out of the list
    int ChampionScore = 0;   // the score offered, placed or not
};
// In memory, at the end of a cycle: enters the member line's score into the
// champions (equal scores go above) and resets the line's score to 0.
TChampionEntry EnterChampion(TClubFile& file, std::string& memberLine);
// In memory: puts the line at the first place that is free or has a rating
// not above the line's; answers the place, 0 when it stays out.
int EnterMember(TClubFile& file, const std::string& memberLine);

// The place of a member in the file: `slot` when its line carries
// `heldName` (or no name is given), else the place that carries it, else 0.
int FindMemberPlace(const TClubFile& file, int slot, std::string_view heldName);

// The file operations take the club's lock file, read the file, refuse a
// damaged one (Failed), change it and write it back with fresh sums,
// atomically. Only club members (slots 1..5) can be deleted; any other slot
// answers Failed. With a name, the member is found by it, wherever another
// copy of the program has moved the line since it was read.
ClubWrite DeleteMember(const std::filesystem::path& path, int slot, const TClubRun& run,
                       std::string_view heldName = {});

struct TRecordResult {
    ClubWrite Write = ClubWrite::Failed;
    TChampionEntry Champion;
    int MemberPlace = 0;
};
TRecordResult RecordMember(const std::filesystem::path& path, const std::string& memberLine,
                           bool cycleEnd, const TClubRun& run);

// A finished session of a club member (playerSlot 1..5) or a new player (6):
// the old line goes, the new one is recorded, in one write. The old line is
// the one carrying `heldName` (the member's name when empty; a rename gives
// the old name), looked for at playerSlot first; when no line carries it,
// nothing is removed.
TRecordResult RecordSession(const std::filesystem::path& path, const TClubMember& member,
                            int playerSlot, bool cycleEnd, const TClubRun& run,
                            std::string_view heldName = {});

// The club file as shipped for "Morvane.clb" or "Morvane.net"; empty for
// any other name.
std::string_view ShippedClubBytes(std::string_view fileName);

struct TClubRestore {
    bool Restored = false;   // a valid club file is in place
    std::optional<std::filesystem::path> SetAside;   // where the damaged file went
};
// Puts the shipped club in place of a missing or damaged club file. A
// damaged file is kept beside it ("Morvane.clb.damaged-YYYYMMDD-HHMMSS");
// nothing is deleted. A valid file found under the lock is left alone.
TClubRestore RestoreClubFile(const std::filesystem::path& path);

}  // namespace records
