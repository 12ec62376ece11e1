// Mark-sheet geometry of a 100,000-pattern list (20,000 sheets) with every optional mark and the
// index texts, and the purchase-pattern report of the same list.
#include <benchmark/benchmark.h>

#include "core/printing/mark_sheet.h"
#include "core/printing/text_reports.h"

namespace {

plimora::Document LargeDocument(int32_t pty) {
  plimora::Document doc;
  constexpr int kPatterns = 100000;
  doc.m_patterns.reserve(kPatterns);
  for (int i = 0; i < kPatterns; ++i) {
    // 7919 shares no factor with 1000, so each run of 1000 patterns holds every number from 000 to
    // 999 once; i = 1 gives 919, stored as 9, 1, 9. The largest product, about 792 million, still
    // fits an int.
    const int n = (i * 7919) % 1000;
    doc.m_patterns.push_back({n / 100, n / 10 % 10, n % 10});
  }
  doc.m_strDrawNumber = "6873";
  doc.PTY = pty;
  doc.BKU = 1;
  doc.BKE = 1;
  doc.BIN = 1;
  return doc;
}

void BM_MarkSheetGeometry(benchmark::State& state) {
  const plimora::Document doc = LargeDocument(static_cast<int32_t>(state.range(0)));
  const plimora::MarkSheetJob job = plimora::MarkSheetJob::Of(doc);
  // The page count comes from the job itself, so the layout call covers the whole list: 100,000
  // patterns on 20,000 sheets, five to a sheet.
  const int pages = plimora::MarkSheetPageCount(job.PatternCount());
  for (auto _ : state) {
    auto sheets = plimora::LayoutMarkSheets(job, 1, pages);
    benchmark::DoNotOptimize(sheets.data());
  }
  state.counters["sheets"] = pages;
}
BENCHMARK(BM_MarkSheetGeometry)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PurchaseReport(benchmark::State& state) {
  const plimora::Document doc = LargeDocument(0);
  for (auto _ : state) {
    // Building the report and turning it into file bytes are timed together.
    std::string bytes = plimora::ReportFileBytes(plimora::BuildPurchaseReport(doc));
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(BM_PurchaseReport)->Unit(benchmark::kMillisecond);

}  // namespace
