// The messages of a LAN table besides the move texts and the deal: the join
// handshake, the game actions with the sender's role digit, chat and the
// host's stop. One encoder and one decoder each; positions count from 1.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace netproto {

// A player's name on the wire: its first six characters, padded with spaces.
inline constexpr std::size_t NameFieldLength = 6;
inline constexpr const char* ComputerNameField = "PC    ";

// Join request, 21 characters, joiner to host when its connection opens:
//   1-3 "qul"; 4-5 the game's number as two digits; 6-7 "25";
//   8-15 "connect1"; 16-21 the joiner's name field.
inline constexpr std::size_t JoinRequestLength = 21;
// Seat assignment, 28 characters, host to the player who just joined:
//   1-9 "connect2+"; 10 the joiner's role; 11-16, 17-22, 23-28 the name
//   fields of roles 1, 2 and 3 ("PC    " while nobody holds role 3).
inline constexpr std::size_t SeatAssignmentLength = 28;
// Third player, 27 characters, host to role 2 when role 3 joins:
//   1-9 "connect3+"; 10-15, 16-21, 22-27 the name fields of roles 1, 2, 3.
inline constexpr std::size_t ThirdPlayerLength = 27;
// A game action, 37 characters: the 36 of the move text and the role digit
// of the seat that made it.
inline constexpr std::size_t LanMoveLength = 37;
// Chat: "s", the sender's role digit ("1" from the host), 1 to 15 characters
// of text and a line feed. The text's length is not fixed, so the line feed
// is its boundary; text characters are never control characters.
inline constexpr std::size_t ChatTextMax = 15;
inline constexpr std::size_t ChatMessageMax = 2 + ChatTextMax + 1;
inline constexpr char ChatEnd = '\n';
// Stop, host to the remaining joiner when the other one was lost.
inline constexpr std::string_view AbortText = "abort";

using NameFields = std::array<std::string, 3>;   // roles 1, 2, 3

std::string NameField(std::string_view name);
// A name field as received: six characters that are not control characters.
bool IsNameField(std::string_view field);
// Chat text may hold any character but the control characters.
bool IsChatText(std::string_view text);

struct JoinRequest {
    int GameId = 0;
    std::string Name;   // the name field
};
std::string EncodeJoinRequest(int gameId, std::string_view name);
// nullopt unless the text is exactly one well-formed request; the game
// number is read, whether it is ours is the host's check.
std::optional<JoinRequest> DecodeJoinRequest(std::string_view text);

struct SeatAssignment {
    int Role = 0;        // 2 or 3
    NameFields Names;    // roles 1, 2, 3
};
std::string EncodeSeatAssignment(int role, const NameFields& names);
std::optional<SeatAssignment> DecodeSeatAssignment(std::string_view text);

std::string EncodeThirdPlayer(const NameFields& names);
std::optional<NameFields> DecodeThirdPlayer(std::string_view text);

struct LanMove {
    std::string MoveText;   // the 36 characters
    int Role = 0;           // 1..3
};
std::string EncodeLanMove(std::string_view moveText, int role);
// Checks the move layout as well (DecodeMoveText); the engine judges the move.
std::optional<LanMove> DecodeLanMove(std::string_view text);

struct ChatLine {
    int Role = 0;   // 1..3
    std::string Text;
};
// The text is cut to 15 characters; control characters become spaces.
// An empty text gives an empty string: nothing to send.
std::string EncodeChat(int role, std::string_view text);
std::optional<ChatLine> DecodeChat(std::string_view text);

}  // namespace netproto
