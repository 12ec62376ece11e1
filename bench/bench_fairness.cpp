// The fairness tests with their era scan, and the theory beside the draws, over the real history
// (7,113 draws) as the fairness window computes them when it opens, and over its last N draws for
// the shorter runs the command accepts, where the p-values of sparse cells are simulated.
#include <benchmark/benchmark.h>

#include <optional>
#include <vector>

#include "core/analysis/draw_history.h"
#include "core/database/draw_csv.h"
#include "core/database/draw_database.h"
#include "core/fairness/fairness.h"
#include "core/fairness/theory.h"

namespace {

using namespace plimora;

const WinningRun& RealRun() {
  static const WinningRun run = [] {
    DrawDatabase db;
    ImportDrawsCsvFile(db, PLIMORA_DATA_DIR "/numbers3-history.csv");
    return SelectWinningRun(DrawHistory(std::move(db)), std::nullopt, std::nullopt).run;
  }();
  return run;
}

// Arg: how many of the last draws (0: all).
void BM_FairnessAndTheory(benchmark::State& state) {
  const WinningRun& all = RealRun();
  const auto length =
      state.range(0) == 0 ? all.numbers.size() : static_cast<size_t>(state.range(0));
  const size_t skip = all.numbers.size() - length;
  WinningRun run;
  run.numbers.assign(all.numbers.begin() + static_cast<std::ptrdiff_t>(skip), all.numbers.end());
  run.drawValues.assign(all.drawValues.begin() + static_cast<std::ptrdiff_t>(skip),
                        all.drawValues.end());
  int simulated = 0;
  for (auto _ : state) {
    FairnessReport fairness = TestFairness(run);
    TheoryReport theory = CompareWithTheory(run.numbers);
    simulated = 0;
    for (const FairnessTest& t : fairness.tests) simulated += t.chiSquare.simulations;
    for (const EraTest& e : fairness.eras) simulated += e.chiSquare.simulations;
    benchmark::DoNotOptimize(fairness);
    benchmark::DoNotOptimize(theory);
  }
  state.SetLabel(std::to_string(run.numbers.size()) + " draws, " + std::to_string(simulated) +
                 " simulated histories");
}
BENCHMARK(BM_FairnessAndTheory)
    ->Arg(0)
    ->Arg(10)
    ->Arg(30)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(3000)
    ->Arg(4000)
    ->Arg(4999)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond);

// The dearest case: a run just short of where the 000-999 and sum tests stop being simulated,
// so far from fair (one number over and over) that no simulated history reaches it and every
// simulated test draws all kMaxSimulations histories.
void BM_FairnessFarFromFair(benchmark::State& state) {
  const std::vector<NumberDigits> numbers(static_cast<size_t>(state.range(0)), {1, 2, 3});
  for (auto _ : state) {
    FairnessReport fairness = TestFairness(numbers);
    TheoryReport theory = CompareWithTheory(numbers);
    benchmark::DoNotOptimize(fairness);
    benchmark::DoNotOptimize(theory);
  }
  state.SetLabel(std::to_string(numbers.size()) + " draws of 123");
}
BENCHMARK(BM_FairnessFarFromFair)->Arg(100)->Arg(1000)->Arg(4999)->Unit(benchmark::kMillisecond);

}  // namespace
