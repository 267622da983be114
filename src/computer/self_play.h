// Whole rounds between three computer seats through the real engine: seats 1
// and 2 are asked by the engine's main timer, seat 3 is moved here with the
// same policy. For the self-play tool, the benchmarks and the tests.
#pragma once

#include <cstdint>
#include <functional>

#include "computer/move_policy.h"
#include "engine/rummy_game.h"
#include "engine/headless_events.h"

namespace computer {

struct RoundOutcome {
    engine::RoundEnd End = engine::RoundEnd::DeadHeat;
    int Winner = 0;          // the seat that went out, 0 for a dead heat
    bool Rummy = false;      // the winner laid everything in its last turn
    bool Stalled = false;    // the round did not end within the operation limit
    int Operations = 0;      // draws, plays and timer ticks
    int RefusedPlays = 0;    // plays the policy asked for that the engine refused
};

class SelfPlay {
public:
    // A round that has not ended after this many operations is abandoned.
    static constexpr int OperationLimit = 5000;

    SelfPlay(std::uint64_t seed, int acePoints);
    SelfPlay(const SelfPlay&) = delete;
    SelfPlay& operator=(const SelfPlay&) = delete;

    // Deals the next round and plays it to its end. The first round opens a
    // session; later ones continue it until the player's 20-round cycle is
    // complete, when the table is left and a new session dealt.
    // `afterOperation`, when given, runs after the deal, the start and every
    // operation, with a short name of what was done.
    RoundOutcome PlayRound(const std::function<void(const char*)>& afterOperation = {});

    engine::URummyInt& Game() { return game_; }

private:
    // The policy, counting any play it asks for that the table cannot take.
    class CheckedSeat : public engine::SeatController {
    public:
        void Watch(const engine::URummyInt& game) { game_ = &game; }
        engine::Move Decide(const engine::TableState& state, int seat) override;
        int Refused = 0;

    private:
        const engine::URummyInt* game_ = nullptr;
    };

    void Deal();

    engine::HeadlessEvents events_{false};
    engine::URummyInt game_{events_};
    CheckedSeat seat_;
    bool sessionOpen_ = false;
};

}  // namespace computer
