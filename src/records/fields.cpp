/*
 * Helpers for fixed-width text fields: slicing a field out of a line, padding, and strict parsing
 * and formatting of integers and of comma decimals held as integers scaled by a power of ten, so
 * ratings round-trip without locale or floating-point formatting.
 */
#include "records/fields.h"

#include <charconv>
#include <cmath>

namespace records {

std::string_view FieldOf(std::string_view line, TField field) {
    // Example: a 26-character line gives the 6 characters from index 20 for a Score field; a
    // shorter line gives an empty text, which each parser here refuses.
    if (line.size() < field.End()) {
        return {};
    }
    return line.substr(field.Pos, field.Width);
}

// Text at least as wide as the field is returned whole, never cut; callers cut first when they
// need an exact width.
std::string PadLeft(std::string_view text, std::size_t width, char fill) {
    std::string out;
    if (text.size() < width) {
        out.assign(width - text.size(), fill);
    }
    out += text;
    return out;
}

std::string PadRight(std::string_view text, std::size_t width, char fill) {
    std::string out(text);
    if (out.size() < width) {
        out.append(width - out.size(), fill);
    }
    return out;
}

std::optional<std::int64_t> ParseInteger(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    std::int64_t value = 0;
    // from_chars takes a leading "-" but not "+", so "  -42 " gives -42, while "+5", "4 2" or an
    // overflowing number give nullopt.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Examples: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2 because its floor, -3, is odd.
double RoundHalfEven(double value) {
    const double low = std::floor(value);
    const double diff = value - low;
    if (diff > 0.5) {
        return low + 1;
    }
    if (diff < 0.5) {
        return low;
    }
    return std::fmod(low, 2.0) == 0 ? low : low + 1;
}

std::string CommaDecimal(std::int64_t scaled, int decimals) {
    const bool negative = scaled < 0;
    const std::string digits = std::to_string(negative ? -scaled : scaled);
    const auto places = static_cast<std::size_t>(decimals);
    // Padding to decimals + 1 digits keeps a zero before the comma: (5, 2) pads "5" to "005" and
    // splits it into "0,05".
    const std::string padded = PadLeft(digits, places + 1, '0');
    const std::size_t split = padded.size() - places;
    return (negative ? "-" : "") + padded.substr(0, split) + "," + padded.substr(split);
}

std::optional<std::int64_t> ParseCommaDecimal(std::string_view text, int decimals) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    const auto comma = text.find(',');
    // Only leading spaces are skipped; trailing spaces change the count of decimals and get the
    // text refused.
    if (comma == std::string_view::npos || text.size() - comma - 1 != static_cast<std::size_t>(decimals)) {
        return std::nullopt;
    }
    const bool negative = !text.empty() && text.front() == '-';
    const std::string_view whole = text.substr(negative ? 1 : 0, comma - (negative ? 1 : 0));
    const std::string_view fraction = text.substr(comma + 1);
    const auto digitsOnly = [](std::string_view s) {
        return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
    };
    // With six decimals, twelve whole digits make at most 18 digits, below the int64 range, so the
    // loops cannot overflow.
    if (!digitsOnly(whole) || !digitsOnly(fraction) || whole.size() > 12) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (const char c : whole) {
        value = value * 10 + (c - '0');
    }
    for (const char c : fraction) {
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

std::string OnOneLine(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    return out;
}

}  // namespace records
