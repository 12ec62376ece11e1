#pragma once
// Draw databases with statistics for the prediction tests.

#include <string>
#include <utility>
#include <vector>

#include "core/analysis/digit_statistics.h"
#include "core/database/draw_csv.h"
#include "core/database/draw_database.h"

namespace plimora::fixtures {

/// Statistics under which no scoring rule gives a point: rates at 10 %, periods far longer than
/// any gap, frequent gaps no draw can have.
inline void SetNeutralStatistics(DrawDatabase& db) {
  ResetStatistics(db.statistics);
  db.statistics.occurrenceRates.assign(30, 10.0);
  db.statistics.periods.assign(30, 1e6);
  db.statistics.frequentGaps.assign(30, FrequentGaps{{-5, -5, -5, -5, -5}});
}

inline DrawDatabase NeutralDatabase(const std::vector<std::pair<std::string, std::string>>& draws) {
  DrawDatabase db;
  for (const auto& [draw, winning] : draws) {
    db.drawNumbers.push_back(draw);
    db.winningNumbers.push_back(winning);
  }
  SetNeutralStatistics(db);
  return db;
}

/// The shipped history, analysed from its first draw as the analysis window would.
inline const DrawDatabase& RealHistory() {
  static const DrawDatabase db = [] {
    DrawDatabase d;
    ImportDrawsCsvFile(d, std::string(PLIMORA_DATA_DIR) + "/numbers3-history.csv");
    Progress progress;
    d.statistics = PredictionCopy(RunAnalysis(d.drawNumbers, d.winningNumbers, 0, progress));
    return d;
  }();
  return db;
}

}  // namespace plimora::fixtures
