// The news number and the chat board ("Qul Games Chat") of the game service,
// and the two small files in the parent folder that remember what this
// installation has seen. No Qt; the network routines block (windows call
// them off the GUI thread) and none throws.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "online/service_account.h"

namespace online {

inline constexpr std::string_view NewsFileName = "QulNewsQul.ini";
inline constexpr std::string_view ChatFileName = "QulChatQul.ini";
// Messages typed into the chat are at most this long.
inline constexpr int ChatTextLimit = 80;

// The three lines of the chat file.
struct TChatFile {
    long long Seen = 0;        // the number of the last message seen
    bool NewestLast = false;   // the newest message is drawn at the bottom
    bool AutoOpen = false;     // the chat opens by itself on a new message
};

// The seen news number; 0 when the file is missing or unreadable.
long long ReadNewsSeen(const std::filesystem::path& file);
bool WriteNewsSeen(const std::filesystem::path& file, long long number);
// Creates the file with "1", "0", "0" when it is missing; a file that cannot
// be read, or a line that is not a number, counts as 0 / off.
TChatFile ReadChatFile(const std::filesystem::path& file);
bool WriteChatFile(const std::filesystem::path& file, const TChatFile& chat);

// The news number of a page: the five characters after "QulNews" read as a
// number, 0 without the key or when they do not read as one.
long long NewsNumberOf(std::string_view page);

// Every byte outside the Latin letters, the digits, "!(),-.@_" and the
// Cyrillic letters of code page 1251 (with Ё and ё) becomes "_": spaces
// travel as "_".
std::string CleanChatText(std::string_view cp1251);
// How a cleaned text is shown: "_" as a space.
std::string ShownChatText(std::string_view text);
// The time stamp of a message: time, "_", date, "_", the cleaned product name.
std::string ChatStamp(std::string_view time, std::string_view date, std::string_view product = "Morvane");

// Downloads the news page; nullopt when it cannot be had.
std::optional<long long> ReadNewsNumber(const std::string& address);
// The ten newest messages, newest first; nullopt when the board cannot be read.
std::optional<std::array<TQulRecord, 10>> ReadChatBoard(const std::string& worldAddress);

// The author of a message: the passport of the settings.
struct TChatAuthor {
    std::string Nick, City, Country, Sex;
};
struct TChatSent {
    bool Ok = false;
    long long Number = 0;   // the number the message got
};
// Reads the newest number n and writes the message as number n + 1. `text`
// and `stamp` must be cleaned already.
TChatSent SendChatMessage(const std::string& worldAddress, const TChatAuthor& author, const std::string& stamp,
                          const std::string& text);

}  // namespace online
