#pragma once
// Is the draw fair? Randomness tests of a run of winning numbers, each a chi-square against the
// exact probabilities of a fair draw (every number 000-999 at 1/1000, independently of the draws
// before it), corrected together with the era scan by Holm's method so that twenty-two tests do
// not make twenty-two chances of a false alarm. Where a cell expects fewer than five draws the
// chi-square distribution does not hold, and the p-value is simulated from fair histories of the
// same length instead (seeded, so a run repeats); the repeat tests are exact binomials. Beside
// each test: the smallest bias it would find, so that "nothing found" has a size.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/analysis/draw_history.h"
#include "core/workbench/number_features.h"

namespace plimora {

/// The level of the verdict: the chance that a fair draw is called suspicious, all tests
/// together.
inline constexpr double kFairnessAlpha = 0.01;
/// The power the detectable bias is computed for.
inline constexpr double kDetectionPower = 0.8;
/// The smallest expected count of every cell for which a chi-square p-value is read from the
/// chi-square distribution; below it the p-value is simulated.
inline constexpr double kMinimumExpectedCount = 5.0;
/// The most fair histories simulated for one p-value, and the simulated statistics reaching the
/// observed one after which the simulation stops early (Besag and Clifford's sequential test).
inline constexpr int kMaxSimulations = 9999;
inline constexpr int kSimulationExceedances = 10;
/// The seed of the simulations when the caller gives none: the same run gives the same report.
inline constexpr uint64_t kFairnessSeed = 20261218;

/// The winning numbers of the draws whose draw value lies in [from, to] (either end open when
/// absent), in stored order, beside their draw values. Draws whose winning number is not three
/// digits are left out, so the serial and repeat tests pair each number with the one before it
/// that was drawn and stored.
struct WinningRun {
  std::vector<NumberDigits> numbers;
  std::vector<int> drawValues;
};
/// The run, or the reason there is none to test (Japanese, as the application says it): an
/// empty database, a range the wrong way round, fewer than kMinimumTestDraws numbers in it.
struct WinningRunSelection {
  WinningRun run;
  std::optional<std::string> error;
};
inline constexpr size_t kMinimumTestDraws = 10;
WinningRunSelection SelectWinningRun(const DrawHistory& draws, std::optional<int> from,
                                     std::optional<int> to);

/// How a p-value was obtained: from the chi-square distribution, exactly, by simulating fair
/// histories (Monte Carlo; `simulations` of them), or, for a statistic so far out that no
/// simulation would reach it, as Cantelli's upper bound (below 10⁻⁶) from its exact mean and
/// variance.
enum class PValueMethod { ChiSquare, Exact, MonteCarlo, Bound };
/// "chi-square", "exact", "monte-carlo", "bound" (the command line's words).
const char* PValueMethodKey(PValueMethod method);

/// A chi-square goodness-of-fit: Σ (observed − expected)² / expected over the cells, against
/// the chi-square distribution with df degrees of freedom. Cells expected 0 are left out.
struct ChiSquare {
  double statistic = 0.0;
  int df = 0;
  double pValue = 1.0;
  PValueMethod method = PValueMethod::ChiSquare;
  int simulations = 0;  // Monte Carlo only
};
ChiSquare ChiSquareTest(std::span<const double> observed, std::span<const double> probabilities,
                        double trials, int df);
/// The chi-square of a feature's counts over `trials` draws against its exact probabilities
/// (df = categories − 1): read from the chi-square distribution where every category expects
/// kMinimumExpectedCount draws, else simulated from fair draws as the fairness tests are.
ChiSquare FeatureFitTest(NumberFeature feature, std::span<const double> counts, size_t trials,
                         uint64_t seed = kFairnessSeed);
/// P(X ≥ statistic) for X chi-square with df degrees of freedom.
double ChiSquareUpperTail(double statistic, int df);

/// Holm's step-down adjustment: the i-th smallest p-value times (m − i + 1), made monotone and
/// capped at 1, in the order of `pValues`.
std::vector<double> HolmAdjust(std::span<const double> pValues);

/// The smallest bias a test finds with kDetectionPower, stated as one probability of the draw:
/// `detectable` instead of its fair value `fair`.
///  - uniformity of a position: one digit at that position (the other nine sharing the rest);
///  - uniformity-numbers: one number 000-999 (the others sharing the rest);
///  - poker: all alike, the other two classes scaled to keep the total 1;
///  - serial of a position: after one digit, one particular digit next at that position (the
///    other nine sharing the rest);
///  - sum: the most likely sum, 13, the other sums scaled;
///  - repeat of a position: the digit equal to the previous draw's.
/// The test must reach the level the verdict asks of a lone deviating test under Holm (α divided
/// by the number of tests and eras). The biased cell's count varies as its own (biased)
/// probability makes it, not as the fair one would. nullopt when no probability up to 1 reaches
/// that power.
struct DetectableBias {
  const char* cell = "";  // "digit", "number", "allAlike", "transition", "sum13", "repeat"
  double fair = 0.0;
  std::optional<double> detectable;
};
/// The shift δ (detectable = fair + δ) a chi-square test of df degrees of freedom finds with
/// `power` at `level` when its noncentrality is `weight` × δ² (the trials times the test's
/// sensitivity to the shift); nullopt when weight is 0.
std::optional<double> DetectableShift(double weight, int df, double level,
                                      double power = kDetectionPower);
/// The power of that test when one cell of fair probability `fair` (per trial) moves to
/// fair + δ: its standardised count is normal with mean √(weight) δ and variance
/// (fair + δ)(1 − fair − δ) / (fair (1 − fair)), beside a chi-square of df − 1 from the others.
double CellShiftPower(double weight, double fair, double shift, int df, double level);
/// The smallest δ that CellShiftPower brings to `power`; nullopt when weight is 0 or no
/// probability up to 1 reaches it.
std::optional<double> DetectableCellShift(double weight, double fair, int df, double level,
                                          double power = kDetectionPower);

/// One test: its name as the command line prints it ("uniformity-hundreds", …), its chi-square,
/// the Holm-adjusted p-value and the bias it would have found. The serial tests are Good's: the
/// chi-square of the n − 1 overlapping pairs minus that of their first digits, df 90, since the
/// pairs' own chi-square is not chi-square with df 99 when they overlap (its variance is 234,
/// not 198) and would raise false alarms.
struct FairnessTest {
  std::string name;
  ChiSquare chiSquare;
  double adjustedPValue = 1.0;
  DetectableBias bias;
};

/// One era: its draws and the chi-square of its three positions' digit counts together (df 27),
/// Holm-adjusted with the tests.
struct EraTest {
  size_t begin = 0;  // index into the run
  size_t end = 0;
  int firstDraw = 0;  // draw values; 0 when the run does not carry them
  int lastDraw = 0;
  ChiSquare chiSquare;
  double adjustedPValue = 1.0;
};
/// The most eras a run is cut into, and the fewest draws an era holds: from 50 draws every digit
/// of a position expects 5, so an era is read from the chi-square distribution and a period that
/// differed can show at all. A run too short for two such eras gets no era scan: its one era would
/// be the run the tests already cover.
inline constexpr int kEras = 10;
inline constexpr size_t kMinimumEraDraws = 50;

/// How many eras a run of `draws` is cut into: ten, fewer when ten would hold fewer than
/// kMinimumEraDraws each, none when not even two would.
size_t EraCount(size_t draws);

struct FairnessReport {
  size_t draws = 0;
  double alpha = kFairnessAlpha;
  uint64_t seed = kFairnessSeed;    // of the simulated p-values
  std::vector<FairnessTest> tests;  // in the order of kFairnessTestNames
  bool suspicious = false;          // some adjusted p-value below alpha
  std::vector<EraTest> eras;
  bool erasSuspicious = false;
  /// The χ² an era must exceed to be flagged on its own under Holm (p = α / family), read from
  /// the chi-square distribution.
  double eraCriticalStatistic = 0.0;
  /// The tests and eras Holm's correction counts together: the chance that a fair draw makes
  /// either verdict "suspicious" is at most alpha.
  size_t family = 0;
};

inline constexpr const char* kFairnessTestNames[] = {
    "uniformity-hundreds", "uniformity-tens", "uniformity-ones",
    "uniformity-numbers",  "poker",           "serial-hundreds",
    "serial-tens",         "serial-ones",     "sum",
    "repeat-hundreds",     "repeat-tens",     "repeat-ones"};

/// Every test and the era scan over `numbers` (in draw order). The draw values of the run, when
/// given, name the eras' first and last draws; `seed` seeds the simulated p-values.
FairnessReport TestFairness(std::span<const NumberDigits> numbers,
                            std::span<const int> drawValues = {}, uint64_t seed = kFairnessSeed);
/// The same over a selected run.
FairnessReport TestFairness(const WinningRun& run, uint64_t seed = kFairnessSeed);

}  // namespace plimora
