// The record keepers of a left table in play against the computer: the
// history entry and the player's club line (with the champions at the end of
// a cycle), the closing of a LAN session's sockets, and the hooks through
// which the window does the account's steps (the final save of a rated
// session, the rating cycle's world record, the offer to the world top ten).
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <utility>
#include <string>

#include "club/club_session.h"
#include "engine/events.h"
#include "records/club_file.h"

namespace shell {

using club::TPlayerRecord;

// The history's own message; it is not a word-table text.
inline constexpr const char* HistoryErrorText = "Cann`t save history!";

class TSessionRecords : public engine::SessionRecorder {
public:
    TSessionRecords(TPlayerRecord& player, records::TClubRun& run);

    std::filesystem::path ClubFile;
    std::filesystem::path HistoryDir;
    std::string HistoryBase;
    // Called when the club file could not be written.
    std::function<void()> OnDiskError;
    // Called when the history file could not be written; the session is
    // still recorded in the club file.
    std::function<void()> OnHistoryError;
    // Leaving a LAN table closes this program's sockets.
    std::function<void()> OnCloseLanSockets;
    // The end-of-cycle dialog with the champions' answer.
    std::function<void(const records::TChampionEntry&)> OnEndOfCycle;
    // After the end-of-cycle dialog against the computer: the offer to the
    // world top ten.
    std::function<void(const engine::TableState&)> OnWorldTopOffer;
    // Rated play: the final save; answers whether it closed a rating cycle.
    std::function<bool(const engine::TableState&)> OnAccountGame;
    // Rated play: the account's rating after the final save.
    std::function<double()> OnAccountRating;
    // Rated play with a closed cycle: the world record and the end-of-game dialog.
    std::function<void(const engine::TableState&)> OnRatingCycle;
    // The session's figures r[1..12] for the service's statistics.
    std::function<void(const std::array<long long, 13>&)> OnStatistics;
    // "Exit to menu" after an online tournament game: the lobby comes again.
    std::function<void()> OnTournamentLobby;
    // An online game's result as the service recorded it (score change,
    // new tournament rating); none when it could not be read, and the
    // table's own result is written.
    std::function<std::optional<std::pair<long long, long long>>()> OnTournamentResult;

    const records::TRecordResult& LastRecord() const { return last_; }
    bool LastHistorySaved() const { return historySaved_; }

    bool UpdateAccountGame(const engine::TableState& state) override;
    double NewRating(const engine::TableState& state) override;
    void WriteHistory(const engine::SessionSummary& summary) override;
    void ReportStatistics(const engine::TableState& state, const engine::SessionSummary& summary) override;
    void StoreClubLine(const engine::TableState& state, const engine::SessionSummary& summary) override;
    void CloseLanSockets() override;
    void ShowEndOfCycle(const engine::TableState& state, const engine::SessionSummary& summary) override;
    void SubmitRatingCycle(const engine::TableState& state, const engine::SessionSummary& summary) override;
    void ShowTournamentLobby() override;

private:
    TPlayerRecord& player_;
    records::TClubRun& run_;
    records::TRecordResult last_;
    bool historySaved_ = false;
};

}  // namespace shell
