/*
 * Tests the main settings file, a fixed 35-line CR LF text whose labels, packed flag lines, font
 * names, network fields, background, player name, world-top-ten fields and GIF options each sit at
 * a fixed line. BuildSettingsText writes this text and ReadSettingsText parses it. SaveSettings
 * and LoadSettings wrap the two around a file on disk, and LoadSettingsFile also reports whether
 * the file was missing, read whole or damaged. The helpers split a built text into lines, replace
 * one line and join it again. This lets each test damage a single position and check which fields
 * keep their defaults, which values are range-checked and where a failed length check stops
 * reading.
 */
#include "settings/settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <vector>

#include "../paths/file_size_limit.h"
#include "paths/atomic_file.h"
#include "settings/service_address.h"

namespace {

namespace fs = std::filesystem;
using settings::TSettings;

// Splits only on CR LF pairs, so a lone CR stays inside its line. For "a\r\nb\r\n": end=1 pushes
// "a" and start becomes 3, then end=4 pushes "b" and start becomes 6, the text size, so no empty
// last element is added. Empty text gives no lines.
std::vector<std::string> SplitCrLf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// Appends CR LF after every line, so joining the split of a built text gives back the same bytes;
// an empty vector gives an empty text.
std::string JoinCrLf(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) {
        text += line + "\r\n";
    }
    return text;
}

// A file written from `base` with line n (1-based) replaced.
std::string WithLine(const TSettings& base, int n, const std::string& line) {
    // The index is not checked, so n must lie within the 35 lines a built text has.
    auto lines = SplitCrLf(settings::BuildSettingsText(base));
    lines[static_cast<std::size_t>(n - 1)] = line;
    return JoinCrLf(lines);
}

// The two enciphered lines are made from their addresses so each address and line pair agrees, as
// the reader would produce it; a whole-struct comparison checks both members.
TSettings EveryFieldChanged() {
    TSettings s;
    s.LangId = 12;
    s.SoundOn = false;
    s.MusicOn = true;
    s.GifAnimation = false;
    s.FlyCards = false;
    s.ClubSortMode = 2;
    s.NetMode = true;
    s.CustomCursor = false;
    s.FlySpeed = 6;
    s.WindowSize = 5;
    s.StatsInstallCounted = false;
    s.StatsLikeGiven = false;
    s.RadioListFromServer = false;
    s.CaptionColour = 8;
    s.NewButtons = true;
    s.DialogDesign4 = true;
    s.DialogDesign = 3;
    s.MenuDesign = 1;
    s.TableDesign = 1;
    s.BurstOnButtons = false;
    s.BurstOnCards = false;
    s.CardStyle = 47;
    s.BackStyle = 12;
    s.BackChange = true;
    s.AcePoints = 11;
    s.DecorFontName = "DejaVu Sans";
    s.TextFontName = "Liberation Serif";
    s.FixedFontSmall = "Terminus";
    s.FixedFontLarge = "Liberation Mono";
    s.DecorFontPct = 90;
    s.TextFontPct = 110;
    s.FixedFontSmallPct = 80;
    s.FixedFontLargePct = 125;
    s.LanAddress = "192.168.1.20";
    s.LanPort = "26000";
    s.BgTexture = 10;
    s.BgColour = 6;
    s.PlayerName = "\xC8\xE2\xE0\xED";   // "Иван"
    s.WorldRecordsAddress = "http://records.example.org:8080/";
    s.WorldRecordsLine = settings::EncipherAddress(s.WorldRecordsAddress);
    s.TopNick = "Pathfinder12";
    s.TopCountry = "6-054";
    s.TopCity = "\xCD\xEE\xE2\xEE\xF1\xE8\xE1\xE8\xF0\xF1\xEA";   // "Новосибирск"
    s.TopSex = "W";
    s.StatsAddress = "http://stats.example.org/";
    s.StatsLine = settings::EncipherAddress(s.StatsAddress);
    s.SaveAsGif = true;
    s.GifCapture = 2;
    s.GifDelay = 250;
    return s;
}

