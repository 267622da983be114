// Ten tournament tables of three bots each playing one round at the same time
// against one service on loopback. Every bot is its own program on its own
// connection and plays its turns with the computer player. Reports how many
// tables finished with every action seen by the other two exactly once and
// in order, how many actions the server relayed, and the time of the rounds.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "online/service_records.h"
#include "online/service_requests.h"
#include "service_harness.h"
#include "table_bot.h"

namespace {

constexpr int Tables = 10;

std::string BotNick(int table, int position) {
    return "bot" + std::to_string(table) + "p" + std::to_string(position);
}

harness::ServiceProcess& TableService() {
    static std::unique_ptr<harness::ServiceProcess> service = [] {
        auto s = std::make_unique<harness::ServiceProcess>(std::string(),
                                                           std::vector<std::string>{"--seed", "2024"});
        for (int t = 1; t <= Tables; ++t) {
            for (int p = 1; p <= 3; ++p) {
                servicecodec::TQulUser u;
                u.Nick = BotNick(t, p);
                u.Pw = "secret1";
                u.City = "Paris";
                u.Country2 = "1-015";
                u.EMail = u.Nick + "@mail.org";
                // Each table's players sign up from their own address: the
                // service paces account creation per address.
                s->Post("/acc.php", servicecodec::CreateAccountRequest(u).Body,
                        "127.0.0." + std::to_string(t + 1));
            }
        }
        return s;
    }();
    return *service;
}

void BM_TenTablesOfThreeBots(benchmark::State& state) {
    harness::ServiceProcess& service = TableService();
    if (!service.Running()) {
        state.SkipWithError(service.Error().c_str());
        return;
    }
    double finished = 0, actions = 0, relayed = 0, failed = 0;
    for (auto _ : state) {
        for (int t = 1; t <= Tables; ++t) {
            for (int p = 1; p <= 3; ++p) {
                servicecodec::TQulClient c;
                c.Nick = BotNick(t, p);
                c.IP = "127.0.0.1";
                c.Sex = 'M';
                service.Post("/tour.php", servicecodec::SetClientRequest(p, t, 1, c).Body, {},
                             service.Login(c.Nick));
            }
        }
        std::vector<std::unique_ptr<harness::TableBot>> bots;
        std::vector<std::string> errors(Tables * 3);
        const auto start = std::chrono::steady_clock::now();
        for (int t = 1; t <= Tables; ++t) {
            for (int p = 1; p <= 3; ++p) {
                bots.push_back(std::make_unique<harness::TableBot>(p, service.TableBase() + t));
            }
        }
        std::vector<std::thread> threads;
        for (std::size_t i = 0; i < bots.size(); ++i) {
            threads.emplace_back([&, i] {
                harness::TableBot& bot = *bots[i];
                if (!bot.SitDownAndTakeDeal(&errors[i]) || !bot.PlayRound(&errors[i])) {
                    bot.Socket().Close();   // the table's others hear "a" and stop
                }
            });
        }
        for (auto& t : threads) {
            t.join();
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());

        for (int t = 0; t < Tables; ++t) {
            std::vector<const harness::TableBot*> table;
            std::string why;
            for (int p = 0; p < 3; ++p) {
                harness::TableBot& bot = *bots[t * 3 + p];
                table.push_back(&bot);
                relayed += static_cast<double>(bot.ReceivedActions());
                if (why.empty() && !errors[t * 3 + p].empty()) {
                    why = errors[t * 3 + p];
                }
                if (why.empty() && !bot.Socket().Read(1, 50).empty()) {
                    why = "position " + std::to_string(p + 1) + " received more than the round";
                }
            }
            if (why.empty()) {
                why = harness::CheckSameRound(table);
            }
            if (why.empty()) {
                ++finished;
                actions += static_cast<double>(table[0]->Seen().size());
            } else {
                ++failed;
                std::fprintf(stderr, "table %d: %s\n", t + 1, why.c_str());
            }
        }
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["tables_finished"] = finished / n;
    state.counters["tables_failed"] = failed / n;
    state.counters["actions"] = actions / n;
    state.counters["relayed"] = relayed / n;
    state.counters["relayed_per_s"] = benchmark::Counter(relayed, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TenTablesOfThreeBots)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
