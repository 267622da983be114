/*
 * Posts the statistics requests that the codec builds to the given address and turns each answer
 * into either a counter record or a success flag. It then derives display figures from a counter
 * record: a rounded percentage, a short count text and the thirteen-slot session report. A read
 * fails to nullopt, and a report returns false, when the post fails or the codec rejects the body.
 */
#include "online/service_stats.h"

#include "online/service_client.h"
#include "online/service_requests.h"

namespace online {

namespace sc = servicecodec;

std::optional<TQulStat> ReadStats(const std::string& address) {
    const TServiceAnswer answer = Post(address, sc::ReadStatsRequest());
    TQulStat stat;
    if (!answer.Ok || !sc::ReadStatsAnswer(answer.Body, stat)) {
        return std::nullopt;
    }
    return stat;
}

bool ReportStart(const std::string& address, bool unique) {
    const TServiceAnswer answer = Post(address, sc::ReportStartRequest(unique));
    return answer.Ok && sc::StatWriteSucceeded(answer.Body);
}

bool ReportLike(const std::string& address, const std::string& nick) {
    const TServiceAnswer answer = Post(address, sc::ReportLikeRequest(nick));
    return answer.Ok && sc::StatWriteSucceeded(answer.Body);
}

bool ReportSession(const std::string& address, const std::array<long long, 13>& r) {
    const TServiceAnswer answer = Post(address, sc::ReportSessionRequest(r));
    return answer.Ok && sc::StatWriteSucceeded(answer.Body);
}

// Negative counters count as zero. Example: won 5, lost 3 gives sum 8 and q = 300 / 8 = 37 with
// remainder 4; twice is 8, equal to sum, and q is odd, so the result is 38. With lost 1 of 8, q is
// 12 and the remainder is 4, so it stays 12.
long long DynamicIq(const TQulStat& stat) {
    const long long won = stat.StatX[3] < 0 ? 0 : stat.StatX[3];
    const long long lost = stat.StatX[4] < 0 ? 0 : stat.StatX[4];
    const long long sum = won + lost;
    if (sum == 0) {
        return 0;
    }
    // Exact integer rounding: 100 * lost / sum, halves to the even neighbour.
    // The counters stay far below the range where 100 * lost overflows.
    const long long q = 100 * lost / sum;
    const long long twice = 2 * (100 * lost % sum);
    if (twice > sum || (twice == sum && q % 2 == 1)) {
        return q + 1;
    }
    return q;
}

// Division truncates, so 1999 gives "1K" and 999999 gives "999K". Zero and negative counts take
// the first branch and come back as plain digits.
std::string ShortCount(long long n) {
    if (n <= 999) {
        return std::to_string(n);
    }
    if (n <= 999999) {
        return std::to_string(n / 1000) + "K";
    }
    if (n <= 999999999) {
        return std::to_string(n / 1000000) + "M";
    }
    return std::to_string(n / 1000000000) + "G";
}

// Slot 0 and every slot the chosen kind does not set stay zero. Other sends all zeros.
std::array<long long, 13> SessionReport(const TSessionFigures& f) {
    std::array<long long, 13> r{};
    switch (f.Kind) {
        case TSessionKind::Computer:
            r[1] = f.SessionGames;
            // Set only when GameNo is a positive multiple of identity::CycleLength.
            r[2] = f.GameNo > 0 && f.GameNo % identity::CycleLength == 0 ? 1 : 0;
            // The session score is split by sign: a gain goes into r[3] and the size of a loss
            // into r[4], so at most one of the two is non-zero.
            r[3] = f.SessionScore > 0 ? f.SessionScore : 0;
            r[4] = f.SessionScore < 0 ? -f.SessionScore : 0;
            break;
        case TSessionKind::LanHost:
            r[5] = f.SessionLength;
            break;
        case TSessionKind::OnlineSeat1:
            r[6] = 1;
            break;
        case TSessionKind::Other:
            break;
    }
    return r;
}

}  // namespace online
