/*
 * Converts strengths to and from their setting words, limits every mode but local play to
 * standard, and builds the seat object that plays a given strength.
 */
#include "strength.h"

#include "computer/easy_policy.h"
#include "computer/expert_policy.h"
#include "computer/move_policy.h"

namespace computer {

std::string_view StrengthName(Strength strength) {
    switch (strength) {
        case Strength::Easy:
            return "easy";
        case Strength::Expert:
            return "expert";
        case Strength::Standard:
            break;
    }
    // Standard, and any value outside the three, falls through to "standard".
    return "standard";
}

std::optional<Strength> StrengthFromName(std::string_view name) {
    // Names must match exactly, case included; anything else gives nullopt.
    for (Strength s : {Strength::Easy, Strength::Standard, Strength::Expert}) {
        if (name == StrengthName(s)) {
            return s;
        }
    }
    return std::nullopt;
}

Strength StrengthFor(engine::GameMode mode, Strength chosen) {
    return mode == engine::GameMode::Local ? chosen : Strength::Standard;
}

std::unique_ptr<engine::SeatController> MakeComputerSeat(Strength strength, engine::URummyInt& game,
                                                         std::uint64_t seed) {
    switch (strength) {
        case Strength::Easy:
            return std::make_unique<EasySeat>(seed);
        case Strength::Expert: {
            // Only the expert seat is attached to the game before it is returned.
            auto seat = std::make_unique<ExpertSeat>(seed);
            seat->Watch(game);
            return seat;
        }
        case Strength::Standard:
            break;
    }
    // Standard seats ignore the seed.
    return std::make_unique<ComputerSeat>();
}

}  // namespace computer
