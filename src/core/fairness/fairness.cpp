#include "core/fairness/fairness.h"

#include <algorithm>
#include <array>
#include <boost/math/distributions/binomial.hpp>
#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/non_central_chi_squared.hpp>
#include <boost/math/distributions/normal.hpp>
#include <boost/math/tools/toms748_solve.hpp>
#include <cmath>
#include <numeric>

#include "core/analysis/messages.h"
#include "core/common/message_format.h"
#include "core/fairness/messages.h"
#include "core/fairness/theory.h"

namespace plimora {
namespace {

constexpr size_t kTests = std::size(kFairnessTestNames);
constexpr double kDigitChance = 0.1;

std::vector<double> Uniform(size_t cells) {
  return std::vector<double>(cells, 1.0 / static_cast<double>(cells));
}

/// The noncentrality per trial and squared shift of a test whose one cell of fair probability p
/// moves by δ while the other cells are scaled to keep the total 1: δ² (1/p + 1/(1 − p)).
double CellWeight(double fair) { return 1.0 / (fair * (1.0 - fair)); }

double Statistic(std::span<const double> observed, std::span<const double> probabilities,
                 double trials) {
  double statistic = 0.0;
  for (size_t i = 0; i < observed.size() && i < probabilities.size(); ++i) {
    const double expected = trials * probabilities[i];
    if (expected > 0.0) statistic += (observed[i] - expected) * (observed[i] - expected) / expected;
  }
  return statistic;
}

double SmallestExpected(std::span<const double> probabilities, double trials) {
  double smallest = trials;
  for (double p : probabilities) {
    if (p > 0.0) smallest = std::min(smallest, trials * p);
  }
  return smallest;
}

/// The simulations' generator: SplitMix64, a few instructions a number (the simulations draw
/// millions of digits), statistically sound for this use and seeded per test.
class SimulationRandom {
 public:
  explicit SimulationRandom(uint64_t seed) : state_(seed) {}
  uint64_t operator()() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