// Same temporary directory scheme as the extra settings fixture, with the main file name.
class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("morvane-settings-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "Morvane.ini";
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
    fs::path file;
};

TEST_F(SettingsFile, EveryFieldSurvivesSaveAndLoad) {
    const TSettings changed = EveryFieldChanged();
    ASSERT_NE(changed, TSettings{});
    ASSERT_TRUE(settings::SaveSettings(file, changed));
    EXPECT_EQ(settings::LoadSettings(file), changed);

    // Saving the defaults over the changed file checks that an overwrite replaces every field
    // rather than merging with the old values.
    ASSERT_TRUE(settings::SaveSettings(file, TSettings{}));
    EXPECT_EQ(settings::LoadSettings(file), TSettings{});
}

TEST_F(SettingsFile, LoadSaysWhetherTheFileWasWholeMissingOrDamaged) {
    using settings::SettingsFileState;
    // Checked before anything is written, so the directory holds no file yet.
    EXPECT_EQ(settings::LoadSettingsFile(file).State, SettingsFileState::Missing);

    const TSettings changed = EveryFieldChanged();
    const auto good = SplitCrLf(settings::BuildSettingsText(changed));
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        SettingsFileState state;
    };
    auto shortFile = good;
    shortFile.pop_back();
    auto badLabel = good;
    badLabel[8] = "<# Fnts>";
    auto emptyFont = good;
    emptyFont[10] = "";
    auto shortBack = good;
    shortBack[5] = "07";
    auto longer = good;
    longer.push_back("extra");
    // The empty case writes an empty file, which counts as damaged rather than missing because the
    // file exists.
    const Case cases[] = {
        {"whole", good, SettingsFileState::Read},
        {"a line short", shortFile, SettingsFileState::Damaged},
        {"a label changed", badLabel, SettingsFileState::Damaged},
        {"a font name emptied", emptyFont, SettingsFileState::Damaged},
        {"back line cut", shortBack, SettingsFileState::Damaged},
        {"a line too many", longer, SettingsFileState::Damaged},
        {"nothing", {}, SettingsFileState::Damaged},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(paths::WriteFileAtomic(file, JoinCrLf(c.lines)));
        const auto load = settings::LoadSettingsFile(file);
        EXPECT_EQ(load.State, c.state) << c.what;
        // Whatever the state, the values are what the reader takes.
        EXPECT_EQ(load.Settings, settings::ReadSettingsText(JoinCrLf(c.lines))) << c.what;
    }
}

TEST(SettingsText, EveryLanguageAndSoundChoiceReadsBack) {
    // Covers 21 languages, 0 to 20, each with all four sound and music combinations.
    for (int lang = 0; lang <= 20; ++lang) {
        for (const bool sound : {false, true}) {
            for (const bool music : {false, true}) {
                TSettings s;
                s.LangId = lang;
                s.SoundOn = sound;
                s.MusicOn = music;
                EXPECT_EQ(settings::ReadSettingsText(settings::BuildSettingsText(s)), s)
                    << lang << sound << music;
            }
        }
    }
}

TEST(SettingsText, DefaultFileIsWrittenByteForByte) {
    const std::string line26 = settings::EncipherAddress(settings::DefaultServiceAddress);
    const std::string expected =
        "<# General>\r\n"
        "011110141RL010020011\r\n"
        "<# Cards>\r\n0\r\n"
        "<# Decks>\r\n000\r\n"
        "<# Individual>\r\n1#####\r\n"
        "<# Fonts>\r\nComic Sans MS\r\nComic Sans MS\r\nFixedSys\r\nCourier New\r\n"
        "100\r\n100\r\n100\r\n100\r\n"
        "<# IP & Port>\r\n127.0.0.1\r\n25666\r\n"
        "<# Background>\r\n020\r\n"
        "<# Name Of Player>\r\n\r\n"
        "<# World Top Ten>\r\n" + line26 + "\r\nIncognito\r\n1-001\r\nMoscow\r\nM\r\n" + line26 + "\r\n"
        "<# Save Games as GIF>\r\n\xEB\r\n1\r\n1000\r\n";
    EXPECT_EQ(settings::BuildSettingsText(TSettings{}), expected);
}

