// The popularity estimate from the shipped payouts (7,105 draws, 6,883 with winner counts):
// the full estimate with its validation on the two halves.
#include <benchmark/benchmark.h>

#include "core/database/draw_csv.h"
#include "core/popularity/popularity.h"

namespace {

using namespace plimora;

void BM_EstimatePopularity(benchmark::State& state) {
  const PayoutTable payouts = ReadPayoutsCsvFile(PLIMORA_DATA_DIR "/numbers3-payouts.csv");
  std::map<int, int> dates;
  for (const CsvDraw& d : ReadDrawCsvFile(PLIMORA_DATA_DIR "/numbers3-history.csv").draws) {
    if (d.date) dates.emplace(d.value, d.date);
  }
  const std::vector<PopularityDraw> draws = PopularityDraws(payouts, dates);
  for (auto _ : state) benchmark::DoNotOptimize(EstimatePopularity(draws));
}
BENCHMARK(BM_EstimatePopularity)->Unit(benchmark::kMillisecond);

}  // namespace
