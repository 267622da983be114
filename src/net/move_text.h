// The text of a move as the three programs of a table exchange it: 36
// characters of fixed layout (the LAN appends the sender's role digit, the
// table server pads to 50 characters). One encoder and one decoder.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/move.h"

namespace netproto {

inline constexpr std::size_t MoveTextLength = 36;
inline constexpr int LayCardFields = 11;

// Layouts, positions counted from 1:
//   "hbegin ### ######### ######### #####"
//   "htake" source "#### ######### ######### #####"
//   "hputskucha" card "######## ######### #####"
//   "hputsstol" SelCount(2) SelKind(1) slot(2) eleven card fields, "##" after the last
std::string EncodeMoveText(const engine::Move& move);

// A move as read, with the card count the text announced; a count that
// differs from the cards sent is the receiver's refusal to make.
struct MoveMessage {
    engine::Move Action;
    int SelCount = 0;   // Lay
};

// Reads the fields of the first 36 characters, never the fillers between
// them; nullopt when the fields are not a well-formed move.
std::optional<MoveMessage> DecodeMoveText(std::string_view text);

// The move a received text carries, or nullopt and why not: Malformed, or
// BadSelection when the announced card count differs from the cards sent.
std::optional<engine::Move> MoveOfText(std::string_view text, engine::MoveCheck& why);

}  // namespace netproto
