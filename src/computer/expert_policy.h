// The expert computer: a sampling search over what the seat cannot see. For
// each decision it deals the unseen cards to the other hands and the stock in
// ways that agree with what it knows, plays every candidate move forward to
// the end of the round with the standard policy at all three seats, and
// chooses the move with the best average score when it beats the standard
// policy's move clearly enough. It reads only its own
// knowledge of the table (seat_knowledge.h), never the hidden cards.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "computer/seat_knowledge.h"
#include "engine/events.h"
#include "engine/move.h"
#include "engine/rummy_game.h"

namespace computer {

struct ExpertOptions {
    // Worlds dealt per decision; every candidate is played in each of them,
    // so the candidates are compared on the same cards.
    int Samples = 12;
    // Discards searched besides the standard policy's own choice: the best
    // ones by the hand score.
    int Discards = 3;
    // Table operations after which a rollout is scored as a dead heat.
    int RolloutLimit = 600;
    // A move other than the standard policy's is chosen only when its mean
    // gain over it, world by world, exceeds this many standard errors: the
    // best of a few noisy averages is otherwise mostly luck.
    double Confidence = 2.0;
    // Each other hand of a world is the best of this many draws (DealWorld).
    int HandChoices = 4;
};

// The moves worth searching at this point of the seat's turn: the standard
// policy's move first, then the other draw, every new meld and lay-off the
// table accepts, and the best few discards. Every move is one the engine
// accepts.
std::vector<engine::Move> ExpertCandidates(const SeatKnowledge& knowledge, const ExpertOptions& options);

// The expert's decision.
engine::Move ExpertMove(const SeatKnowledge& knowledge, const ExpertOptions& options,
                        std::mt19937_64& rng);

class ExpertSeat : public engine::SeatController {
public:
    explicit ExpertSeat(std::uint64_t seed, ExpertOptions options = {});
    ~ExpertSeat() override;
    ExpertSeat(const ExpertSeat&) = delete;
    ExpertSeat& operator=(const ExpertSeat&) = delete;

    // Follows the moves of `game` to see which cards are taken from the pile.
    void Watch(engine::URummyInt& game);
    engine::Move Decide(const engine::TableState& state, int seat) override;

    PileMemory& Memory() { return memory_; }

private:
    ExpertOptions options_;
    std::mt19937_64 rng_;
    PileMemory memory_;
    engine::URummyInt* game_ = nullptr;
};

}  // namespace computer