 private:
  uint64_t state_;
};

/// A uniform integer below `bound` (at most 1,000) from the top 32 bits; the bias is below 10⁻⁶.
uint32_t Below(SimulationRandom& engine, uint32_t bound) {
  return static_cast<uint32_t>(((engine() >> 32) * bound) >> 32);
}

/// Each test's own stream, so a test's p-value does not depend on what the others simulated.
uint64_t StreamSeed(uint64_t seed, size_t stream) {
  uint64_t z = seed + 0x9E3779B97F4A7C15ull * (stream + 1);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

/// The p-value of `statistic` among statistics of simulated fair histories: Besag and Clifford's
/// sequential Monte Carlo test stops after kSimulationExceedances simulated statistics reach the
/// observed one (p = h / l) or after kMaxSimulations (p = (b + 1) / (kMaxSimulations + 1)). Both
/// are valid p-values; stopping early spares time where the observation is unremarkable.
template <typename Simulate>
ChiSquare Simulated(double statistic, int df, uint64_t seed, Simulate simulate) {
  SimulationRandom engine(seed);
  // Equal statistics reach it: a discrete statistic ties often, and rounding must not break one.
  const double reach = statistic - 1e-9 * std::max(1.0, std::abs(statistic));
  int reached = 0;
  int simulations = 0;
  while (simulations < kMaxSimulations && reached < kSimulationExceedances) {
    ++simulations;
    if (simulate(engine) >= reach) ++reached;
  }
  ChiSquare result{statistic, df, 1.0, PValueMethod::MonteCarlo, simulations};
  result.pValue = reached == kSimulationExceedances
                      ? static_cast<double>(reached) / simulations
                      : (reached + 1.0) / (static_cast<double>(kMaxSimulations) + 1.0);
  return result;
}

/// A fair draw's cell of each of `cellOf.size()` equally likely outcomes (0-9 for a digit, 0-999
/// for a number) and the cells' probabilities.
struct CellTable {
  std::vector<int> cellOf;
  std::vector<double> probabilities;
};

CellTable DigitCells() {
  CellTable table{std::vector<int>(10), Uniform(10)};
  std::iota(table.cellOf.begin(), table.cellOf.end(), 0);
  return table;
}

CellTable NumberCells() {
  CellTable table{std::vector<int>(1000), Uniform(1000)};
  std::iota(table.cellOf.begin(), table.cellOf.end(), 0);
  return table;
}

CellTable FeatureCells(NumberFeature feature) {
  CellTable table{std::vector<int>(1000), FeatureProbabilities(feature)};
  for (int n = 0; n < 1000; ++n) {
    table.cellOf[static_cast<size_t>(n)] = FeatureCategory(feature, {n / 100, n / 10 % 10, n % 10});
  }
  return table;
}

/// Draws fair histories of one length into a table's cells and gives their chi-square, kept as
/// Σ c² / p as the counts grow (Σ (c − np)² / (np) = Σ c² / (np) − n), so a draw costs a look-up
/// and an addition whatever the number of cells.
class FitSimulator {
 public:
  FitSimulator(const CellTable& table, size_t trials) : table_(table), trials_(trials) {
    for (double p : table.probabilities) inverse_.push_back(p > 0.0 ? 1.0 / p : 0.0);
  }
  double operator()(SimulationRandom& engine) {
    counts_.assign(inverse_.size(), 0);
    const auto outcomes = static_cast<uint32_t>(table_.cellOf.size());
    double sum = 0.0;
    for (size_t i = 0; i < trials_; ++i) {
      const auto cell = static_cast<size_t>(table_.cellOf[Below(engine, outcomes)]);
      sum += (2.0 * counts_[cell] + 1.0) * inverse_[cell];
      ++counts_[cell];
    }
    const auto n = static_cast<double>(trials_);
    return sum / n - n;
  }

 private:
  const CellTable& table_;
  size_t trials_;
  std::vector<double> inverse_;
  std::vector<int> counts_;
};

/// The exact mean and variance of Pearson's statistic over n fair draws into k cells of
/// probabilities p: k − 1 and 2(k − 1) + (Σ 1/p − k² − 2k + 2) / n.
struct Moments {
  double mean = 0.0;
  double variance = 0.0;
};
Moments FitMoments(std::span<const double> probabilities, double trials) {
  double inverse = 0.0;
  double k = 0.0;
  for (double p : probabilities) {
    if (p <= 0.0) continue;
    inverse += 1.0 / p;
    k += 1.0;
  }
  return {k - 1.0, 2.0 * (k - 1.0) + (inverse - k * k - 2.0 * k + 2.0) / trials};
}

/// Cantelli's bound on P(X ≥ statistic) from the exact mean and variance: σ² / (σ² + t²). A
/// statistic so far out that it is below kBoundLevel needs no simulation (none would reach it);
/// that p-value is larger than the exact one, so it stays valid.
constexpr double kBoundLevel = 1e-6;
std::optional<ChiSquare> FarOut(double statistic, int df, Moments moments) {
  const double t = statistic - moments.mean;
  if (t <= 0.0) return std::nullopt;
  const double bound = moments.variance / (moments.variance + t * t);
  if (bound > kBoundLevel) return std::nullopt;
  return ChiSquare{statistic, df, bound, PValueMethod::Bound, 0};
}

/// The goodness-of-fit of `counts` over `trials` draws: from the chi-square distribution when
/// every cell expects kMinimumExpectedCount, else simulated.
ChiSquare FitTest(std::span<const double> counts, const CellTable& table, size_t trials, int df,
                  uint64_t seed) {
  const auto n = static_cast<double>(trials);
  const double statistic = Statistic(counts, table.probabilities, n);
  if (SmallestExpected(table.probabilities, n) >= kMinimumExpectedCount) {
    return {statistic, df, ChiSquareUpperTail(statistic, df)};
  }
  if (const auto far = FarOut(statistic, df, FitMoments(table.probabilities, n))) return *far;
  return Simulated(statistic, df, seed, FitSimulator(table, trials));
}

FairnessTest MakeTest(size_t index, ChiSquare chiSquare, DetectableBias bias) {
  return {kFairnessTestNames[index], chiSquare, 1.0, bias};
}

/// The bias a test of df degrees of freedom finds over `trials` at `loneLevel`, what a lone
/// deviating test of the family must reach under Holm, for a cell of fair probability `fair` (per
/// trial) whose noncentrality per trial is weightPerTrial × δ².
DetectableBias Bias(double loneLevel, const char* cell, double fair, double trials,
                    double weightPerTrial, int df) {
  DetectableBias bias{cell, fair, std::nullopt};
  if (const auto shift = DetectableCellShift(trials * weightPerTrial, fair, df, loneLevel)) {
    if (fair + *shift <= 1.0) bias.detectable = fair + *shift;
  }
  return bias;
}

/// Good's serial statistic at one position: the chi-square of the overlapping pairs (digit,
/// next digit) minus that of the pairs' first digits.
double SerialStatistic(std::span<const NumberDigits> numbers, size_t position,
                       std::vector<double>& pairs, std::vector<double>& firsts) {
  pairs.assign(100, 0.0);
  firsts.assign(10, 0.0);
  for (size_t i = 1; i < numbers.size(); ++i) {
    const int first = numbers[i - 1][position];
    pairs[static_cast<size_t>(first * 10 + numbers[i][position])] += 1.0;
    firsts[static_cast<size_t>(first)] += 1.0;
  }
  const double trials = numbers.empty() ? 0.0 : static_cast<double>(numbers.size() - 1);
  static const std::vector<double> kPairs = Uniform(100);
  static const std::vector<double> kFirsts = Uniform(10);
  return Statistic(pairs, kPairs, trials) - Statistic(firsts, kFirsts, trials);
}

ChiSquare SerialTest(std::span<const NumberDigits> numbers, size_t position, uint64_t seed) {
  constexpr int df = 90;
  std::vector<double> pairs;
  std::vector<double> firsts;
  const double statistic = SerialStatistic(numbers, position, pairs, firsts);
  if (numbers.size() < 2) return {statistic, df, 1.0};
  const auto trials = static_cast<double>(numbers.size() - 1);
  if (trials / 100.0 >= kMinimumExpectedCount) {
    return {statistic, df, ChiSquareUpperTail(statistic, df)};
  }
  // A fair run of digits at one position as long as the observed one; both chi-squares kept as
  // Σ c² / (np) − n while the counts grow.
  std::array<int, 100> pairCounts{};
  std::array<int, 10> firstCounts{};
  return Simulated(statistic, df, seed, [&](SimulationRandom& engine) {
    pairCounts.fill(0);
    firstCounts.fill(0);
    double pairSum = 0.0;
    double firstSum = 0.0;
    auto previous = static_cast<size_t>(Below(engine, 10));
    for (size_t i = 1; i < numbers.size(); ++i) {
      const auto next = static_cast<size_t>(Below(engine, 10));
      pairSum += 2.0 * pairCounts[previous * 10 + next]++ + 1.0;
      firstSum += 2.0 * firstCounts[previous]++ + 1.0;
      previous = next;
    }
    return (pairSum * 100.0 / trials - trials) - (firstSum * 10.0 / trials - trials);
  });
}

/// The repeat count of n − 1 pairs is binomial(n − 1, 0.1) exactly under a fair draw (each
/// draw matches the one before with 0.1 whatever came before), so its two-sided p-value, in the
/// order of the chi-square (the distance from the mean), is summed from the binomial.
ChiSquare RepeatTest(std::span<const NumberDigits> numbers, size_t position) {
  std::vector<double> counts(2, 0.0);  // repeat, no repeat
  for (size_t i = 1; i < numbers.size(); ++i) {
    counts[numbers[i][position] == numbers[i - 1][position] ? 0 : 1] += 1.0;
  }
  const double trials = counts[0] + counts[1];
  ChiSquare result{Statistic(counts, std::vector<double>{kDigitChance, 1.0 - kDigitChance}, trials),
                   1, 1.0, PValueMethod::Exact, 0};
  if (trials <= 0.0) return result;
  const double mean = trials * kDigitChance;
  const double distance = std::abs(counts[0] - mean) * (1.0 - 1e-12);
  const boost::math::binomial_distribution<double> binomial(trials, kDigitChance);
  double p = 0.0;
  const double low = std::floor(mean - distance);
  if (low >= 0.0) p += boost::math::cdf(binomial, low);
  const double high = std::ceil(mean + distance);
  if (high <= trials) {
    p += high <= 0.0 ? 1.0 : boost::math::cdf(boost::math::complement(binomial, high - 1.0));
  }
  result.pValue = std::min(1.0, p);
  return result;
}

std::vector<double> DigitCounts(std::span<const NumberDigits> numbers, size_t position) {
  std::vector<double> counts(10, 0.0);
  for (const NumberDigits& d : numbers) counts[static_cast<size_t>(d[position])] += 1.0;
  return counts;
}

/// The test of a feature's counts against its exact probabilities; its bias is the cell `biased`.
FairnessTest FeatureTest(size_t index, std::span<const NumberDigits> numbers, NumberFeature feature,
                         size_t biased, const char* cell, uint64_t seed, double loneLevel) {
  const CellTable table = FeatureCells(feature);
  std::vector<double> counts(table.probabilities.size(), 0.0);
  for (const NumberDigits& d : numbers) {
    counts[static_cast<size_t>(FeatureCategory(feature, d))] += 1.0;
  }
  const auto n = static_cast<double>(numbers.size());
  const int df = static_cast<int>(table.probabilities.size()) - 1;
  const double fair = table.probabilities[biased];
  return MakeTest(index, FitTest(counts, table, numbers.size(), df, seed),
                  Bias(loneLevel, cell, fair, n, CellWeight(fair), df));
}

/// The eras, each read from the chi-square distribution: every era is long enough for it.
std::vector<EraTest> ScanEras(std::span<const NumberDigits> numbers,
                              std::span<const int> drawValues) {
  std::vector<EraTest> eras;
  const size_t n = numbers.size();
  const size_t count = EraCount(n);
  const CellTable digits = DigitCells();
  for (size_t e = 0; e < count; ++e) {
    EraTest era;
    era.begin = e * n / count;
    era.end = (e + 1) * n / count;
    const auto block = numbers.subspan(era.begin, era.end - era.begin);
    const auto m = static_cast<double>(block.size());
    double statistic = 0.0;
    for (size_t position = 0; position < 3; ++position) {
      statistic += Statistic(DigitCounts(block, position), digits.probabilities, m);
    }
    constexpr int df = 27;
    era.chiSquare = {statistic, df, ChiSquareUpperTail(statistic, df)};
    if (drawValues.size() == n) {
      era.firstDraw = drawValues[era.begin];
      era.lastDraw = drawValues[era.end - 1];
    }
    eras.push_back(era);
  }
  return eras;
}

}  // namespace

ChiSquare FeatureFitTest(NumberFeature feature, std::span<const double> counts, size_t trials,
                         uint64_t seed) {
  const CellTable table = FeatureCells(feature);
  return FitTest(counts, table, trials, static_cast<int>(table.probabilities.size()) - 1, seed);
}

const char* PValueMethodKey(PValueMethod method) {
  switch (method) {
    case PValueMethod::ChiSquare:
      return "chi-square";
    case PValueMethod::Exact:
      return "exact";
    case PValueMethod::MonteCarlo:
      return "monte-carlo";
    case PValueMethod::Bound:
      return "bound";
  }
  return "";
}

size_t EraCount(size_t draws) {
  const size_t count = std::min(static_cast<size_t>(kEras), draws / kMinimumEraDraws);
  return count < 2 ? 0 : count;
}

WinningRunSelection SelectWinningRun(const DrawHistory& draws, std::optional<int> from,
                                     std::optional<int> to) {
  WinningRunSelection selection;
  if (draws.empty()) {
    selection.error = msg::analysis::kDatabaseEmpty;
    return selection;
  }
  if (from && to && *from > *to) {
    selection.error = msg::fairness::kRangeReversed;
    return selection;
  }
  for (const DrawRecord& r : draws.records()) {
    if (!r.analysable || (from && r.draw < *from) || (to && r.draw > *to)) continue;
    selection.run.numbers.push_back(r.digits);
    selection.run.drawValues.push_back(r.draw);
  }
  if (selection.run.numbers.size() < kMinimumTestDraws) {
    selection.error = FillMessage(
        msg::fairness::kTooFewDrawsFmt,
        {std::to_string(selection.run.numbers.size()), std::to_string(kMinimumTestDraws)});
  }
  return selection;
}

double ChiSquareUpperTail(double statistic, int df) {
  if (statistic <= 0.0) return 1.0;
  return boost::math::cdf(
      boost::math::complement(boost::math::chi_squared_distribution<double>(df), statistic));
}

ChiSquare ChiSquareTest(std::span<const double> observed, std::span<const double> probabilities,
                        double trials, int df) {
  const double statistic = Statistic(observed, probabilities, trials);
  return {statistic, df, ChiSquareUpperTail(statistic, df)};
}

std::vector<double> HolmAdjust(std::span<const double> pValues) {
  const size_t m = pValues.size();
  std::vector<size_t> order(m);
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return pValues[a] < pValues[b]; });
  std::vector<double> adjusted(m, 1.0);
  double running = 0.0;
  for (size_t rank = 0; rank < m; ++rank) {
    const double scaled = static_cast<double>(m - rank) * pValues[order[rank]];
    running = std::max(running, std::min(1.0, scaled));
    adjusted[order[rank]] = running;
  }
  return adjusted;
}

