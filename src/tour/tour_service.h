// The lobby's requests to the tournament script of the service: the table
// list, the tournament state and message, taking and leaving seats, the
// players' records and the tournament top ten. Each routine blocks while
// its request runs (windows call them off the GUI thread) and reports
// failure by its result; none shows anything.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "online/service_records.h"

namespace tour {

using servicecodec::ServerInfo;
using servicecodec::TQulClient;
using servicecodec::TQulRecord;
using servicecodec::TQulTable_3;

// The values of `can` of SetClient.
inline constexpr int CanClear = 0;
inline constexpr int CanTake = 1;
inline constexpr int CanLeave = 2;

class TTourService {
public:
    explicit TTourService(std::string address) : address_(std::move(address)) {}
    const std::string& Address() const { return address_; }

    // Tables 1..10 at 0..9; nullopt when the request failed.
    std::optional<std::array<TQulTable_3, 10>> ReadTables() const;
    std::optional<ServerInfo> ReadServerInfo() const;
    // 0 done, 1 refused or failed, 2 the seat is taken ("is").
    int SetClient(int seat, int table, int can, const TQulClient& client) const;
    // The player at a seat; nullopt when no record came.
    std::optional<TQulClient> ReadClient(int seat, int table) const;
    // The player's tournament record: Score, Kon and Rating; nullopt when
    // no record came (a score of -1 is a score like any other).
    std::optional<TQulClient> ReadTourRating(const std::string& nick) const;
    // Letters "s" score, "r" rating, "k" games.
    std::optional<std::array<TQulRecord, 10>> ReadTourTop10(char letter) const;
    // The place of `value` in the list of the letter; nullopt on failure.
    std::optional<long long> ReadTourPlace(char letter, long long value) const;

private:
    std::string address_;
};

}  // namespace tour
