// The number prediction and the pattern prediction on the shipped history (about 7,100 draws)
// and on 100,000 random draws, each with the statistics of an analysis from the first draw.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "core/analysis/analysed_history.h"
#include "core/database/draw_csv.h"
#include "core/prediction/digit_prediction.h"
#include "core/prediction/pattern_prediction.h"

namespace {

using namespace plimora;

// Runs ahead of the timed loops, and nothing here sets the stop flag. The database is taken by
// const reference and a history is built from it, so the caller's copy stays as it was.
AnalysedHistory Analyse(const DrawDatabase& db) {
  Progress progress;
  const StopFlag stop;
  return AnalyseHistory(DrawHistory(db), 0, progress, stop);
}

const AnalysedHistory& RealHistory() {
  // The library may call a benchmark function several times while it settles the iteration count.
  // The static keeps the analysis to one run per process, made on the first call and shared by the
  // digit and the pattern benchmark.
  static const AnalysedHistory history = [] {
    DrawDatabase d;
    ImportDrawsCsvFile(d, PLIMORA_DATA_DIR "/numbers3-history.csv");
    return Analyse(d);
  }();
  return history;
}

const AnalysedHistory& RandomHistory() {
  static const AnalysedHistory history = [] {
    DrawDatabase d;
    // The standard fixes the output of mt19937 for a given seed, whereas the results of its
    // distributions may differ between libraries. Taking the remainder directly therefore gives
    // the same draws everywhere.
    std::mt19937 random(7);
    for (int i = 1; i <= 100000; ++i) {
      d.drawNumbers.push_back(std::to_string(i));
      const unsigned n = random() % 1000;
      // Building the text digit by digit keeps leading zeros: 42 gives '0', '4', '2', where
      // std::to_string would give "42".
      d.winningNumbers.push_back({static_cast<char>('0' + n / 100),
                                  static_cast<char>('0' + n / 10 % 10),
                                  static_cast<char>('0' + n % 10)});
    }
    return Analyse(d);
  }();
  return history;
}

void PredictDigitsOn(benchmark::State& state, const AnalysedHistory& history) {
  const ExclusionOptions options{.excludeFrequent = true, .frequentCounts = {1, 1, 1}};
  const DigitPredictionStart start =
      BeginDigitPrediction(history, history.draws.NextDrawNumber(), options, {5, 5, 5});
  // One engine serves all iterations, so each prediction continues the random sequence instead of
  // repeating the first, and the time is averaged over different draws. The fixed seed makes that
  // sequence start alike in each run.
  RandomEngine random(1);
  Progress progress;
  const StopFlag stop;
  for (auto _ : state) {
    benchmark::DoNotOptimize(PredictDigits(history, start.request, random, progress, stop));
  }
  state.SetLabel(std::to_string(history.draws.size()) + " draws");
}

// Without exclusions all 1000 candidates are built, so thinning does its most work.
void PredictPatternsOn(benchmark::State& state, const AnalysedHistory& history) {
  // The request is prepared once and reused, so the loop times PredictPatterns alone.
  const PatternPredictionStart start =
      BeginPatternPrediction(history, history.draws.NextDrawNumber(), {}, 100, BET_BOX);
  RandomEngine random(1);
  Progress progress;
  const StopFlag stop;
  for (auto _ : state) {
    benchmark::DoNotOptimize(PredictPatterns(history, start.request, random, progress, stop));
  }
  state.SetLabel(std::to_string(history.draws.size()) + " draws");
}

void BM_PredictDigitsRealHistory(benchmark::State& state) { PredictDigitsOn(state, RealHistory()); }
void BM_PredictDigits100000(benchmark::State& state) { PredictDigitsOn(state, RandomHistory()); }
void BM_PredictPatternsRealHistory(benchmark::State& state) {
  PredictPatternsOn(state, RealHistory());
}
void BM_PredictPatterns100000(benchmark::State& state) {
  PredictPatternsOn(state, RandomHistory());
}

// Whichever benchmark first touches a history pays for its analysis, but before its loop starts,
// so the order or a filter doesn't change the reported times.
BENCHMARK(BM_PredictDigitsRealHistory)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PredictDigits100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PredictPatternsRealHistory)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PredictPatterns100000)->Unit(benchmark::kMicrosecond);

}  // namespace
