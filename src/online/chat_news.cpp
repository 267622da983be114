/*
 * Keeps the local record of the last seen news number and the chat settings, finds the news number
 * in a fetched page, and posts chat messages to the world record list. The local files hold whole
 * numbers, one per line and ended by CRLF; a line that is missing or is not a plain number reads
 * as 0. Chat text is cut down to a fixed set of characters, with every other byte turned into an
 * underscore, and underscores are shown as blanks. To send a message, the board is read first and
 * the message is written under the next number.
 */
#include "online/chat_news.h"

#include <cctype>
#include <vector>

#include "online/service_requests.h"
#include "paths/atomic_file.h"

namespace online {

namespace sc = servicecodec;

namespace {

// The lines of a small text file, line breaks of either kind.
std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : bytes) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (c != '\r') {
            line += c;
        }
    }
    // A last line with no line break is kept, but an empty piece after the final break is dropped,
    // so "5\r\n" gives the single line "5".
    if (!line.empty()) {
        lines.push_back(line);
    }
    return lines;
}

// A line read as a whole number; anything else is 0. Leading and trailing
// blanks are allowed, as an editor may leave them.
long long LineNumber(const std::vector<std::string>& lines, std::size_t i) {
    if (i >= lines.size()) {
        return 0;
    }
    const std::string& s = lines[i];
    std::size_t a = s.find_first_not_of(" \t");
    std::size_t b = s.find_last_not_of(" \t");
    // An empty line, or one holding only blanks, reads as 0.
    if (a == std::string::npos) {
        return 0;
    }
    const std::string t = s.substr(a, b - a + 1);
    // `digits` is where the digits start: 1 after a leading minus sign, 0 otherwise.
    std::size_t digits = t[0] == '-' ? 1 : 0;
    // A lone "-" or more than 12 digits reads as 0, which also keeps std::stoll from throwing or
    // overflowing; " 42 " trims to "42" and gives 42.
    if (digits == t.size() || t.size() - digits > 12) {
        return 0;
    }
    for (std::size_t k = digits; k < t.size(); ++k) {
        if (!std::isdigit(static_cast<unsigned char>(t[k]))) {
            return 0;
        }
    }
    return std::stoll(t);
}

// ASCII letters and digits, the listed punctuation signs and the code page 1251 letters are kept;
// a blank is not among them.
bool Allowed(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
        return true;
    }
    switch (c) {
        case '!': case '(': case ')': case ',': case '-': case '.': case '@': case '_':
            return true;
        default:
            break;
    }
    // Code page 1251: А..я at 0xC0..0xFF, Ё at 0xA8, ё at 0xB8.
    return c >= 0xC0 || c == 0xA8 || c == 0xB8;
}

}  // namespace

long long ReadNewsSeen(const std::filesystem::path& file) {
    const auto bytes = paths::ReadWholeFile(file);
    return bytes ? LineNumber(Lines(*bytes), 0) : 0;
}

bool WriteNewsSeen(const std::filesystem::path& file, long long number) {
    return paths::WriteFileAtomic(file, std::to_string(number) + "\r\n");
}

TChatFile ReadChatFile(const std::filesystem::path& file) {
    std::error_code ec;
    // The file is created with Seen 1 only when it surely does not exist; if that check itself
    // fails, the read below runs instead.
    if (!std::filesystem::exists(file, ec) && !ec) {
        TChatFile fresh;
        fresh.Seen = 1;
        WriteChatFile(file, fresh);
        return fresh;
    }
    TChatFile chat;
    const auto bytes = paths::ReadWholeFile(file);
    if (!bytes) {
        return chat;
    }
    const std::vector<std::string> lines = Lines(*bytes);
    chat.Seen = LineNumber(lines, 0);
    // A flag is on only when its line reads exactly 1; 0, a blank line or junk leaves it off.
    chat.NewestLast = LineNumber(lines, 1) == 1;
    chat.AutoOpen = LineNumber(lines, 2) == 1;
    return chat;
}

bool WriteChatFile(const std::filesystem::path& file, const TChatFile& chat) {
    return paths::WriteFileAtomic(file, std::to_string(chat.Seen) + "\r\n" + (chat.NewestLast ? "1" : "0") +
                                            "\r\n" + (chat.AutoOpen ? "1" : "0") + "\r\n");
}

long long NewsNumberOf(std::string_view page) {
    constexpr std::string_view key = "QulNews";
    const auto at = page.find(key);
    if (at == std::string_view::npos) {
        return 0;
    }
    // Exactly five digits must follow the key: "QulNews00042" gives 42, while fewer than five
    // characters or any non-digit gives 0.
    const std::string_view five = page.substr(at + key.size(), 5);
    if (five.size() < 5) {
        return 0;
    }
    long long n = 0;
    for (char c : five) {
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            return 0;
        }
        n = n * 10 + (c - '0');
    }
    return n;
}

std::string CleanChatText(std::string_view cp1251) {
    std::string out(cp1251);
    for (char& c : out) {
        if (!Allowed(static_cast<unsigned char>(c))) {
            c = '_';
        }
    }
    return out;
}

std::string ShownChatText(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // Underscores, including those the author typed, are shown as blanks.
        if (c == '_') {
            c = ' ';
        }
    }
    return out;
}

std::string ChatStamp(std::string_view time, std::string_view date, std::string_view product) {
    std::string stamp(time);
    stamp += '_';
    stamp += date;
    stamp += '_';
    stamp += CleanChatText(product);
    return stamp;
}

std::optional<long long> ReadNewsNumber(const std::string& address) {
    const TServiceAnswer answer = GetFile(address, 256 * 1024);
    // A failed read gives no value, while a page without a valid key gives 0, so callers can tell
    // the two cases apart.
    if (!answer.Ok) {
        return std::nullopt;
    }
    return NewsNumberOf(answer.Body);
}

std::optional<std::array<TQulRecord, 10>> ReadChatBoard(const std::string& worldAddress) {
    return ReadWorldRecords(worldAddress, identity::ChatListId);
}

TChatSent SendChatMessage(const std::string& worldAddress, const TChatAuthor& author, const std::string& stamp,
                          const std::string& text) {
    TChatSent sent;
    const auto board = ReadChatBoard(worldAddress);
    if (!board) {
        return sent;
    }
    // The score of the board's first record is taken as the current number n, and the message is
    // written as n + 1.
    const long long n = (*board)[0].Score;
    const TServiceAnswer answer =
        Post(worldAddress, sc::WriteWorldRecordRequest(identity::ChatListId, author.Nick, author.City,
                                                       author.Country, n + 1, author.Sex, stamp, text));
    // The send counts only when the post succeeds and ReadLastNumber finds a number in the reply;
    // otherwise the default TChatSent is returned.
    if (!answer.Ok || !sc::ReadLastNumber(answer.Body)) {
        return sent;
    }
    sent.Ok = true;
    sent.Number = n + 1;
    return sent;
}

}  // namespace online
