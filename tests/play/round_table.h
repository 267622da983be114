// A local session against two computer seats run headless, with the local
// seat's moves made by the test.
#pragma once

#include <gtest/gtest.h>

#include "computer/move_policy.h"
#include "engine/headless_events.h"
#include "engine/rummy_game.h"

namespace playtest {

struct RoundTable {
    engine::HeadlessEvents events{false};
    engine::URummyInt game{events};
    engine::TableState& s = game.State();
    computer::ComputerSeat seat1, seat2;

    explicit RoundTable(std::uint64_t seed, const char* player = "Ann") {
        game.SetShuffleSeed(seed);
        game.SetSeatController(1, &seat1);
        game.SetSeatController(2, &seat2);
        game.StartSession(engine::SessionStart{engine::NewPlayerSlot, player, 0, 0});
        s.SeatName[1] = "PC";
        s.SeatName[2] = "PC";
    }
    void Begin() { ASSERT_EQ(game.ApplyMove(engine::LocalSeat, engine::Move::Begin()), engine::MoveCheck::Ok); }
    // Lets the computer seats play until the local seat is to move or the round is over.
    void RunToUser() {
        for (int tick = 0; tick < 2000 && s.TurnPhase != 3 && s.TurnPhase != 13 && s.TurnPhase != 6; ++tick) {
            game.MainTimerTick();
        }
    }
    // The local seat's move as the computer player would make it.
    engine::MoveCheck UserMove() {
        const engine::Move move = computer::ComputerMove(s, engine::LocalSeat);
        const engine::MoveCheck check = game.ApplyMove(engine::LocalSeat, move);
        if (check != engine::MoveCheck::Ok && move.Kind == engine::MoveKind::Lay) {
            return game.ApplyMove(engine::LocalSeat, engine::Move::Discard(move.Cards[0]));
        }
        return check;
    }
    void PlayToEnd() {
        for (int step = 0; step < 1000 && s.TurnPhase != 6; ++step) {
            RunToUser();
            if (s.TurnPhase == 3 || s.TurnPhase == 13) {
                ASSERT_EQ(UserMove(), engine::MoveCheck::Ok);
            }
        }
        ASSERT_EQ(s.TurnPhase, 6);
    }
};

}  // namespace playtest
