// The easy computer: plays like a beginner. It takes the pile top only when
// the card completes a meld it can see in its hand, keeps its melds in hand
// until the very end unless it can go out, and often gives back a card that
// is not quite the best one. Every move it makes is one the engine accepts.
#pragma once

#include <cstdint>
#include <random>

#include "engine/events.h"
#include "engine/move.h"
#include "engine/table_state.h"

namespace computer {

// Melds wait in hand until the stock is this far drawn or another seat holds
// this few cards (the standard computer lays them down earlier).
inline constexpr int EasyHoldStockNext = 45;
inline constexpr int EasyHoldHandCount = 2;
// The discard is picked from this many best cards, the best one only every
// second time.
inline constexpr int EasyDiscardChoices = 3;

engine::Move EasyMove(const engine::TableState& state, int seat, std::mt19937_64& rng);

class EasySeat : public engine::SeatController {
public:
    explicit EasySeat(std::uint64_t seed) : rng_(seed) {}
    engine::Move Decide(const engine::TableState& state, int seat) override;

private:
    std::mt19937_64 rng_;
};

}  // namespace computer