TEST(SettingsText, PackedLinesAreWrittenAsTheTablesSay) {
    struct Case { int back; bool change; int texture; int colour; int lang; const char* line6;
                  const char* line22; char lang0; };
    const Case cases[] = {
        {7, true, 10, 6, 12, "071", "106", 'c'},
        {12, false, 3, 0, 20, "120", "030", 'k'},
        {0, false, 99, 9, 9, "000", "999", '9'},
    };
    for (const auto& c : cases) {
        TSettings s;
        s.BackStyle = c.back;
        s.BackChange = c.change;
        s.BgTexture = c.texture;
        s.BgColour = c.colour;
        s.LangId = c.lang;
        const auto lines = SplitCrLf(settings::BuildSettingsText(s));
        ASSERT_EQ(lines.size(), 35u);
        EXPECT_EQ(lines[5], c.line6);
        EXPECT_EQ(lines[21], c.line22);
        EXPECT_EQ(lines[1][0], c.lang0);
        const TSettings back = settings::ReadSettingsText(JoinCrLf(lines));
        EXPECT_EQ(back.BackStyle, c.back);
        EXPECT_EQ(back.BackChange, c.change);
        EXPECT_EQ(back.BgTexture, c.texture);
        EXPECT_EQ(back.BgColour, c.colour);
        EXPECT_EQ(back.LangId, c.lang);
    }
}

// A file one line short is rejected whole: every field returns to its default, even the lines that
// were intact.
TEST(SettingsText, ShortFileIsIgnoredAsAWhole) {
    TSettings s = EveryFieldChanged();
    s.WindowSize = 3;
    auto lines = SplitCrLf(settings::BuildSettingsText(s));
    lines.pop_back();
    EXPECT_EQ(settings::ReadSettingsText(JoinCrLf(lines)), TSettings{});
    EXPECT_EQ(settings::ReadSettingsText(JoinCrLf(lines)).WindowSize, 1);
    EXPECT_EQ(settings::ReadSettingsText(""), TSettings{});
}

// A CR alone inside a text line (an edited file) is read as the space it
// is written back as, so a file read and saved reads the same again.
TEST(SettingsText, ALoneCarriageReturnInsideATextReadsAsItIsWritten) {
    struct Case { int line; std::string text; };
    const Case cases[] = {{10, "Comic\rSans"}, {19, "127.0.0.1\r\x02x"}, {24, "Ann\rBob"}, {29, "Mos\rcow"}};
    for (const Case& c : cases) {
        const TSettings read = settings::ReadSettingsText(WithLine(TSettings{}, c.line, c.text));
        const std::string written = settings::BuildSettingsText(read);
        EXPECT_EQ(SplitCrLf(written).size(), 35u) << "line " << c.line;
        EXPECT_EQ(settings::ReadSettingsText(written), read) << "line " << c.line;
    }
}

TEST(SettingsText, FlagCharactersAreReadOneByOne) {
    struct Case { const char* line2; TSettings (*expect)(); };
    const Case cases[] = {
        // A lone language digit: position 1 missing, so sound and music stay on.
        {"3", [] { TSettings s; s.LangId = 3; return s; }},
        {"c", [] { TSettings s; s.LangId = 12; return s; }},
        {"z2", [] { TSettings s; s.MusicOn = false; return s; }},
        {"09", [] { TSettings s; return s; }},          // bad sound character: defaults
        // Unknown characters keep defaults; flags 9..11 are set only by their letters.
        {"0x??x?x97X?1?xx9xxxx", [] {
             TSettings s;
             s.StatsInstallCounted = false;
             s.StatsLikeGiven = false;
             s.RadioListFromServer = false;
             return s;
         }},
        // Caption colours beyond the eight that exist are not taken.
        {"011110141RL090020011", [] { TSettings s; return s; }},
        {"011110141RL080020011", [] { TSettings s; s.CaptionColour = 8; return s; }},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(settings::ReadSettingsText(WithLine(TSettings{}, 2, c.line2)), c.expect())
            << c.line2;
    }
}

