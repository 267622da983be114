/*
 * Implements the engine's session recorder for the window. Most steps only forward to the
 * std::function hooks the window sets, and each step does nothing when its hook is unset. The
 * history entry and the club line are built here from the table state and the session summary.
 * player_ and run_ are held by reference, so both must outlive this object. StoreClubLine keeps
 * its result in last_, and ShowEndOfCycle reads the champion from it, so the club line must be
 * stored before the end of cycle is shown.
 */
#include "shell/session_records.h"

#include "online/service_stats.h"
#include "records/history.h"

namespace shell {

TSessionRecords::TSessionRecords(TPlayerRecord& player, records::TClubRun& run) : player_(player), run_(run) {}

// Without a hook the answer is false, as if the save closed no rating cycle.
bool TSessionRecords::UpdateAccountGame(const engine::TableState& state) {
    return OnAccountGame ? OnAccountGame(state) : false;
}

// The first source that answers wins: an online table's tournament rating from the service, then
// the account's rating at account state 3, and otherwise the local formula.
double TSessionRecords::NewRating(const engine::TableState& state) {
    if (state.OnlineMode && OnTournamentResult) {
        if (const auto result = OnTournamentResult()) {
            return static_cast<double>(result->second);
        }
    }
    if (state.AccountState == 3 && OnAccountRating) {
        return OnAccountRating();
    }
    // Games played before this session; for example GameNo 30 with SessionGameNo 10 gives 20.
    const int before = state.GameNo - state.SessionGameNo;
    return records::LocalRating(before, player_.Rating, state.SessionScore, state.GameNo);
}

void TSessionRecords::WriteHistory(const engine::SessionSummary& summary) {
    records::HisStr entry;
    entry.HName = summary.PlayerName;
    entry.HKon = summary.SessionGames;
    entry.HRes = summary.SessionScore;
    // Only a tourney session replaces the table's score with the service's score change, and only
    // when the hook returns a value.
    if (summary.Mode == engine::GameMode::Tourney && OnTournamentResult) {
        if (const auto result = OnTournamentResult()) {
            entry.HRes = static_cast<std::int32_t>(result->first);
        }
    }
    entry.HRei = summary.Rating;
    entry.Ac = static_cast<std::uint8_t>(summary.Mode);
    const records::HisStr entries[1] = {entry};
    // The outcome is kept for LastHistorySaved; the error hook only reports it.
    historySaved_ = records::AppendHistory(HistoryDir, HistoryBase, entries).Saved;
    if (!historySaved_ && OnHistoryError) {
        OnHistoryError();
    }
}

void TSessionRecords::ReportStatistics(const engine::TableState& state, const engine::SessionSummary& summary) {
    if (!OnStatistics) {
        return;
    }
    online::TSessionFigures f;
    // Online is tested before LAN, so a table with both flags counts as online. Seats or roles
    // other than 1 report as Other.
    if (state.OnlineMode) {
        f.Kind = state.OnlineSeat == 1 ? online::TSessionKind::OnlineSeat1 : online::TSessionKind::Other;
    } else if (state.NetMode) {
        f.Kind = state.NetRole == 1 ? online::TSessionKind::LanHost : online::TSessionKind::Other;
    } else {
        f.Kind = online::TSessionKind::Computer;
    }
    // The session's game count comes from the state, the other figures from the summary.
    f.SessionGames = state.SessionGameNo;
    f.SessionScore = summary.SessionScore;
    f.GameNo = summary.GameNo;
    f.SessionLength = state.SessionLength;
    OnStatistics(online::SessionReport(f));
}

void TSessionRecords::StoreClubLine(const engine::TableState& state, const engine::SessionSummary& summary) {
    records::TClubMember member;
    member.Name = player_.Name;
    member.Rating = summary.Rating;
    member.GameNo = summary.GameNo;
    member.TotalScore = summary.TotalScore;
    member.PasswordCode = player_.PasswordCode;
    // The result stays in last_ for LastRecord and the end-of-cycle champion; the disk hook runs
    // only on a Failed write.
    last_ = records::RecordSession(ClubFile, member, state.PlayerSlot, summary.CycleEnded, run_);
    if (last_.Write == records::ClubWrite::Failed && OnDiskError) {
        OnDiskError();
    }
}

void TSessionRecords::CloseLanSockets() {
    if (OnCloseLanSockets) {
        OnCloseLanSockets();
    }
}

void TSessionRecords::ShowEndOfCycle(const engine::TableState& state, const engine::SessionSummary&) {
    if (OnEndOfCycle) {
        OnEndOfCycle(last_.Champion);
    }
    // The world-top offer follows the end-of-cycle hook, and only at a computer table with account
    // state 2 or less.
    if (!state.NetMode && !state.OnlineMode && state.AccountState <= 2 && OnWorldTopOffer) {
        OnWorldTopOffer(state);
    }
}

void TSessionRecords::SubmitRatingCycle(const engine::TableState& state, const engine::SessionSummary&) {
    if (OnRatingCycle) {
        OnRatingCycle(state);
    }
}

void TSessionRecords::ShowTournamentLobby() {
    if (OnTournamentLobby) {
        OnTournamentLobby();
    }
}

}  // namespace shell
