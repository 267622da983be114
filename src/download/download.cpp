/*
 * Fetches the numbered optional files over http or https with libcurl and stores each one
 * atomically. DownloadLibrary turns a number into a file name and URL and runs the window hooks
 * around DownloadFile. DownloadFile streams the body through WriteBody into a TTempFile beside the
 * target. It then judges the outcome in a fixed order: write failure, network failure, HTTP
 * status, empty body. Only when all of these pass does Commit rename the file over the target; on
 * every other path the TTempFile destructor deletes the partial file.
 */
#include "download/download.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <system_error>

#include "paths/paths.h"

namespace download {

namespace fs = std::filesystem;

namespace {

// Position 0 holds download number 1, so this order fixes the numbering.
constexpr std::array<std::string_view, DownloadFileCount> FileNames = {
    "QulCards06A.dll", "QulCards06B.dll", "QulBackG03.dll", "QulCalendar01.dll", "QulRadio.rad",
    "QulRadio02.dll",  "QulCVoice3.dll",  "QulCards06C.dll", "QulCGraph1.dll"};

void GlobalInit() {
    static std::once_flag once;
    // curl's global setup runs at most once per process, even when first downloads start on
    // several threads at once.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Shared with WriteBody through CURLOPT_WRITEDATA. WriteFailed lets DownloadFile report a disk
// error rather than the network error curl also returns after an aborted write.
struct TSink {
    int Fd = -1;
    std::uintmax_t Bytes = 0;
    bool WriteFailed = false;
};

std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<TSink*>(user);
    const std::size_t total = size * count;
    std::size_t done = 0;
    // write may take only part of a chunk or be interrupted, so it is repeated until the whole
    // chunk is on disk.
    while (done < total) {
        const ssize_t n = ::write(sink->Fd, data + done, total - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            sink->WriteFailed = true;
            return 0;   // stops the transfer
        }
        done += static_cast<std::size_t>(n);
    }
    sink->Bytes += total;
    // Returning the full count tells curl the chunk was taken; any other value aborts the
    // transfer.
    return total;
}

// Removes the temporary file unless it was renamed into place.
class TTempFile {
public:
    explicit TTempFile(const fs::path& target) {
        // The hidden temporary name sits in the target's own folder, so the later rename stays on
        // one file system. mkstemp replaces the X's, creates the file exclusively and returns -1
        // on failure.
        name_ = (target.parent_path() / ("." + target.filename().string() + ".part-XXXXXX")).string();
        fd_ = ::mkstemp(name_.data());
    }
    ~TTempFile() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        if (!kept_) {
            ::unlink(name_.c_str());
        }
    }
    TTempFile(const TTempFile&) = delete;
    TTempFile& operator=(const TTempFile&) = delete;

    int Fd() const { return fd_; }
    // Flushes, makes the file readable by all like any shared library, and
    // renames it over the target.
    bool Commit(const fs::path& target) {
        // close runs even after a failed chmod or fsync, and fd_ is cleared so the destructor does
        // not close the descriptor again. A failed rename leaves kept_ false, so the destructor
        // deletes the file.
        bool ok = ::fchmod(fd_, 0644) == 0 && ::fsync(fd_) == 0;
        ok = ::close(fd_) == 0 && ok;
        fd_ = -1;
        if (ok && ::rename(name_.c_str(), target.c_str()) == 0) {
            kept_ = true;
            return true;
        }
        return false;
    }

private:
    std::string name_;
    int fd_ = -1;
    bool kept_ = false;
};

// The settings every request shares: plain web addresses only (the server
// base comes from the settings file), a few redirects, both time limits.
void CommonOptions(CURL* curl, const std::string& url, const TDownloadOptions& options, char* errorText) {
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // Both the first request and every redirect are limited to http and https.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    // Time limits then work without signals.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.ConnectTimeout.count()));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(options.TotalTimeout.count()));
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
}

}  // namespace

