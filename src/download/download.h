// Downloads of the optional files shared by the maker's games (card, back,
// background, calendar, radio, voice and graphics libraries) from the game
// service's download path into the parent folder of the data folder.
//
// A download blocks the caller, as every request of the program does, but
// never for long: connecting and the whole transfer have time limits. The
// file arrives under a temporary name beside its final place and is renamed
// only once complete, so a failed or cut download never leaves a broken
// library and never spoils one that was there before.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace download {

inline constexpr std::string_view DownloadPath = "/downloads/progr/cards/";
inline constexpr int DownloadFileCount = 9;

// The file of a download number 1..9 ("QulCards06A.dll" .. "QulCGraph1.dll");
// nullopt for any other number.
std::optional<std::string_view> DownloadFileName(int which);

// Present when "../name" (the parent folder) or the plain name in the data
// folder exists; the download buttons are enabled only while a file is absent.
bool LibraryPresent(std::string_view fileName);
bool LibraryPresent(std::string_view fileName, const std::filesystem::path& dataDir,
                    const std::filesystem::path& parentDir);

// What the window does around a download, called in this order: the click
// burst, the wait cursor, (the transfer), the sound ("WToMenK" when saved,
// "WWrongs" otherwise), the cursor restored, the download buttons refreshed.
// Every hook may be left empty.
struct TDownloadHooks {
    std::function<void()> BeforeStart;
    std::function<void()> BeginWait;
    std::function<void(bool saved)> Finished;
    std::function<void()> EndWait;
    std::function<void()> Refresh;
};

struct TDownloadOptions {
    // "http://host:port/" of the game service; the download path is added.
    std::string ServerBase;
    // Where the file is stored; the parent of the data folder unless set.
    std::filesystem::path Folder;
    std::chrono::milliseconds ConnectTimeout{10000};
    std::chrono::milliseconds TotalTimeout{180000};
};

enum class DownloadStatus {
    Saved,
    UnknownFile,    // not one of the nine numbers
    NetworkError,   // no connection, a cut transfer, a time limit
    HttpError,      // an answer other than 200, or an empty file
    WriteError,     // the folder cannot take the file
};

struct TDownloadResult {
    DownloadStatus Status = DownloadStatus::NetworkError;
    long HttpCode = 0;
    std::string Error;             // for the log; empty when saved
    std::filesystem::path File;    // the final place of the file
    std::uintmax_t Bytes = 0;
    bool Saved() const { return Status == DownloadStatus::Saved; }
};

// One URL into one file, atomically. The folder must exist.
TDownloadResult DownloadFile(const std::string& url, const std::filesystem::path& target,
                             const TDownloadOptions& options);

// DownloadLibrary(which): the file of number `which` from the download path
// of the server into the folder, with the hooks called around it.
TDownloadResult DownloadLibrary(int which, const TDownloadOptions& options,
                                const TDownloadHooks& hooks = {});

}  // namespace download
