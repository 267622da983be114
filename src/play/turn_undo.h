// Undo of the local seat's turn at a table of one's own against the computer:
// the table as it was before the seat's draw comes back, as long as no
// computer seat has moved since. Rated, LAN and online tables never undo
// (the engine refuses); the club and history files are written only when a
// session is left, so they only ever hold finished rounds.
#pragma once

#include <optional>

#include "engine/rummy_game.h"

namespace play {

class TurnUndo : public engine::GameListener {
public:
    explicit TurnUndo(engine::URummyInt& game);
    ~TurnUndo() override;
    TurnUndo(const TurnUndo&) = delete;
    TurnUndo& operator=(const TurnUndo&) = delete;

    // Whether an undo would be accepted now.
    bool Available() const;
    // Puts the table back to the start of the local seat's turn; false, and
    // nothing changed, when that is not possible.
    bool Undo();

    void MovePlayed(int seat, const engine::Move& move, engine::MoveOrigin origin) override;
    void RoundDealt(const engine::DeckImage& deck, bool dealtHere) override;
    void RoundScored(const std::array<std::int32_t, 4>& seatScores, engine::RoundEnd how) override;

private:
    engine::URummyInt& game_;
    std::optional<engine::TableState> turnStart_;
};

}  // namespace play
