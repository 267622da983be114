// One builder per request of the game: the fields in the order the program
// sends them, in the shape it uses. Values are code page 1251 bytes.
#pragma once

#include <array>
#include <string>

#include "service_codec.h"
#include "service_records.h"

namespace servicecodec {

// Accounts (the account address).
ServiceRequest CreateAccountRequest(const TQulUser& user);
ServiceRequest LoginRequest(const std::string& nick, const std::string& pw);
ServiceRequest ClubSizeRequest();
ServiceRequest ReadInfoRequest(const std::string& nick);
ServiceRequest SaveInfoRequest(const std::string& nick, const TInfo14& info);

// Game record of the account (the account address).
ServiceRequest ReadGameRecordRequest(const std::string& nick, const std::string& pw);
ServiceRequest SaveGameRecordRequest(const std::string& nick, const std::string& pw,
                                     const TQulGame& game);
ServiceRequest ReadRatingPlaceRequest(double rating);
ServiceRequest ReadRatingTop10Request();

// World records (the world records address).
ServiceRequest ReadWorldRecordsRequest(long long gid);
ServiceRequest ReadRecordCountRequest(long long gid);
ServiceRequest ReadOwnRecordsRequest(long long gid, const std::string& nick,
                                     const std::string& city);
ServiceRequest WriteWorldRecordRequest(long long gid, const std::string& nick,
                                       const std::string& city, const std::string& country,
                                       long long score, const std::string& r7,
                                       const std::string& r9, const std::string& r10);

// Statistics (the statistics address).
ServiceRequest ReadStatsRequest();
ServiceRequest ReportStartRequest(bool unique);
ServiceRequest ReportLikeRequest(const std::string& nick);
ServiceRequest ReportSessionRequest(const std::array<long long, 13>& r);   // r[1..12]

// Tournament (the tournament address). Letters: "s" score, "r" rating, "k" games.
ServiceRequest ReadTablesRequest();
ServiceRequest ReadServerInfoRequest();
ServiceRequest SetClientRequest(int seat, int table, int can, const TQulClient& client);
ServiceRequest ReadClientRequest(int seat, int table);
ServiceRequest ReadTourRatingRequest(const std::string& nick);
ServiceRequest ReadTourTop10Request(char letter);
ServiceRequest ReadTourPlaceRequest(char letter, long long value);

}  // namespace servicecodec
