/*
 * Holds the player seated against the computer and stages his changes for the table. LogIn,
 * NewPlayer, BeginRename, EndRename and Rename fill the optional fields of pending_, and
 * ApplyToTable copies only the filled ones into the table's state and then empties pending_.
 * Rename and RemoveEarlyLeaver also write the club file, but only for places 1..MemberPlaces.
 * Start reads GameNo and StartScore from pending_, so it has to come before ApplyToTable; after
 * it, both read as 0.
 */
#include "club/club_session.h"

#include <utility>

namespace club {

TClubSession::TClubSession(std::filesystem::path clubFile, records::TClubRun& run)
    : clubFile_(std::move(clubFile)), run_(run) {}

std::optional<records::TClubMember> TClubSession::Member(int place) const {
    return records::LoadMember(clubFile_, place);
}

bool TClubSession::CheckPassword(int place, std::string_view typed) const {
    return records::CheckMemberPassword(clubFile_, place, typed);
}

void TClubSession::LogIn(int place, const records::TClubMember& member) {
    place_ = static_cast<std::uint8_t>(place);
    pending_.PlayerSlot = place_;
    pending_.PlayerName = member.Name;
    pending_.GameNo = member.GameNo;
    pending_.StartScore = member.TotalScore;
    player_ = {member.Name, member.PasswordCode, member.Rating};
}

void TClubSession::NewPlayer(const std::string& name, std::string_view password) {
    place_ = NewPlayerPlace;
    pending_.PlayerSlot = place_;
    pending_.PlayerName = name;
    pending_.GameNo = 0;
    pending_.StartScore = 0;
    // A password that cannot be encoded leaves the new player with an empty code, as there is no
    // old one to keep.
    player_ = {name, records::EncodePassword(password).value_or(std::string()), 0.0};
}

void TClubSession::BeginRename() {
    // Only the slot sent to the table changes; place_ stays as it was, so Rename still writes the
    // member's line and EndRename restores the slot from keptPlace_.
    keptPlace_ = place_;
    pending_.PlayerSlot = NewPlayerPlace;
}

void TClubSession::EndRename() { pending_.PlayerSlot = keptPlace_; }

RenameOutcome TClubSession::Rename(const std::string& name, std::string_view password) {
    const std::string code = records::EncodePassword(password).value_or(player_.PasswordCode);
    RenameOutcome outcome = RenameOutcome::Renamed;
    // Place 0 or 6 never touches the file; only the names held in memory change below.
    if (place_ >= 1 && place_ <= records::MemberPlaces) {
        if (auto member = records::LoadMember(clubFile_, place_)) {
            const std::string oldName = member->Name;
            member->Name = name;
            member->PasswordCode = code;
            const records::TRecordResult result =
                records::RecordSession(clubFile_, *member, place_, false, run_, oldName);
            // On a failed write the names below are still changed in memory; only the outcome
            // tells the caller.
            if (result.Write == records::ClubWrite::Failed) {
                outcome = RenameOutcome::DiskError;
            } else if (result.MemberPlace > 0) {
                place_ = static_cast<std::uint8_t>(result.MemberPlace);
                pending_.PlayerSlot = place_;
            }
        }
    }
    player_.Name = name;
    player_.PasswordCode = code;
    pending_.PlayerName = name;
    // Set only here, so the name reaches the player's plate in SeatName[3] after a rename but not
    // after LogIn or NewPlayer.
    pending_.SeatName = true;
    return outcome;
}

bool TClubSession::RemoveEarlyLeaver(bool onlineMode) {
    if (onlineMode || place_ < 1 || place_ > records::MemberPlaces) {
        return false;
    }
    return records::DeleteMember(clubFile_, place_, run_, player_.Name) == records::ClubWrite::Written;
}

engine::SessionStart TClubSession::Start() const {
    // A member logged in with GameNo 12 starts game 12 only while pending_ still holds it; after
    // ApplyToTable the missing values give 0.
    return engine::SessionStart{place_, player_.Name, pending_.GameNo.value_or(0),
                                pending_.StartScore.value_or(0)};
}

void TClubSession::ApplyToTable(engine::TableState& s) {
    if (pending_.PlayerSlot) {
        s.PlayerSlot = *pending_.PlayerSlot;
    }
    if (pending_.PlayerName) {
        s.PlayerName = *pending_.PlayerName;
        if (pending_.SeatName) {
            s.SeatName[3] = *pending_.PlayerName;
        }
    }
    if (pending_.GameNo) {
        s.GameNo = *pending_.GameNo;
    }
    if (pending_.StartScore) {
        s.StartScore = *pending_.StartScore;
    }
    pending_ = {};
}

}  // namespace club
