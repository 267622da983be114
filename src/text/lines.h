// Splitting the bytes of a text file into its lines.
#pragma once

#include <cstddef>
#include <limits>
#include <string_view>
#include <vector>

namespace text {

// The lines of `bytes` without their CR LF or LF endings, at most `limit` of
// them. A final line without an ending counts; an empty text has no lines.
std::vector<std::string_view> SplitLines(
    std::string_view bytes, std::size_t limit = std::numeric_limits<std::size_t>::max());

}  // namespace text