std::optional<double> DetectableShift(double weight, int df, double level, double power) {
  if (weight <= 0.0) return std::nullopt;
  const double critical = boost::math::quantile(
      boost::math::complement(boost::math::chi_squared_distribution<double>(df), level));
  // The noncentrality whose distribution leaves 1 − power below the critical value.
  const double lambda =
      boost::math::non_central_chi_squared_distribution<double>::find_non_centrality(df, critical,
                                                                                     1.0 - power);
  return std::sqrt(lambda / weight);
}

double CellShiftPower(double weight, double fair, double shift, int df, double level) {
  const double critical = boost::math::quantile(
      boost::math::complement(boost::math::chi_squared_distribution<double>(df), level));
  const double mean = std::sqrt(weight) * shift;
  const double biased = fair + shift;
  const double spread = std::sqrt(biased * (1.0 - biased) / (fair * (1.0 - fair)));
  const boost::math::normal_distribution<double> normal;
  if (df == 1) {
    const double root = std::sqrt(critical);
    return boost::math::cdf(normal, (mean - root) / spread) +
           boost::math::cdf(normal, (-mean - root) / spread);
  }
  // E over the biased cell's standard normal z of P(χ²(df − 1) > critical − (mean + spread z)²),
  // by the trapezoid rule over ±7.
  const boost::math::chi_squared_distribution<double> rest(df - 1);
  constexpr double kStep = 0.2;
  double power = 0.0;
  for (int i = -35; i <= 35; ++i) {
    const double z = i * kStep;
    const double y = mean + spread * z;
    const double left = critical - y * y;
    const double tail = left <= 0.0 ? 1.0 : boost::math::cdf(boost::math::complement(rest, left));
    power += (i == -35 || i == 35 ? 0.5 : 1.0) * boost::math::pdf(normal, z) * tail;
  }
  return power * kStep;
}

