// Locks between copies of the program that share a data folder. A lock is an
// flock on a small companion file ("Morvane.clb.lock"): the files themselves
// are replaced by rename on every write, so they cannot carry a lock.
#pragma once

#include <filesystem>

namespace paths {

class TFileLock {
public:
    // Waits up to timeoutMs for the lock (0: one try only). The lock file is
    // created when missing and left in place afterwards.
    explicit TFileLock(const std::filesystem::path& lockFile, int timeoutMs = 5000);
    ~TFileLock();
    TFileLock(const TFileLock&) = delete;
    TFileLock& operator=(const TFileLock&) = delete;

    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// The companion lock file of a data file: "<file>.lock".
std::filesystem::path LockFileFor(const std::filesystem::path& file);

}  // namespace paths
