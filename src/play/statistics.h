// The player's statistics: sessions, rounds and session scores from the
// history files; wins, "Rummy!", dead heats, penalties and hints from the
// round file "Morvane.rounds", one short line per finished round that this
// program keeps beside the history (the history records whole sessions only).
//
//   round line   "R", won 0/1, rummy 0/1, dead heat 0/1, penalty, hints,
//                kind (L, A, T, N), then the player's name (code page 1251),
//                separated by single spaces, LF ended
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/history.h"

namespace play {

inline constexpr std::string_view RoundFileName = "Morvane.rounds";
// Longer lines are not round lines; older lines beyond this many are dropped
// when the file is read.
inline constexpr std::size_t MaxRoundLine = 120;
inline constexpr std::size_t MaxRoundLines = 100'000;

struct RoundRecord {
    bool Won = false;
    bool Rummy = false;
    bool DeadHeat = false;
    int Penalty = 0;
    int Hints = 0;
    char Kind = 'L';
    std::string Player;   // code page 1251, without trailing spaces
    bool operator==(const RoundRecord&) const = default;
};

std::string EncodeRoundRecord(const RoundRecord& record);
std::optional<RoundRecord> DecodeRoundRecord(std::string_view line);

bool AppendRoundRecord(const std::filesystem::path& file, const RoundRecord& record);
// The valid lines of the file, oldest first; damaged lines are skipped.
std::vector<RoundRecord> ReadRoundRecords(const std::filesystem::path& file);
std::vector<RoundRecord> ParseRoundRecords(std::string_view text);

struct PlayerStatistics {
    int Sessions = 0;
    int Rounds = 0;          // from the history
    int RecordedRounds = 0;  // rounds in the round file
    int Wins = 0;
    int Rummies = 0;
    int DeadHeats = 0;
    double AveragePenalty = 0;   // over the recorded rounds the player lost
    int Hints = 0;
    std::optional<int> BestSession;
    std::optional<int> WorstSession;
    std::vector<int> LastScores;   // results of the last sessions, oldest first
};

// The name as the history stores it, without trailing spaces.
std::string HistoryPlayerName(const records::THistoryRecord& record);
// Every player's name in the history, in order of first appearance.
std::vector<std::string> HistoryPlayers(const std::vector<records::THistoryRecord>& history);

PlayerStatistics ComputeStatistics(const std::vector<records::THistoryRecord>& history,
                                   const std::vector<RoundRecord>& rounds, std::string_view player,
                                   std::size_t lastSessions = 20);

// Every record of every valid history file, oldest first.
std::vector<records::THistoryRecord> ReadAllHistory(const std::filesystem::path& folder, std::string_view baseName);

}  // namespace play
