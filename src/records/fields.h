// Fixed-width text fields shared by the club and history line layouts.
// Positions are 0-based here; the layouts name them once as constants.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace records {

struct TField {
    std::size_t Pos;
    std::size_t Width;
    constexpr std::size_t End() const { return Pos + Width; }
};

// The field's text; empty when the line is too short to hold it.
std::string_view FieldOf(std::string_view line, TField field);

std::string PadLeft(std::string_view text, std::size_t width, char fill = ' ');
std::string PadRight(std::string_view text, std::size_t width, char fill = ' ');

// An integer written with optional spaces around it and an optional "-".
std::optional<std::int64_t> ParseInteger(std::string_view text);

// Half-way cases go to the even neighbour, as everywhere in the program.
double RoundHalfEven(double value);

// The text of `value` with exactly `decimals` decimals and a comma as the
// decimal separator, whatever the locale: (150, 2) -> "1,50", (-5, 2) -> "-0,05".
// `scaled` is the value times 10^decimals, already rounded.
std::string CommaDecimal(std::int64_t scaled, int decimals);

// Parses a comma-decimal text of exactly `decimals` decimals into the scaled
// integer (" -0,500000" with 6 -> -500000).
std::optional<std::int64_t> ParseCommaDecimal(std::string_view text, int decimals);

// Replaces bytes that would break a line (CR, LF) by spaces.
std::string OnOneLine(std::string_view text);

}  // namespace records
