/*
 * TFileLock takes an exclusive flock on the lock file in its constructor and releases it in its
 * destructor. Held tells whether the constructor got the lock; LockFileFor turns Morvane.clb into
 * Morvane.clb.lock.
 */
#include "paths/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace paths {

namespace fs = std::filesystem;

TFileLock::TFileLock(const fs::path& lockFile, int timeoutMs) {
    // O_CLOEXEC keeps the lock's descriptor out of any program this process starts.
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Any other error gives up at once. With timeoutMs 0 the deadline has already passed, so
        // one failed try ends the wait and fd_ stays -1.
        if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= deadline) {
            ::close(fd);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    fd_ = fd;
}

TFileLock::~TFileLock() {
    if (fd_ >= 0) {
        ::flock(fd_, LOCK_UN);
        ::close(fd_);
    }
}

fs::path LockFileFor(const fs::path& file) {
    return file.parent_path() / (file.filename().string() + ".lock");
}

}  // namespace paths
