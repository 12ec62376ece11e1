// The ledger at 10,000 entries (years of daily buying): the totals the window and `ledger
// summary` show (Summarise), reading every entry back from the store (Entries), and judging
// them all against the shipped payouts (Judge). Entries buy 10 straight patterns for 5 draws
// each, spread over the shipped history, with dates and prizes stored.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/database/draw_csv.h"
#include "core/ledger/ledger.h"
#include "core/store/store.h"

namespace {

using namespace plimora;

constexpr int kEntries = 10000;

std::map<int, std::string> WinningNumbers() {
  const PayoutTable payouts = ReadPayoutsCsvFile(PLIMORA_DATA_DIR "/numbers3-payouts.csv");
  std::map<int, std::string> winning;
  for (const auto& [draw, payout] : payouts) winning[draw] = payout.winningNumber;
  return winning;
}

// A store holding the shipped prizes and kEntries purchases, unjudged; built once per run.
const std::string& UnjudgedStore() {
  static const std::string path = [] {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("plimora-bench-ledger-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string file = StorePath(dir.string());
    Store store(file);
    std::vector<StoredPayout> stored;
    for (const auto& [draw, p] : ReadPayoutsCsvFile(PLIMORA_DATA_DIR "/numbers3-payouts.csv")) {
      stored.push_back({draw, p.winningNumber, p.prizes, p.winners});
    }
    store.SavePayouts(stored);
    std::vector<std::pair<int, std::string>> dates;
    for (int draw = 1; draw <= 7000; ++draw) dates.emplace_back(draw, "2020-01-01");
    store.SaveDrawDates(dates);
    Ledger ledger(store);
    for (int i = 0; i < kEntries; ++i) {
      LedgerList list;
      for (int k = 0; k < 10; ++k) {
        const int n = (i * 37 + k * 101) % 1000;
        list.patterns.push_back({n / 100, n / 10 % 10, n % 10});
      }
      const std::string day = "20" + std::to_string(10 + i % 15) + "-0" +
                              std::to_string(1 + i % 9) + "-1" + std::to_string(i % 10);
      ledger.Add(list, 1 + (i * 7) % 6860, 5, day, "");
    }
    return file;
  }();
  return path;
}

// The same store judged: every draw of every entry priced.
const std::string& JudgedStore() {
  static const std::string path = [] {
    const std::string file = UnjudgedStore() + ".judged";
    std::filesystem::copy_file(UnjudgedStore(), file,
                               std::filesystem::copy_options::overwrite_existing);
    Store store(file);
    Ledger(store).Judge(WinningNumbers());
    return file;
  }();
  return path;
}

void Summarise10000(benchmark::State& state) {
  Store store(JudgedStore());
  const std::vector<LedgerEntry> entries = Ledger(store).Entries();
  for (auto _ : state) {
    benchmark::DoNotOptimize(Summarise(entries, SummaryPeriod::Month));
  }
  state.counters["entries"] = static_cast<double>(entries.size());
}
BENCHMARK(Summarise10000)->Unit(benchmark::kMillisecond);

void Entries10000(benchmark::State& state) {
  Store store(JudgedStore());
  const Ledger ledger(store);
  for (auto _ : state) {
    benchmark::DoNotOptimize(ledger.Entries());
  }
}
BENCHMARK(Entries10000)->Unit(benchmark::kMillisecond);

void Judge10000(benchmark::State& state) {
  const std::map<int, std::string> winning = WinningNumbers();
  const std::string file = UnjudgedStore() + ".work";
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::copy_file(UnjudgedStore(), file,
                               std::filesystem::copy_options::overwrite_existing);
    Store store(file);
    Ledger ledger(store);
    state.ResumeTiming();
    benchmark::DoNotOptimize(ledger.Judge(winning));
  }
}
BENCHMARK(Judge10000)->Unit(benchmark::kMillisecond)->Iterations(3);

// What `ledger list` reads: the store opened read-only and every entry with its results and
// dates, for 10,000 entries whose draws spread over the whole range a draw may take (1 to
// kMaxLedgerDraw), judged where the shipped history knows the draw. No memory may follow the
// span of draw numbers.
void ListSpreadDraws10000(benchmark::State& state) {
  static const std::string file = [] {
    const std::string path = UnjudgedStore() + ".spread";
    std::filesystem::remove(path);
    Store store(path);
    std::vector<std::pair<int, std::string>> dates;
    for (int draw = 1; draw <= 7000; ++draw) dates.emplace_back(draw, "2020-01-01");
    store.SaveDrawDates(dates);
    Ledger ledger(store);
    for (int i = 0; i < kEntries; ++i) {
      LedgerList list;
      for (int k = 0; k < 10; ++k) {
        const int n = (i * 37 + k * 101) % 1000;
        list.patterns.push_back({n / 100, n / 10 % 10, n % 10});
      }
      // Every ninth entry among the known draws, the rest anywhere up to the bound.
      const int first = i % 9 == 0 ? 1 + (i * 7) % 6860 : 1 + (i * 9973) % (kMaxLedgerDraw - 4);
      ledger.Add(list, first, 5, "2020-01-0" + std::to_string(1 + i % 9), "");
    }
    ledger.Judge(WinningNumbers());
    return path;
  }();
  for (auto _ : state) {
    Store store(file, StoreAccess::ReadOnly);
    benchmark::DoNotOptimize(Ledger(store).Entries());
  }
}
BENCHMARK(ListSpreadDraws10000)->Unit(benchmark::kMillisecond);

}  // namespace