TEST(SettingsText, LengthTestsStopReading) {
    // After a length check fails, that field and every later one keep their defaults, while
    // earlier fields keep the values read.
    const TSettings changed = EveryFieldChanged();
    {
        // A back-style line of two characters: everything from line 8 on keeps its default.
        const TSettings s = settings::ReadSettingsText(WithLine(changed, 6, "12"));
        EXPECT_EQ(s.LangId, changed.LangId);
        EXPECT_EQ(s.CardStyle, changed.CardStyle);
        EXPECT_EQ(s.BackStyle, 0);
        EXPECT_EQ(s.AcePoints, 1);
        EXPECT_EQ(s.DecorFontName, "Comic Sans MS");
        EXPECT_FALSE(s.SaveAsGif);
    }
    {
        // A one-character font name stops at line 11.
        const TSettings s = settings::ReadSettingsText(WithLine(changed, 11, "X"));
        EXPECT_EQ(s.AcePoints, 11);
        EXPECT_EQ(s.DecorFontName, changed.DecorFontName);
        EXPECT_EQ(s.TextFontName, "Comic Sans MS");
        EXPECT_EQ(s.TopNick, "Incognito");
        EXPECT_EQ(s.GifDelay, 1000);
    }
    {
        // An empty port line stops at line 20; an empty label would too.
        const TSettings s = settings::ReadSettingsText(WithLine(changed, 20, ""));
        EXPECT_EQ(s.LanAddress, changed.LanAddress);
        EXPECT_EQ(s.LanPort, "25666");
        EXPECT_EQ(s.BgTexture, 2);
        EXPECT_EQ(settings::ReadSettingsText(WithLine(changed, 25, "")).TopNick, "Incognito");
    }
    {
        // An empty player name is a name like any other; reading goes on.
        TSettings noName = changed;
        noName.PlayerName.clear();
        EXPECT_EQ(settings::ReadSettingsText(settings::BuildSettingsText(noName)), noName);
    }
}

TEST(SettingsText, ValuesOutOfTheirRangeKeepDefaults) {
    const TSettings defaults;
    struct Case { int line; std::string text; bool (*check)(const TSettings&); };
    // Lines here are 1-based as WithLine takes them.
    const Case cases[] = {
        {4, "48", [](const TSettings& s) { return s.CardStyle == 0; }},
        {4, "x", [](const TSettings& s) { return s.CardStyle == 0 && s.DecorFontName == "Comic Sans MS"; }},
        {6, "131", [](const TSettings& s) { return s.BackStyle == 0 && s.BackChange; }},
        {8, "2", [](const TSettings& s) { return s.AcePoints == 11; }},
        {8, "3#####", [](const TSettings& s) { return s.AcePoints == 1; }},
        {14, "big", [](const TSettings& s) { return s.DecorFontPct == 100; }},
        {22, "2", [](const TSettings& s) { return s.BgTexture == 2 && s.BgColour == 0; }},
        {26, "not*base64", [](const TSettings& s) {
             return s.WorldRecordsAddress == settings::DefaultServiceAddress &&
                    s.WorldRecordsLine == settings::EncipherAddress(settings::DefaultServiceAddress);
         }},
        {27, "ABCDEFGHIJKLMNOP", [](const TSettings& s) { return s.TopNick == "ABCDEFGHIJKL"; }},
        {29, "Petropavlovsk-Kamchatsky", [](const TSettings& s) { return s.TopCity == "Petropavlovsk-K"; }},
        {30, "X", [](const TSettings& s) { return s.TopSex == "M"; }},
        {30, "W", [](const TSettings& s) { return s.TopSex == "W"; }},
        {34, "3", [](const TSettings& s) { return s.GifCapture == 1; }},
        {35, "9", [](const TSettings& s) { return s.GifDelay == 1000; }},
        {35, "5000", [](const TSettings& s) { return s.GifDelay == 5000; }},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(c.check(settings::ReadSettingsText(WithLine(defaults, c.line, c.text))))
            << "line " << c.line << " \"" << c.text << "\"";
    }
}

