// Draw database file load/save at 100,000 draws, the start of an automatic update on 100,000 rows
// out of order, and the result-page scan of a 1 MB page.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/common/cp932.h"
#include "core/database/auto_update.h"
#include "core/database/draw_database.h"
#include "core/database/result_download.h"

namespace {

namespace fs = std::filesystem;
using namespace plimora;

constexpr int kDraws = 100000;

DrawDatabase MakeDatabase() {
  DrawDatabase db;
  for (int i = 1; i <= kDraws; ++i) {
    db.drawNumbers.push_back(std::to_string(i));
    const int winning = (i * 7919) % 1000;
    char text[4];
    std::snprintf(text, sizeof text, "%03d", winning);
    db.winningNumbers.emplace_back(text);
  }
  return db;
}

std::string BenchPath() {
  const fs::path dir = fs::temp_directory_path() / "plimora_bench_database";
  fs::create_directories(dir);
  return DatabasePath(dir.string());
}

void BM_SaveDatabase(benchmark::State& state) {
  const DrawDatabase db = MakeDatabase();
  const std::string path = BenchPath();
  for (auto _ : state) SaveDatabase(db, path);
  state.SetLabel(std::to_string(fs::file_size(path)) + " bytes");
}
BENCHMARK(BM_SaveDatabase)->Unit(benchmark::kMillisecond);

void BM_LoadDatabase(benchmark::State& state) {
  const std::string path = BenchPath();
  SaveDatabase(MakeDatabase(), path);
  for (auto _ : state) {
    DrawDatabase db;
    const DatabaseLoadResult result = LoadDatabase(db, path);
    if (result.damaged || db.size() != kDraws) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(db);
  }
}
BENCHMARK(BM_LoadDatabase)->Unit(benchmark::kMillisecond);

// The rows 1030 upwards in descending order, as another program might write them: every
// candidate of the automatic update sits after the next one.
void BM_FirstAutoUpdateDrawOutOfOrder(benchmark::State& state) {
  std::vector<std::string> rows;
  for (int i = kDraws - 1; i >= 0; --i) rows.push_back(std::to_string(1030 + i));
  const std::string expected = std::to_string(1030 + kDraws);
  for (auto _ : state) {
    const std::string first = FirstAutoUpdateDraw(rows);
    if (first != expected) state.SkipWithError("wrong first draw");
    benchmark::DoNotOptimize(first);
  }
}
BENCHMARK(BM_FirstAutoUpdateDrawOutOfOrder)->Unit(benchmark::kMillisecond);

// About 1 MB of result tables, newest draw first; the draw asked for is the last one, so the
// whole page is read.
std::string MakeMonthPage() {
  std::string utf8 = "<html><head><title>ナンバーズ3</title></head><body>\n";
  int draw = 100000;
  while (utf8.size() < (1u << 20)) {
    utf8 += "<table border=\"1\">\n<tr><th colspan=\"3\"><B>第" + std::to_string(draw--) +
            "回</b></th></tr>\n<tr><td>抽せん日</td><td>H16.1.20</td></tr>\n"
            "<tr><td>当せん番号</td><td><b> 9 0 8 </b></td></tr>\n"
            "<tr><td>ストレート</td><td>12口</td><td>94,100円</td></tr>\n</table>\n";
  }
  utf8 +=
      "<table>\n<tr><th><B>第1回</b></th></tr>\n<tr><td>H16</td></tr>\n<tr><td>1口</td></tr>\n"
      "<tr><td> 1 2 3 </td></tr>\n<tr><td>94,100円</td></tr>\n<tr><td>該当なし</td></tr>\n"
      "<tr><td>47,050円</td></tr>\n<tr><td>7,800円</td></tr>\n<tr><td>9,200円</td></tr>\n"
      "</table></body></html>\n";
  return Utf8ToCp932(utf8);
}

void BM_ScanResultPage(benchmark::State& state) {
  const std::string page = MakeMonthPage();
  for (auto _ : state) {
    const PageScan scan = ScanResultPage(DownloadVariant::Workbench, page, "1");
    if (!scan.found || scan.prizesFound != 5) state.SkipWithError("draw not found");
    benchmark::DoNotOptimize(scan);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.size()));
}
BENCHMARK(BM_ScanResultPage)->Unit(benchmark::kMillisecond);

}  // namespace
