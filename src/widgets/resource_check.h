// A picture library ("QulCards06A.dll" and the others) is a compiled Qt
// resource file that the program downloads and maps into memory. The
// resource system trusts the offsets inside such a file, so a damaged or
// hostile one could make it read outside the file or inflate a picture
// beyond any memory. Every library is checked here before it is opened.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace widgets {

// Bounds on what a library may hold.
inline constexpr std::uint32_t MaxLibraryEntries = 100'000;
inline constexpr std::uint32_t MaxUnpackedEntryBytes = 64u << 20;
inline constexpr std::uint16_t MaxNameLength = 255;

// Empty when `bytes` is a resource file whose every entry, name and data
// block reachable from the root lies inside it, every name one plain path
// element (no "/", ".", ".." or NUL), with no directory reached
// twice and no entry unpacking to more than MaxUnpackedEntryBytes;
// otherwise what is wrong with it.
std::string ResourceFileProblem(std::string_view bytes);

}  // namespace widgets
