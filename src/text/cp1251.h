// Code page 1251 is the byte encoding of every card, file and network text;
// the screen and the word tables speak UTF-8. These are the only crossings.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace text {

std::string Cp1251ToUtf8(std::string_view bytes);
// nullopt when a character has no byte in the code page (or the UTF-8 is broken).
std::optional<std::string> Utf8ToCp1251(std::string_view utf8);
// Characters without a byte become `replacement`.
std::string Utf8ToCp1251Lossy(std::string_view utf8, char replacement = '?');

}  // namespace text
