// The expert computer's decision time at real decision points of self-play
// rounds, one decision per iteration (a discard weighs its candidates in
// every dealt world). Besides the mean,
// each run reports the median and the 99th percentile of one decision, in
// thread CPU time (one core's work, whatever else runs on the machine) and
// in wall time.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

#include "computer/expert_policy.h"
#include "computer/seat_knowledge.h"
#include "computer/self_play.h"

namespace {

using engine::TableState;

// What the deciding seat knows at every draw and play decision of a few
// standard rounds.
const std::vector<computer::SeatKnowledge>& DecisionPoints() {
    static const std::vector<computer::SeatKnowledge> points = [] {
        std::vector<computer::SeatKnowledge> out;
        computer::SelfPlay table(42, 1);
        computer::PileMemory memory;
        memory.Watch(table.Game().State());
        table.Game().AddListener(&memory);
        for (int round = 0; round < 12; ++round) {
            table.PlayRound([&](const char*) {
                const TableState& s = table.Game().State();
                const int seat = engine::SeatOfPhase(s.TurnPhase);
                if (s.DealState == engine::RoundRunning && seat >= 1 && seat <= 3 &&
                    (engine::IsDrawPhase(s.TurnPhase) || engine::IsPlayPhase(s.TurnPhase))) {
                    out.push_back(computer::KnowledgeOf(s, seat, &memory));
                }
            });
        }
        table.Game().RemoveListener(&memory);
        return out;
    }();
    return points;
}

double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

double Percentile(std::vector<double> values, double q) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t at = static_cast<std::size_t>(q * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

// Arg: the sample count (worlds per decision).
void ExpertDecision(benchmark::State& bench) {
    const std::vector<computer::SeatKnowledge>& points = DecisionPoints();
    computer::ExpertOptions options;
    options.Samples = static_cast<int>(bench.range(0));
    std::mt19937_64 rng(7);
    std::vector<double> cpu;
    std::vector<double> wall;
    std::size_t i = 0;
    for (auto _ : bench) {
        const computer::SeatKnowledge& k = points[i++ % points.size()];
        const double cpuStart = ThreadCpuMs();
        const auto wallStart = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(computer::ExpertMove(k, options, rng));
        wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count());
        cpu.push_back(ThreadCpuMs() - cpuStart);
    }
    bench.counters["decisions"] = static_cast<double>(points.size());
    bench.counters["cpu_median_ms"] = Percentile(cpu, 0.5);
    bench.counters["cpu_p99_ms"] = Percentile(cpu, 0.99);
    bench.counters["cpu_max_ms"] = Percentile(cpu, 1.0);
    bench.counters["wall_median_ms"] = Percentile(wall, 0.5);
    bench.counters["wall_p99_ms"] = Percentile(wall, 0.99);
}
// The seat's own sample count first: that is the decision time of play.
BENCHMARK(ExpertDecision)
    ->Arg(computer::ExpertOptions{}.Samples)
    ->Arg(4)
    ->Arg(32)
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

}  // namespace
