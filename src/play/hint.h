// The hint: what the computer player would do in the local seat's place,
// offered at a table of one's own against the computer only. Every hint
// asked is counted for the round summary.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/rummy_game.h"

namespace play {

struct Hint {
    engine::Move Advice;
    std::vector<int> HandSlots;   // local hand slots of the cards to play, in order
    int TableSlot = 0;            // Lay: where the cards go
};

// The computer player's move for the local seat, when the seat is to draw
// or to play at a table of one's own; nullopt anywhere else.
std::optional<Hint> HintFor(const engine::TableState& state);

// The hint as a line of text in the language ("Hint: discard K♦").
std::string HintText(const engine::TableState& state, const Hint& hint, int langId = -1);

// Hints asked in the round in progress.
class HintCounter : public engine::GameListener {
public:
    void Count() { ++asked_; }
    int Asked() const { return asked_; }
    void RoundDealt(const engine::DeckImage&, bool) override { asked_ = 0; }

private:
    int asked_ = 0;
};

}  // namespace play
