#include "core/fairness/fairness.h"

#include <algorithm>
#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/non_central_chi_squared.hpp>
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

FairnessTest MakeTest(size_t index, ChiSquare chiSquare, DetectableBias bias) {
  return {kFairnessTestNames[index], chiSquare, 1.0, bias};
}

/// The bias a test of df degrees of freedom finds over `trials` at the verdict's level for a lone
/// test, for a cell whose noncentrality per trial is weightPerTrial × δ².
DetectableBias Bias(const char* cell, double fair, double trials, double weightPerTrial, int df) {
  DetectableBias bias{cell, fair, std::nullopt};
  if (const auto shift = DetectableShift(trials * weightPerTrial, df,
                                         kFairnessAlpha / static_cast<double>(kTests))) {
    if (fair + *shift <= 1.0) bias.detectable = fair + *shift;
  }
  return bias;
}

/// Good's serial test at one position: the chi-square of the overlapping pairs (digit, next
/// digit) minus that of the pairs' first digits.
ChiSquare SerialTest(std::span<const NumberDigits> numbers, size_t position) {
  std::vector<double> pairs(100, 0.0);
  std::vector<double> firsts(10, 0.0);
  for (size_t i = 1; i < numbers.size(); ++i) {
    const int first = numbers[i - 1][position];
    pairs[static_cast<size_t>(first * 10 + numbers[i][position])] += 1.0;
    firsts[static_cast<size_t>(first)] += 1.0;
  }
  const double trials = numbers.empty() ? 0.0 : static_cast<double>(numbers.size() - 1);
  constexpr int df = 90;
  const double statistic = ChiSquareTest(pairs, Uniform(100), trials, df).statistic -
                           ChiSquareTest(firsts, Uniform(10), trials, 9).statistic;
  return {statistic, df, ChiSquareUpperTail(statistic, df)};
}

ChiSquare RepeatTest(std::span<const NumberDigits> numbers, size_t position) {
  std::vector<double> counts(2, 0.0);  // repeat, no repeat
  for (size_t i = 1; i < numbers.size(); ++i) {
    counts[numbers[i][position] == numbers[i - 1][position] ? 0 : 1] += 1.0;
  }
  const double trials = counts[0] + counts[1];
  return ChiSquareTest(counts, std::vector<double>{kDigitChance, 1.0 - kDigitChance}, trials, 1);
}

std::vector<double> DigitCounts(std::span<const NumberDigits> numbers, size_t position) {
  std::vector<double> counts(10, 0.0);
  for (const NumberDigits& d : numbers) counts[static_cast<size_t>(d[position])] += 1.0;
  return counts;
}

/// The test of a feature's counts against its exact probabilities; its bias is the cell `biased`.
FairnessTest FeatureTest(size_t index, std::span<const NumberDigits> numbers, NumberFeature feature,
                         size_t biased, const char* cell) {
  const std::vector<double> probabilities = FeatureProbabilities(feature);
  std::vector<double> counts(probabilities.size(), 0.0);
  for (const NumberDigits& d : numbers) {
    counts[static_cast<size_t>(FeatureCategory(feature, d))] += 1.0;
  }
  const auto n = static_cast<double>(numbers.size());
  const int df = static_cast<int>(probabilities.size()) - 1;
  return MakeTest(index, ChiSquareTest(counts, probabilities, n, df),
                  Bias(cell, probabilities[biased], n, CellWeight(probabilities[biased]), df));
}

