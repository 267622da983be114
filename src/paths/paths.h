// Where the program keeps its files. Every library asks here instead of
// building paths of its own, so one environment variable moves them all.
//
// The data folder is, in this order: $MORVANE_DATA_DIR when set; the folder
// of the running executable when it is writable (a portable install, and
// build/bin when run from a build); else $XDG_DATA_HOME/morvane/game/
// (~/.local/share/morvane/game/), created on demand and stocked with the
// shipped club files. Files shared by the maker's games ("..\name") live in
// the parent of the data folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace paths {

inline constexpr std::string_view SettingsFileName = "Morvane.ini";
inline constexpr std::string_view ComputerClubFileName = "Morvane.clb";
inline constexpr std::string_view NetClubFileName = "Morvane.net";
inline constexpr std::string_view HistoryFolderName = "History";
inline constexpr std::string_view GifFolderName = "GIFGame";
inline constexpr std::string_view DataDirVariable = "MORVANE_DATA_DIR";
// Held by the running copy of the program for as long as it runs.
inline constexpr std::string_view InstanceLockFileName = "Morvane.lock";

// What the choice of the data folder depends on; unset variables are nullopt
// (an empty variable counts as unset).
struct DataDirInputs {
    std::optional<std::string> overrideDir;   // $MORVANE_DATA_DIR
    std::filesystem::path exeDir;             // empty when unknown
    bool exeDirWritable = false;
    std::optional<std::string> xdgDataHome;
    std::optional<std::string> home;
};

// The decision alone, without touching the disk. Empty when no folder can be
// named (no executable folder, no XDG_DATA_HOME and no HOME).
std::filesystem::path ChooseDataDir(const DataDirInputs& inputs);

// The folder of the running executable (from /proc/self/exe); empty if unknown.
std::filesystem::path ExecutableDir();

// The data folder of this run, without a trailing separator. The folder is
// created if it is missing; the XDG folder also receives any shipped club
// file it lacks. Without an override the answer is worked out once a run.
std::filesystem::path DataDir();

std::filesystem::path ParentDir();
std::filesystem::path InDataDir(std::string_view name);
// "..\name": the parent folder holds files shared by the maker's games.
std::filesystem::path InParentDir(std::string_view name);
std::filesystem::path SettingsFile();
std::filesystem::path ComputerClubFile();
std::filesystem::path NetClubFile();
std::filesystem::path HistoryDir();
std::filesystem::path GifDir();

// Folders that may hold the club files as shipped, best first: the
// executable's folder and ../share/morvane beside it.
std::vector<std::filesystem::path> ShippedClubDirs();

// Copies each club file missing from `to` out of the first folder of `from`
// that has it. Never overwrites. Answers how many files were copied.
int CopyMissingClubFiles(const std::vector<std::filesystem::path>& from,
                         const std::filesystem::path& to);

}  // namespace paths
