// A move: what every kind of seat (the mouse, the computer player, a LAN or
// online peer, the table server, a test script) hands to the table. One value
// for every move, checked and applied by one engine operation.
#pragma once

#include <cstdint>
#include <vector>

#include "cards.h"

namespace engine {

enum class MoveKind { Begin, Take, Discard, Lay };

// Where a draw comes from; the values are those of the move texts.
enum class DrawSource : std::uint8_t { Pile = 1, Stock = 2 };

// What a selection of hand cards is: nothing or a single card, a set, a run.
// The values are those of the move texts.
enum class SelectionKind : std::uint8_t { Single = 1, Set = 2, Run = 3 };

struct Move {
    MoveKind Kind = MoveKind::Begin;
    DrawSource Source = DrawSource::Stock;        // Take
    SelectionKind SelKind = SelectionKind::Single;   // Lay: what the seat selected
    int Slot = 0;                                 // Lay: target table slot
    std::vector<CardCode> Cards;                  // Discard: one card; Lay: the selection in order

    static Move Begin() { return Move{}; }
    static Move Take(DrawSource source) { return Move{MoveKind::Take, source, SelectionKind::Single, 0, {}}; }
    static Move Discard(CardCode card) { return Move{MoveKind::Discard, DrawSource::Stock, SelectionKind::Single, 0, {card}}; }
    static Move Lay(std::vector<CardCode> cards, SelectionKind kind, int slot) {
        return Move{MoveKind::Lay, DrawSource::Stock, kind, slot, std::move(cards)};
    }
    bool operator==(const Move&) const = default;
};

// Who made a move: a seat this program runs, or another program of the table
// (a move that arrived is never sent back).
enum class MoveOrigin { Here, Remote };

// Why a move cannot be applied.
enum class MoveCheck {
    Ok,
    Malformed,      // not a move text
    NoMover,        // the table's phase names no seat that may act now
    WrongPhase,     // a draw in a play phase or the reverse, or a begin mid-round
    SourceEmpty,    // a draw from an empty pile or stock
    CardNotHeld,    // a card that the acting seat does not hold
    BadSelection,   // wrong count or kind for the cards sent
    IllegalMeld,
    IllegalLayOff,
    DoesNotFit,     // the play would reach beyond table slot 30
    Deferred,       // arrived while another move plays: applied after it, in order
};

}  // namespace engine
