/*
 * Reads and writes the 35-line settings file. ReadSettingsText takes values from the text and
 * keeps defaults for anything missing, short or out of range. SettingsTextIntact separately judges
 * whether the text has the exact shape that BuildSettingsText writes. LoadSettingsFile runs both
 * on the same bytes, so a damaged file still yields whatever could be read. SaveSettings writes
 * the built text atomically, trying a second time on failure.
 */
#include "settings/settings.h"

#include <array>
#include <charconv>
#include <vector>

#include "paths/atomic_file.h"
#include "settings/service_address.h"
#include "text/lines.h"
#include "words/countries.h"

namespace settings {

namespace {

constexpr std::size_t FlagCount = 20;
constexpr char OnGifByte = '\xE8';    // cp1251 "и"
constexpr char OffGifByte = '\xEB';   // cp1251 "л"

constexpr std::array<std::string_view, 10> Labels = {
    "<# General>", "<# Cards>", "<# Decks>", "<# Individual>", "<# Fonts>",
    "<# IP & Port>", "<# Background>", "<# Name Of Player>", "<# World Top Ten>",
    "<# Save Games as GIF>",
};

// Trims spaces and one leading '+', then requires the whole rest to be digits. "12a", "" and "+"
// give nullopt, while "-5" parses.
std::optional<int> ParseDecimal(std::string_view s) {
    while (!s.empty() && s.front() == ' ') {
        s.remove_prefix(1);
    }
    while (!s.empty() && s.back() == ' ') {
        s.remove_suffix(1);
    }
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
    }
    int value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) {
        return std::nullopt;
    }
    return value;
}

