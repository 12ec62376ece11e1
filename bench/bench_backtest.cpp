// The walk-forward backtest over the latest 500 draws of the shipped history (about 7,100
// draws): the pattern prediction (20 box patterns, with the shipped payouts) and the number
// prediction, on 1, 2 and all hardware threads. Wall-clock time, since the work is threaded.
#include <benchmark/benchmark.h>

#include <string>
#include <thread>

#include "core/backtest/backtest.h"
#include "core/database/draw_csv.h"

namespace {

using namespace plimora;

const DrawHistory& RealHistory() {
  static const DrawHistory history = [] {
    DrawDatabase d;
    ImportDrawsCsvFile(d, PLIMORA_DATA_DIR "/numbers3-history.csv");
    return DrawHistory(d);
  }();
  return history;
}

void Backtest(benchmark::State& state, BacktestKind kind) {
  BacktestRequest request;
  request.kind = kind;
  request.patternCount = 20;
  request.betType = BET_BOX;
  request.digitCounts = {3, 3, 3};
  request.seed = 1;
  request.threads = static_cast<unsigned>(state.range(0));
  if (kind == BacktestKind::Patterns) {
    request.payouts = ReadPayoutsCsvFile(PLIMORA_DATA_DIR "/numbers3-payouts.csv");
  }
  const BacktestPlan plan = PlanBacktest(RealHistory(), request);
  Progress progress;
  const StopFlag stop;
  for (auto _ : state) {
    benchmark::DoNotOptimize(RunBacktest(plan, progress, stop));
  }
  state.SetLabel(std::to_string(plan.targets.size()) + " targets, " +
                 std::to_string(request.threads) + " threads");
}

void PatternBacktest(benchmark::State& state) { Backtest(state, BacktestKind::Patterns); }
void DigitBacktest(benchmark::State& state) { Backtest(state, BacktestKind::Digits); }

/// 1, 2 and every hardware thread (when there are more).
void Threads(benchmark::internal::Benchmark* b) {
  b->Arg(1)->Arg(2);
  if (std::thread::hardware_concurrency() > 2) {
    b->Arg(static_cast<int64_t>(std::thread::hardware_concurrency()));
  }
  b->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(PatternBacktest)->Apply(Threads);
BENCHMARK(DigitBacktest)->Apply(Threads);

}  // namespace
