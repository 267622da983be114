// The lobby of the online tournament without its window: what the lobby
// knows (the table list, the player's waiting seat, the table server's
// address), the seat rules that give each seat button its caption and
// state, and the steps of refreshing, taking and leaving a seat. Requests
// are made by the caller (off the GUI thread) through TTourService; the
// state changes here happen on the caller's own thread.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tour/tour_service.h"

namespace tour {

// What the lobby and the table session share.
struct TTourState {
    int WaitTable = 0;     // 1..10 where the player waits, 0 none
    int WaitSeat = 0;      // 1..3, 0 none
    int OnlineTable = 0;   // the table of the current session
    int OnlineSeat = 0;
    // 0 no session; 1 a seat is taken and the connection opens; 2 sat down;
    // 10 the game is over.
    int OnlineState = 0;
    bool NoGameFlag = false;   // the connection to the table server failed
    TQulClient OwnClient;
    bool OwnRead = false;   // OwnClient's score, games and rating came from the service
    std::array<TQulClient, 4> TableClients{};   // by local seat, [3] the player
    std::string TableServerAddress;
    std::int32_t TableBasePort = 0;
    char TableServerOn = 'X';
    std::string ServerMessage;
    int TourTopMode = 0;   // 0 score, 1 rating, 2 games
};

enum class SeatCaption {
    Occupant,    // the nick, " : " and the score
    LogOff,      // "Log off"
    TakePlace,   // "Take the place of"
    Free,        // "Free"
    ServerOff,   // "Server Off"
};

struct TSeatButton {
    SeatCaption Caption = SeatCaption::ServerOff;
    bool Enabled = false;
    std::string Nick;      // Occupant
    long long Score = 0;   // Occupant
    bool operator==(const TSeatButton&) const = default;
};

using TSeatButtons = std::array<std::array<TSeatButton, 3>, 10>;   // [table-1][seat-1]

// What the two reads of a refresh brought.
struct TLobbyRead {
    std::optional<std::array<TQulTable_3, 10>> Tables;
    std::optional<ServerInfo> Info;
};
TLobbyRead ReadLobby(const TTourService& service);

// A seat the program must free on the service (`can` 0, cleared record).
struct TSeatClear {
    int Seat = 0;
    int Table = 0;
    char Sex = 'X';
};

// The seat buttons of one table while the tournament is open; forgets the
// player's waiting seat when seat 1 of its table shows free.
std::array<TSeatButton, 3> ShowTableSeats(TTourState& state, const TQulTable_3& table, int t);

// Whether a seat may not be taken because an earlier seat of the table
// holds a player from the same public address (off on a loopback server).
bool SameAddressRefused(const TTourState& state, const std::vector<TQulClient>& earlierSeats);

// The text of the service message as shown: "_" joins its words.
std::string ShownServerMessage(std::string message);

class TLobby {
public:
    explicit TLobby(TTourState& state) : state_(state) {}

    // Opening the lobby: the waiting state cleared and the own record built
    // from the account and the tournament record read (none when it could
    // not be read: the score is -1, games and rating stay as they were).
    void Open(const servicecodec::TQulUser& account, const std::string& publicAddress,
              const std::optional<TQulClient>& record);

    // A refresh's reads applied: the table server's address and port, the
    // buttons, the lamp. Fills `clear` when the player's waiting seat must
    // be freed on the service because the tournament is closed (the waiting
    // state is already cleared here).
    void ApplyRead(const TLobbyRead& read, std::optional<TSeatClear>* clear);
    const TSeatButtons& Buttons() const { return buttons_; }
    bool TablesRead() const { return tablesRead_; }
    bool InfoRead() const { return infoRead_; }
    bool TournamentOpen() const { return tablesRead_ && infoRead_ && state_.TableServerOn == 'Y'; }
    // "Refresh", "Close" and "Top 10".
    bool LobbyButtonsEnabled() const { return !(state_.WaitTable != 0 && state_.TableServerOn == 'Y'); }
    // The window may close.
    bool MayClose() const { return state_.WaitTable == 0; }

    // Whether a seat button click is the player leaving his waiting seat.
    bool IsLeaving(int t, int k) const { return state_.WaitTable == t && state_.WaitSeat == k && k <= 2; }
    // A seat taken (SetClient answered 0): the waiting state and the port
    // of the table, which the caller then connects to.
    void SeatTaken(int t, int k);
    std::uint16_t TablePort(int t) const { return static_cast<std::uint16_t>(state_.TableBasePort + t); }
    // The seat was left on the service: the waiting state cleared.
    void SeatLeft();
    // The seat to free after a connection error while waiting (the
    // player's own, with sex "M"). Clears the waiting state.
    std::vector<TSeatClear> ConnectionErrorClears();

private:
    TTourState& state_;
    TSeatButtons buttons_{};
    bool tablesRead_ = false;
    bool infoRead_ = false;
};

}  // namespace tour
