// The global statistics of the game at the service: the counters it reads
// for the statistics window and the menu's second clock, and the reports of
// a start, a like and a session. No Qt; the routines block and never throw.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "online/service_records.h"

namespace online {

using servicecodec::TQulStat;

// nullopt when the counters cannot be read.
std::optional<TQulStat> ReadStats(const std::string& address);
// Each true when the service answered "ok".
bool ReportStart(const std::string& address, bool unique);
bool ReportLike(const std::string& address, const std::string& nick);
bool ReportSession(const std::string& address, const std::array<long long, 13>& r);

// The share of points people lost to the computer, in percent, rounded to
// the nearest integer with halves to the even neighbour; 0 when nothing was
// won or lost.
long long DynamicIq(const TQulStat& stat);
// A count in at most four characters: up to 999 as it is, then whole
// thousands with "K", millions with "M", milliards with "G".
std::string ShortCount(long long n);

// What a left session reports. `kind` tells the play: against the computer
// (rated play included), the LAN host, or an online table seen from seat 1.
enum class TSessionKind { Computer, LanHost, OnlineSeat1, Other };
struct TSessionFigures {
    TSessionKind Kind = TSessionKind::Other;
    long long SessionGames = 0;   // rounds of the session
    long long SessionScore = 0;
    long long GameNo = 0;         // the player's rounds after the session
    long long SessionLength = 0;  // rounds of a LAN session
};
std::array<long long, 13> SessionReport(const TSessionFigures& f);

}  // namespace online
