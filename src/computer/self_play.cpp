/*
 * Plays whole rounds of the engine between three computer seats and reports how each round ended.
 * The constructor gives each seat an optional policy and wraps it in a CheckedSeat that counts
 * refused moves. Seats 1 and 2 are handed to the game, which asks them from its main timer, while
 * seat 3 is decided in PlayRound itself. PlayRound calls Deal to open or continue a session,
 * begins the round, then alternates seat 3's moves and timer ticks until the round is over, and
 * derives the winner, Rummy and scores from the change in penalty totals. A stalled round clears
 * sessionOpen_, so the next Deal opens a fresh session.
 */
#include "self_play.h"

#include <array>

#include "engine/rules.h"

namespace computer {

using engine::TableState;

// The move comes from the seat's own policy when one was given, otherwise from ComputerMove. It is
// checked through a const pointer to the game and counted when refused, but returned unchanged, so
// the caller still applies or rejects it.
engine::Move SelfPlay::CheckedSeat::Decide(const TableState& state, int seat) {
    const engine::Move move = policy_ != nullptr ? policy_->Decide(state, seat) : ComputerMove(state, seat);
    if (game_ != nullptr && game_->CheckMove(seat, move) != engine::MoveCheck::Ok) {
        ++Refused;
    }
    return move;
}

// Seat s reads strengths[s - 1], and standard seats get no policy object, so their CheckedSeat
// falls back to ComputerMove. Each other seat's seed is seed * 1'000'003 + seat in wrapping 64-bit
// arithmetic; seed 7 gives seat 2 the seed 7000023.
SelfPlay::SelfPlay(std::uint64_t seed, int acePoints, const Strengths& strengths) {
    for (int seat = 1; seat <= 3; ++seat) {
        const Strength strength = strengths[seat - 1];
        if (strength != Strength::Standard) {
            policies_[seat] = MakeComputerSeat(strength, game_, seed * 1'000'003 + seat);
        }
        seats_[seat].Watch(game_, policies_[seat].get());
    }
    // Only seats 1 and 2 become engine controllers. Seat 3 is watched above so its refusals are
    // counted, but PlayRound moves it.
    game_.SetSeatController(1, &seats_[1]);
    game_.SetSeatController(2, &seats_[2]);
    game_.SetShuffleSeed(seed);
    game_.State().AcePoints = static_cast<std::uint8_t>(acePoints);
}

void SelfPlay::Deal() {
    // Clearing the events first leaves RoundEnds holding only this round's ends, which PlayRound
    // reads.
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
    for (CheckedSeat& seat : seats_) {
        seat.Refused = 0;
    }

    Deal();
    after("deal");
    // PenaltyTotal runs across the session, so the round's charges are differences from this copy.
    // It is taken after Deal, so whatever opening a session does to the totals is not counted as a
    // charge.
    const std::array<std::int32_t, 4> penaltiesBefore = s.PenaltyTotal;
    game_.ApplyMove(engine::LocalSeat, engine::Move::Begin());
    after("begin");

    // After OperationLimit (5000) operations the round is abandoned and the session marked closed,
    // so the next PlayRound starts a new session instead of continuing this table.
    while (s.TurnPhase != engine::PhaseOver) {
        if (++outcome.Operations > OperationLimit) {
            outcome.Stalled = true;
            sessionOpen_ = false;
            break;
        }
        if (s.TurnPhase == engine::DrawPhase(3)) {
            game_.ApplyMove(3, seats_[3].Decide(s, 3));
            after("seat 3 draws");
        } else if (s.TurnPhase == engine::PlayPhase(3)) {
            const engine::Move play = seats_[3].Decide(s, 3);
            if (game_.ApplyMove(3, play) != engine::MoveCheck::Ok) {
                // Never stall the table: discard the chosen card instead.
                game_.ApplyMove(3, engine::Move::Discard(play.Cards.empty() ? s.HandCards[3][1]
                                                                            : play.Cards[0]));
            }
            // The label follows the chosen move, so a refused play that was replaced by a discard
            // is still reported as "seat 3 plays".
            after(play.Kind == engine::MoveKind::Discard ? "seat 3 discards" : "seat 3 plays");
        } else {
            game_.MainTimerTick();
            after("timer tick");
        }
    }

    outcome.RefusedPlays = seats_[1].Refused + seats_[2].Refused + seats_[3].Refused;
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
        std::int32_t allCharged = 0;
        for (int seat = 1; seat <= 3; ++seat) {
            allCharged += s.PenaltyTotal[seat] - penaltiesBefore[seat];
        }
        for (int seat = 1; seat <= 3; ++seat) {
            // allCharged - 3 * own equals the other seats' charges less twice one's own. Charges
            // 0, 10 and 20 give scores 30, 0 and -30, and the three scores always sum to 0.
            outcome.Score[seat] = allCharged - 3 * (s.PenaltyTotal[seat] - penaltiesBefore[seat]);
        }
    }
    return outcome;
}

}  // namespace computer
