// The link between this program's table and the other programs of a
// networked table. It follows the table (a move made here, a deal shuffled
// here, a round's result, the move clock running out), sends what the others
// must know, and feeds what arrives from them to the table's one move entry.
// The LAN host, the LAN joiner and the online table client are links; how
// their bytes travel is theirs.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/events.h"
#include "engine/rummy_game.h"

namespace netproto {

class TableLink : public engine::GameListener {
public:
    explicit TableLink(engine::URummyInt& game);
    ~TableLink() override;
    TableLink(const TableLink&) = delete;
    TableLink& operator=(const TableLink&) = delete;

    // A move text from another program of the table, played for `seat` (1
    // or 2), or, when the sender is not named, for the remote seat whose
    // turn it is. Anything that is not a legal move of that seat is refused
    // with the reason and changes nothing; a move that arrives while
    // another plays waits for it (Deferred).
    engine::MoveCheck ReceiveMoveText(std::string_view text,
                                      int seat = engine::URummyInt::SeatInTurn);

    void MovePlayed(int seat, const engine::Move& move, engine::MoveOrigin origin) override;
    void RoundDealt(const engine::DeckImage& deck, bool dealtHere) override;
    void RoundScored(const std::array<std::int32_t, 4>& seatScores, engine::RoundEnd how) override;
    void MoveClockExpired() override;

protected:
    engine::URummyInt& Game() { return game_; }
    const engine::URummyInt& Game() const { return game_; }

    // The 36-character text of a move made here for `seat` (the bottom seat,
    // or a computer seat the LAN host runs).
    virtual void SendMove(int seat, const std::string& moveText) = 0;
    // A move that came from another program has been played for `seat`; the
    // LAN host passes it on to the joined player who did not send it.
    virtual void RelayMove(int /*seat*/, const std::string& /*moveText*/) {}
    // The LAN host dealt: the deck and the aces' value go to the joined programs.
    virtual void SendDeal(const engine::DeckImage& deck, int acePoints) = 0;
    // Position 1 of an online table reports each round's result, "o" and the
    // scores of positions 1, 2 and 3.
    virtual void SendRoundResult(const std::string& resultText) = 0;
    // The local seat's move clock ran out at an online table: "TOut".
    virtual void SendTimeOut(const std::string& text) = 0;

private:
    engine::URummyInt& game_;
};

// A link that keeps what it would send, in order, for whoever carries it:
// tests and bots drain it; a socket session writes it out.
class OutboxLink : public TableLink {
public:
    using TableLink::TableLink;

    std::vector<std::string> Sent;   // move texts, results and "TOut", in order
    std::vector<std::string> Deals;  // LAN deal messages of 315 characters

protected:
    void SendMove(int /*seat*/, const std::string& moveText) override { Sent.push_back(moveText); }
    void SendDeal(const engine::DeckImage& deck, int acePoints) override;
    void SendRoundResult(const std::string& resultText) override { Sent.push_back(resultText); }
    void SendTimeOut(const std::string& text) override { Sent.push_back(text); }
};

}  // namespace netproto