// A value that does not parse or is out of range leaves the field unchanged. For example,
// CardStyle "48" keeps its default.
void TakeInRange(std::string_view s, int low, int high, int& field) {
    if (auto v = ParseDecimal(s); v && *v >= low && *v <= high) {
        field = *v;
    }
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void ReadFlags(std::string_view line, TSettings& s) {
    // Positions past the end read as -1, so a short flags line leaves its later settings at their
    // defaults.
    const auto at = [&](std::size_t pos) -> int {
        return pos < line.size() ? static_cast<unsigned char>(line[pos]) : -1;
    };
    // '1'..'9' give 1..9 and 'a'..'k' give 10..20. '0' and any other character keep the default.
    if (const int c = at(0); c >= '1' && c <= '9') {
        s.LangId = c - '0';
    } else if (c >= 'a' && c <= 'k') {
        s.LangId = 10 + (c - 'a');
    }
    switch (at(1)) {
        case '0': s.SoundOn = false; s.MusicOn = false; break;
        case '1': s.SoundOn = true; s.MusicOn = true; break;
        case '2': s.SoundOn = true; s.MusicOn = false; break;
        case '3': s.SoundOn = false; s.MusicOn = true; break;
        default: break;
    }
    // These flags can only be switched off, or to mode 2 or NetMode on, by their one character.
    // Any other character keeps the default.
    if (at(2) == '0') s.GifAnimation = false;
    if (at(3) == '0') s.FlyCards = false;
    if (at(4) == '2') s.ClubSortMode = 2;
    if (at(5) == '1') s.NetMode = true;
    if (at(6) == '0') s.CustomCursor = false;
    if (const int c = at(7); c >= '1' && c <= '6') s.FlySpeed = c - '0';
    if (const int c = at(8); c >= '1' && c <= '5') s.WindowSize = c - '0';
    // Any present character sets the value, true only for 'R', and the same rule applies to the
    // next two positions.
    if (at(9) >= 0) s.StatsInstallCounted = at(9) == 'R';
    if (at(10) >= 0) s.StatsLikeGiven = at(10) == 'L';
    if (at(11) >= 0) s.RadioListFromServer = at(11) == '0';
    // Only the eight caption colours that exist are taken.
    if (const int c = at(12); c >= '1' && c <= '8') s.CaptionColour = c - '0';
    if (at(13) >= 0) s.NewButtons = at(13) == '1';
    if (at(14) >= 0) s.DialogDesign4 = at(14) == '1';
    if (const int c = at(15); c >= '1' && c <= '3') s.DialogDesign = c - '0';
    if (const int c = at(16); c == '0' || c == '1') s.MenuDesign = c - '0';
    if (const int c = at(17); c == '0' || c == '1') s.TableDesign = c - '0';
    if (const int c = at(18); c == '0' || c == '1') s.BurstOnButtons = c == '1';
    if (const int c = at(19); c == '0' || c == '1') s.BurstOnCards = c == '1';
}

// Every one of the 20 positions is overwritten. A value out of range is written as its fallback;
// for example, FlySpeed 9 becomes '4', and LangId 12 becomes 'c'.
std::string FlagsLine(const TSettings& s) {
    std::string line(FlagCount, '#');
    const auto digit = [](int value, int low, int high, char fallback) {
        return value >= low && value <= high ? static_cast<char>('0' + value) : fallback;
    };
    line[0] = s.LangId >= 10 && s.LangId <= 20 ? static_cast<char>('a' + s.LangId - 10)
                                                : digit(s.LangId, 0, 9, '0');
    line[1] = s.SoundOn ? (s.MusicOn ? '1' : '2') : (s.MusicOn ? '3' : '0');
    line[2] = s.GifAnimation ? '1' : '0';
    line[3] = s.FlyCards ? '1' : '0';
    line[4] = s.ClubSortMode == 2 ? '2' : '1';
    line[5] = s.NetMode ? '1' : '0';
    line[6] = s.CustomCursor ? '1' : '0';
    line[7] = digit(s.FlySpeed, 1, 6, '4');
    line[8] = digit(s.WindowSize, 1, 5, '1');
    line[9] = s.StatsInstallCounted ? 'R' : '#';
    line[10] = s.StatsLikeGiven ? 'L' : '#';
    line[11] = s.RadioListFromServer ? '0' : '1';
    line[12] = digit(s.CaptionColour, 1, 8, '1');
    line[13] = s.NewButtons ? '1' : '0';
    line[14] = s.DialogDesign4 ? '1' : '0';
    line[15] = digit(s.DialogDesign, 1, 3, '1');
    line[16] = digit(s.MenuDesign, 0, 1, '0');
    line[17] = digit(s.TableDesign, 0, 1, '0');
    line[18] = s.BurstOnButtons ? '1' : '0';
    line[19] = s.BurstOnCards ? '1' : '0';
    return line;
}

std::string TwoDigits(int value) {
    // A negative value gives "00", and 123 gives "23".
    value = value < 0 ? 0 : value % 100;
    return {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

// A line break inside a text would shift every later line of the file.
std::string OneLine(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    return out;
}

// The stored line and the readable address are replaced together only when the line deciphers, so
// the pair always matches. Otherwise the constructor's defaults stay.
void TakeAddress(std::string_view line, std::string& heldLine, std::string& address) {
    if (auto readable = DecipherAddress(line)) {
        heldLine = std::string(line);
        address = std::move(*readable);
    }
}

}  // namespace

// The stored lines start as the enciphered default, so a freshly built file holds lines that
// DecipherAddress accepts.
TSettings::TSettings()
    : WorldRecordsLine(EncipherAddress(DefaultServiceAddress)),
      WorldRecordsAddress(DefaultServiceAddress),
      StatsLine(EncipherAddress(DefaultServiceAddress)),
      StatsAddress(DefaultServiceAddress) {}

bool IsValidCountryCode(std::string_view code) {
    // A stored code names a country: "Unknown" (index 0) is never stored.
    const auto country = words::ParseCountryCode(code);
    return country && country->Index >= 1;
}

TSettings ReadSettingsText(std::string_view bytes) {
    TSettings s;
    const auto lines = text::SplitLines(bytes, SettingsLineCount);
    // With fewer lines than the file should have, every setting keeps its default.
    if (lines.size() < SettingsLineCount) {
        return s;
    }
    const auto line = [&](int n) { return lines[static_cast<std::size_t>(n - 1)]; };

    ReadFlags(line(2), s);
    TakeInRange(line(4), 0, 47, s.CardStyle);
    if (line(6).size() < 3) {
        return s;
    }
    TakeInRange(line(6).substr(0, 2), 0, 12, s.BackStyle);
    s.BackChange = line(6)[2] == '1';
    s.AcePoints = !line(8).empty() && line(8)[0] == '2' ? 11 : 1;

    // Lines 10..31 are taken in order while each passes its length test; the
    // first that fails leaves itself and everything after it at the defaults.
    // An empty player name is a legal value (it is the default), so line 24
    // is not tested.
    for (int n = 10; n <= 31; ++n) {
        // A lone CR inside a line is held as the space it is written back as.
        const std::string held = OneLine(line(n));
        const std::string_view text = held;
        const bool passes = n <= 13 ? text.size() > 1 : (n == 24 || !text.empty());
        if (!passes) {
            return s;
        }
        switch (n) {
            case 10: s.DecorFontName = text; break;
            case 11: s.TextFontName = text; break;
            case 12: s.FixedFontSmall = text; break;
            case 13: s.FixedFontLarge = text; break;
            case 14: TakeInRange(text, 1, 1000, s.DecorFontPct); break;
            case 15: TakeInRange(text, 1, 1000, s.TextFontPct); break;
            case 16: TakeInRange(text, 1, 1000, s.FixedFontSmallPct); break;
            case 17: TakeInRange(text, 1, 1000, s.FixedFontLargePct); break;
            case 19: s.LanAddress = text; break;
            case 20: s.LanPort = text; break;
            case 22:
                // For example, "073" gives texture 7 and colour 3. A line without three leading
                // digits keeps both defaults.
                if (text.size() >= 3 && IsDigit(text[0]) && IsDigit(text[1]) && IsDigit(text[2])) {
                    s.BgTexture = (text[0] - '0') * 10 + (text[1] - '0');
                    s.BgColour = text[2] - '0';
                }
                break;
            case 24: s.PlayerName = text; break;
            case 26: TakeAddress(text, s.WorldRecordsLine, s.WorldRecordsAddress); break;
            case 27: s.TopNick = text.substr(0, 12); break;
            case 28:
                if (IsValidCountryCode(text)) {
                    s.TopCountry = text;
                }
                break;
            case 29: s.TopCity = text.substr(0, 15); break;
            // Anything but exactly "W" is stored as "M".
            case 30: s.TopSex = text == "W" ? "W" : "M"; break;
            case 31: TakeAddress(text, s.StatsLine, s.StatsAddress); break;
            default: break;   // labels
        }
    }
    // True only for a line that is exactly the one on-byte. Any other content reads as off.
    s.SaveAsGif = line(33) == std::string_view(&OnGifByte, 1);
    TakeInRange(line(34), 1, 2, s.GifCapture);
    TakeInRange(line(35), 10, 5000, s.GifDelay);
    return s;
}

// Writes the lines in the order ReadSettingsText expects. Every value passes through OneLine, so
// the file always has the same line count, each line ending in CR LF.
std::string BuildSettingsText(const TSettings& s) {
    std::string out;
    const auto put = [&](std::string_view text) {
        out += OneLine(text);
        out += "\r\n";
    };
    put(Labels[0]);
    put(FlagsLine(s));
    put(Labels[1]);
    put(std::to_string(s.CardStyle));
    put(Labels[2]);
    put(TwoDigits(s.BackStyle) + (s.BackChange ? "1" : "0"));
    put(Labels[3]);
    put(std::string(s.AcePoints == 11 ? "2" : "1") + "#####");
    put(Labels[4]);
    put(s.DecorFontName);
    put(s.TextFontName);
    put(s.FixedFontSmall);
    put(s.FixedFontLarge);
    put(std::to_string(s.DecorFontPct));
    put(std::to_string(s.TextFontPct));
    put(std::to_string(s.FixedFontSmallPct));
    put(std::to_string(s.FixedFontLargePct));
    put(Labels[5]);
    put(s.LanAddress);
    put(s.LanPort);
    put(Labels[6]);
    // A colour outside 0..9 is written as '0'.
    put(TwoDigits(s.BgTexture) + static_cast<char>('0' + (s.BgColour >= 0 && s.BgColour <= 9 ? s.BgColour : 0)));
    put(Labels[7]);
    put(s.PlayerName);
    put(Labels[8]);
    put(s.WorldRecordsLine);
    put(s.TopNick);
    put(s.TopCountry);
    put(s.TopCity);
    put(s.TopSex);
    put(s.StatsLine);
    put(Labels[9]);
    put(std::string(1, s.SaveAsGif ? OnGifByte : OffGifByte));
    put(std::to_string(s.GifCapture));
    put(std::to_string(s.GifDelay));
    return out;
}

TSettings LoadSettings(const std::filesystem::path& file) {
    // Discards the load state, so a damaged file is not reported here.
    return LoadSettingsFile(file).Settings;
}

bool SettingsTextIntact(std::string_view bytes) {
    const auto lines = text::SplitLines(bytes);
    std::size_t count = lines.size();
    // The last line's CR LF leaves one empty piece behind it.
    constexpr auto expected = static_cast<std::size_t>(SettingsLineCount);
    // For example, 35 lines each ending in CR LF split into 36 pieces with an empty last one,
    // which counts as 35.
    if (count == expected + 1 && lines.back().empty()) {
        --count;
    }
    if (count != expected) {
        return false;
    }
    const auto line = [&](int n) { return lines[static_cast<std::size_t>(n - 1)]; };
    constexpr int LabelLines[] = {1, 3, 5, 7, 9, 18, 21, 23, 25, 32};
    for (std::size_t k = 0; k < Labels.size(); ++k) {
        if (line(LabelLines[k]) != Labels[k]) {
            return false;
        }
    }
    if (line(2).size() < FlagCount || line(6).size() < 3) {
        return false;
    }
    for (int n = 10; n <= 31; ++n) {
        const bool passes = n <= 13 ? line(n).size() > 1 : (n == 24 || !line(n).empty());
        if (!passes) {
            return false;
        }
    }
    return true;
}

TSettingsLoad LoadSettingsFile(const std::filesystem::path& file) {
    TSettingsLoad load;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        // A missing file returns the default TSettingsLoad unchanged.
        return load;
    }
    // A file held open by another program for a moment gets a second try.
    auto bytes = paths::ReadWholeFile(file);
    if (!bytes) {
        bytes = paths::ReadWholeFile(file);
    }
    if (!bytes) {
        load.State = SettingsFileState::Damaged;
        return load;
    }
    load.Settings = ReadSettingsText(*bytes);
    // The settings are read even from text judged damaged, so the caller gets every value that
    // could be taken.
    load.State = SettingsTextIntact(*bytes) ? SettingsFileState::Read : SettingsFileState::Damaged;
    return load;
}

bool SaveSettings(const std::filesystem::path& file, const TSettings& settings) {
    const std::string text = BuildSettingsText(settings);
    // The second write runs only if the first one fails.
    return paths::WriteFileAtomic(file, text) || paths::WriteFileAtomic(file, text);
}

}  // namespace settings
