// "Morvane.ini": every user choice that survives a restart. Not a key/value
// file: exactly 35 lines of code page 1251 text ended by CR LF, odd lines
// mostly fixed labels, even lines packed values. The layout is shared by the
// maker's family of card games; line 8 holds this game's rule options.
//
// Texts are kept as code page 1251 bytes, as they stand in the file.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace settings {

inline constexpr int SettingsLineCount = 35;

struct TSettings {
    // Line 2, the general flags, one character each.
    int LangId = 0;                   // 0..20 ("0".."9", "a".."k"); ten languages are used
    bool SoundOn = true;
    bool MusicOn = true;
    bool GifAnimation = true;         // menu and dialog animations
    bool FlyCards = true;
    int ClubSortMode = 1;             // 1 by score, 2 by rating
    bool NetMode = false;             // the last mode was network play
    bool CustomCursor = true;
    int FlySpeed = 4;                 // 1..6
    int WindowSize = 1;               // 1..5
    bool StatsInstallCounted = true;  // "R"
    bool StatsLikeGiven = true;       // "L"
    bool RadioListFromServer = true;  // stored inverted: "0" when set
    int CaptionColour = 1;            // 1..8
    bool NewButtons = false;
    bool DialogDesign4 = false;
    int DialogDesign = 2;             // 1..3
    int MenuDesign = 0;               // 0..1
    int TableDesign = 0;              // 0..1
    bool BurstOnButtons = true;
    bool BurstOnCards = true;

    int CardStyle = 0;                // 0..47
    int BackStyle = 0;                // 0..12
    bool BackChange = false;          // always back 7
    int AcePoints = 1;                // 1 or 11

    std::string DecorFontName = "Comic Sans MS";
    std::string TextFontName = "Comic Sans MS";
    std::string FixedFontSmall = "FixedSys";
    std::string FixedFontLarge = "Courier New";
    int DecorFontPct = 100;
    int TextFontPct = 100;
    int FixedFontSmallPct = 100;
    int FixedFontLargePct = 100;

    std::string LanAddress = "127.0.0.1";
    std::string LanPort = "25666";

    int BgTexture = 2;                // 0..99
    int BgColour = 0;                 // 0..9

    std::string PlayerName;

    // The two service lines are written back exactly as held; the readable
    // address beside each is derived from the line when it is read.
    std::string WorldRecordsLine;
    std::string WorldRecordsAddress;
    std::string TopNick = "Incognito";   // at most 12 characters
    std::string TopCountry = "1-001";    // continent digit, "-", three digits
    std::string TopCity = "Moscow";      // at most 15 characters
    std::string TopSex = "M";            // "M" or "W"
    std::string StatsLine;
    std::string StatsAddress;

    bool SaveAsGif = false;
    int GifCapture = 1;               // 1 main window, 2 the whole screen
    int GifDelay = 1000;              // milliseconds between frames, 10..5000

    TSettings();
    bool operator==(const TSettings&) const = default;
};

// Reading rules applied to the bytes of a settings file. A file of fewer
// than 35 lines leaves every default.
TSettings ReadSettingsText(std::string_view bytes);
// The 35 lines, each ended by CR LF.
std::string BuildSettingsText(const TSettings& settings);

// The defaults, then the file if it can be read.
TSettings LoadSettings(const std::filesystem::path& file);

// Whether the bytes are a whole settings file: 35 lines with every label in
// its place and every value line the reader takes. A file that fails here
// is read as far as it goes; the rest keeps the defaults.
bool SettingsTextIntact(std::string_view bytes);

enum class SettingsFileState { Read, Missing, Damaged };
struct TSettingsLoad {
    TSettings Settings;
    SettingsFileState State = SettingsFileState::Missing;
};
TSettingsLoad LoadSettingsFile(const std::filesystem::path& file);
// False when the file could not be written; the old file is then unchanged.
bool SaveSettings(const std::filesystem::path& file, const TSettings& settings);

// Whether a country code names a country of the continents' lists:
// continent 1..6, "-", a number from 001 up to the continent's count.
bool IsValidCountryCode(std::string_view code);

}  // namespace settings
