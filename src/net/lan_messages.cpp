/*
 * Builds and checks the fixed-layout text messages that LAN players exchange, apart from the deal
 * and the move texts themselves. Each message kind has an encoder that pads or cuts its fields to
 * their exact widths and a decoder that accepts only a text of exactly the right length and
 * layout. Name fields and chat text share one rule: control characters are turned into spaces when
 * sending and rejected when received.
 */
#include "lan_messages.h"

#include "move_text.h"

namespace netproto {

namespace {

// The three constant pieces of a join request; the game number's two digits sit between JoinMaker
// and JoinFixed.
constexpr std::string_view JoinMaker = "qul";
constexpr std::string_view JoinFixed = "25";
constexpr std::string_view JoinWord = "connect1";
constexpr std::string_view SeatHead = "connect2+";
constexpr std::string_view ThirdHead = "connect3+";

// Control characters are bytes 0-31 and 127; the unsigned cast keeps bytes above 127 from counting
// as negative, so they pass as text.
bool IsControl(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b < 0x20 || b == 0x7F;
}

bool IsRoleDigit(char c) {
    return c >= '1' && c <= '3';
}

std::string Names(const NameFields& names) {
    std::string text;
    for (const std::string& name : names) {
        text += NameField(name);
    }
    return text;
}

// Takes three consecutive six-character fields, so fields must hold 18 characters; a short field
// fails IsNameField and gives nullopt.
std::optional<NameFields> ReadNames(std::string_view fields) {
    NameFields names;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string_view field = fields.substr(i * NameFieldLength, NameFieldLength);
        if (!IsNameField(field)) {
            return std::nullopt;
        }
        names[i] = std::string(field);
    }
    return names;
}

}  // namespace

// Cuts to six characters, then pads with spaces: "Alexander" becomes "Alexan", "Al" becomes "Al"
// and four spaces.
std::string NameField(std::string_view name) {
    std::string field(name.substr(0, NameFieldLength));
    for (char& c : field) {
        if (IsControl(c)) {
            c = ' ';
        }
    }
    field.resize(NameFieldLength, ' ');
    return field;
}

bool IsNameField(std::string_view field) {
    if (field.size() != NameFieldLength) {
        return false;
    }
    for (char c : field) {
        if (IsControl(c)) {
            return false;
        }
    }
    return true;
}

bool IsChatText(std::string_view text) {
    for (char c : text) {
        if (IsControl(c)) {
            return false;
        }
    }
    return true;
}

std::string EncodeJoinRequest(int gameId, std::string_view name) {
    std::string text(JoinMaker);
    // Only the last two decimal digits are sent: 7 gives "07" and 123 gives "23".
    text += static_cast<char>('0' + gameId / 10 % 10);
    text += static_cast<char>('0' + gameId % 10);
    text += JoinFixed;
    text += JoinWord;
    // Game 42 and name "Bob" give "qul4225connect1Bob" followed by three spaces, 21 characters.
    return text + NameField(name);
}

std::optional<JoinRequest> DecodeJoinRequest(std::string_view text) {
    if (text.size() != JoinRequestLength || text.substr(0, 3) != JoinMaker ||
        text.substr(5, 2) != JoinFixed || text.substr(7, 8) != JoinWord) {
        return std::nullopt;
    }
    const char a = text[3];
    const char b = text[4];
    if (a < '0' || a > '9' || b < '0' || b > '9' || !IsNameField(text.substr(15))) {
        return std::nullopt;
    }
    return JoinRequest{(a - '0') * 10 + (b - '0'), std::string(text.substr(15))};
}

std::string EncodeSeatAssignment(int role, const NameFields& names) {
    return std::string(SeatHead) + static_cast<char>('0' + role % 10) + Names(names);
}

std::optional<SeatAssignment> DecodeSeatAssignment(std::string_view text) {
    // Position 10 (index 9) is the joiner's role, and only 2 or 3 is accepted, since role 1 is the
    // host.
    if (text.size() != SeatAssignmentLength || text.substr(0, SeatHead.size()) != SeatHead ||
        (text[9] != '2' && text[9] != '3')) {
        return std::nullopt;
    }
    const auto names = ReadNames(text.substr(10));
    if (!names) {
        return std::nullopt;
    }
    return SeatAssignment{text[9] - '0', *names};
}

std::string EncodeThirdPlayer(const NameFields& names) {
    return std::string(ThirdHead) + Names(names);
}

std::optional<NameFields> DecodeThirdPlayer(std::string_view text) {
    if (text.size() != ThirdPlayerLength || text.substr(0, ThirdHead.size()) != ThirdHead) {
        return std::nullopt;
    }
    return ReadNames(text.substr(ThirdHead.size()));
}

std::string EncodeLanMove(std::string_view moveText, int role) {
    // The move text is cut to MoveTextLength and the role's last digit is appended.
    return std::string(moveText.substr(0, MoveTextLength)) + static_cast<char>('0' + role % 10);
}

std::optional<LanMove> DecodeLanMove(std::string_view text) {
    if (text.size() != LanMoveLength || !IsRoleDigit(text[MoveTextLength]) ||
        !DecodeMoveText(text)) {
        return std::nullopt;
    }
    return LanMove{std::string(text.substr(0, MoveTextLength)), text[MoveTextLength] - '0'};
}

std::string EncodeChat(int role, std::string_view text) {
    std::string body(text.substr(0, ChatTextMax));
    if (body.empty()) {
        return {};
    }
    for (char& c : body) {
        if (IsControl(c)) {
            c = ' ';
        }
    }
    // Role 2 and "hi" give "s2hi" and a line feed.
    return "s" + std::string(1, static_cast<char>('0' + role % 10)) + body + ChatEnd;
}

std::optional<ChatLine> DecodeChat(std::string_view text) {
    // At least four bytes means at least one text character between the role digit and the line
    // feed.
    if (text.size() < 4 || text.size() > ChatMessageMax || text[0] != 's' ||
        !IsRoleDigit(text[1]) || text.back() != ChatEnd) {
        return std::nullopt;
    }
    // The body is everything between the role digit and the final line feed; a second line feed
    // inside it fails IsChatText.
    const std::string_view body = text.substr(2, text.size() - 3);
    if (!IsChatText(body)) {
        return std::nullopt;
    }
    return ChatLine{text[1] - '0', std::string(body)};
}

}  // namespace netproto
