// How strongly the computer seats play. Standard is the fixed policy and the
// only computer of rated, LAN and online tables, so that ratings and records
// stay comparable; easy and expert are choices of local play.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/events.h"
#include "engine/rummy_game.h"
#include "engine/table_state.h"

namespace computer {

enum class Strength { Easy, Standard, Expert };

// "easy", "standard", "expert": the words of the settings file and the tools.
std::string_view StrengthName(Strength strength);
std::optional<Strength> StrengthFromName(std::string_view name);

// The strength a table of this mode actually seats: the chosen one in local
// play against the computer, standard everywhere else.
Strength StrengthFor(engine::GameMode mode, Strength chosen);

// A computer seat of the given strength for `game`. Seats that follow the
// table's moves register with it and unregister when destroyed, so the seat
// must not outlive the game. `seed` drives the seats that draw at random.
std::unique_ptr<engine::SeatController> MakeComputerSeat(Strength strength, engine::URummyInt& game,
                                                         std::uint64_t seed);

}  // namespace computer
