// Two programs of one LAN table hold the same table when every field they
// share agrees, each seat read through the role that sits there. Only the
// fields that belong to one program (its role, its player, its records,
// its connections) may differ.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/table_state.h"
#include "net/lan_link.h"

namespace lantest {

// A turn phase named by role: 100 + role drawing, 200 + role playing.
inline int PhaseByRole(int phase, int ownRole) {
    if (engine::IsDrawPhase(phase)) {
        return 100 + netproto::RoleOfSeat(phase, ownRole);
    }
    if (engine::IsPlayPhase(phase)) {
        return 200 + netproto::RoleOfSeat(phase - 10, ownRole);
    }
    return phase;
}

inline ::testing::AssertionResult SameTable(const engine::TableState& a, const engine::TableState& b) {
    const int ra = a.NetRole, rb = b.NetRole;
    std::string diff;
    const auto check = [&](bool same, const std::string& what) {
        if (!same) diff += " " + what;
    };
    check(a.DeckCards == b.DeckCards && a.DeckRank == b.DeckRank && a.DeckPoints == b.DeckPoints, "deck");
    check(a.StockNext == b.StockNext && a.StockCount == b.StockCount, "stock");
    check(a.PileCards == b.PileCards && a.PileRank == b.PileRank && a.PilePoints == b.PilePoints &&
              a.PileCount == b.PileCount, "pile");
    check(a.TableCards == b.TableCards && a.TableRank == b.TableRank && a.TablePoints == b.TablePoints,
          "table");
    check(PhaseByRole(a.TurnPhase, ra) == PhaseByRole(b.TurnPhase, rb), "TurnPhase");
    check(PhaseByRole(a.StartPhase, ra) == PhaseByRole(b.StartPhase, rb), "StartPhase");
    check(a.DealState == b.DealState, "DealState");
    check(a.GameActive == b.GameActive, "GameActive");
    check(a.RoundOver == b.RoundOver, "RoundOver");
    // GameNo is each player's own count of games; the session's is shared.
    check(a.SessionGameNo == b.SessionGameNo, "round numbers");
    check(a.AcePoints == b.AcePoints && a.SortOrder == b.SortOrder, "options");
    check(a.NetClientTop == b.NetClientTop, "NetClientTop");
    for (int role = 1; role <= 3; ++role) {
        const int sa = engine::LocalSeatOf(role, ra), sb = engine::LocalSeatOf(role, rb);
        const std::string r = " role " + std::to_string(role);
        check(a.HandCards[sa] == b.HandCards[sb] && a.HandRank[sa] == b.HandRank[sb] &&
                  a.HandPoints[sa] == b.HandPoints[sb] && a.HandCount[sa] == b.HandCount[sb],
              "hand" + r);
        check(a.HasLaid[sa] == b.HasLaid[sb], "HasLaid" + r);
        check(a.PenaltyTotal[sa] == b.PenaltyTotal[sb], "PenaltyTotal" + r);
        check(a.SeatScore[sa] == b.SeatScore[sb], "SeatScore" + r);
        check(a.SeatName[sa] == b.SeatName[sb], "SeatName" + r);
    }
    if (diff.empty()) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "roles " << ra << " and " << rb << " differ in" << diff;
}

}  // namespace lantest
