// Tournament games played by real clients: every player is a morvane-bot
// process ("online") that logs in, takes its seat through the lobby's
// requests and plays on the table session the game uses. All ten tables of
// one service play at once, three bots each, and each table plays game
// after game until 100 table games are done. Every bot writes each action
// it sent or received with the monotonic clock (shared by the processes of
// one machine); from those the benchmark checks that every table game was
// finished, that each action reached the other two exactly once and in
// order (no move lost or duplicated), and measures the relay latency from
// the sender's write to each receiver's read (p50, p99).
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "online/service_requests.h"
#include "service_harness.h"

namespace {

constexpr int Tables = 10;

struct Action {
    char Kind = 0;   // 'S' sent, 'R' received
    int Index = 0;   // place in the game's table order
    long long Ns = 0;
    std::string Text;
};

struct BotGame {
    std::vector<Action> Actions;
    std::string End;
};

// game number -> what the bot saw
std::map<int, BotGame> ReadTrace(const std::string& file) {
    std::map<int, BotGame> games;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream f(line);
        char kind = 0;
        int game = 0;
        f >> kind >> game;
        if (kind == 'G') {
            f >> games[game].End;
            continue;
        }
        Action a;
        a.Kind = kind;
        f >> a.Index >> a.Ns >> a.Text;
        games[game].Actions.push_back(a);
    }
    return games;
}

double Percentile(std::vector<double> v, double q) {
    if (v.empty()) {
        return 0;
    }
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size())))];
}

void BM_TourClients(benchmark::State& state) {
    const int gamesPerTable = static_cast<int>(state.range(0));
    for (auto _ : state) {
        harness::ServiceProcess service(std::string(), {"--seed", "99"});
        if (!service.Running()) {
            state.SkipWithError(service.Error().c_str());
            return;
        }
        const std::string base = "http://127.0.0.1:" + std::to_string(service.HttpPort()) + "/";
        const std::string dir = harness::MakeTempDir("tourbench");
        for (int t = 1; t <= Tables; ++t) {
            for (int p = 1; p <= 3; ++p) {
                const std::string nick = "t" + std::to_string(t) + "p" + std::to_string(p);
                // Sign-ups are paced per address: each table signs up from its own.
                service.Post("/acc.php", servicecodec::CreateAccountRequest(harness::TestUser(nick)).Body,
                             "127.0.0." + std::to_string(t + 1));
            }
        }
        const auto start = std::chrono::steady_clock::now();
        std::vector<pid_t> bots;
        for (int t = 1; t <= Tables; ++t) {
            for (int p = 1; p <= 3; ++p) {
                const std::string nick = "t" + std::to_string(t) + "p" + std::to_string(p);
                const std::string trace = dir + "/" + nick + ".trace";
                const std::string games = std::to_string(gamesPerTable);
                const std::string table = std::to_string(t);
                const pid_t pid = ::fork();
                if (pid == 0) {
                    std::freopen("/dev/null", "w", stdout);
                    ::execl(MORVANE_BOT_BIN, MORVANE_BOT_BIN, "online", "--service", base.c_str(), "--nick",
                            nick.c_str(), "--password", "secret1", "--table", table.c_str(), "--games",
                            games.c_str(), "--tick", "20", "--wait", "120", "--trace", trace.c_str(),
                            static_cast<char*>(nullptr));
                    ::_exit(127);
                }
                bots.push_back(pid);
                // Logins are hashed on the service: a burst of thirty would
                // only measure the hashing.
                ::usleep(150'000);
            }
        }
        int failedBots = 0;
        for (const pid_t pid : bots) {
            int status = 0;
            ::waitpid(pid, &status, 0);
            failedBots += WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);

        int finished = 0;
        int faulty = 0;
        long long relayed = 0;
        std::vector<double> latencyMs;
        for (int t = 1; t <= Tables; ++t) {
            std::vector<std::map<int, BotGame>> traces;
            for (int p = 1; p <= 3; ++p) {
                traces.push_back(ReadTrace(dir + "/t" + std::to_string(t) + "p" + std::to_string(p) + ".trace"));
            }
            for (int g = 1; g <= gamesPerTable; ++g) {
                bool sound = true;
                std::map<int, std::pair<std::string, long long>> sent;   // index -> text, time
                for (auto& trace : traces) {
                    const BotGame& game = trace[g];
                    sound = sound && game.End == "out";
                    for (const Action& a : game.Actions) {
                        if (a.Kind == 'S') {
                            sound = sound && sent.emplace(a.Index, std::make_pair(a.Text, a.Ns)).second;
                        }
                    }
                }
                // Every index sent once; each of the other two received it once, in order.
                for (auto& trace : traces) {
                    const BotGame& game = trace[g];
                    int expected = 1;
                    for (const Action& a : game.Actions) {
                        sound = sound && a.Index == expected++;
                        if (a.Kind != 'R') {
                            continue;
                        }
                        const auto s = sent.find(a.Index);
                        if (s == sent.end() || s->second.first != a.Text) {
                            sound = false;
                            continue;
                        }
                        latencyMs.push_back(static_cast<double>(a.Ns - s->second.second) / 1e6);
                        ++relayed;
                    }
                    sound = sound && static_cast<std::size_t>(expected - 1) == sent.size();
                }
                sound = sound && !sent.empty();
                (sound ? finished : faulty) += 1;
            }
        }
        service.Stop();
        harness::RemoveTree(dir);
        state.counters["table_games"] = Tables * gamesPerTable;
        state.counters["finished_sound"] = finished;
        state.counters["lost_or_duplicated"] = faulty;
        state.counters["failed_bots"] = failedBots;
        state.counters["relayed_moves"] = static_cast<double>(relayed);
        state.counters["p50_ms"] = Percentile(latencyMs, 0.50);
        state.counters["p99_ms"] = Percentile(latencyMs, 0.99);
        state.counters["max_ms"] = Percentile(latencyMs, 1.0);
    }
}

BENCHMARK(BM_TourClients)->Arg(10)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
