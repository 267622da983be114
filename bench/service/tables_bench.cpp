// Tournament tables of three bots each playing one round, 1, 10 or 100
// tables (ten at a time: the service has ten tables) against one service on
// loopback, and 100 across two service processes on one PostgreSQL database.
// Every bot is its own program on its own connection and plays its turns
// with the computer player. Reports the tables that finished with every
// action seen by the other two exactly once and in order (and those that did
// not: lost moves), the relayed moves per second, the relay latency from the
// sender's send to each receiver's read (p50, p99), and the service's CPU
// time per 1,000 relayed moves.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "online/service_records.h"
#include "online/service_requests.h"
#include "pg_cluster.h"
#include "service_harness.h"
#include "table_bot.h"

namespace {

constexpr int TableCount = 10;

std::string BotNick(int table, int position) {
    return "bot" + std::to_string(table) + "p" + std::to_string(position);
}

// One or two service processes serving the ten tables on one table base.
struct Deployment {
    std::vector<std::unique_ptr<harness::ServiceProcess>> Processes;
    int Base = 0;
    std::string Error;
    std::vector<std::string> Sessions = std::vector<std::string>(TableCount * 3 + 3);

    harness::ServiceProcess& Front() { return *Processes.front(); }

    void CreateBots() {
        for (int t = 1; t <= TableCount; ++t) {
            for (int p = 1; p <= 3; ++p) {
                servicecodec::TQulUser u = harness::TestUser(BotNick(t, p));
                // Each table's players sign up from their own address: the
                // service paces account creation per address.
                Front().Post("/acc.php", servicecodec::CreateAccountRequest(u).Body,
                             "127.0.0." + std::to_string(t + 1));
                // The second process (if any) logs them in: sessions are shared.
                Sessions[static_cast<std::size_t>(t * 3 + p - 3)] = Processes.back()->Login(u.Nick);
            }
        }
    }

