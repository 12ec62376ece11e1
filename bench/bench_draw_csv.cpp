// Draw history CSV import: the shipped real history into an empty database, a history of
// 700,000 rows (100 times today's) into an empty database and into one that already holds it,
// and the plan alone of 700,000 parsed rows against a database holding part of them.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "core/common/file_io.h"
#include "core/database/draw_csv.h"

namespace {

using namespace plimora;

std::string RealHistory() {
  const auto bytes = ReadFileBytes(PLIMORA_DATA_DIR "/numbers3-history.csv");
  return std::string(bytes.begin(), bytes.end());
}

// The published layout (number, date, winning number) with 700,000 draws.
std::string LargeHistory() {
  std::string csv = "No,抽選日,当選数字\n";
  char line[48];
  for (int i = 1; i <= 700000; ++i) {
    std::snprintf(line, sizeof line, "%d,2026/11/12,%03d\n", i,
                  static_cast<int>((i * 7919LL) % 1000));
    csv += line;
  }
  return csv;
}

void BM_ImportRealHistory(benchmark::State& state) {
  const std::string csv = RealHistory();
  for (auto _ : state) {
    DrawDatabase db;
    const DrawImport import = ImportDrawsCsv(db, csv);
    benchmark::DoNotOptimize(db.drawNumbers.data());
    if (import.added() != 7113) state.SkipWithError("the history did not import whole");
  }
}
BENCHMARK(BM_ImportRealHistory)->Unit(benchmark::kMillisecond);

void BM_Import700000Rows(benchmark::State& state) {
  const std::string csv = LargeHistory();
  for (auto _ : state) {
    DrawDatabase db;
    const DrawImport import = ImportDrawsCsv(db, csv);
    benchmark::DoNotOptimize(db.drawNumbers.data());
    if (import.added() != 700000) state.SkipWithError("the rows did not import whole");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * csv.size()));
}
BENCHMARK(BM_Import700000Rows)->Unit(benchmark::kMillisecond);

void BM_Reimport700000Rows(benchmark::State& state) {
  const std::string csv = LargeHistory();
  DrawDatabase held;
  ImportDrawsCsv(held, csv);
  for (auto _ : state) {
    DrawDatabase db = held;
    const DrawImport import = ImportDrawsCsv(db, csv);
    if (import.skipped != 700000) state.SkipWithError("the rows were not all skipped");
  }
}
BENCHMARK(BM_Reimport700000Rows)->Unit(benchmark::kMillisecond);

// Planning only, from the file as parsed once: draws 1..700000 against a database holding every
// third of them, one in a hundred of those with another winning number.
void BM_Plan700000Rows(benchmark::State& state) {
  const DrawCsv csv = ParseDrawCsv(LargeHistory());
  DrawDatabase db;
  size_t conflicts = 0;
  for (const CsvDraw& draw : csv.draws) {
    if (draw.value % 3 != 0) continue;
    std::string winning = draw.winningNumber;
    if (draw.value % 300 == 0) {
      winning[0] = winning[0] == '9' ? '0' : static_cast<char>(winning[0] + 1);
      ++conflicts;
    }
    db.drawNumbers.push_back(draw.drawNumber);
    db.winningNumbers.push_back(std::move(winning));
  }
  const size_t expectedAdded = csv.draws.size() - db.size();
  for (auto _ : state) {
    const DrawImport plan = PlanDrawImport(db, csv);
    if (plan.added() != expectedAdded || plan.conflicts.size() != conflicts) {
      state.SkipWithError("the plan did not find the draws to add and the conflicts");
    }
  }
}
BENCHMARK(BM_Plan700000Rows)->Unit(benchmark::kMillisecond);

}  // namespace