std::vector<EraTest> ScanEras(std::span<const NumberDigits> numbers,
                              std::span<const int> drawValues) {
  std::vector<EraTest> eras;
  const size_t n = numbers.size();
  for (size_t e = 0; e < static_cast<size_t>(kEras); ++e) {
    EraTest era;
    era.begin = e * n / kEras;
    era.end = (e + 1) * n / kEras;
    const auto block = numbers.subspan(era.begin, era.end - era.begin);
    double statistic = 0.0;
    for (size_t position = 0; position < 3; ++position) {
      statistic += ChiSquareTest(DigitCounts(block, position), Uniform(10),
                                 static_cast<double>(block.size()), 9)
                       .statistic;
    }
    constexpr int df = 27;
    era.chiSquare = {statistic, df, ChiSquareUpperTail(statistic, df)};
    if (drawValues.size() == n && era.end > era.begin) {
      era.firstDraw = drawValues[era.begin];
      era.lastDraw = drawValues[era.end - 1];
    }
    eras.push_back(era);
  }
  std::vector<double> pValues;
  for (const EraTest& era : eras) pValues.push_back(era.chiSquare.pValue);
  const std::vector<double> adjusted = HolmAdjust(pValues);
  for (size_t e = 0; e < eras.size(); ++e) eras[e].adjustedPValue = adjusted[e];
  return eras;
}

}  // namespace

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
  double statistic = 0.0;
  for (size_t i = 0; i < observed.size() && i < probabilities.size(); ++i) {
    const double expected = trials * probabilities[i];
    if (expected > 0.0) statistic += (observed[i] - expected) * (observed[i] - expected) / expected;
  }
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

FairnessReport TestFairness(std::span<const NumberDigits> numbers,
                            std::span<const int> drawValues) {
  FairnessReport report;
  report.draws = numbers.size();
  const auto n = static_cast<double>(numbers.size());
  const double pairs = numbers.empty() ? 0.0 : n - 1.0;
  const double digitWeight = CellWeight(kDigitChance);
  size_t index = 0;
  for (size_t position = 0; position < 3; ++position) {
    report.tests.push_back(
        MakeTest(index++, ChiSquareTest(DigitCounts(numbers, position), Uniform(10), n, 9),
                 Bias("digit", kDigitChance, n, digitWeight, 9)));
  }
  std::vector<double> numberCounts(1000, 0.0);
  for (const NumberDigits& d : numbers) {
    numberCounts[static_cast<size_t>(d[0] * 100 + d[1] * 10 + d[2])] += 1.0;
  }
  report.tests.push_back(MakeTest(index++, ChiSquareTest(numberCounts, Uniform(1000), n, 999),
                                  Bias("number", 0.001, n, CellWeight(0.001), 999)));
  report.tests.push_back(FeatureTest(index++, numbers, NumberFeature::Kind, 2, "allAlike"));
  // A transition's shift δ moves the pairs' chi-square by n δ² (10/9) and their first digits'
  // by n δ² (1/9): Good's difference moves by n δ².
  for (size_t position = 0; position < 3; ++position) {
    report.tests.push_back(MakeTest(index++, SerialTest(numbers, position),
                                    Bias("transition", kDigitChance, pairs, 1.0, 90)));
  }
  report.tests.push_back(FeatureTest(index++, numbers, NumberFeature::Sum, 13, "sum13"));
  for (size_t position = 0; position < 3; ++position) {
    report.tests.push_back(MakeTest(index++, RepeatTest(numbers, position),
                                    Bias("repeat", kDigitChance, pairs, digitWeight, 1)));
  }

  std::vector<double> pValues;
  for (const FairnessTest& t : report.tests) pValues.push_back(t.chiSquare.pValue);
  const std::vector<double> adjusted = HolmAdjust(pValues);
  for (size_t i = 0; i < report.tests.size(); ++i) {
    report.tests[i].adjustedPValue = adjusted[i];
    report.suspicious = report.suspicious || adjusted[i] < report.alpha;
  }

  report.eras = ScanEras(numbers, drawValues);
  for (const EraTest& era : report.eras) {
    report.erasSuspicious = report.erasSuspicious || era.adjustedPValue < report.alpha;
  }
  report.eraCriticalStatistic = boost::math::quantile(boost::math::complement(
      boost::math::chi_squared_distribution<double>(27), report.alpha / kEras));
  return report;
}

FairnessReport TestFairness(const WinningRun& run) {
  return TestFairness(run.numbers, run.drawValues);
}

}  // namespace plimora
