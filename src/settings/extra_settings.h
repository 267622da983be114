// "Morvane.extra": choices of this program that the 35-line settings file of
// the game family has no place for. A small text file of "key=value" lines
// in the data folder; lines it does not know are skipped when read, so an
// older or newer program can share it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace settings {

inline constexpr std::string_view ExtraSettingsFileName = "Morvane.extra";

struct TExtraSettings {
    // The computer seats' strength in local play: "easy", "standard" or
    // "expert" (the computer player reads the word; anything else plays
    // standard).
    std::string ComputerStrength = "standard";

    // The play aids, each "on" or "off" in the file. Undo and hints are
    // offered only at a table of one's own against the computer.
    bool PlayLog = true;          // the log window of the moves of local play
    bool RoundSummary = true;     // the summary window at each round's end
    bool Undo = true;
    bool Hints = true;
    bool KeyboardPlay = true;     // keys act on the table, with a focus ring
};

// The file's text for these settings, one "key=value" line each, LF ended.
std::string FormatExtraSettings(const TExtraSettings& extra);
// Settings from a file's text: defaults for every key that is missing; lines
// without "=", unknown keys and values that are not words are skipped.
TExtraSettings ParseExtraSettings(std::string_view text);

// Defaults when the file is missing or cannot be read.
TExtraSettings ReadExtraSettings(const std::filesystem::path& file);
// Written atomically; false when the file could not be replaced.
bool WriteExtraSettings(const std::filesystem::path& file, const TExtraSettings& extra);

}  // namespace settings
