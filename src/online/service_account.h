// The player's account on the game service and the world records, as the
// windows use them: each routine makes its requests, reads the answers and
// reports success; none shows anything. Every routine blocks while its
// requests run (the windows call them off the GUI thread) and none throws.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "online/account_rules.h"
#include "online/service_client.h"
#include "online/service_records.h"

namespace online {

using servicecodec::TInfo14;
using servicecodec::TQulGame;
using servicecodec::TQulRecord;
using servicecodec::TQulTop10;
using servicecodec::TQulUser;

// Where each request family goes.
struct TServiceAddresses {
    std::string Base;            // "http://host:port/"
    std::string Account;
    std::string WorldRecords;
    std::string Stats;
    std::string Tour;
    std::string Config;
    std::string News;            // the news page with its "QulNews" number
    std::string Photos;          // the nick and ".jpg" follow
    std::string PhotoUpload;     // "ftp://host:port/"; the nick and ".jpg" follow
    std::string PhotoUser = "morvane";
    std::string PhotoPassword = "morvane";
    bool WorldTopOpen = true;    // false when the configuration says "WTGamesPause"
    bool ChatOpen = true;        // false when it says "CTGamesPause"
};

// The addresses of a service base; a base without a final "/" gets one.
TServiceAddresses AddressesFor(std::string base);
// Applies the configuration text (UTF-8). Addresses in it are enciphered; a
// key that is missing, or an address that does not decipher to a web
// address, leaves the address as it was.
void ApplyRemoteConfig(std::string_view text, TServiceAddresses& addresses);
// Downloads the configuration and applies it; false when it cannot be had.
bool FetchRemoteConfig(TServiceAddresses& addresses);

// Where the photo of a nick is read: the service files photos under the
// nick in lower case (nicks are Latin, so this is one photo per account).
std::string PhotoAddress(const TServiceAddresses& addresses, const std::string& nick);

// The nick of the club's president, whose page the account window shows.
inline constexpr std::string_view PresidentNick = "Morvane";

class TAccount {
public:
    TQulUser User;
    TQulGame Game;
    int AccountState = 1;          // 1 logged out, 2 logged in, 3 rated play
    bool GameRecordRead = false;
    bool RatingTopRead = false;
    bool RatedSessionOpen = false;
    std::array<TQulTop10, 10> Top{};
    long long ClubSize = -1;
    std::string Address;           // the account address

    bool LoggedIn() const { return AccountState >= 2; }

    // 0 created (and logged in), 1 the nick is taken, 2 failed. `today` is the
    // registration date as shown.
    int Create(const TQulUser& typed, const std::string& today);
    bool Login(const std::string& nick, const std::string& pw);
    void SignOut();

    bool ReadGameRecord();
    bool SaveGameRecord(const TQulGame& game);
    // Reads the place of the record's rating into Game.Place; -1 on failure.
    long long ReadRatingPlace();
    bool ReadRatingTop10();
    long long ReadClubSize();
    std::optional<TInfo14> ReadInfo(const std::string& nick);
    // "$" and "~" in the fields become spaces first.
    bool SaveInfo(TInfo14 info);

    // Start of a rated session: the provisional record with up to three
    // saves; `afterFailure(n)` runs after the n-th failed save (the sound and
    // the pause of 2000 or 3000 ms before the next). The record in memory
    // stays the one before the session. True when a save succeeded.
    bool OpenRatedSession(const std::function<void(int failures)>& afterFailure = {});
    // One try of the final save at the end of a rated session with score s
    // and total t. On success the record in memory is the saved one.
    // `cycleClosed` tells whether it completed a cycle of 20 rounds.
    bool FinalSave(long long s, long long t, bool& cycleClosed);

private:
    long long konBefore_ = 0;
};

// World records. nullopt: no answer.
std::optional<std::array<TQulRecord, 10>> ReadWorldRecords(const std::string& address, long long gid);
std::optional<long long> ReadRecordCount(const std::string& address, long long gid);
std::optional<std::array<TQulRecord, 10>> ReadOwnRecords(const std::string& address, long long gid,
                                                          const std::string& nick, const std::string& city);
// The place of the new result; -1 on failure.
long long WriteWorldRecord(const std::string& address, long long gid, const std::string& nick,
                           const std::string& city, const std::string& country, long long score,
                           const std::string& sex);

}  // namespace online
