/*
 * Tests the extra settings file, a key=value text holding the computer strength and five on/off
 * play aids. A fixture gives each file test a fresh temporary directory, removed afterwards. The
 * text tests call ParseExtraSettings and FormatExtraSettings directly. They check that junk lines,
 * unknown keys and bad values leave the defaults, that the last valid line for a key wins, and
 * that formatted text parses back unchanged.
 */
#include "settings/extra_settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "paths/atomic_file.h"
#include "settings/settings.h"

namespace {

namespace fs = std::filesystem;
using settings::TExtraSettings;

// The directory name carries the process id so separate test processes never share it, and
// removing it before creating clears anything left by an earlier run.
class ExtraSettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("morvane-extra-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The name comes from the library constant, so these tests use the same file name the
        // reader and writer expect.
        file = dir / std::string(settings::ExtraSettingsFileName);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
    fs::path file;
};

TEST_F(ExtraSettingsFile, MissingFileGivesTheDefaults) {
    // Reading a missing file must return the defaults without creating the file, which the next
    // line checks.
    EXPECT_EQ(settings::ReadExtraSettings(file).ComputerStrength, "standard");
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(ExtraSettingsFile, EveryStrengthSurvivesWriteAndRead) {
    // "standard" comes last, so the file checked after the loop holds the default strength.
    for (const char* strength : {"easy", "expert", "standard"}) {
        TExtraSettings extra;
        extra.ComputerStrength = strength;
        ASSERT_TRUE(settings::WriteExtraSettings(file, extra));
        EXPECT_EQ(settings::ReadExtraSettings(file).ComputerStrength, strength);
    }
    // The exact bytes fix the key order, LF line ends and the "on" spelling written for all five
    // aids.
    EXPECT_EQ(paths::ReadWholeFile(file).value_or(""), "computer_strength=standard\n"
                                                       "play_log=on\nround_summary=on\nundo=on\nhints=on\nkeyboard_play=on\n");
}

TEST_F(ExtraSettingsFile, LeavesTheSettingsFileBesideItAlone) {
    // The main settings file sits in the same directory, so this checks byte for byte that writing
    // the extra file leaves it untouched.
    const fs::path ini = dir / "Morvane.ini";
    ASSERT_TRUE(settings::SaveSettings(ini, settings::TSettings{}));
    const std::string before = paths::ReadWholeFile(ini).value_or("");
    TExtraSettings extra;
    extra.ComputerStrength = "expert";
    ASSERT_TRUE(settings::WriteExtraSettings(file, extra));
    EXPECT_EQ(paths::ReadWholeFile(ini).value_or("?"), before);
    EXPECT_EQ(settings::LoadSettings(ini), settings::TSettings{});
}

TEST(ExtraSettingsText, JunkLinesAreSkipped) {
    struct Case { const char* text; const char* strength; };
    // A key without '=' is skipped rather than resetting the value, and a value with capitals or
    // punctuation is rejected.
    const Case cases[] = {
        {"computer_strength=expert\n", "expert"},
        {"computer_strength=easy", "easy"},                      // no final line end
        {"computer_strength = expert \r\n", "expert"},           // blanks and CR LF
        {"garbage\n\x01\x02\ncomputer_strength=easy\n", "easy"},
        {"colour=blue\ncomputer_strength=expert\nsound=1\n", "expert"},   // unknown keys
        {"computer_strength=\n", "standard"},                    // empty value
        {"computer_strength=Expert!\n", "standard"},             // not a word
        {"computer_strength=expert\ncomputer_strength\n", "expert"},
        {"computer_strength=expert\ncomputer_strength=easy\n", "easy"},   // the last one counts
        {"", "standard"},
        {"=\n==\n", "standard"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(settings::ParseExtraSettings(c.text).ComputerStrength, c.strength) << c.text;
    }
}

TEST(ExtraSettingsText, FormatReadsBack) {
    TExtraSettings extra;
    extra.ComputerStrength = "easy";
    EXPECT_EQ(settings::FormatExtraSettings(extra), "computer_strength=easy\nplay_log=on\nround_summary=on\nundo=on\nhints=on\nkeyboard_play=on\n");
    EXPECT_EQ(settings::ParseExtraSettings(settings::FormatExtraSettings(extra)).ComputerStrength, "easy");
}

TEST(ExtraSettingsText, PlayAidSwitches) {
    struct Case { const char* text; bool log, summary, undo, hints, keys; };
    // Only the exact lowercase words on and off, after blanks are trimmed, change a switch; no,
    // OFF and 0 leave it on.
    const Case cases[] = {
        {"", true, true, true, true, true},                                  // all on by default
        {"play_log=off\nundo=off\n", false, true, false, true, true},
        {"hints=off\r\nkeyboard_play = off \nround_summary=off", true, false, true, false, false},
        {"undo=no\nhints=OFF\nplay_log=0\n", true, true, true, true, true},   // only on and off count
        {"undo=off\nundo=on\n", true, true, true, true, true},              // the last one counts
    };
    for (const Case& c : cases) {
        const TExtraSettings extra = settings::ParseExtraSettings(c.text);
        EXPECT_EQ(extra.PlayLog, c.log) << c.text;
        EXPECT_EQ(extra.RoundSummary, c.summary) << c.text;
        EXPECT_EQ(extra.Undo, c.undo) << c.text;
        EXPECT_EQ(extra.Hints, c.hints) << c.text;
        EXPECT_EQ(extra.KeyboardPlay, c.keys) << c.text;
        // Format, parse and format again must give identical text, so the formatted form is a
        // fixed point of the reader.
        EXPECT_EQ(settings::FormatExtraSettings(settings::ParseExtraSettings(settings::FormatExtraSettings(extra))),
                  settings::FormatExtraSettings(extra));
    }
}

}  // namespace
