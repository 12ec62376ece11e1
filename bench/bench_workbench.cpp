// Workbench algorithms at the sizes the form meets: a full box generation with K reduction,
// judging a very long list, and extraction from a long list.

#include <benchmark/benchmark.h>

#include "core/workbench/extraction.h"
#include "core/workbench/generation.h"
#include "core/workbench/judgement.h"

namespace plimora {
namespace {

// Elements of a braced list are evaluated left to right, so the three digits take their random
// values in a fixed order and a seed gives the same list each time.
PatternList3 RandomPatterns(size_t n, uint64_t seed) {
  RandomEngine random(seed);
  PatternList3 list(n);
  for (Pattern3& p : list) {
    p = {static_cast<int32_t>(random() % 10), static_cast<int32_t>(random() % 10),
         static_cast<int32_t>(random() % 10)};
  }
  return list;
}

void BM_GenerateAllDigitsBoxWithKReduction(benchmark::State& state) {
  GenerationInput input;
  input.selection.fill(1);
  input.options = ForceOptions({.betType = BET_BOX, .kReduceBox = true});
  uint64_t seed = 1;
  for (auto _ : state) {
    // A new seed per iteration varies the random choices, so the time doesn't hang on one lucky or
    // unlucky run. Progress and stop flag are also new, so no state carries over.
    RandomEngine random(seed++);
    Progress progress;
    StopFlag stop;
    GenerationResult result = GeneratePatterns(input, random, progress, stop);
    benchmark::DoNotOptimize(result.patterns.data());
  }
}
BENCHMARK(BM_GenerateAllDigitsBoxWithKReduction)->Unit(benchmark::kMicrosecond);

// The first argument is the list length, the second the bet type. The winning number 121 repeats a
// digit, so it has three distinct orders (112, 121, 211) instead of six.
void BM_JudgePatterns(benchmark::State& state) {
  JudgementInput input;
  input.betType = static_cast<int32_t>(state.range(1));
  input.patterns = RandomPatterns(static_cast<size_t>(state.range(0)), 5);
  input.winningNumber = "121";
  for (auto _ : state) {
    JudgementResult result = JudgePatterns(input);
    benchmark::DoNotOptimize(result.hitList.data());
  }
  // Iterations times list length makes the reported rate one of patterns per second, not of whole
  // lists.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_JudgePatterns)
    ->Args({100000, BET_STRAIGHT})
    ->Args({100000, BET_SET})
    ->Unit(benchmark::kMicrosecond);

void BM_BuildResultText(benchmark::State& state) {
  const PatternList3 patterns = RandomPatterns(100000, 6);
  // Judged once outside the loop. The hit list must come from the same patterns and bet type that
  // BuildResultText receives, or the two would not belong together.
  const JudgementResult judged = JudgePatterns({BET_SET, patterns, {}, "121"});
  for (auto _ : state) {
    std::string text = BuildResultText(BET_SET, patterns, {}, judged.hitList);
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(BM_BuildResultText)->Unit(benchmark::kMicrosecond);

void BM_ExtractPatterns(benchmark::State& state) {
  ExtractionInput input;
  input.patterns = RandomPatterns(static_cast<size_t>(state.range(0)), 7);
  // Integer division asks for about a third of the list: 333 of 1000, or 33,333 of 100,000.
  input.wanted = static_cast<int32_t>(state.range(0) / 3);
  // The axis digits are filled in either way, so the paired runs of one length differ in this flag
  // alone.
  input.axisMode = state.range(1) != 0;
  input.axisDigits = {1, 2, 3};
  uint64_t seed = 1;
  for (auto _ : state) {
    RandomEngine random(seed++);
    Progress progress;
    PatternList3 out = ExtractPatterns(input, random, progress);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_ExtractPatterns)
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace plimora
