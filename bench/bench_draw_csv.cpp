// Draw history CSV import: the shipped real history into an empty database, and a history of
// 700,000 rows (100 times today's) into an empty database and into one that already holds it.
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

}  // namespace