std::optional<double> DetectableCellShift(double weight, double fair, int df, double level,
                                          double power) {
  const std::optional<double> guess = DetectableShift(weight, df, level, power);
  if (!guess) return std::nullopt;
  const double most = 1.0 - fair;
  const auto shortfall = [&](double shift) {
    return CellShiftPower(weight, fair, shift, df, level) - power;
  };
  // The fair-variance shift is where to start; widen until the power is reached.
  double low = std::min(*guess, most) * 0.5;
  double high = std::min(*guess, most);
  while (shortfall(high) < 0.0) {
    if (high >= most) return std::nullopt;
    low = high;
    high = std::min(high * 2.0, most);
  }
  while (shortfall(low) > 0.0) low *= 0.5;
  boost::uintmax_t iterations = 50;
  const auto [a, b] = boost::math::tools::toms748_solve(
      shortfall, low, high, boost::math::tools::eps_tolerance<double>(24), iterations);
  return (a + b) / 2.0;
}

FairnessReport TestFairness(std::span<const NumberDigits> numbers, std::span<const int> drawValues,
                            uint64_t seed) {
  FairnessReport report;
  report.draws = numbers.size();
  report.seed = seed;
  // One family: the verdict and the era scan together keep a fair draw's false alarms at α.
  report.family = kTests + EraCount(numbers.size());
  const double loneLevel = report.alpha / static_cast<double>(report.family);
  const auto n = static_cast<double>(numbers.size());
  const double pairs = numbers.empty() ? 0.0 : n - 1.0;
  const double digitWeight = CellWeight(kDigitChance);
  const CellTable digits = DigitCells();
  // The three positions share one bias of each kind.
  const DetectableBias digitBias = Bias(loneLevel, "digit", kDigitChance, n, digitWeight, 9);
  const DetectableBias transitionBias = Bias(loneLevel, "transition", kDigitChance, pairs, 1.0, 90);
  const DetectableBias repeatBias = Bias(loneLevel, "repeat", kDigitChance, pairs, digitWeight, 1);
  size_t index = 0;
  for (size_t position = 0; position < 3; ++position) {
    report.tests.push_back(MakeTest(
        index,
        FitTest(DigitCounts(numbers, position), digits, numbers.size(), 9, StreamSeed(seed, index)),
        digitBias));
    ++index;
  }
  std::vector<double> numberCounts(1000, 0.0);
  for (const NumberDigits& d : numbers) {
    numberCounts[static_cast<size_t>(d[0] * 100 + d[1] * 10 + d[2])] += 1.0;
  }
  report.tests.push_back(MakeTest(
      index, FitTest(numberCounts, NumberCells(), numbers.size(), 999, StreamSeed(seed, index)),
      Bias(loneLevel, "number", 0.001, n, CellWeight(0.001), 999)));
  ++index;
  report.tests.push_back(FeatureTest(index, numbers, NumberFeature::Kind, 2, "allAlike",
                                     StreamSeed(seed, index), loneLevel));
  ++index;
  // A transition's shift δ moves the pairs' chi-square by n δ² (10/9) and their first digits'
  // by n δ² (1/9): Good's difference moves by n δ². The shifted cell is the next digit after one
  // digit, at 0.1 + δ among that digit's pairs.
  for (size_t position = 0; position < 3; ++position) {
    report.tests.push_back(
        MakeTest(index, SerialTest(numbers, position, StreamSeed(seed, index)), transitionBias));
    ++index;
  }
  report.tests.push_back(FeatureTest(index, numbers, NumberFeature::Sum, 13, "sum13",
                                     StreamSeed(seed, index), loneLevel));
  ++index;
  for (size_t position = 0; position < 3; ++position) {
    report.tests.push_back(MakeTest(index, RepeatTest(numbers, position), repeatBias));
    ++index;
  }

  report.eras = ScanEras(numbers, drawValues);
  std::vector<double> pValues;
  for (const FairnessTest& t : report.tests) pValues.push_back(t.chiSquare.pValue);
  for (const EraTest& era : report.eras) pValues.push_back(era.chiSquare.pValue);
  const std::vector<double> adjusted = HolmAdjust(pValues);
  for (size_t i = 0; i < report.tests.size(); ++i) {
    report.tests[i].adjustedPValue = adjusted[i];
    report.suspicious = report.suspicious || adjusted[i] < report.alpha;
  }
  for (size_t e = 0; e < report.eras.size(); ++e) {
    report.eras[e].adjustedPValue = adjusted[report.tests.size() + e];
    report.erasSuspicious = report.erasSuspicious || report.eras[e].adjustedPValue < report.alpha;
  }
  report.eraCriticalStatistic = boost::math::quantile(
      boost::math::complement(boost::math::chi_squared_distribution<double>(27), loneLevel));
  return report;
}

FairnessReport TestFairness(const WinningRun& run, uint64_t seed) {
  return TestFairness(run.numbers, run.drawValues, seed);
}

}  // namespace plimora
