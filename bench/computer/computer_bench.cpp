// The computer player's costs: one hand evaluation, one draw and one play
// decision, a whole round of three computer seats.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "computer/hand_analysis.h"
#include "computer/move_policy.h"
#include "computer/self_play.h"
#include "engine/table_state.h"

namespace {

using engine::CardSlot;
using engine::TableState;

// A seat holding `handSize` cards of a shuffled deck, the next ten cards on
// the discard pile; the deal follows the fixed seed.
std::vector<TableState> RandomTables(int handSize, int count) {
    std::mt19937_64 rng(20240611);
    std::vector<TableState> tables;
    for (int t = 0; t < count; ++t) {
        TableState s;
        const std::vector<int> order = engine::ShuffledNumbers(rng);
        for (int i = 1; i <= handSize; ++i) {
            engine::SetHandSlot(s, 1, i, engine::CardFromNumber(order[i]));
        }
        engine::SortHand(s, 1);
        for (int i = 1; i <= 10; ++i) {
            engine::SetPileSlot(s, ++s.PileCount, engine::CardFromNumber(order[handSize + i]));
        }
        s.HandCount[2] = 7;
        s.HandCount[3] = 7;
        s.StockNext = 30;
        s.StockCount = 23;
        tables.push_back(s);
    }
    return tables;
}

void EvaluateHandRandom(benchmark::State& bench) {
    const std::vector<TableState> tables = RandomTables(8, 1024);
    computer::TBestSplit split{};
    std::size_t i = 0;
    for (auto _ : bench) {
        const TableState& s = tables[i++ % tables.size()];
        benchmark::DoNotOptimize(
            computer::EvaluateHand(s, s.HandCards[1], s.HandRank[1], s.HandPoints[1], split));
    }
}
BENCHMARK(EvaluateHandRandom);

// Eight hearts in a row from the given rank value: runs, partial runs and
// touching pairs of every size at once.
void EvaluateHandEightInARow(benchmark::State& bench) {
    TableState s;
    const int low = static_cast<int>(bench.range(0));
    for (int i = 0; i < 8; ++i) {
        engine::SetHandSlot(s, 1, i + 1, engine::CardFromNumber(4 * (low + i - 1) + 1));
    }
    engine::SortHand(s, 1);
    computer::TBestSplit split{};
    for (auto _ : bench) {
        benchmark::DoNotOptimize(
            computer::EvaluateHand(s, s.HandCards[1], s.HandRank[1], s.HandPoints[1], split));
    }
}
BENCHMARK(EvaluateHandEightInARow)->Arg(1)->Arg(4)->Arg(6);

// Three ranks in three suits and two more: sets, runs, pairs and pairs with
// a neighbour overlap everywhere, the densest group lists of eight cards.
void EvaluateHandDense(benchmark::State& bench) {
    TableState s;
    const int numbers[8] = {13, 14, 15, 17, 18, 19, 21, 22};   // 5h 5d 5c 6h 6d 6c 7h 7d
    for (int i = 0; i < 8; ++i) {
        engine::SetHandSlot(s, 1, i + 1, engine::CardFromNumber(numbers[i]));
    }
    engine::SortHand(s, 1);
    computer::TBestSplit split{};
    for (auto _ : bench) {
        benchmark::DoNotOptimize(
            computer::EvaluateHand(s, s.HandCards[1], s.HandRank[1], s.HandPoints[1], split));
    }
}
BENCHMARK(EvaluateHandDense);

void DrawDecision(benchmark::State& bench) {
    std::vector<TableState> tables = RandomTables(7, 256);
    engine::Selection sel;
    std::size_t i = 0;
    for (auto _ : bench) {
        TableState& s = tables[i++ % tables.size()];
        benchmark::DoNotOptimize(computer::ComputerDecide(s, sel, 1, 1));
    }
}
BENCHMARK(DrawDecision);

void PlayDecision(benchmark::State& bench) {
    std::vector<TableState> tables = RandomTables(8, 256);
    engine::Selection sel;
    std::size_t i = 0;
    for (auto _ : bench) {
        TableState& s = tables[i++ % tables.size()];
        benchmark::DoNotOptimize(computer::ComputerDecide(s, sel, 1, 2));
    }
}
BENCHMARK(PlayDecision);

void SelfPlayRound(benchmark::State& bench) {
    computer::SelfPlay table(1, 1);
    for (auto _ : bench) {
        benchmark::DoNotOptimize(table.PlayRound().Operations);
    }
    bench.counters["rounds_per_sec"] =
        benchmark::Counter(static_cast<double>(bench.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(SelfPlayRound)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
