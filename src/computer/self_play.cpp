#include "self_play.h"

#include <array>

#include "engine/rules.h"

namespace computer {

using engine::TableState;

engine::Move SelfPlay::CheckedSeat::Decide(const TableState& state, int seat) {
    const engine::Move move = ComputerMove(state, seat);
    if (game_ != nullptr && game_->CheckMove(seat, move) != engine::MoveCheck::Ok) {
        ++Refused;
    }
    return move;
}

SelfPlay::SelfPlay(std::uint64_t seed, int acePoints) {
    seat_.Watch(game_);
    game_.SetSeatController(1, &seat_);
    game_.SetSeatController(2, &seat_);
    game_.SetShuffleSeed(seed);
    game_.State().AcePoints = static_cast<std::uint8_t>(acePoints);
}

void SelfPlay::Deal() {
    events_.Clear();
    if (!sessionOpen_) {
        // A new player: counters start at 0 with each session.
        game_.StartSession(engine::SessionStart{engine::NewPlayerSlot, "PC", 0, 0});
        sessionOpen_ = true;
    } else if (game_.MayDealNext()) {
        game_.NextGame();
    } else {
        // The cycle is complete: only leaving the table starts a new one.
        game_.LeaveTable();
        game_.StartSession(engine::SessionStart{engine::NewPlayerSlot, "PC", 0, 0});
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
    game_.ApplyMove(engine::LocalSeat, engine::Move::Begin());
    after("begin");

    while (s.TurnPhase != engine::PhaseOver) {
        if (++outcome.Operations > OperationLimit) {
            outcome.Stalled = true;
            sessionOpen_ = false;
            break;
        }
        if (s.TurnPhase == engine::DrawPhase(3)) {
            game_.ApplyMove(3, seat_.Decide(s, 3));
            after("seat 3 draws");
        } else if (s.TurnPhase == engine::PlayPhase(3)) {
            const engine::Move play = seat_.Decide(s, 3);
            if (game_.ApplyMove(3, play) != engine::MoveCheck::Ok) {
                // Never stall the table: discard the chosen card instead.
                game_.ApplyMove(3, engine::Move::Discard(play.Cards.empty() ? s.HandCards[3][1]
                                                                            : play.Cards[0]));
            }
            after(play.Kind == engine::MoveKind::Discard ? "seat 3 discards" : "seat 3 plays");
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
