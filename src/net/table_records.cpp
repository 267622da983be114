/*
 * Builds and reads the fixed-length records of an online table. Texts are cut or padded with "#"
 * to 49 characters and given a position digit. ParseClientRecord sorts a received record by its
 * first characters. RecordSplitter and ServerStreamSplitter buffer raw bytes across reads, hand
 * out only whole messages and keep the tail for the next Append.
 */
#include "table_records.h"

#include <cstdio>

namespace netproto {

namespace {

bool StartsWith(std::string_view text, std::string_view head) {
    return text.substr(0, head.size()) == head;
}

// Reads a right-aligned field as %5d writes it: leading spaces, an optional minus, then digits
// only. "  -12" gives -12. All spaces, a lone minus or a trailing space give nullopt.
std::optional<int> ScoreField(std::string_view field) {
    std::size_t i = 0;
    while (i < field.size() && field[i] == ' ') {
        ++i;
    }
    bool negative = false;
    if (i < field.size() && field[i] == '-') {
        negative = true;
        ++i;
    }
    if (i == field.size()) {
        return std::nullopt;
    }
    int value = 0;
    for (; i < field.size(); ++i) {
        if (field[i] < '0' || field[i] > '9') {
            return std::nullopt;
        }
        value = value * 10 + (field[i] - '0');
    }
    return negative ? -value : value;
}

// Example: "e" becomes "e", then 48 "#", then the position character, 50 in all.
std::string WithPosition(std::string_view text, char positionChar) {
    std::string record(text.substr(0, TableTextLength));
    record.resize(TableTextLength, '#');
    record += positionChar;
    return record;
}

}  // namespace

std::string PadTableRecord(std::string_view text, int position) {
    // Only the last decimal digit of the position is kept; position 0 gives "0".
    return WithPosition(text, static_cast<char>('0' + position % 10));
}

std::optional<TableRecord> ParseClientRecord(std::string_view record) {
    if (record.size() != TableRecordLength) {
        return std::nullopt;
    }
    TableRecord r;
    const char p = record[TableTextLength];
    // Any other character, "0" included, leaves Position 0 instead of refusing the record.
    r.Position = p >= '1' && p <= '3' ? p - '0' : 0;
    r.Body = std::string(record.substr(0, TableTextLength));
    const std::string_view body = r.Body;
    if (StartsWith(body, "connect")) {
        // body[7] is the character right after "connect"; a non-digit there gives SeatDigit 0.
        const char d = body[7];
        r.Kind = RecordKind::SitDown;
        r.SeatDigit = d >= '1' && d <= '3' ? d - '0' : 0;
    } else if (StartsWith(body, "disA")) {
        r.Kind = RecordKind::Leave;
    } else if (StartsWith(body, TimeOutText)) {
        r.Kind = RecordKind::TimeOut;
    } else if (body[0] == 'h') {
        r.Kind = RecordKind::Action;
    } else if (body[0] == 's') {
        r.Kind = RecordKind::Chat;
        // Chat text ends at the first "#", so "shi#..." gives "hi" and a "#" inside the text cuts
        // it. With no "#", the rest of the body is kept.
        const std::size_t end = body.find('#', 1);
        r.ChatText = std::string(body.substr(1, end == std::string_view::npos ? end : end - 1));
    } else if (body[0] == 'o') {
        for (int k = 0; k < 3; ++k) {
            // The three fields are body characters 1-5, 6-10 and 11-15, counted from 0. Scores
            // already read stay in r when a later field fails.
            const auto score = ScoreField(body.substr(1 + 5 * k, 5));
            if (!score) {
                return r;   // Unknown: a result that does not read as three numbers
            }
            r.Scores[k] = *score;
        }
        r.Kind = RecordKind::RoundResult;
    }
    // Any other first character gives an Unknown record; only a wrong length gives nullopt.
    return r;
}

std::string ServerChatRecord(std::string_view text, int senderPosition) {
    return PadTableRecord("s" + std::string(text), senderPosition);
}

std::string ServerActionRecord(std::string_view actionText, int senderPosition) {
    // Only the 36 move characters are kept; whatever followed is replaced by "#" padding.
    return PadTableRecord(actionText.substr(0, 36), senderPosition);
}

std::string ServerEndRecord() {
    return PadTableRecord("e", 0);
}

std::string ServerLeftRecord(int position) {
    return PadTableRecord("abort" + std::string(1, static_cast<char>('0' + position)), position);
}

std::string ServerTimeOutRecord(int position) {
    return PadTableRecord(TimeOutText, position);
}

std::string RoundResultText(int score1, int score2, int score3) {
    char text[48];
    // Each score fills exactly the 5 characters ScoreField reads back only within -9999 to 99999;
    // %5d widens the field beyond that range.
    std::snprintf(text, sizeof text, "o%5d%5d%5d", score1, score2, score3);
    return text;
}

void RecordSplitter::Append(std::string_view bytes) {
    buffer_.append(bytes);
}

std::vector<std::string> RecordSplitter::TakeRecords() {
    std::vector<std::string> records;
    std::size_t at = 0;
    // Example: 120 buffered bytes yield two records and leave 20 for the next read.
    while (buffer_.size() - at >= TableRecordLength) {
        records.push_back(buffer_.substr(at, TableRecordLength));
        at += TableRecordLength;
    }
    buffer_.erase(0, at);
    return records;
}

void ServerStreamSplitter::Append(std::string_view bytes) {
    buffer_.append(bytes);
}

std::vector<std::string> ServerStreamSplitter::TakeMessages() {
    std::vector<std::string> messages;
    std::size_t at = 0;
    while (at < buffer_.size()) {
        // A "b" first character announces a 313-character deal and anything else a 50-character
        // record. An incomplete message stops the loop and stays at the front of the buffer.
        const std::size_t length = buffer_[at] == 'b' ? 313 : TableRecordLength;
        if (buffer_.size() - at < length) {
            break;
        }
        messages.push_back(buffer_.substr(at, length));
        at += length;
    }
    buffer_.erase(0, at);
    return messages;
}

}  // namespace netproto
