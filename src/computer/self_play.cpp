#include "self_play.h"

#include <array>

#include "engine/rules.h"

namespace computer {

using engine::TableState;

int SelfPlay::CheckedSeat::Decide(TableState& state, int seat, int kind) {
    const int answer = ComputerDecide(state, seat, kind);
    if (kind == 2 && answer != 0) {
        const bool fits = state.SelCount >= 3 ? engine::NewMeldFits(answer, state.SelCount)
                                              : engine::LayOffFits(state, answer);
        Refused += fits ? 0 : 1;
    }
    return answer;
}

SelfPlay::SelfPlay(std::uint64_t seed, int acePoints) {
    game_.SetSeatController(1, &seat_);
    game_.SetSeatController(2, &seat_);
    game_.SetShuffleSeed(seed);
    TableState& s = game_.State();
    s.AcePoints = static_cast<std::uint8_t>(acePoints);
    s.PlayerSlot = 6;   // a new player: counters start at 0 with each session
    s.PlayerName = "PC";
}

void SelfPlay::Deal() {
    events_.Clear();
    if (!sessionOpen_) {
        game_.DealRound(false);
        sessionOpen_ = true;
    } else if (game_.Controls().Button7Enabled) {
        game_.NextGame();
    } else {
        // The cycle is complete: only leaving the table starts a new one.
        game_.LeaveTable();
        game_.DealRound(false);
    }
}

RoundOutcome SelfPlay::PlayRound(const std::function<void(const char*)>& afterOperation) {
    const auto after = [&](const char* what) {
        if (afterOperation) {
            afterOperation(what);
        }
    };
    TableState& s = game_.State();
    RoundOutcome outcome;
    seat_.Refused = 0;

    Deal();
    after("deal");
    const std::array<std::int32_t, 4> penaltiesBefore = s.PenaltyTotal;
    game_.BeginRound(false);
    after("begin");

    while (s.TurnPhase != 6) {
        if (++outcome.Operations > OperationLimit) {
            outcome.Stalled = true;
            sessionOpen_ = false;
            break;
        }
        if (s.TurnPhase == 3) {
            game_.TakeCard(3, seat_.Decide(s, 3, 1), false);
            after("seat 3 draws");
        } else if (s.TurnPhase == 13) {
            const int slot = seat_.Decide(s, 3, 2);
            const engine::PlayResult played =
                slot == 0 ? game_.PlayCards(3, 2, 0, false) : game_.PlayCards(3, 1, slot, false);
            if (played != engine::PlayResult::Played) {
                // Never stall the table: discard the chosen card instead.
                const int card = s.SelCount >= 1 ? s.SelIndex[1] : 1;
                engine::ResetSelection(s);
                s.SelCount = 1;
                s.SelIndex[1] = static_cast<std::uint8_t>(card);
                game_.PlayCards(3, 2, 0, false);
            }
            after(slot == 0 ? "seat 3 discards" : "seat 3 plays");
        } else {
            game_.MainTimerTick();
            after("timer tick");
        }
    }

    outcome.RefusedPlays = seat_.Refused;
    if (outcome.Stalled) {
        return outcome;
    }
    outcome.End = events_.RoundEnds.empty() ? engine::RoundEnd::Stopped : events_.RoundEnds.back();
    if (outcome.End == engine::RoundEnd::Won) {
        for (int seat = 1; seat <= 3; ++seat) {
            if (s.HandCount[seat] == 0) {
                outcome.Winner = seat;
            }
        }
        // After a "Rummy!" each loser is charged twice the points in hand.
        const int loser = outcome.Winner == 1 ? 2 : 1;
        const int charged = s.PenaltyTotal[loser] - penaltiesBefore[loser];
        outcome.Rummy = charged == 2 * engine::HandPenalty(s, loser);
    }
    return outcome;
}

}  // namespace computer
