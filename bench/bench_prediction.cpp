// The number prediction and the pattern prediction on the shipped history (about 7,100 draws)
// and on 100,000 random draws, each with the statistics of an analysis from the first draw.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "core/analysis/digit_statistics.h"
#include "core/database/draw_csv.h"
#include "core/prediction/digit_prediction.h"
#include "core/prediction/pattern_prediction.h"

namespace {

using namespace plimora;

void Analyse(DrawDatabase& db) {
  Progress progress;
  db.statistics = PredictionCopy(RunAnalysis(db.drawNumbers, db.winningNumbers, 0, progress));
}

const DrawDatabase& RealHistory() {
  static const DrawDatabase db = [] {
    DrawDatabase d;
    ImportDrawsCsvFile(d, PLIMORA_DATA_DIR "/numbers3-history.csv");
    Analyse(d);
    return d;
  }();
  return db;
}

const DrawDatabase& RandomHistory() {
  static const DrawDatabase db = [] {
    DrawDatabase d;
    std::mt19937 random(7);
    for (int i = 1; i <= 100000; ++i) {
      d.drawNumbers.push_back(std::to_string(i));
      const unsigned n = random() % 1000;
      d.winningNumbers.push_back({static_cast<char>('0' + n / 100),
                                  static_cast<char>('0' + n / 10 % 10),
                                  static_cast<char>('0' + n % 10)});
    }
    Analyse(d);
    return d;
  }();
  return db;
}

void PredictDigitsOn(benchmark::State& state, const DrawDatabase& db) {
  const ExclusionOptions options{.excludeFrequent = true, .frequentCounts = {1, 1, 1}};
  const DigitPredictionStart start =
      BeginDigitPrediction(db, db.NextDrawNumber(), options, {5, 5, 5});
  RandomEngine random(1);
  Progress progress;
  for (auto _ : state) {
    benchmark::DoNotOptimize(PredictDigits(db, start.request, random, progress));
  }
  state.SetLabel(std::to_string(db.size()) + " draws");
}

// Without exclusions all 1000 candidates are built, so thinning does its most work.
void PredictPatternsOn(benchmark::State& state, const DrawDatabase& db) {
  const PatternPredictionStart start =
      BeginPatternPrediction(db, db.NextDrawNumber(), {}, 100, BET_BOX);
  RandomEngine random(1);
  Progress progress;
  StopFlag stop;
  for (auto _ : state) {
    benchmark::DoNotOptimize(PredictPatterns(db, start.request, random, progress, stop));
  }
  state.SetLabel(std::to_string(db.size()) + " draws");
}

void BM_PredictDigitsRealHistory(benchmark::State& state) { PredictDigitsOn(state, RealHistory()); }
void BM_PredictDigits100000(benchmark::State& state) { PredictDigitsOn(state, RandomHistory()); }
void BM_PredictPatternsRealHistory(benchmark::State& state) {
  PredictPatternsOn(state, RealHistory());
}
void BM_PredictPatterns100000(benchmark::State& state) {
  PredictPatternsOn(state, RandomHistory());
}

BENCHMARK(BM_PredictDigitsRealHistory)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PredictDigits100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PredictPatternsRealHistory)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PredictPatterns100000)->Unit(benchmark::kMicrosecond);

}  // namespace
