#pragma once
// The analysed history: the draws an analysis read and the statistics it computed from them,
// as one value. The predictions, the charts and the exports take it explicitly; nothing else
// holds statistics.
//
// Typical use:
//   const DrawHistory draws(db);                          // the draws, parsed once
//   const AnalysisStart start = FindAnalysisStart(draws, 1745);   // start.error: the refusal
//   const AnalysedHistory analysed = AnalyseHistory(draws, start.index, progress, stop);

#include <cstddef>
#include <optional>
#include <string>

#include "core/analysis/analysed_range.h"
#include "core/analysis/digit_statistics.h"
#include "core/analysis/draw_history.h"
#include "core/common/worker.h"

namespace plimora {

struct AnalysedHistory {
  /// The draws the analysis read: the whole database as it was then.
  DrawHistory draws;
  /// Index of the first analysed draw.
  size_t start = 0;
  /// The records the analysis counted, for the charts.
  AnalysedRange range;
  /// Complete tables after a finished analysis; empty when none ran or it was stopped.
  DigitStatistics statistics;
  /// The analysis was stopped before its end (see worker.h).
  bool stopped = false;
};

/// The one way to analyse draws: records start..N-1 of `draws` (N = its size) are counted,
/// rates divide by N and latest appearances look at every record. A start at or past N gives
/// an empty range (zero counts). Progress goes 20, 50, 60, 70 as the work advances; the stop
/// flag is tested during both passes over the records.
AnalysedHistory AnalyseHistory(const DrawHistory& draws, size_t start, Progress& progress,
                               const StopFlag& stop);

/// Where an analysis from draw `startDraw` begins, or the message refusing it: an empty
/// history is refused with how to fill it, a draw it does not hold as not found.
struct AnalysisStart {
  size_t index = 0;
  std::optional<std::string> error;
};
AnalysisStart FindAnalysisStart(const DrawHistory& draws, int startDraw);

}  // namespace plimora
