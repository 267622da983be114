// The text of a game action as the three programs of a table exchange it:
// 36 characters of fixed layout (the LAN appends the sender's role digit, the
// table server pads to 50 characters). One encoder and one decoder per action.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cards.h"

namespace engine {

inline constexpr std::size_t MoveTextLength = 36;
inline constexpr int LayCardFields = 11;

enum class ActionKind { Begin, Take, Discard, Lay };

struct GameAction {
    ActionKind Kind = ActionKind::Begin;
    int Source = 0;               // Take: 1 the discard pile, 2 the stock
    int SelCount = 0;             // Lay
    int SelKind = 0;              // Lay
    int Slot = 0;                 // Lay: target table slot
    std::vector<CardCode> Cards;  // Discard: one card; Lay: the selection in order
};

// Layouts, positions counted from 1:
//   "hbegin ### ######### ######### #####"
//   "htake" source "#### ######### ######### #####"
//   "hputskucha" card "######## ######### #####"
//   "hputsstol" SelCount(2) SelKind(1) slot(2) eleven card fields, "##" after the last
std::string EncodeMoveText(const GameAction& action);
// Reads the first 36 characters; nullopt when they are not a well-formed action.
std::optional<GameAction> DecodeMoveText(std::string_view text);

}  // namespace engine