TEST(SettingsText, CountryCodesFollowTheContinentLists) {
    // A code is one continent digit 1 to 6, a hyphen and three digits from 001 up to that
    // continent's last number: 48, 51, 35, 14, 23 and 54 in turn. Any other code falls back to
    // "1-001".
    struct Case { const char* code; bool valid; };
    const Case cases[] = {
        {"1-001", true}, {"1-048", true}, {"1-049", false}, {"2-051", true}, {"2-052", false},
        {"3-035", true}, {"3-036", false}, {"4-014", true}, {"4-015", false}, {"5-023", true},
        {"5-024", false}, {"6-054", true}, {"6-055", false}, {"1-000", false}, {"7-001", false},
        {"0-001", false}, {"1-01", false}, {"1-0010", false}, {"1_001", false}, {"1-0a1", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(settings::IsValidCountryCode(c.code), c.valid) << c.code;
        const TSettings s = settings::ReadSettingsText(WithLine(TSettings{}, 28, c.code));
        EXPECT_EQ(s.TopCountry, c.valid ? std::string(c.code) : "1-001") << c.code;
    }
}

// Only this exact single byte turns GIF saving on; the default text writes "\xEB" on this line
// instead.
TEST(SettingsText, GifLineIsOnOnlyForTheSingleByteE8) {
    struct Case { std::string line; bool on; };
    const Case cases[] = {
        {"\xE8", true}, {"\xEB", false}, {"\xD0\xB8", false}, {"\xE8\xE8", false}, {"1", false}, {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(settings::ReadSettingsText(WithLine(TSettings{}, 33, c.line)).SaveAsGif, c.on);
    }
    TSettings on;
    on.SaveAsGif = true;
    EXPECT_EQ(SplitCrLf(settings::BuildSettingsText(on))[32], "\xE8");
}

// Each CR and LF in a text is written as a space, so "Ann\r\nBob" becomes "Ann  Bob" and the file
// stays 35 lines.
TEST(SettingsText, LineBreaksInsideTextsCannotShiftTheFile) {
    TSettings s;
    s.PlayerName = "Ann\r\nBob";
    const std::string text = settings::BuildSettingsText(s);
    EXPECT_EQ(SplitCrLf(text).size(), 35u);
    EXPECT_EQ(settings::ReadSettingsText(text).PlayerName, "Ann  Bob");
}

TEST_F(SettingsFile, MissingFileGivesDefaults) {
    EXPECT_EQ(settings::LoadSettings(dir / "none.ini"), TSettings{});
}

TEST_F(SettingsFile, FailedSaveKeepsTheOldFileAndSaysSo) {
    ASSERT_TRUE(settings::SaveSettings(file, EveryFieldChanged()));
    const auto before = paths::ReadWholeFile(file);
    {
        // While limit is in scope, the save must fail and leave the old bytes and loaded values as
        // they were.
        testsupport::FileSizeLimit limit(64);
        ASSERT_TRUE(limit.Active());
        EXPECT_FALSE(settings::SaveSettings(file, TSettings{}));
    }
    EXPECT_EQ(paths::ReadWholeFile(file), before);
    EXPECT_EQ(settings::LoadSettings(file), EveryFieldChanged());

    // A regular file used as a directory in the path makes the save fail.
    std::ofstream(dir / "plain") << "x";
    EXPECT_FALSE(settings::SaveSettings(dir / "plain" / "Morvane.ini", TSettings{}));
}

}  // namespace
