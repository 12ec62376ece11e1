// The whole digit analysis of the real history (7,113 draws), of 100,000 and of 700,000 draws,
// from draws read once (as the analysis window reads them when it opens, then analyses them at
// every click); that reading of 700,000 draws; and the frequency-table rows of 100,000 draws.
#include <benchmark/benchmark.h>

#include <optional>
#include <random>
#include <string>

#include "core/analysis/analysed_history.h"
#include "core/analysis/frequency_table.h"
#include "core/database/draw_csv.h"
#include "core/database/draw_database.h"

namespace {

using namespace plimora;

// The shipped history, imported as a user would.
DrawDatabase RealHistory() {
  DrawDatabase db;
  ImportDrawsCsvFile(db, PLIMORA_DATA_DIR "/numbers3-history.csv");
  return db;
}

DrawDatabase RandomHistory(int draws) {
  DrawDatabase db;
  std::mt19937 random(7);
  for (int i = 1; i <= draws; ++i) {
    db.drawNumbers.push_back(std::to_string(i));
    const unsigned n = random() % 1000;
    db.winningNumbers.push_back({static_cast<char>('0' + n / 100),
                                 static_cast<char>('0' + n / 10 % 10),
                                 static_cast<char>('0' + n % 10)});
  }
  return db;
}

void Analyse(benchmark::State& state, DrawDatabase db) {
  const DrawHistory draws(std::move(db));
  Progress progress;
  const StopFlag stop;
  for (auto _ : state) {
    AnalysedHistory analysed = AnalyseHistory(draws, 0, progress, stop);
    benchmark::DoNotOptimize(analysed);
  }
  state.SetLabel(std::to_string(draws.size()) + " draws");
}

// Taking over the loaded texts and parsing each draw once (freeing the last one not counted).
void BM_ReadHistory(benchmark::State& state) {
  const DrawDatabase loaded = RandomHistory(static_cast<int>(state.range(0)));
  std::optional<DrawHistory> draws;
  for (auto _ : state) {
    state.PauseTiming();
    draws.reset();
    DrawDatabase db = loaded;
    state.ResumeTiming();
    draws.emplace(std::move(db));
    benchmark::DoNotOptimize(*draws);
  }
}

void BM_AnalyseRealHistory(benchmark::State& state) { Analyse(state, RealHistory()); }
void BM_AnalyseRandomHistory(benchmark::State& state) {
  Analyse(state, RandomHistory(static_cast<int>(state.range(0))));
}

void BM_FrequencyRows(benchmark::State& state) {
  const DrawDatabase db = RandomHistory(100000);
  for (auto _ : state) {
    auto rows = FrequencyRows(db.drawNumbers, db.winningNumbers);
    benchmark::DoNotOptimize(rows);
  }
}

BENCHMARK(BM_AnalyseRealHistory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnalyseRandomHistory)->Arg(100000)->Arg(700000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadHistory)->Arg(700000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrequencyRows)->Unit(benchmark::kMillisecond);

}  // namespace
