// Service addresses are kept out of plain sight in the settings file (and by
// the service and the online client), not secured: anyone with this source
// can read them.
//
// Enciphering: every byte of the address is XORed with one byte of a key
// stream, and the result is written as base64 (standard alphabet, "="
// padding), so the stored line is printable and never holds a line break.
// The key stream comes from a 32-bit state that starts at 0x4D52564E ("MRVN")
// and, before each byte, advances as state = state * 1664525 + 1013904223
// (mod 2^32); the key byte is the top eight bits of the new state.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace settings {

inline constexpr std::string_view DefaultServiceAddress = "http://127.0.0.1:25661/";

std::string EncipherAddress(std::string_view address);

// nullopt unless `line` is well-formed base64 whose deciphered bytes form a
// non-empty printable ASCII text.
std::optional<std::string> DecipherAddress(std::string_view line);

}  // namespace settings
