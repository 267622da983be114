// Load on a service started on loopback with a fresh SQLite database: world
// record reads and logins over kept-alive connections, one request at a time
// per connection. Reports requests per second and the 99th percentile.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "online/service_requests.h"
#include "service_harness.h"

namespace {

// Starts the service once, on first use, and keeps it for the whole run. It is seeded with ten
// accounts bench0..bench9 sharing one password, each posting one world record with results
// 100..109. BM_Login logs in as bench3, so that account must be among them.
harness::ServiceProcess& Service() {
    static std::unique_ptr<harness::ServiceProcess> service = [] {
        auto s = std::make_unique<harness::ServiceProcess>();
        for (int i = 0; i < 10; ++i) {
            servicecodec::TQulUser u;
            u.Nick = "bench" + std::to_string(i);
            u.Pw = "secret1";
            u.City = "Paris";
            u.EMail = u.Nick + "@mail.org";
            s->Post("/acc.php", servicecodec::CreateAccountRequest(u).Body);
            // A result under an account's name goes with its session.
            s->Post("/wtg.php", servicecodec::WriteWorldRecordRequest(61, u.Nick, "Paris", "1-015",
                                                                      100 + i, "M", "#", "#").Body,
                    {}, s->Login(u.Nick));
        }
        return s;
    }();
    return *service;
}

// One kept-alive connection; true when a whole 200 answer came back.
// `closing`: the service ends the connection after this answer (it does
// after a number of requests), so the next request needs a new one.
bool Exchange(harness::TcpClient& client, const std::string& request, bool* closing) {
    // A failed send or an empty read fails the exchange, and the caller then stops using that
    // connection.
    if (!client.Send(request)) {
        return false;
    }
    std::string all;
    for (;;) {
        const std::string chunk = client.ReadSome(2000);
        if (chunk.empty()) {
            return false;
        }
        all += chunk;
        // Reads until the header end, then until the body declared by Content-Length has arrived.
        // An answer without Content-Length counts as complete at the header end.
        const std::size_t head = all.find("\r\n\r\n");
        if (head == std::string::npos) {
            continue;
        }
        const std::size_t cl = all.find("Content-Length: ");
        const std::size_t length = cl == std::string::npos ? 0 : std::strtoul(all.c_str() + cl + 16, nullptr, 10);
        if (all.size() >= head + 4 + length) {
            *closing = all.find("Connection: close") < head;
            // Any status other than 200 returns false, even though the whole answer arrived.
            return all.compare(0, 12, "HTTP/1.1 200") == 0;
        }
    }
}

std::string PostRequest(const std::string& path, const std::string& body) {
    return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: TirnoGlaveMux\r\n"
           "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

// state.range(0) is the number of connections, each on its own thread sending 2000 requests in
// turn, so 16 connections make 32000 requests. The first failed exchange ends that thread, so
// failed counts broken connections, at most one each, and their remaining requests are never sent.
void RunLoad(benchmark::State& state, const std::string& request) {
    const int connections = static_cast<int>(state.range(0));
    const int port = Service().HttpPort();
    for (auto _ : state) {
        constexpr int PerConnection = 2000;
        // Each thread writes only its own slot, and both vectors are sized before any thread
        // starts.
        std::vector<std::vector<double>> latencies(connections);
        std::vector<int> failures(connections, 0);
        const auto start = std::chrono::steady_clock::now();
        std::vector<std::thread> threads;
        for (int c = 0; c < connections; ++c) {
            threads.emplace_back([&, c] {
                auto client = std::make_unique<harness::TcpClient>(port);
                latencies[c].reserve(PerConnection);
                for (int i = 0; i < PerConnection; ++i) {
                    const auto t0 = std::chrono::steady_clock::now();
                    bool closing = false;
                    if (!Exchange(*client, request, &closing)) {
                        ++failures[c];
                        return;
                    }
                    if (closing) {
                        // The reconnect happens before the latency is recorded, so it counts
                        // toward that request's time.
                        client = std::make_unique<harness::TcpClient>(port);
                    }
                    latencies[c].push_back(
                        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
                }
            });
        }
        for (auto& t : threads) {
            t.join();
        }
        // Wall time runs from before thread creation to after the last join, and is reported as
        // the manual iteration time.
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::vector<double> all;
        for (const auto& l : latencies) {
            all.insert(all.end(), l.begin(), l.end());
        }
        std::sort(all.begin(), all.end());
        int failed = 0;
        for (int f : failures) {
            failed += f;
        }
        state.SetIterationTime(seconds);
        // Only successful requests count toward the rate.
        state.counters["req_per_s"] = static_cast<double>(all.size()) / seconds;
        // Reads the sorted latencies at index size*99/100, e.g. 8000 samples give index 7920.
        state.counters["p99_ms"] = all.empty() ? 0 : all[all.size() * 99 / 100];
        state.counters["failed"] = failed;
    }
}

void BM_WorldRecordsRead(benchmark::State& state) {
    RunLoad(state, PostRequest("/wtg.php", servicecodec::ReadWorldRecordsRequest(61).Body));
}
// Runs 1, 4 and 16 parallel connections, three iterations each, timed by the wall time RunLoad
// reports.
BENCHMARK(BM_WorldRecordsRead)->Arg(1)->Arg(4)->Arg(16)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_Login(benchmark::State& state) {
    RunLoad(state, PostRequest("/acc.php", servicecodec::LoginRequest("bench3", "secret1").Body));
}
BENCHMARK(BM_Login)->Arg(1)->Arg(4)->Arg(16)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