    // Takes the seat; the seats of the last game are freed just after it.
    bool Reserve(int table, int position) {
        servicecodec::TQulClient c;
        c.Nick = BotNick(table, position);
        c.IP = "127.0.0.1";
        c.Sex = 'M';
        const std::string& session = Sessions[static_cast<std::size_t>(table * 3 + position - 3)];
        for (int i = 0; i < 100; ++i) {
            if (servicecodec::SetClientResult(
                    Front().Post("/tour.php", servicecodec::SetClientRequest(position, table, 1, c).Body, {},
                                 session)
                        .Body) == 0) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    // User and system CPU time of the service processes, in milliseconds.
    double CpuMs() const {
        double ticks = 0;
        for (const auto& p : Processes) {
            std::ifstream stat("/proc/" + std::to_string(p->Pid()) + "/stat");
            std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
            const std::size_t close = all.rfind(')');
            if (close == std::string::npos) {
                continue;
            }
            std::vector<std::string> fields;
            std::size_t at = close + 2;
            while (at < all.size()) {
                const std::size_t end = all.find(' ', at);
                fields.push_back(all.substr(at, end - at));
                at = end == std::string::npos ? all.size() : end + 1;
            }
            // utime and stime are fields 14 and 15; the list starts at field 3.
            if (fields.size() > 12) {
                ticks += std::stod(fields[11]) + std::stod(fields[12]);
            }
        }
        return ticks * 1000.0 / static_cast<double>(::sysconf(_SC_CLK_TCK));
    }
};

Deployment& OneProcess() {
    static Deployment d = [] {
        Deployment d;
        d.Processes.push_back(std::make_unique<harness::ServiceProcess>(
            std::string(), std::vector<std::string>{"--seed", "2024"}));
        if (!d.Processes.front()->Running()) {
            d.Error = d.Processes.front()->Error();
            return d;
        }
        d.Base = d.Front().TableBase();
        d.CreateBots();
        return d;
    }();
    return d;
}

Deployment& TwoProcesses() {
    static Deployment d = [] {
        Deployment d;
        harness::PgCluster* pg = harness::PgCluster::Shared();
        if (!pg->Available()) {
            d.Error = pg->Reason();
            return d;
        }
        const std::string db = pg->FreshDatabase();
        std::mt19937 random(static_cast<unsigned>(::getpid()));
        d.Base = 20000 + static_cast<int>(random() % 9000);
        const std::string base = std::to_string(d.Base);
        for (const char* own : {"1-5", "6-10"}) {
            const std::string other = std::string(own) == "1-5" ? "6-10" : "1-5";
            d.Processes.push_back(std::make_unique<harness::ServiceProcess>(
                db, std::vector<std::string>{"--seed", "2024", "--table-port", base, "--own-tables", own,
                                             "--other-tables", other + "=127.0.0.1:" + base}));
            if (!d.Processes.back()->Running()) {
                d.Error = d.Processes.back()->Error();
                return d;
            }
        }
        d.CreateBots();
        return d;
    }();
    return d;
}

struct Totals {
    double Finished = 0, Failed = 0, Relayed = 0, Seconds = 0, CpuMs = 0;
    std::vector<double> LatencyMs;
};

// One round at `tables` tables at once (at most ten).
void PlayWave(Deployment& d, int tables, Totals& totals) {
    for (int t = 1; t <= tables; ++t) {
        for (int p = 1; p <= 3; ++p) {
            if (!d.Reserve(t, p)) {
                std::fprintf(stderr, "table %d: seat %d not free\n", t, p);
            }
        }
    }
    std::vector<std::unique_ptr<harness::TableBot>> bots;
    std::vector<std::string> errors(static_cast<std::size_t>(tables) * 3);
    const double cpuBefore = d.CpuMs();
    const auto start = std::chrono::steady_clock::now();
    for (int t = 1; t <= tables; ++t) {
        for (int p = 1; p <= 3; ++p) {
            bots.push_back(std::make_unique<harness::TableBot>(p, d.Base + t));
        }
    }
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < bots.size(); ++i) {
        threads.emplace_back([&, i] {
            harness::TableBot& bot = *bots[i];
            if (!bot.SitDownAndTakeDeal(&errors[i], 20000) || !bot.PlayRound(&errors[i], 20000)) {
                bot.Socket().Close();   // the table's others hear "a" and stop
            }
        });
    }
    for (auto& t : threads) {
        t.join();
    }
    totals.Seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    totals.CpuMs += d.CpuMs() - cpuBefore;

    for (int t = 0; t < tables; ++t) {
        std::vector<const harness::TableBot*> table;
        std::string why;
        for (int p = 0; p < 3; ++p) {
            harness::TableBot& bot = *bots[static_cast<std::size_t>(t * 3 + p)];
            table.push_back(&bot);
            totals.Relayed += static_cast<double>(bot.ReceivedActions());
            if (why.empty() && !errors[static_cast<std::size_t>(t * 3 + p)].empty()) {
                why = errors[static_cast<std::size_t>(t * 3 + p)];
            }
            if (why.empty() && !bot.Socket().Read(1, 50).empty()) {
                why = "position " + std::to_string(p + 1) + " received more than the round";
            }
        }
        if (why.empty()) {
            why = harness::CheckSameRound(table);
        }
        if (!why.empty()) {
            ++totals.Failed;
            std::fprintf(stderr, "table %d: %s\n", t + 1, why.c_str());
            continue;
        }
        ++totals.Finished;
        // The same action is entry k of every bot's log: from its sender's
        // send to each other bot's read.
        const std::size_t actions = table[0]->Seen().size();
        for (std::size_t k = 0; k < actions; ++k) {
            const int sender = table[0]->Seen()[k].Position;
            const auto sent = table[static_cast<std::size_t>(sender - 1)]->SeenAt()[k];
            for (const harness::TableBot* bot : table) {
                if (bot->Position() != sender) {
                    totals.LatencyMs.push_back(
                        std::chrono::duration<double, std::milli>(bot->SeenAt()[k] - sent).count());
                }
            }
        }
    }
}

double Percentile(std::vector<double> values, double q) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(q * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

void RunTables(benchmark::State& state, Deployment& d) {
    if (!d.Error.empty()) {
        state.SkipWithError(d.Error.c_str());
        return;
    }
    const int tables = static_cast<int>(state.range(0));
    Totals totals;
    for (auto _ : state) {
        const double before = totals.Seconds;
        for (int left = tables; left > 0; left -= TableCount) {
            PlayWave(d, std::min(left, TableCount), totals);
        }
        state.SetIterationTime(totals.Seconds - before);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["tables_finished"] = totals.Finished / n;
    state.counters["tables_with_lost_moves"] = totals.Failed / n;
    state.counters["moves_per_s"] = totals.Relayed / std::max(totals.Seconds, 1e-9);
    state.counters["p50_ms"] = Percentile(totals.LatencyMs, 0.50);
    state.counters["p99_ms"] = Percentile(totals.LatencyMs, 0.99);
    state.counters["cpu_ms_per_1000_moves"] = totals.CpuMs * 1000.0 / std::max(totals.Relayed, 1.0);
}

void BM_TablesOneProcess(benchmark::State& state) {
    RunTables(state, OneProcess());
}
BENCHMARK(BM_TablesOneProcess)->Arg(1)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TablesOneProcess)->Arg(10)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TablesOneProcess)->Arg(100)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_TablesTwoProcessesPostgres(benchmark::State& state) {
    RunTables(state, TwoProcesses());
}
BENCHMARK(BM_TablesTwoProcessesPostgres)->Arg(100)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
