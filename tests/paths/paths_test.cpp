/*
 * Tests how the data folder is picked as a pure function of its inputs. It then points the
 * data-folder override variable at a temporary folder named per process and checks every file and
 * folder path derived from it, and the copying of shipped club files. SetUp clears the folder and
 * sets the variable, and TearDown removes both. Each test therefore starts with the folder
 * missing, and DataDir must create it.
 */
#include "paths/paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// The inputs are given in the order override, executable folder, whether that folder is writable,
// XDG data home, and HOME. The override's trailing slash is expected to be dropped. A relative XDG
// value counts as absent. With neither an override, a usable executable folder nor HOME, the
// result is an empty path.
TEST(DataDir, ChoiceFollowsOverrideThenExecutableThenXdg) {
    struct Case {
        const char* name;
        paths::DataDirInputs inputs;
        fs::path expected;
    };
    const Case cases[] = {
        {"override wins", {"/data/x/", "/opt/game/bin", true, "/xdg", "/home/u"}, "/data/x"},
        {"writable executable folder", {std::nullopt, "/opt/game/bin", true, "/xdg", "/home/u"},
         "/opt/game/bin"},
        {"read-only install uses XDG", {std::nullopt, "/usr/bin", false, "/xdg", "/home/u"},
         "/xdg/morvane/game"},
        {"relative XDG is ignored", {std::nullopt, "/usr/bin", false, "rel", "/home/u"},
         "/home/u/.local/share/morvane/game"},
        {"no XDG falls back to HOME", {std::nullopt, "/usr/bin", false, std::nullopt, "/home/u"},
         "/home/u/.local/share/morvane/game"},
        {"nothing to go by", {std::nullopt, "", false, std::nullopt, std::nullopt}, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(paths::ChooseDataDir(c.inputs), c.expected) << c.name;
    }
}

class DataDirOverride : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running in parallel out of each other's folder.
        // remove_all also clears anything an earlier run with the same id left behind.
        root = fs::temp_directory_path() / ("morvane-paths-" + std::to_string(::getpid()));
        fs::remove_all(root);
        ::setenv("MORVANE_DATA_DIR", (root / "game").c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("MORVANE_DATA_DIR");
        fs::remove_all(root);
    }
    fs::path root;
};

TEST_F(DataDirOverride, NamesEveryFileAndTheParentFolder) {
    EXPECT_EQ(paths::DataDir(), root / "game");
    EXPECT_TRUE(fs::is_directory(root / "game"));   // created on demand
    EXPECT_EQ(paths::ParentDir(), root);
    EXPECT_EQ(paths::InParentDir("QulUser.qul"), root / "QulUser.qul");
    EXPECT_EQ(paths::SettingsFile(), root / "game" / "Morvane.ini");
    EXPECT_EQ(paths::ComputerClubFile(), root / "game" / "Morvane.clb");
    EXPECT_EQ(paths::NetClubFile(), root / "game" / "Morvane.net");
    EXPECT_EQ(paths::HistoryDir(), root / "game" / "History");
    EXPECT_EQ(paths::GifDir(), root / "game" / "GIFGame");
}

// Only the .clb file is missing from the game folder, so one file is copied. The .net file already
// there keeps its played text.
TEST_F(DataDirOverride, ShippedClubFilesAreCopiedOnlyWhereMissing) {
    const fs::path shipped = root / "shipped";
    const fs::path game = root / "game";
    fs::create_directories(shipped);
    fs::create_directories(game);
    std::ofstream(shipped / "Morvane.clb") << "shipped clb";
    std::ofstream(shipped / "Morvane.net") << "shipped net";
    std::ofstream(game / "Morvane.net") << "played net";

    // The source folders are tried in order and the first one does not exist, which must not count
    // as an error. A second call finds nothing missing and returns 0.
    EXPECT_EQ(paths::CopyMissingClubFiles({root / "absent", shipped}, game), 1);
    std::ifstream clb(game / "Morvane.clb");
    std::ifstream net(game / "Morvane.net");
    std::string clbText, netText;
    std::getline(clb, clbText);
    std::getline(net, netText);
    EXPECT_EQ(clbText, "shipped clb");
    EXPECT_EQ(netText, "played net");
    EXPECT_EQ(paths::CopyMissingClubFiles({shipped}, game), 0);
}

}  // namespace
