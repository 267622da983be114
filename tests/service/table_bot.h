// A program at a tournament table of the service, for the tests and the load
// benchmark: its own engine seeing the table from its position, the computer
// player for its own turns, and the log of every action it saw, its own and
// the others', in the order they happened.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "engine/rummy_game.h"
#include "engine/headless_events.h"
#include "net/table_link.h"
#include "service_harness.h"

namespace harness {

struct SeenAction {
    int Position = 0;
    std::string Text;   // the 36 characters of the action
    bool operator==(const SeenAction&) const = default;
};

class TableBot {
public:
    TableBot(int position, int port);
    TableBot(const TableBot&) = delete;
    TableBot& operator=(const TableBot&) = delete;

    int Position() const { return position_; }
    TcpClient& Socket() { return socket_; }
    engine::URummyInt& Table() { return table_; }
    const std::string& Deal() const { return deal_; }

    // Pads the text to a 50-character record with this position.
    bool Send(const std::string& text);
    // Writes its moves with "#" in every filler, where the layouts have
    // spaces, as some programs do.
    void PadFillersWithHashes() { hashFillers_ = true; }
    // The next message of the server, a deal or a 50-character record; empty
    // when none came within the time.
    std::string Next(int timeoutMs = 5000);
    // Sends "connect" + position, then waits for the deal and deals it.
    bool SitDownAndTakeDeal(std::string* error, int timeoutMs = 5000);
    // Sends what the engine asked to send since the last call.
    bool Flush();
    // Plays the round to its end: its own turns by the computer player (the
    // seat that opens also begins the round), the others' actions from the
    // socket. Afterwards the round result, when this position reports it,
    // has been sent. False with the reason when something went wrong.
    bool PlayRound(std::string* error, int timeoutMs = 10000);

    // Every action of the round in table order, and when this bot sent or
    // received each.
    const std::vector<SeenAction>& Seen() const { return seen_; }
    const std::vector<std::chrono::steady_clock::time_point>& SeenAt() const { return seenAt_; }
    std::size_t SentActions() const { return sent_; }
    std::size_t ReceivedActions() const { return received_; }

private:
    bool OwnOperation(std::string* error);
    bool ReceiveAction(std::string* error, int timeoutMs);

    int position_;
    TcpClient socket_;
    engine::HeadlessEvents events_{false};
    engine::URummyInt table_;
    netproto::OutboxLink link_{table_};
    std::string deal_;
    bool hashFillers_ = false;
    std::size_t flushed_ = 0;
    std::size_t sent_ = 0;
    std::size_t received_ = 0;
    std::vector<SeenAction> seen_;
    std::vector<std::chrono::steady_clock::time_point> seenAt_;
};

// Whether three bots that played one round each saw every other bot's
// actions exactly once and in order: their logs are the same, and each
// holds as many of its own actions as it sent. Empty when so, else why not.
std::string CheckSameRound(const std::vector<const TableBot*>& bots);

}  // namespace harness
