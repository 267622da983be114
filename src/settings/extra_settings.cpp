/*
 * Reads and writes the extra settings as "key=value" lines: the strength word and the on/off
 * switches in SwitchKeys. That one table of member pointers drives both formatting and parsing.
 * Parsing starts from the defaults and overwrites only keys whose value passes its test.
 */
#include "extra_settings.h"

#include "paths/atomic_file.h"

namespace settings {

namespace {

constexpr std::string_view StrengthKey = "computer_strength";

// The on/off keys of the play aids.
struct TSwitchKey {
    std::string_view Key;
    // A member pointer to the bool that the key sets, so one row adds a switch to both reading and
    // writing.
    bool TExtraSettings::*Field;
};
constexpr TSwitchKey SwitchKeys[] = {
    {"play_log", &TExtraSettings::PlayLog},
    {"round_summary", &TExtraSettings::RoundSummary},
    {"undo", &TExtraSettings::Undo},
    {"hints", &TExtraSettings::Hints},
    {"keyboard_play", &TExtraSettings::KeyboardPlay},
};
// Values longer than this are not settings but damage.
constexpr std::size_t MaxValueLength = 32;

std::string_view Trim(std::string_view text) {
    // CR counts as blank so that files with CR LF line ends still parse.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// Accepts only 1..32 lowercase letters a..z, so "Expert" or "easy2" keeps the default.
bool IsWord(std::string_view value) {
    if (value.empty() || value.size() > MaxValueLength) {
        return false;
    }
    for (char c : value) {
        if (!(c >= 'a' && c <= 'z')) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string FormatExtraSettings(const TExtraSettings& extra) {
    std::string text = std::string(StrengthKey) + "=" + extra.ComputerStrength + "\n";
    for (const TSwitchKey& key : SwitchKeys) {
        text += std::string(key.Key) + (extra.*key.Field ? "=on\n" : "=off\n");
    }
    return text;
}

TExtraSettings ParseExtraSettings(std::string_view text) {
    TExtraSettings extra;
    while (!text.empty()) {
        // Splits on LF, and a last line without LF is still read. When a key appears twice, the
        // later line wins.
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            continue;
        }
        const std::string_view key = Trim(line.substr(0, equals));
        const std::string_view value = Trim(line.substr(equals + 1));
        if (key == StrengthKey && IsWord(value)) {
            extra.ComputerStrength = std::string(value);
        }
        for (const TSwitchKey& known : SwitchKeys) {
            // Only the exact lowercase "on" and "off" are taken, so "ON" leaves the default.
            if (key == known.Key && (value == "on" || value == "off")) {
                extra.*known.Field = value == "on";
            }
        }
    }
    return extra;
}

TExtraSettings ReadExtraSettings(const std::filesystem::path& file) {
    const auto text = paths::ReadWholeFile(file);
    // A missing or unreadable file gives every default.
    return text ? ParseExtraSettings(*text) : TExtraSettings{};
}

bool WriteExtraSettings(const std::filesystem::path& file, const TExtraSettings& extra) {
    return paths::WriteFileAtomic(file, FormatExtraSettings(extra));
}

}  // namespace settings
