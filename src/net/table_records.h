// The 50-character records of an online table. A program pads its text with
// "#" to 49 characters and puts its position digit in character 50; the
// table server sends records of the same length, except the deal.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace netproto {

inline constexpr std::size_t TableRecordLength = 50;
inline constexpr std::size_t TableTextLength = 49;
// What a program sends when its seat's move clock ran out, and what the
// server relays.
inline constexpr const char* TimeOutText = "TOut";

// Texts are never longer than 49 characters; a longer text is cut.
std::string PadTableRecord(std::string_view text, int position);

enum class RecordKind {
    SitDown,     // "connect" + position digit
    Leave,       // "disA"
    Action,      // "h..." game action, the 36 characters of the move layouts
    Chat,        // "s" + text
    TimeOut,     // "TOut"
    RoundResult, // "o" + three scores of 5 characters
    Unknown,
};

struct TableRecord {
    RecordKind Kind = RecordKind::Unknown;
    int Position = 0;          // character 50: 1..3, 0 when it is not such a digit
    std::string Body;          // the 49 characters before the position
    int SeatDigit = 0;         // SitDown: the position named after "connect"
    std::string ChatText;      // Chat: text after "s" up to the first "#"
    int Scores[3] = {0, 0, 0}; // RoundResult: positions 1, 2, 3
};

// A record sent by a program to the table server. Exactly 50 characters.
std::optional<TableRecord> ParseClientRecord(std::string_view record);

// Records the table server sends.
std::string ServerChatRecord(std::string_view text, int senderPosition);
std::string ServerActionRecord(std::string_view actionText, int senderPosition);
std::string ServerEndRecord();                  // "e"
std::string ServerLeftRecord(int position);     // "a", the position in character 6
std::string ServerTimeOutRecord(int position);  // "T", the position in character 50
std::string RoundResultText(int score1, int score2, int score3);

// Cuts a byte stream into whole 50-character records. Bytes of a record that
// has not arrived completely wait for the next read.
class RecordSplitter {
public:
    void Append(std::string_view bytes);
    std::vector<std::string> TakeRecords();
    std::size_t Pending() const { return buffer_.size(); }

private:
    std::string buffer_;
};

// What a program reads from the table server: 50-character records and deals
// of 313 characters, each recognised by its first character.
class ServerStreamSplitter {
public:
    void Append(std::string_view bytes);
    std::vector<std::string> TakeMessages();

private:
    std::string buffer_;
};

}  // namespace netproto
