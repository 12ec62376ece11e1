#include "core/analysis/analysed_history.h"

#include <array>
#include <cstdint>

#include "core/analysis/messages.h"

namespace plimora {
namespace {

constexpr int kGapCounters = 100;  // gaps 0-99 take part in the ranking

/// Per position-digit pair or ending: what one pass over the records needs.
struct Appearances {
  int count = 0;
  int64_t first = 0;  // draw number of the first appearance
  int64_t last = 0;   // draw number of the latest appearance so far
};

/// What the forward pass gathers beyond the counts it writes straight into the statistics.
struct Tally {
  Appearances digit[kPositionDigits];
  Appearances ending[kEndings];
  int gapHistogram[kPositionDigits][kGapCounters] = {};
};

/// Sum of the gaps between successive appearances divided by their number. The gaps telescope
/// to last - first exactly (every partial sum is an integer well inside a double's range).
double MeanPeriod(const Appearances& a) {
  if (a.count < 2) return 0.0;
  return static_cast<double>(a.last - a.first) / static_cast<double>(a.count - 1);
}

double Percent(int count, size_t divisor) {
  if (divisor == 0) return 0.0;
  return static_cast<double>(count) / static_cast<double>(divisor) * 100.0;
}

/// The five gaps with the highest counts, equal counts in ascending gap order.
FrequentGaps TopGaps(const int (&histogram)[kGapCounters]) {
  FrequentGaps result;
  bool taken[kGapCounters] = {};
  for (int& slot : result.gap) {
    int best = -1;
    for (int g = 0; g < kGapCounters; ++g) {
      if (!taken[g] && (best < 0 || histogram[g] > histogram[best])) best = g;
    }
    taken[best] = true;
    slot = best;
  }
  return result;
}

/// Following digits by descending count (ties: smaller digit first), leaving out any count
/// above `ceiling`; at most four digits can exceed it, so three slots are always filled.
TransitionBest3 BestFollowers(const TransitionRow& row, size_t ceiling) {
  TransitionBest3 result;
  bool taken[10] = {};
  for (int& slot : result.digit) {
    int best = -1;
    for (int e = 0; e < 10; ++e) {
      if (taken[e] || static_cast<size_t>(row.count[e]) > ceiling) continue;
      if (best < 0 || row.count[e] > row.count[best]) best = e;
    }
    taken[best] = true;
    slot = best;
  }
  return result;
}

/// Adds one analysable record to the tally and to the counts of repeats, draw kinds and
/// transitions; `previous` holds the digits of the record before it (-1 when it had none).
void CountRecord(const DrawRecord& record, const std::array<int, 3>& previous, Tally& tally,
                 DigitStatistics& s) {
  const std::array<int, 3>& d = record.digits;
  const int64_t draw = record.draw;
  for (int p = 0; p < 3; ++p) {
    const int k = 10 * p + d[p];
    Appearances& a = tally.digit[k];
    if (a.count == 0) {
      a.first = draw;
    } else {
      const int64_t gap = draw - a.last;
      if (gap >= 0 && gap < kGapCounters) ++tally.gapHistogram[k][gap];
    }
    a.last = draw;
    ++a.count;
    if (previous[p] == d[p]) ++s.consecutiveCounts[k];
    const int same = (d[0] == d[p]) + (d[1] == d[p]) + (d[2] == d[p]);
    ++(same == 3 ? s.allCounts : same == 2 ? s.doubleCounts : s.singleCounts)[k];
    if (previous[p] >= 0) ++s.transitionCounts[10 * p + previous[p]].count[d[p]];
  }
  Appearances& e = tally.ending[10 * d[1] + d[2]];
  if (e.count == 0) e.first = draw;
  e.last = draw;
  ++e.count;
}

/// The forward pass over the analysed records. Returns false when stopped.
bool CountRecords(std::span<const DrawRecord> records, size_t start, Tally& tally,
                  DigitStatistics& s, const StopFlag& stop) {
  std::array<int, 3> previous{-1, -1, -1};  // digits of the previous analysed record
  for (size_t i = start; i < records.size(); ++i) {
    if (stop.Requested()) return false;
    const DrawRecord& record = records[i];
    if (!record.analysable) {
      previous = {-1, -1, -1};
      continue;
    }
    CountRecord(record, previous, tally, s);
    previous = record.digits;
  }
  return true;
}

/// Occurrences, periods, frequent gaps and best followers per position-digit pair.
void FillDigitTables(const Tally& tally, size_t n, DigitStatistics& s) {
  const size_t ceiling = n / 5;
  for (int k = 0; k < kPositionDigits; ++k) {
    const int o = tally.digit[k].count;
    s.occurrenceCounts[k] = o;
    s.periods[k] = MeanPeriod(tally.digit[k]);
    s.frequentGaps[k] = TopGaps(tally.gapHistogram[k]);
    s.transitionBest3[k] =
        o == 0 ? TransitionBest3{{-1, -1, -1}} : BestFollowers(s.transitionCounts[k], ceiling);
  }
}

/// The rates of the position-digit pairs: of all N records, and of the pair's appearances.
void FillDigitRates(size_t n, DigitStatistics& s) {
  for (int k = 0; k < kPositionDigits; ++k) {
    const int o = s.occurrenceCounts[k];
    s.occurrenceRates[k] = Percent(o, n);
    if (o == 0) continue;
    s.allRates[k] = Percent(s.allCounts[k], o);
    s.doubleRates[k] = Percent(s.doubleCounts[k], o);
    s.singleRates[k] = Percent(s.singleCounts[k], o);
    s.consecutiveRates[k] = Percent(s.consecutiveCounts[k], o);
  }
}

void FillEndingTables(const Tally& tally, size_t n, DigitStatistics& s) {
  for (int t = 0; t < kEndings; ++t) {
    s.miniCounts[t] = tally.ending[t].count;
    s.miniPeriods[t] = MeanPeriod(tally.ending[t]);
    s.miniRates[t] = Percent(tally.ending[t].count, n);
  }
}

/// Latest appearances over the whole history, newest first, until every entry is found.
/// Returns false when stopped.
bool FindLatestAppearances(std::span<const DrawRecord> records, DigitStatistics& s,
                           const StopFlag& stop) {
  bool foundDigit[kPositionDigits] = {};
  bool foundEnding[kEndings] = {};
  int missing = kPositionDigits + kEndings;
  for (size_t i = records.size(); i-- > 0 && missing > 0;) {
    if (stop.Requested()) return false;
    const DrawRecord& record = records[i];
    if (!record.analysable) continue;
    const std::array<int, 3>& d = record.digits;
    for (int p = 0; p < 3; ++p) {
      const int k = 10 * p + d[p];
      if (!foundDigit[k]) {
        foundDigit[k] = true;
        s.lastDraws[k] = record.draw;
        --missing;
      }
    }
    const int t = 10 * d[1] + d[2];
    if (!foundEnding[t]) {
      foundEnding[t] = true;
      s.miniLastDraws[t] = record.draw;
      --missing;
    }
  }
  return true;
}

}  // namespace

AnalysedHistory AnalyseHistory(const DrawHistory& draws, size_t start, Progress& progress,
                               const StopFlag& stop) {
  AnalysedHistory analysed;
  analysed.draws = draws;
  analysed.start = start;
  analysed.range = FindAnalysedRange(draws.records(), start);
  const auto stopped = [&analysed] {
    analysed.statistics = {};
    analysed.stopped = true;
    return analysed;
  };
  DigitStatistics& s = analysed.statistics;
  ResetStatistics(s);
  progress.Set(20);
  const std::span<const DrawRecord> records = draws.records();
  const size_t n = records.size();
  Tally tally;
  if (!CountRecords(records, start, tally, s, stop)) return stopped();
  progress.Set(50);
  FillDigitTables(tally, n, s);
  progress.Set(60);
  FillDigitRates(n, s);
  progress.Set(70);
  FillEndingTables(tally, n, s);
  if (!FindLatestAppearances(records, s, stop)) return stopped();
  return analysed;
}

AnalysisStart FindAnalysisStart(const DrawHistory& draws, int startDraw) {
  if (draws.empty()) return {0, msg::analysis::kDatabaseEmpty};
  const std::optional<size_t> index = draws.FindValue(startDraw);
  if (!index) return {0, msg::analysis::kStartDrawNotFound};
  return {*index, std::nullopt};
}

}  // namespace plimora
