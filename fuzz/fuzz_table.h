// What every LAN fuzz target shares: the link ends with their transport in
// memory, and the check that a table is still sound after whatever arrived.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "engine/invariants.h"
#include "morvane-bot/bot_table.h"
#include "net/lan_link.h"

namespace fuzztable {

// A table with no deal yet (or a joiner's, laid out for the host's first
// deal) holds no cards; any other must be sound.
inline void RequireSoundTable(const engine::TableState& state, const char* who) {
    if (state.DealState != engine::RoundRunning && state.StockCount == 0 && state.PileCount == 0) return;
    const auto broken = engine::CheckInvariants(state);
    if (broken.empty()) return;
    for (const auto& line : broken) std::fprintf(stderr, "%s: %s\n", who, line.c_str());
    std::fprintf(stderr, "%s: DealState %d, TurnPhase %d, round %d\n", who, state.DealState, state.TurnPhase, state.SessionGameNo);
    std::abort();
}

struct Host : netproto::LanHostLink {
    std::map<int, std::string> out;
    std::map<int, bool> closed;
    bool lost = false;
    explicit Host(bot::BotTable& t) : LanHostLink(t.Game()) {}
    void WriteTo(int peer, const std::string& bytes) override {
        // A peer that never reads: what waits for it stays bounded.
        std::string& queue = out[peer];
        queue += bytes;
        if (queue.size() > (1u << 16)) queue.erase(0, queue.size() - (1u << 16));
    }
    void ClosePeer(int peer, bool flush) override { closed[peer] = flush; }
    void SessionLost(netproto::LanLoss, const std::string&) override { lost = true; }
};

struct Joiner : netproto::LanJoinLink {
    bot::BotTable& table;
    std::string out;
    bool closed = false;
    bool lost = false;
    Joiner(bot::BotTable& t) : LanJoinLink(t.Game()), table(t) {}
    void WriteToHost(const std::string& bytes) override { out += bytes; }
    void CloseConnection() override { closed = true; }
    void Seated(int) override { table.SitDown("Joiner"); }
    void SessionLost(netproto::LanLoss, const std::string&) override { lost = true; }
};

}  // namespace fuzztable
