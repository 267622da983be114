// What makes this game this game, wherever the program, the service or the
// files need it.
#pragma once

namespace identity {

// The game's number at the service, on the LAN and in the club and history
// files (their marker byte is this number + 100).
inline constexpr int GameId = 61;
// Rounds in a player's cycle: champions and the end-of-game dialog count them.
inline constexpr int CycleLength = 20;
// The list number of the chat board at the service.
inline constexpr int ChatListId = 100;
inline constexpr const char* VersionText = "V 5.7f";

}  // namespace identity
