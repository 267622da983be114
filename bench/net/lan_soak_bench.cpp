// A soak of the LAN table: sessions of a host and two joiners, each program
// an engine with its computer player, the bytes carried in memory a read at
// a time, one session after another in one process. After every move the
// three tables must be sound, and every program must have played the same
// moves in the same order (none lost, none twice). The counters report the
// rounds played, the violations found and the resident memory at the start
// and the end.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/invariants.h"
#include "morvane-bot/bot_table.h"
#include "net/lan_link.h"

namespace {

using namespace netproto;

long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return 0;
}

// Every move a program's table played, by role, in order.
struct MoveLog : engine::GameListener {
    engine::URummyInt& game;
    std::vector<std::pair<int, engine::Move>> moves;
    explicit MoveLog(engine::URummyInt& g) : game(g) { game.AddListener(this); }
    ~MoveLog() override { game.RemoveListener(this); }
    void MovePlayed(int seat, const engine::Move& move, engine::MoveOrigin) override {
        moves.emplace_back(RoleOfSeat(seat, game.State().NetRole), move);
    }
};

struct Host : LanHostLink {
    std::string out[2];
    bool lost = false;
    explicit Host(bot::BotTable& t) : LanHostLink(t.Game()) {}
    void WriteTo(int peer, const std::string& bytes) override { out[peer] += bytes; }
    void ClosePeer(int, bool) override {}
    void SessionLost(LanLoss, const std::string&) override { lost = true; }
};

struct Joiner : LanJoinLink {
    bot::BotTable& table;
    std::string name, out;
    bool lost = false;
    Joiner(bot::BotTable& t, std::string n) : LanJoinLink(t.Game()), table(t), name(std::move(n)) {}
    void WriteToHost(const std::string& bytes) override { out += bytes; }
    void CloseConnection() override {}
    void Seated(int) override { table.SitDown(name); }
    void SessionLost(LanLoss, const std::string&) override { lost = true; }
};

struct Session {
    bot::BotTable tables[3];
    Host host{tables[0]};
    Joiner joiners[2]{{tables[1], "Ann"}, {tables[2], "Bob"}};
    MoveLog logs[3]{MoveLog(tables[0].Game()), MoveLog(tables[1].Game()), MoveLog(tables[2].Game())};
    long violations = 0;

    explicit Session(std::uint64_t seed) {
        tables[0].Game().SetShuffleSeed(seed);
        host.StartWaiting("Hostess");
        for (int i = 0; i < 2; ++i) {
            joiners[i].StartJoining(joiners[i].name);
            host.PeerOpened(i);
            joiners[i].Connected();
            Pump();
        }
        tables[0].SitDown("Hostess");
        Pump();
    }

    void Pump() {
        for (bool moved = true; moved;) {
            moved = false;
            for (int i = 0; i < 2; ++i) {
                if (!host.out[i].empty()) {
                    joiners[i].Bytes(std::exchange(host.out[i], {}));
                    moved = true;
                }
                if (!joiners[i].out.empty()) {
                    host.PeerBytes(i, std::exchange(joiners[i].out, {}));
                    moved = true;
                }
            }
        }
    }

    void Check() {
        for (auto& t : tables) {
            const auto& s = t.State();
            if (s.DealState == engine::RoundRunning || s.StockCount > 0) {
                violations += static_cast<long>(engine::CheckInvariants(s).size());
            }
        }
        // With every byte delivered, all three played the same moves.
        for (int i = 1; i < 3; ++i) {
            if (logs[i].moves != logs[0].moves) ++violations;
        }
        if (host.lost || joiners[0].lost || joiners[1].lost) ++violations;
    }

    // Plays the session to its end; the rounds played.
    int Play() {
        for (int guard = 0; guard < 20000 && !tables[0].SessionOver(); ++guard) {
            bool acted = false;
            for (auto& t : tables) {
                if (t.Tick()) {
                    acted = true;
                    Pump();
                    Check();
                }
                t.TakeRoundLine();
            }
            if (tables[0].Game().MayDealNext()) {
                tables[0].Game().NextGame();
                Pump();
                acted = true;
            }
            if (!acted) break;
        }
        if (!tables[0].SessionOver()) ++violations;
        return tables[0].RoundsPlayed();
    }
};

void BM_LanSoak(benchmark::State& state) {
    const long wanted = state.range(0);
    long rounds = 0, violations = 0, moves = 0;
    long rssStart = 0;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        rounds = violations = moves = 0;
        while (rounds < wanted) {
            Session session(seed++);
            rounds += session.Play();
            violations += session.violations;
            moves += static_cast<long>(session.logs[0].moves.size());
            // Memory is taken once the first sessions have warmed the heap.
            if (rssStart == 0 && rounds >= 100) rssStart = ResidentKiB();
        }
    }
    const long rssEnd = ResidentKiB();
    state.counters["rounds"] = static_cast<double>(rounds);
    state.counters["moves"] = static_cast<double>(moves);
    state.counters["violations"] = static_cast<double>(violations);
    state.counters["rss_start_kib"] = static_cast<double>(rssStart);
    state.counters["rss_end_kib"] = static_cast<double>(rssEnd);
    if (violations != 0) state.SkipWithError("the table broke or the programs disagreed");
}
BENCHMARK(BM_LanSoak)->Arg(10000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
