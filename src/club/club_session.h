// The club of the play against the computer as the menu uses it: a member of
// places 1..5 sits down after his password, a new player takes place 6, a
// player changes his name in the middle of a session, and a member who
// leaves a session before its end loses his line. The dialogs stay with the
// window; this class reads and writes the club file and knows the player.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/events.h"
#include "engine/table_state.h"
#include "records/club_file.h"

namespace club {

// The current player as the club knows him at the start of the session.
struct TPlayerRecord {
    std::string Name;           // code page 1251, without padding
    std::string PasswordCode;   // encoded as in the club file
    double Rating = 0;          // the rating before the session
};

inline constexpr std::uint8_t NewPlayerPlace = 6;

enum class RenameOutcome { Renamed, DiskError };

class TClubSession {
public:
    // `run` is the start-up checks' record: it decides whether club writes
    // are allowed.
    TClubSession(std::filesystem::path clubFile, records::TClubRun& run);

    const std::filesystem::path& ClubFile() const { return clubFile_; }
    // Network play keeps its own club; the window switches before a player sits down.
    void SetClubFile(std::filesystem::path clubFile) { clubFile_ = std::move(clubFile); }
    TPlayerRecord& Player() { return player_; }
    const TPlayerRecord& Player() const { return player_; }
    // 1..5 a club member, 6 a new player, 0 before anyone sat down.
    std::uint8_t Place() const { return place_; }

    // The member on a place; nullopt for a free place or an unreadable club.
    std::optional<records::TClubMember> Member(int place) const;
    bool CheckPassword(int place, std::string_view typed) const;

    // The member read before his password was asked sits down on his place.
    void LogIn(int place, const records::TClubMember& member);
    // A new player with the password as typed (empty for none).
    void NewPlayer(const std::string& name, std::string_view password);

    // While the name dialog is open the table counts the player as new;
    // EndRename gives him his place back.
    void BeginRename();
    void EndRename();
    // A member's line takes the new name and password at once (a member may
    // move to another place on the write); a new player's name waits for
    // the end of the session. A password too long to encode keeps the old one.
    RenameOutcome Rename(const std::string& name, std::string_view password);

    // A member leaving before the end of the session loses his line; a new
    // player and online play leave the club alone. False when nothing was
    // removed.
    bool RemoveEarlyLeaver(bool onlineMode);

    // Writes what the last steps changed about the player into the table's
    // state; fields no step touched keep what the table has.
    void ApplyToTable(engine::TableState& s);
    // The session the player who last sat down starts at the table.
    engine::SessionStart Start() const;

private:
    struct TPending {
        std::optional<std::uint8_t> PlayerSlot;
        std::optional<std::string> PlayerName;
        std::optional<std::int32_t> GameNo;
        std::optional<std::int32_t> StartScore;
        bool SeatName = false;   // the name on the player's plate as well
    };

    std::filesystem::path clubFile_;
    records::TClubRun& run_;
    TPlayerRecord player_;
    std::uint8_t place_ = 0;
    std::uint8_t keptPlace_ = 0;
    TPending pending_;
};

}  // namespace club
