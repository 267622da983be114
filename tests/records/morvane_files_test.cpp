/*
 * Tests the files tool's commands by calling each one in-process with string streams, then
 * checking the exit code, standard output and error output; one more test runs the built
 * executable. Each fixture test gets a fresh temporary directory. The library's own writers create
 * settings, club and history files there before the matching command reads them back. The exit
 * codes these tests expect are 0 for success, 1 for a file that cannot be read or written, and 2
 * for bad arguments; each failing call also writes exactly one error line.
 */
#include "morvane-files/files_commands.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>

#include "paths/atomic_file.h"
#include "records/history.h"
#include "settings/settings.h"

namespace {

namespace fs = std::filesystem;

// Folder of shipped club files, given at build time, so the club checks read real files rather
// than ones made by the test.
const fs::path Shipped = MORVANE_SHIPPED_CLUBS;

struct Output {
    int code;
    std::string out;
    std::string err;
};

// Captures both streams into strings so that a test can compare whole outputs and count error
// lines without touching the real console.
Output Invoke(int (*command)(const std::vector<std::string>&, std::ostream&, std::ostream&),
           std::vector<std::string> args) {
    std::ostringstream out, err;
    const int code = command(args, out, err);
    return {code, out.str(), err.str()};
}

class FilesTool : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test binaries running side by side apart; removing it
        // first clears anything an earlier process with the same id left behind.
        dir = fs::temp_directory_path() / ("morvane-files-tool-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(FilesTool, SettingsArePrintedAfterTheReadingRules) {
    settings::TSettings s;
    s.LangId = 12;
    s.MusicOn = false;
    // The name is stored as raw bytes, and the expected line holds different bytes, so the check
    // shows that the command converts the stored name instead of copying it through.
    s.PlayerName = "\xC8\xE2\xE0\xED";
    s.SaveAsGif = true;
    const fs::path file = dir / "Morvane.ini";
    ASSERT_TRUE(settings::SaveSettings(file, s));
    const auto r = Invoke(filestool::RunSettingsCommand, {file.string()});
    EXPECT_EQ(r.code, 0);
    for (const char* line : {"LangId=12\n", "SoundOn=1\n", "MusicOn=0\n", "PlayerName=Иван\n",
                             "SaveAsGif=1\n", "GifDelay=1000\n", "TopCountry=1-001\n",
                             "WorldRecordsAddress=http://127.0.0.1:25661/\n", "BackChange=0\n"}) {
        EXPECT_NE(r.out.find(line), std::string::npos) << line;
    }
    // The count fixes the full number of printed lines, so adding or dropping a printed setting
    // fails here even when every line checked above is still present.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 49);

    const fs::path defaults = dir / "defaults.ini";
    EXPECT_EQ(Invoke(filestool::RunSettingsCommand, {"--defaults", defaults.string()}).code, 0);
    // The defaults written by the command must load back equal to a default-built settings value.
    EXPECT_EQ(settings::LoadSettings(defaults), settings::TSettings{});
}

TEST_F(FilesTool, ClubIsShownWithItsValidity) {
    const auto good = Invoke(filestool::RunClubCommand, {(Shipped / "Morvane.clb").string()});
    EXPECT_EQ(good.code, 0);
    // The validity verdict must be the first line, ahead of every field.
    EXPECT_EQ(good.out.substr(0, good.out.find('\n')), "valid=1");
    EXPECT_NE(good.out.find("label=MVC\n"), std::string::npos);
    EXPECT_NE(good.out.find("member5=free\n"), std::string::npos);
    EXPECT_NE(good.out.find("champion1=Rosalind Fairweather; score 320\n"), std::string::npos);
    EXPECT_NE(good.out.find("champion10="), std::string::npos);

    std::string bytes = *paths::ReadWholeFile(Shipped / "Morvane.net");
    // Flips one bit of a copy of a shipped file. The command still exits 0 because it read the
    // file, and it reports the failed check in its first line instead.
    bytes[200] ^= 1;
    ASSERT_TRUE(paths::WriteFileAtomic(dir / "Morvane.net", bytes));
    const auto bad = Invoke(filestool::RunClubCommand, {(dir / "Morvane.net").string()});
    EXPECT_EQ(bad.code, 0);
    EXPECT_EQ(bad.out.substr(0, bad.out.find('\n')), "valid=0 (the sums do not match the file, line 17)");
}

TEST_F(FilesTool, HistoryFilesAreListedAndShown) {
    const fs::path folder = dir / "History";
    // The two records trace to the output below: 3, 45, 1.5 and 0 print as games=3 result=45
    // rating=1,50 type=Local, and 1, -20, -0.25 and 3 print as games=1 result=-20 rating=-0,25
    // type=Net. The rating is printed with two decimals and a comma.
    const records::HisStr entries[] = {{"Ann", 3, 45, 1.5, 0}, {"Ann/Bob/Cid", 1, -20, -0.25, 3}};
    ASSERT_TRUE(records::AppendHistory(folder, "Morvane", entries, {"10:30", "01.02.2025"}).Saved);
    const auto list = Invoke(filestool::RunHistoryCommand, {folder.string()});
    EXPECT_EQ(list.code, 0);
    EXPECT_EQ(list.out, "file=1 valid=1 records=2\n");
    const auto shown = Invoke(filestool::RunHistoryCommand, {folder.string(), "--show", "1"});
    EXPECT_EQ(shown.code, 0);
    EXPECT_EQ(shown.out,
              "record=1 time=10:30 date=01.02.2025 player=Ann games=3 result=45 rating=1,50 type=Local\n"
              "record=2 time=10:30 date=01.02.2025 player=Ann/Bob/Cid games=1 result=-20 rating=-0,25 type=Net\n");
    // Only one history file exists, so asking for the second one is a read failure (1) rather than
    // a usage error.
    EXPECT_EQ(Invoke(filestool::RunHistoryCommand, {folder.string(), "--show", "2"}).code, 1);
}

TEST_F(FilesTool, BadArgumentsAndUnreadableFiles) {
    struct Case {
        int (*command)(const std::vector<std::string>&, std::ostream&, std::ostream&);
        std::vector<std::string> args;
        int code;
    };
    const std::string missing = (dir / "none").string();
    const Case cases[] = {
        {filestool::RunSettingsCommand, {}, 2},
        {filestool::RunSettingsCommand, {"a", "b"}, 2},
        {filestool::RunSettingsCommand, {"--defaults"}, 2},
        {filestool::RunSettingsCommand, {missing}, 1},
        {filestool::RunSettingsCommand, {dir.string()}, 1},
        {filestool::RunSettingsCommand, {"--defaults", (dir / "no" / "such" / "x.ini").string()}, 1},
        {filestool::RunClubCommand, {}, 2},
        {filestool::RunClubCommand, {missing}, 1},
        {filestool::RunHistoryCommand, {}, 2},
        {filestool::RunHistoryCommand, {dir.string(), "--show"}, 2},
        {filestool::RunHistoryCommand, {dir.string(), "--show", "0"}, 2},
        {filestool::RunHistoryCommand, {dir.string(), "--show", "x"}, 2},
        {filestool::RunHistoryCommand, {dir.string(), "--all"}, 2},
        {filestool::RunHistoryCommand, {missing}, 1},
    };
    for (const auto& c : cases) {
        const auto r = Invoke(c.command, c.args);
        // Printing the arguments tells which case failed, since every case shares this loop.
        EXPECT_EQ(r.code, c.code) << testing::PrintToString(c.args);
        // A failing command must print nothing on standard output and exactly one line on the
        // error stream.
        EXPECT_TRUE(r.out.empty());
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

TEST(FilesToolExecutable, ExitCodes) {
    const std::string exe = MORVANE_FILES_EXE;
    const auto status = [&](const std::string& args) {
        const int raw = std::system((exe + " " + args + " >/dev/null 2>&1").c_str());
        // A run ended by a signal has no exit status, so it maps to -1, which fails every
        // expectation below.
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    };
    EXPECT_EQ(status(""), 2);
    EXPECT_EQ(status("nonsense"), 2);
    EXPECT_EQ(status("settings"), 2);
    EXPECT_EQ(status("settings /nonexistent/Morvane.ini"), 1);
    // The path is quoted so that the shell passes it as one argument.
    EXPECT_EQ(status("club '" + (Shipped / "Morvane.clb").string() + "'"), 0);
}

}  // namespace
