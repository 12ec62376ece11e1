#pragma once
// The walk-forward backtest: for each target draw, the analysis and the prediction are run on
// the draws before it only, and the proposal is judged against the draw's winning number,
// beside what a random proposal of the same size would have had by chance (and, with the
// prizes of each draw, the money spent and won).
//
// Typical use:
//   BacktestRequest request;            // patterns, count 20, box, the last 500 draws
//   request.kind = BacktestKind::Patterns;
//   request.patternCount = 20;
//   request.betType = BET_BOX;
//   BacktestPlan plan = PlanBacktest(DrawHistory(db), request);  // plan.error: the refusal
//   BacktestReport report = RunBacktest(plan, progress, stop);

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/analysis/draw_history.h"
#include "core/backtest/payouts.h"
#include "core/common/worker.h"
#include "core/prediction/digit_prediction.h"
#include "core/workbench/lottery.h"

namespace plimora {

enum class BacktestKind { Digits, Patterns };

/// Targets when no range is given: the latest this many draws.
inline constexpr size_t kDefaultBacktestTargets = 500;

struct BacktestRequest {
  BacktestKind kind = BacktestKind::Patterns;
  std::array<int32_t, 3> digitCounts{1, 1, 1};  // the number prediction's counts, 0-5
  int32_t patternCount = 1;                     // the pattern prediction's count, 1-100
  int32_t betType = BET_STRAIGHT;
  ExclusionOptions exclusions;
  /// 0: every analysis starts at the first draw; W > 0: at the W-th draw before the target.
  int32_t window = 0;
  /// Draw values A-B (inclusive) of the targets; none: the latest kDefaultBacktestTargets.
  std::optional<std::array<int, 2>> targetRange;
  uint64_t seed = 0;
  /// Prizes per draw; none: no money figures.
  std::optional<PayoutTable> payouts;
  /// Worker threads; 0: one per hardware thread, never more. The report does not depend on it.
  unsigned threads = 0;
  /// Patterns only, not mini: a second purchase judged beside each proposal, made from it for
  /// the target's draw value (e.g. its popular numbers dropped, with popularity known from the
  /// draws before the target only). Called from the worker threads: it must be safe to call
  /// at once and read nothing that changes.
  using Narrowing =
      std::function<PatternList3(int drawValue, int32_t betType, const PatternList3& proposal)>;
  Narrowing narrowing;
};

/// A request checked against the draws: the draws and the indexes of the targets, or why it
/// cannot run. Everything the job reads.
struct BacktestPlan {
  std::optional<std::string> error;
  BacktestRequest request;
  DrawHistory draws;
  std::vector<size_t> targets;  // ascending indexes into draws
};

/// The checks in order: the prediction's counts, the window, the draws, the target range, and
/// the payouts agreeing with the draws.
BacktestPlan PlanBacktest(const DrawHistory& draws, BacktestRequest request);

/// One target draw.
struct BacktestTarget {
  std::string drawNumber;
  int drawValue = 0;  // DrawValue of drawNumber
  std::string winningNumber;
  /// The prediction's refusal for this draw (e.g. no previous draw to exclude); such a target
  /// counts nowhere.
  std::string refusal;
  /// Digits: "12/345/6" (hundreds/tens/ones); patterns: the keys bought, separated by blanks.
  std::string proposal;
  int32_t units = 0;  // patterns bought (digits: every straight key of the proposed digits)
  bool hit = false;
  double chance = 0.0;  // of a random proposal of the same size
  bool randomHit = false;
  bool priced = false;  // the payouts hold this draw
  int64_t cost = 0;
  int64_t won = 0;
  int64_t randomWon = 0;
  /// With a narrowing: the narrowed purchase, judged and priced as the proposal is.
  bool narrowed = false;
  int32_t narrowedUnits = 0;
  bool narrowedHit = false;
  double narrowedChance = 0.0;
  int64_t narrowedWon = 0;

  bool operator==(const BacktestTarget&) const = default;
};

struct BacktestSummary {
  size_t targets = 0;  // counted targets (not refused)
  size_t hits = 0;
  double expectedHits = 0.0;  // the sum of the chances
  /// hits / expectedHits; NaN when nothing was to be expected.
  double ratio = 0.0;
  /// P(hits or more by chance), exact over the targets' own chances.
  double pValue = 1.0;
  size_t randomHits = 0;
  /// The money covers only the counted targets the payouts hold: how many, and the draw
  /// numbers of the first and last of them ("" when none).
  size_t pricedTargets = 0;
  std::string firstPricedDraw;
  std::string lastPricedDraw;
  int64_t cost = 0;
  int64_t won = 0;
  int64_t net = 0;  // won - cost
  /// won / cost x 100 (percent); NaN when nothing was spent.
  double returnRate = 0.0;
  int64_t randomWon = 0;
  /// With a narrowing: its hits, what chance gives for its sizes, and its money over the same
  /// priced targets (cost and won; the return rate in percent, NaN when nothing was spent).
  bool narrowed = false;
  size_t narrowedHits = 0;
  double narrowedExpectedHits = 0.0;
  int64_t narrowedCost = 0;
  int64_t narrowedWon = 0;
  double narrowedReturnRate = 0.0;
};

struct BacktestReport {
  /// Ascending by draw; when stopped, only the targets finished before the stop.
  std::vector<BacktestTarget> targets;
  BacktestSummary summary;
  bool stopped = false;
};

/// The job: runs the plan (which must have no error) on its threads. Progress goes 0-100 by
/// finished targets; the stop flag is tested before each target and inside its analysis and
/// prediction.
BacktestReport RunBacktest(const BacktestPlan& plan, Progress& progress, const StopFlag& stop);

/// The summary of finished targets (refused ones left out).
BacktestSummary SummarizeBacktest(const std::vector<BacktestTarget>& targets);

/// One point of the running totals per counted target (refused ones left out), in report order:
/// what the chart draws and the CSV's cumulative columns hold.
struct BacktestRunningTotal {
  int draw = 0;           // the target's draw value
  size_t hits = 0;        // hits up to and including this target
  double expected = 0.0;  // the sum of the chances up to here
  int lower = 0;  // the central 95 % of the hits chance gives up to here (CumulativeHitBand)
  int upper = 0;
  bool operator==(const BacktestRunningTotal&) const = default;
};
std::vector<BacktestRunningTotal> BacktestRunningTotals(const std::vector<BacktestTarget>& targets);

/// The seed of one target's random engine: the same for a draw whatever else runs, so neither
/// the target range nor the thread order changes a proposal. `stream` 0 is the prediction's
/// tie-breaks, 1 the random comparison picks.
uint64_t TargetSeed(uint64_t seed, int drawValue, int stream);

/// One CSV row per target: draw,winning,proposal,units,hit,chance,cumulativeHits,
/// cumulativeExpected,randomHit,cost,won,randomWon (money columns empty where unpriced;
/// refused targets show their refusal as the proposal).
std::string BacktestCsvText(const BacktestReport& report);

}  // namespace plimora
