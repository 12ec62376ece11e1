#pragma once
// Analysed histories for the prediction tests.

#include <string>
#include <utility>
#include <vector>

#include "core/analysis/analysed_history.h"
#include "core/database/draw_csv.h"
#include "core/database/draw_database.h"

namespace plimora::fixtures {

inline DrawHistory Draws(const std::vector<std::pair<std::string, std::string>>& draws) {
  DrawDatabase db;
  for (const auto& [draw, winning] : draws) {
    db.drawNumbers.push_back(draw);
    db.winningNumbers.push_back(winning);
  }
  return DrawHistory(db);
}

/// Statistics under which no scoring rule gives a point: rates at 10 %, periods far longer than
/// any gap, frequent gaps no draw can have.
inline void SetNeutralStatistics(DigitStatistics& s) {
  ResetStatistics(s);
  s.occurrenceRates.assign(30, 10.0);
  s.periods.assign(30, 1e6);
  s.frequentGaps.assign(30, FrequentGaps{{-5, -5, -5, -5, -5}});
}

/// The draws with neutral statistics in place of an analysis of them.
inline AnalysedHistory NeutralHistory(
    const std::vector<std::pair<std::string, std::string>>& draws) {
  AnalysedHistory history;
  history.draws = Draws(draws);
  SetNeutralStatistics(history.statistics);
  return history;
}

/// The shipped history, analysed from its first draw as the analysis window would.
inline const AnalysedHistory& RealHistory() {
  static const AnalysedHistory history = [] {
    DrawDatabase d;
    ImportDrawsCsvFile(d, std::string(PLIMORA_DATA_DIR) + "/numbers3-history.csv");
    Progress progress;
    const StopFlag stop;
    return AnalyseHistory(DrawHistory(d), 0, progress, stop);
  }();
  return history;
}

/// The draw after the latest one, as the prediction windows preset it.
inline std::string NextDrawNumber(const AnalysedHistory& history) {
  return history.draws.NextDrawNumber();
}

/// The latest draw's winning number.
inline const std::string& LatestWinning(const AnalysedHistory& history) {
  return history.draws.winningNumbers().back();
}

}  // namespace plimora::fixtures
