// The fairness tests with their era scan, and the theory beside the draws, over the real history
// (7,113 draws) as the fairness window computes them when it opens.
#include <benchmark/benchmark.h>

#include <optional>

#include "core/analysis/draw_history.h"
#include "core/database/draw_csv.h"
#include "core/database/draw_database.h"
#include "core/fairness/fairness.h"
#include "core/fairness/theory.h"

namespace {

using namespace plimora;

WinningRun RealRun() {
  DrawDatabase db;
  ImportDrawsCsvFile(db, PLIMORA_DATA_DIR "/numbers3-history.csv");
  return SelectWinningRun(DrawHistory(std::move(db)), std::nullopt, std::nullopt).run;
}

void BM_FairnessAndTheory(benchmark::State& state) {
  const WinningRun run = RealRun();
  for (auto _ : state) {
    FairnessReport fairness = TestFairness(run);
    TheoryReport theory = CompareWithTheory(run.numbers);
    benchmark::DoNotOptimize(fairness);
    benchmark::DoNotOptimize(theory);
  }
  state.SetLabel(std::to_string(run.numbers.size()) + " draws");
}
BENCHMARK(BM_FairnessAndTheory)->Unit(benchmark::kMillisecond);

}  // namespace
