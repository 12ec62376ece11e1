// Conditions on a list: cutting 100,000 patterns by a condition set, and auditing a set over
// the real history (7,113 draws), as the conditions dialog does while the user changes them.
#include <benchmark/benchmark.h>

#include <optional>

#include "core/analysis/draw_history.h"
#include "core/database/draw_csv.h"
#include "core/database/draw_database.h"
#include "core/fairness/audit.h"
#include "core/fairness/fairness.h"
#include "core/workbench/conditions.h"

namespace {

using namespace plimora;

// Both benchmarks below use this one set, so their times describe the same work. The odd/even
// value lists six of the eight possible arrangements, leaving out only OOO and EEE.
Conditions PlayersRule() {
  Conditions c;
  SetCondition(c, ConditionOption::Sum, "10-17");
  SetCondition(c, ConditionOption::Spread, "3-9");
  SetCondition(c, ConditionOption::OddEven, "OOE,OEO,EOO,EEO,EOE,OEE");
  return c;
}

void BM_FilterHundredThousand(benchmark::State& state) {
  PatternList3 patterns;
  uint32_t x = 12345;
  for (int i = 0; i < 100000; ++i) {
    // Unsigned arithmetic wraps at 2^32 by definition, so the list is the same on every run. The
    // low bits of such a generator repeat after short periods, hence the shift by 8 before the
    // remainder is taken.
    x = x * 1103515245U + 12345U;
    const int n = static_cast<int>((x >> 8) % 1000);
    patterns.push_back({n / 100, n / 10 % 10, n % 10});
  }
  const Conditions conditions = PlayersRule();
  for (auto _ : state) {
    PatternList3 kept = KeepMeeting(patterns, conditions);
    benchmark::DoNotOptimize(kept);
  }
}
BENCHMARK(BM_FilterHundredThousand)->Unit(benchmark::kMillisecond);

void BM_AuditWholeHistory(benchmark::State& state) {
  DrawDatabase db;
  ImportDrawsCsvFile(db, PLIMORA_DATA_DIR "/numbers3-history.csv");
  // Import and selection stay ahead of the loop, which leaves the audit as the only timed work.
  const WinningRun run =
      SelectWinningRun(DrawHistory(std::move(db)), std::nullopt, std::nullopt).run;
  const Conditions conditions = PlayersRule();
  for (auto _ : state) {
    ConditionAudit audit = AuditConditions(conditions, run.numbers);
    benchmark::DoNotOptimize(audit);
  }
  state.SetLabel(std::to_string(run.numbers.size()) + " draws");
}
BENCHMARK(BM_AuditWholeHistory)->Unit(benchmark::kMillisecond);

}  // namespace
