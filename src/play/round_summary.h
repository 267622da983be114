// The summary of a finished round: each seat's penalty, who went out and
// whether with "Rummy!", the session's running scores and the hints the
// player asked.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/rummy_game.h"
#include "play/hint.h"

namespace play {

struct RoundSummary {
    int GameNo = 0;            // the player's round number
    int SessionGameNo = 0;     // the round of the session
    engine::RoundEnd How = engine::RoundEnd::Won;
    int Winner = 0;            // 1..3 the seat that went out, 0 none
    bool Rummy = false;
    std::array<std::int32_t, 4> Penalty{};     // this round's charge of each seat
    std::array<std::int32_t, 4> SeatScore{};   // the session's running scores, summing to 0
    std::array<std::string, 4> Names{};        // UTF-8, as the play log names the seats
    int Hints = 0;
    engine::GameMode Mode = engine::GameMode::Local;
};

// The summary of a round that has just been scored; `penaltyAtDeal` holds
// the seats' penalty totals when the round was dealt.
RoundSummary SummaryOf(const engine::TableState& state, engine::RoundEnd how,
                       const std::array<std::int32_t, 4>& penaltyAtDeal, int hints);

// Follows the game and hands a summary to OnRound at every round's end.
class RoundSummaryKeeper : public engine::GameListener {
public:
    RoundSummaryKeeper(const engine::TableState& state, const HintCounter* hints)
        : state_(state), hints_(hints) {}
    std::function<void(const RoundSummary&)> OnRound;

    void RoundDealt(const engine::DeckImage& deck, bool dealtHere) override;
    void RoundScored(const std::array<std::int32_t, 4>& seatScores, engine::RoundEnd how) override;

private:
    const engine::TableState& state_;
    const HintCounter* hints_;
    std::array<std::int32_t, 4> penaltyAtDeal_{};
};

}  // namespace play
