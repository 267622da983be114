#include "play/turn_undo.h"

namespace play {

TurnUndo::TurnUndo(engine::URummyInt& game) : game_(game) { game_.AddListener(this); }

TurnUndo::~TurnUndo() { game_.RemoveListener(this); }

bool TurnUndo::Available() const { return turnStart_ && game_.MayRestoreTurn(*turnStart_); }

bool TurnUndo::Undo() {
    if (!Available()) {
        return false;
    }
    // The copy: restoring tells the listeners, this one among them.
    const engine::TableState start = *turnStart_;
    return game_.RestoreTurn(start);
}

void TurnUndo::MovePlayed(int seat, const engine::Move& move, engine::MoveOrigin) {
    if (seat == engine::LocalSeat && move.Kind == engine::MoveKind::Take) {
        // Told before the draw plays: the table is still at the turn's start.
        turnStart_ = game_.State();
    } else if (seat != engine::LocalSeat) {
        turnStart_.reset();
    }
}

void TurnUndo::RoundDealt(const engine::DeckImage&, bool) { turnStart_.reset(); }

void TurnUndo::RoundScored(const std::array<std::int32_t, 4>&, engine::RoundEnd) { turnStart_.reset(); }

}  // namespace play
