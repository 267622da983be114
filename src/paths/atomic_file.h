// Whole-file reads and writes of the program's own files. A write goes to a
// temporary file in the same folder that is then renamed over the target, so
// a failed write leaves the old file as it was.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace paths {

// nullopt when the file cannot be opened or read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file);

// True only when every byte reached the disk under the final name. The new
// file keeps the permission bits of the file it replaces (0644 for a new one).
bool WriteFileAtomic(const std::filesystem::path& file, std::string_view bytes);

// Keeps a file the program cannot use: renames it in its folder to
// "<name>.<tag>-YYYYMMDD-HHMMSS" (local time; "-2", "-3", ... when that name
// is taken). Nothing is deleted. nullopt when the rename failed.
std::optional<std::filesystem::path> SetFileAside(const std::filesystem::path& file,
                                                  std::string_view tag);

}  // namespace paths
