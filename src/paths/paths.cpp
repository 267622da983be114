/*
 * Picks the data folder and builds every file path from it. ChooseDataDir makes the decision alone
 * from a DataDirInputs record. ComputeDataDir fills that record from the process and the
 * environment, then creates the chosen folder and stocks it with club files. DataDir reads the
 * override variable on every call but works out the fallback only once per process, and the named
 * file functions join a name onto its answer.
 */
#include "paths/paths.h"

#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <system_error>

namespace paths {

namespace fs = std::filesystem;

namespace {

std::optional<std::string> Variable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    return std::string(value);
}

fs::path WithoutTrailingSeparator(fs::path dir) {
    // Drops one trailing separator: /a/b/ has an empty filename and becomes /a/b, while / stays as
    // it is.
    if (!dir.has_filename() && dir.has_parent_path() && dir != dir.root_path()) {
        dir = dir.parent_path();
    }
    return dir;
}

fs::path ComputeDataDir() {
    DataDirInputs inputs;
    inputs.exeDir = ExecutableDir();
    // The executable's folder counts only when this process may write to it.
    inputs.exeDirWritable = !inputs.exeDir.empty() && access(inputs.exeDir.c_str(), W_OK) == 0;
    inputs.xdgDataHome = Variable("XDG_DATA_HOME");
    inputs.home = Variable("HOME");
    fs::path dir = ChooseDataDir(inputs);
    // The executable's folder is used as it stands: it is neither created nor stocked from itself.
    if (dir.empty() || dir == inputs.exeDir) {
        return dir;
    }
    std::error_code ec;
    // Errors from create_directories go into ec and are not reported.
    fs::create_directories(dir, ec);
    CopyMissingClubFiles(ShippedClubDirs(), dir);
    return dir;
}

}  // namespace

fs::path ChooseDataDir(const DataDirInputs& inputs) {
    if (inputs.overrideDir) {
        return WithoutTrailingSeparator(*inputs.overrideDir);
    }
    if (!inputs.exeDir.empty() && inputs.exeDirWritable) {
        return WithoutTrailingSeparator(inputs.exeDir);
    }
    // XDG asks that a relative XDG_DATA_HOME be ignored.
    if (inputs.xdgDataHome && fs::path(*inputs.xdgDataHome).is_absolute()) {
        return fs::path(*inputs.xdgDataHome) / "morvane" / "game";
    }
    if (inputs.home) {
        return fs::path(*inputs.home) / ".local" / "share" / "morvane" / "game";
    }
    return {};
}

fs::path ExecutableDir() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) {
        return {};
    }
    return exe.parent_path();
}

fs::path DataDir() {
    // The override is read on every call, so it wins even after the cached answer exists, and its
    // folder is created each time.
    if (auto dir = Variable(std::string(DataDirVariable).c_str())) {
        std::error_code ec;
        fs::create_directories(*dir, ec);
        return WithoutTrailingSeparator(*dir);
    }
    static fs::path cached;
    static std::once_flag once;
    // call_once works out the fallback folder once, even when several threads ask at the same
    // time.
    std::call_once(once, [] { cached = ComputeDataDir(); });
    return cached;
}

fs::path ParentDir() {
    return DataDir().parent_path();
}

fs::path InDataDir(std::string_view name) {
    return DataDir() / fs::path(name);
}

fs::path InParentDir(std::string_view name) {
    return ParentDir() / fs::path(name);
}

fs::path SettingsFile() { return InDataDir(SettingsFileName); }
fs::path ComputerClubFile() { return InDataDir(ComputerClubFileName); }
fs::path NetClubFile() { return InDataDir(NetClubFileName); }
fs::path HistoryDir() { return InDataDir(HistoryFolderName); }
fs::path GifDir() { return InDataDir(GifFolderName); }

std::vector<fs::path> ShippedClubDirs() {
    const fs::path exeDir = ExecutableDir();
    if (exeDir.empty()) {
        return {};
    }
    // For an executable in /usr/bin, the second folder is /usr/share/morvane.
    return {exeDir, exeDir.parent_path() / "share" / "morvane"};
}

int CopyMissingClubFiles(const std::vector<fs::path>& from, const fs::path& to) {
    int copied = 0;
    for (const std::string_view name : {ComputerClubFileName, NetClubFileName}) {
        std::error_code ec;
        const fs::path target = to / fs::path(name);
        if (fs::exists(target, ec)) {
            continue;
        }
        for (const fs::path& dir : from) {
            const fs::path source = dir / fs::path(name);
            if (fs::is_regular_file(source, ec)) {
                // skip_existing leaves untouched a file that appeared after the check above.
                if (fs::copy_file(source, target, fs::copy_options::skip_existing, ec) && !ec) {
                    ++copied;
                }
                // The first folder that holds the file ends the search, even when the copy from it
                // failed.
                break;
            }
        }
    }
    return copied;
}

}  // namespace paths
