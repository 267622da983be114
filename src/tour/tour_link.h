// The program's side of an online tournament table without its socket: the
// sit-down, the records sent to the table server (`SendTableMessage`), the
// online read loop that deals, replays the other positions' moves, shows
// their chat and ends the game on "e", "a" and "T", the own move clock
// running out, and a connection that breaks mid-game. The session that owns
// the socket writes what this link sends and feeds it what arrives.
#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "net/table_link.h"
#include "net/table_records.h"
#include "tour/lobby.h"

namespace tour {

// How an online game ended before (or instead of) its round result.
enum class TableEnd {
    ServerEnded,     // "e": the table server ended it
    PlayerLeft,      // "a": another player left the table ("You won!")
    PlayerTimedOut,  // "T": another player's move clock ran out ("You won!")
    OwnTimeOut,      // the own move clock ran out ("You lose!")
    ConnectionLost,  // the table server closed or the connection broke mid-game
    Broken,          // the server sent what does not fit the table
};

class TTourLink : public netproto::TableLink {
public:
    TTourLink(engine::URummyInt& game, TTourState& state);

    TTourState& State() { return state_; }

    // CSWrite: the connection to the table server is open. While the seat
    // is taken and not yet sat down: "connect" and the position digit.
    void ConnectionOpen();
    // CSRead: bytes as they came; whole records are handled in order, a
    // record cut between two reads waits for its rest.
    void Received(std::string_view bytes);
    // CSDisconnect: the table server closed the connection. `inLobby` is the
    // window's MenuShown (the player waits in the lobby or the menu). True
    // when this broke off a running game.
    bool Disconnected(bool inLobby);
    // CSError: the connection could not be made or broke with an error.
    void ConnectionError() { state_.NoGameFlag = true; }

    // The record padded with "#" and the own position digit.
    void SendTableMessage(std::string_view text);
    // "s" and the chat text (a "#" in it would cut it: it ends there).
    void SendChat(std::string_view text);
    // "Log off" in the lobby: "disA".
    void SendLeave() { SendTableMessage("disA"); }

    // Whether the game at this table is over for this program.
    bool GameOver() const { return state_.OnlineState == 10; }
    // The most recent end and the position it names (0 when none).
    std::optional<TableEnd> LastEnd() const { return lastEnd_; }

protected:
    // The bytes go to the table server.
    virtual void Write(const std::string& bytes) = 0;
    // The connection closes after the bytes already written.
    virtual void CloseConnection() = 0;
    // The first deal at this table arrived (GameNo was 0): the lobby closes.
    virtual void FirstDeal() {}
    // A deal was played into the table: `LoadTableClients` runs.
    virtual void Dealt() {}
    virtual void ChatArrived(int /*position*/, const std::string& /*text*/) {}
    // An action record of another position arrived (before it is played).
    virtual void ActionReceived(const std::string& /*record*/) {}
    // The game ended early; `position` names the player concerned (0 none).
    virtual void GameEnded(TableEnd /*how*/, int /*position*/) {}

    void SendMove(int seat, const std::string& moveText) override;
    void SendDeal(const engine::DeckImage&, int) override {}
    void SendRoundResult(const std::string& resultText) override;
    void SendTimeOut(const std::string& text) override;
    void MoveClockExpired() override;
    void RoundScored(const std::array<std::int32_t, 4>& seatScores, engine::RoundEnd how) override;
    // The round was played to its end here (the service records it next).
    virtual void RoundFinished() {}

private:
    void Handle(const std::string& message);
    void TakeHeld();
    void TableIdle() override;
    void Deal(const std::string& message);
    void Action(const std::string& record);
    // The game is over here: clocks stop, the table shows its end.
    void End(TableEnd how, int position, bool close);

    TTourState& state_;
    netproto::ServerStreamSplitter splitter_;
    // Records that arrived while this table played a move (its cards in
    // flight), taken in order once the move is over: an end of the game
    // never stops the table in the middle of a move.
    std::deque<std::string> held_;
    bool draining_ = false;
    std::optional<TableEnd> lastEnd_;
};

}  // namespace tour
