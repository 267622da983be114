/*
 * Reads and writes whole files with POSIX calls. WriteFileAtomic writes a hidden temporary file
 * beside the target, flushes it to disk and renames it over the target, so a reader sees either
 * the old bytes or the new ones. SetFileAside moves an unusable file to a timestamped name in the
 * same folder, using a hard link and unlink where it can.
 */
#include "paths/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <fstream>
#include <sstream>

namespace paths {

namespace fs = std::filesystem;

std::optional<std::string> ReadWholeFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // Only a read error fails; an empty file gives an empty string.
    if (in.bad()) {
        return std::nullopt;
    }
    return std::move(bytes).str();
}

namespace {

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        // write may store fewer bytes than asked, so the rest is sent again, and EINTR repeats the
        // same call.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

bool WriteFileAtomic(const fs::path& file, std::string_view bytes) {
    const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    // The temporary file sits in the target's own folder so that the rename stays on one file
    // system. For Morvane.ini it is .Morvane.ini.XXXXXX, with mkstemp filling in the Xs.
    std::string name = (dir / ("." + file.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        return false;
    }
    mode_t mode = 0644;
    struct stat old {};
    if (::stat(file.c_str(), &old) == 0) {
        // Keeps the replaced file's permission bits. mkstemp creates its file with mode 0600, so
        // fchmod is needed either way.
        mode = old.st_mode & 07777;
    }
    // fsync runs before the rename so the final name never points at unwritten data.
    bool ok = WriteAll(fd, bytes) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok && ::rename(name.c_str(), file.c_str()) == 0) {
        return true;
    }
    ::unlink(name.c_str());
    return false;
}

std::optional<fs::path> SetFileAside(const fs::path& file, std::string_view tag) {
    const std::time_t now = std::time(nullptr);
    std::tm when{};
    localtime_r(&now, &when);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &when);
    const std::string base = file.filename().string() + "." + std::string(tag) + "-" + stamp;
    for (int n = 1; n < 1000; ++n) {
        const fs::path aside = file.parent_path() / (n == 1 ? base : base + "-" + std::to_string(n));
        // link() refuses an existing name, so no kept file is ever replaced.
        if (::link(file.c_str(), aside.c_str()) == 0) {
            // The old name is removed only after the new link exists. If that removal fails, the
            // link is dropped so the file keeps a single name.
            if (::unlink(file.c_str()) == 0) {
                return aside;
            }
            ::unlink(aside.c_str());
            return std::nullopt;
        }
        if (errno != EEXIST) {
            // A file system without hard links: rename after checking the name is free.
            std::error_code ec;
            if (!fs::exists(aside, ec) && ::rename(file.c_str(), aside.c_str()) == 0) {
                return aside;
            }
            if (fs::exists(aside, ec)) {
                // A taken name moves on to the next number; if all 999 names are taken, the result
                // is nullopt.
                continue;
            }
            return std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace paths