std::optional<std::string_view> DownloadFileName(int which) {
    if (which < 1 || which > DownloadFileCount) {
        return std::nullopt;
    }
    return FileNames[static_cast<std::size_t>(which - 1)];
}

bool LibraryPresent(std::string_view fileName, const fs::path& dataDir, const fs::path& parentDir) {
    std::error_code ec;
    // The parent folder is checked first, and an error on either check counts as absent.
    return fs::exists(parentDir / fileName, ec) || fs::exists(dataDir / fileName, ec);
}

bool LibraryPresent(std::string_view fileName) {
    return LibraryPresent(fileName, paths::DataDir(), paths::ParentDir());
}

TDownloadResult DownloadFile(const std::string& url, const fs::path& target, const TDownloadOptions& options) {
    GlobalInit();
    TDownloadResult result;
    result.File = target;
    TTempFile temp(target);
    if (temp.Fd() < 0) {
        result.Status = DownloadStatus::WriteError;
        result.Error = "cannot create a file in " + target.parent_path().string() + ": " + std::strerror(errno);
        return result;
    }
    CURL* curl = curl_easy_init();
    if (!curl) {
        // The status stays NetworkError, and the temporary file is removed when temp goes out of
        // scope.
        result.Error = "no HTTP client";
        return result;
    }
    TSink sink{temp.Fd()};
    char errorText[CURL_ERROR_SIZE] = {};
    CommonOptions(curl, url, options, errorText);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    const CURLcode code = curl_easy_perform(curl);
    // The response code is read even after a failure; it stays 0 when no answer came.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.HttpCode);
    curl_easy_cleanup(curl);

    result.Bytes = sink.Bytes;
    // A failed write is tested first, because the write abort also makes curl_easy_perform fail.
    if (sink.WriteFailed) {
        result.Status = DownloadStatus::WriteError;
        result.Error = "cannot write " + target.string();
        return result;
    }
    if (code != CURLE_OK) {
        result.Status = DownloadStatus::NetworkError;
        result.Error = errorText[0] ? errorText : curl_easy_strerror(code);
        return result;
    }
    // Redirects are followed, so only the final answer's code counts.
    if (result.HttpCode != 200) {
        result.Status = DownloadStatus::HttpError;
        result.Error = "the server answered " + std::to_string(result.HttpCode);
        return result;
    }
    // No library is empty; an empty answer is a server fault, not a file.
    if (sink.Bytes == 0) {
        result.Status = DownloadStatus::HttpError;
        result.Error = "the server sent an empty file";
        return result;
    }
    if (!temp.Commit(target)) {
        result.Status = DownloadStatus::WriteError;
        result.Error = "cannot store " + target.string();
        return result;
    }
    result.Status = DownloadStatus::Saved;
    return result;
}

TDownloadResult DownloadLibrary(int which, const TDownloadOptions& options, const TDownloadHooks& hooks) {
    // BeforeStart and BeginWait run even for an unknown number. Finished always gets the outcome
    // before the cursor is restored and the buttons refreshed.
    if (hooks.BeforeStart) {
        hooks.BeforeStart();
    }
    TDownloadResult result;
    const auto name = DownloadFileName(which);
    if (hooks.BeginWait) {
        hooks.BeginWait();
    }
    if (!name) {
        result.Status = DownloadStatus::UnknownFile;
        result.Error = "no download number " + std::to_string(which);
    } else {
        std::string base = options.ServerBase;
        // Trailing slashes are stripped because DownloadPath starts with one, so a base ending in
        // two slashes still joins with a single slash.
        while (!base.empty() && base.back() == '/') {
            base.pop_back();
        }
        const fs::path folder = options.Folder.empty() ? paths::ParentDir() : options.Folder;
        result = DownloadFile(base + std::string(DownloadPath) + std::string(*name), folder / *name, options);
    }
    if (hooks.Finished) {
        hooks.Finished(result.Saved());
    }
    if (hooks.EndWait) {
        hooks.EndWait();
    }
    if (hooks.Refresh) {
        hooks.Refresh();
    }
    return result;
}

}  // namespace download
