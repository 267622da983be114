/*
 * Produces the summary of each scored round. RoundSummaryKeeper copies every seat's penalty total
 * at the deal. At RoundScored it passes the shared table state, that copy and the hint counter's
 * total to SummaryOf, and hands the result to OnRound if one is set.
 */
#include "play/round_summary.h"

#include "play/play_log.h"

namespace play {

RoundSummary SummaryOf(const engine::TableState& state, engine::RoundEnd how,
                       const std::array<std::int32_t, 4>& penaltyAtDeal, int hints) {
    RoundSummary summary;
    summary.GameNo = state.GameNo;
    summary.SessionGameNo = state.SessionGameNo;
    summary.How = how;
    summary.Hints = hints;
    summary.Mode = engine::GameModeOf(state);
    for (int seat = 1; seat <= 3; ++seat) {
        // The round's penalty is the growth since the deal: 40 at the deal and 65 now give 25.
        summary.Penalty[seat] = state.PenaltyTotal[seat] - penaltyAtDeal[seat];
        summary.SeatScore[seat] = state.SeatScore[seat];
        summary.Names[seat] = SeatLogName(state, seat);
        // In a won round the winner is a seat with an empty hand; other endings leave Winner at 0.
        if (how == engine::RoundEnd::Won && state.HandCount[seat] == 0) {
            summary.Winner = seat;
        }
    }
    // The seat that went out had laid nothing before its last turn.
    summary.Rummy = summary.Winner != 0 && state.HasLaid[summary.Winner] <= 1;
    return summary;
}

void RoundSummaryKeeper::RoundDealt(const engine::DeckImage&, bool) { penaltyAtDeal_ = state_.PenaltyTotal; }

void RoundSummaryKeeper::RoundScored(const std::array<std::int32_t, 4>&, engine::RoundEnd how) {
    if (OnRound) {
        // Without a hint counter the summary reports 0 hints.
        OnRound(SummaryOf(state_, how, penaltyAtDeal_, hints_ ? hints_->Asked() : 0));
    }
}

}  // namespace play
