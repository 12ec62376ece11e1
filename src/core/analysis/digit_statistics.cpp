#include "core/analysis/digit_statistics.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "core/analysis/messages.h"
#include "core/database/draw_database.h"

namespace plimora {
namespace {

constexpr int kGapCounters = 100;  // gaps 0-99 take part in the ranking

/// Per position-digit pair or ending: what one pass over the records needs.
struct Appearances {
  int count = 0;
  int64_t first = 0;  // draw number of the first appearance
  int64_t last = 0;   // draw number of the latest appearance so far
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

}  // namespace

void ResetStatistics(DigitStatistics& s) {
  for (auto* v : {&s.occurrenceCounts, &s.consecutiveCounts, &s.allCounts, &s.doubleCounts,
                  &s.singleCounts, &s.lastDraws}) {
    v->assign(kPositionDigits, 0);
  }
  for (auto* v : {&s.occurrenceRates, &s.periods, &s.consecutiveRates, &s.allRates, &s.doubleRates,
                  &s.singleRates}) {
    v->assign(kPositionDigits, 0.0);
  }
  s.miniCounts.assign(kEndings, 0);
  s.miniLastDraws.assign(kEndings, 0);
  s.miniRates.assign(kEndings, 0.0);
  s.miniPeriods.assign(kEndings, 0.0);
  s.frequentGaps.assign(kPositionDigits, FrequentGaps{});
  s.transitionCounts.assign(kPositionDigits, TransitionRow{});
  s.transitionBest3.assign(kPositionDigits, TransitionBest3{});
}

DigitStatistics PredictionCopy(const DigitStatistics& s) {
  DigitStatistics copy;
  copy.occurrenceCounts = s.occurrenceCounts;
  copy.occurrenceRates = s.occurrenceRates;
  copy.periods = s.periods;
  copy.consecutiveCounts = s.consecutiveCounts;
  copy.consecutiveRates = s.consecutiveRates;
  copy.frequentGaps = s.frequentGaps;
  copy.allRates = s.allRates;
  copy.doubleRates = s.doubleRates;
  copy.singleRates = s.singleRates;
  copy.transitionBest3 = s.transitionBest3;
  return copy;
}

std::optional<AnalysableRecord> ReadAnalysableRecord(std::string_view drawNumber,
                                                     std::string_view winningNumber) {
  if (!IsWinningNumber(winningNumber)) return std::nullopt;
  return AnalysableRecord{DrawValue(drawNumber),
                          {winningNumber[0] - '0', winningNumber[1] - '0', winningNumber[2] - '0'}};
}

DigitStatistics RunAnalysis(std::span<const std::string> drawNumbers,
                            std::span<const std::string> winningNumbers, size_t startIndex,
                            Progress& progress) {
  DigitStatistics s;
  ResetStatistics(s);
  progress.Set(20);
  const size_t n = std::min(drawNumbers.size(), winningNumbers.size());

  // One forward pass over the analysed records gathers every count; the rest is per table.
  Appearances digit[kPositionDigits];
  Appearances ending[kEndings];
  int gapHistogram[kPositionDigits][kGapCounters] = {};
  std::array<int, 3> previous{-1, -1, -1};  // digits of the previous analysed record
  for (size_t i = startIndex; i < n; ++i) {
    const std::optional<AnalysableRecord> record =
        ReadAnalysableRecord(drawNumbers[i], winningNumbers[i]);
    if (!record) {
      previous = {-1, -1, -1};
      continue;
    }
    const std::array<int, 3>& d = record->digits;
    const int64_t draw = record->draw;
    for (int p = 0; p < 3; ++p) {
      const int k = 10 * p + d[p];
      Appearances& a = digit[k];
      if (a.count == 0) {
        a.first = draw;
      } else {
        const int64_t gap = draw - a.last;
        if (gap >= 0 && gap < kGapCounters) ++gapHistogram[k][gap];
      }
      a.last = draw;
      ++a.count;
      if (previous[p] == d[p]) ++s.consecutiveCounts[k];
      const int same = (d[0] == d[p]) + (d[1] == d[p]) + (d[2] == d[p]);
      ++(same == 3 ? s.allCounts : same == 2 ? s.doubleCounts : s.singleCounts)[k];
      if (previous[p] >= 0) ++s.transitionCounts[10 * p + previous[p]].count[d[p]];
    }
    Appearances& e = ending[10 * d[1] + d[2]];
    if (e.count == 0) e.first = draw;
    e.last = draw;
    ++e.count;
    previous = d;
  }
  progress.Set(50);

  const size_t ceiling = n / 5;
  for (int k = 0; k < kPositionDigits; ++k) {
    const int o = digit[k].count;
    s.occurrenceCounts[k] = o;
    s.periods[k] = MeanPeriod(digit[k]);
    s.frequentGaps[k] = TopGaps(gapHistogram[k]);
    s.transitionBest3[k] =
        o == 0 ? TransitionBest3{{-1, -1, -1}} : BestFollowers(s.transitionCounts[k], ceiling);
  }
  progress.Set(60);

  for (int k = 0; k < kPositionDigits; ++k) {
    const int o = s.occurrenceCounts[k];
    s.occurrenceRates[k] = Percent(o, n);
    if (o == 0) continue;
    s.allRates[k] = Percent(s.allCounts[k], o);
    s.doubleRates[k] = Percent(s.doubleCounts[k], o);
    s.singleRates[k] = Percent(s.singleCounts[k], o);
    s.consecutiveRates[k] = Percent(s.consecutiveCounts[k], o);
  }
  progress.Set(70);

  for (int t = 0; t < kEndings; ++t) {
    s.miniCounts[t] = ending[t].count;
    s.miniPeriods[t] = MeanPeriod(ending[t]);
    s.miniRates[t] = Percent(ending[t].count, n);
  }

  // Latest appearances over the whole database, newest first, until every entry is found.
  bool foundDigit[kPositionDigits] = {};
  bool foundEnding[kEndings] = {};
  int missing = kPositionDigits + kEndings;
  for (size_t i = n; i-- > 0 && missing > 0;) {
    const std::optional<AnalysableRecord> record =
        ReadAnalysableRecord(drawNumbers[i], winningNumbers[i]);
    if (!record) continue;
    const std::array<int, 3>& d = record->digits;
    const int draw = record->draw;
    for (int p = 0; p < 3; ++p) {
      const int k = 10 * p + d[p];
      if (!foundDigit[k]) {
        foundDigit[k] = true;
        s.lastDraws[k] = draw;
        --missing;
      }
    }
    const int t = 10 * d[1] + d[2];
    if (!foundEnding[t]) {
      foundEnding[t] = true;
      s.miniLastDraws[t] = draw;
      --missing;
    }
  }
  return s;
}

AnalysisStart FindAnalysisStart(const DrawDatabase& db, int startDraw) {
  if (db.size() == 0) return {0, msg::analysis::kDatabaseEmpty};
  const std::optional<size_t> index = db.FindDrawByValue(startDraw);
  if (!index) return {0, msg::analysis::kStartDrawNotFound};
  return {*index, std::nullopt};
}

}  // namespace plimora
