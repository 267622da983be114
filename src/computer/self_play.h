// Whole rounds between three computer seats through the real engine: seats 1
// and 2 are asked by the engine's main timer, seat 3 is moved here the same
// way. Each seat plays at its own strength, standard unless told otherwise.
// For the self-play tool, the benchmarks and the tests.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "computer/move_policy.h"
#include "computer/strength.h"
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
    // Each seat's score of this round: the other seats' penalties less twice
    // its own (0 for all after a dead heat); index 0 unused.
    std::array<std::int32_t, 4> Score{};
};

class SelfPlay {
public:
    // A round that has not ended after this many operations is abandoned.
    static constexpr int OperationLimit = 5000;

    using Strengths = std::array<Strength, 3>;   // seats 1..3
    static constexpr Strengths AllStandard{Strength::Standard, Strength::Standard,
                                           Strength::Standard};

    // The seats that draw at random (easy, expert) are seeded from `seed` and
    // their seat, apart from the shuffle.
    SelfPlay(std::uint64_t seed, int acePoints, const Strengths& strengths = AllStandard);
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
    // A seat's policy, counting any play it asks for that the table cannot take.
    class CheckedSeat : public engine::SeatController {
    public:
        void Watch(const engine::URummyInt& game, engine::SeatController* policy) {
            game_ = &game;
            policy_ = policy;
        }
        engine::Move Decide(const engine::TableState& state, int seat) override;
        int Refused = 0;

    private:
        const engine::URummyInt* game_ = nullptr;
        engine::SeatController* policy_ = nullptr;   // none: the standard policy
    };

    void Deal();

    engine::HeadlessEvents events_{false};
    engine::URummyInt game_{events_};
    // Declared after the game: a seat that follows the table's moves leaves
    // it before the game goes.
    std::array<std::unique_ptr<engine::SeatController>, 4> policies_;
    std::array<CheckedSeat, 4> seats_;
    bool sessionOpen_ = false;
};

}  // namespace computer
