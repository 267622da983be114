// The table invariants that hold between any two operations: used by the
// tests, by the self-play tool and by anything that replays other programs'
// moves and wants to know its table is still sound.
#pragma once

#include <string>
#include <vector>

#include "table_state.h"

namespace engine {

// Empty when everything holds; otherwise one line per broken invariant:
// the 52 cards each exactly once across stock, pile, hands and table; hands
// compacted and in sort order; StockNext + StockCount = 53;
// seat scores summing to 0; every meld on the table a legal set or run.
std::vector<std::string> CheckInvariants(const TableState& state);

}  // namespace engine
