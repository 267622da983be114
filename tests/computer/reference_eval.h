// A plain, slow reading of the hand evaluation, written rule by rule so that
// it can be checked by eye: lists built from vectors, every ordered choice of
// groups visited, seen cards searched linearly. The fast evaluator must give
// the same score and the same best split on every hand.
#pragma once

#include <cstdint>

#include "computer/hand_analysis.h"
#include "engine/table_state.h"

namespace reference {

std::int32_t EvaluateHand(const engine::TableState& state, const engine::CardArray& hand,
                          const engine::ByteArray& ranks, const engine::ByteArray& points,
                          computer::TBestSplit& bestSplit);

}  // namespace reference
