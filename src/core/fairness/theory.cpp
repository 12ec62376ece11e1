/*
 * Sets how often each value of a number feature came up in a run of draws against what a fair draw
 * gives. CompareWithTheory takes the exact shares from FeatureProbabilities, a band per value from
 * BinomialBand and the chance of leaving that band from OutsideBandChance, then passes the counts
 * to FeatureFitTest. Holm's correction needs the p-values of every feature at once, so it runs as
 * a second pass after the loop.
 */
#include "core/fairness/theory.h"

#include <boost/math/distributions/binomial.hpp>

namespace plimora {

namespace {

/// P(X < lower) + P(X > upper) for X binomial(trials, chance).
double OutsideBandChance(size_t trials, double chance, const CountBand& band) {
  if (trials == 0 || chance <= 0.0 || chance >= 1.0) return 0.0;
  const boost::math::binomial_distribution<double> binomial(static_cast<double>(trials), chance);
  double outside = 0.0;
  // cdf gives P(X <= k), so the lower tail stops at lower - 1 and a count equal to a bound stays
  // inside, as in TheoryCategory::Outside. With lower = 3 it adds the chances of 0, 1 and 2.
  if (band.lower > 0) outside += boost::math::cdf(binomial, band.lower - 1.0);
  if (static_cast<size_t>(band.upper) < trials) {
    outside += boost::math::cdf(boost::math::complement(binomial, static_cast<double>(band.upper)));
  }
  return outside;
}

}  // namespace

std::vector<double> FeatureProbabilities(NumberFeature feature) {
  std::vector<double> probabilities(FeatureCategories(feature).size(), 0.0);
  for (int n = 0; n < 1000; ++n) {
    const NumberDigits d{n / 100, n / 10 % 10, n % 10};
    probabilities[static_cast<size_t>(FeatureCategory(feature, d))] += 1.0 / 1000.0;
  }
  return probabilities;
}

TheoryReport CompareWithTheory(std::span<const NumberDigits> numbers, uint64_t seed) {
  TheoryReport report;
  report.draws = numbers.size();
  const auto draws = static_cast<double>(numbers.size());
  for (const NumberFeature feature : kNumberFeatures) {
    const std::vector<std::string> values = FeatureCategories(feature);
    const std::vector<double> probabilities = FeatureProbabilities(feature);
    std::vector<double> observed(values.size(), 0.0);
    for (const NumberDigits& d : numbers) {
      observed[static_cast<size_t>(FeatureCategory(feature, d))] += 1.0;
    }
    FeatureTheory theory;
    theory.feature = feature;
    for (size_t i = 0; i < values.size(); ++i) {
      TheoryCategory& c = theory.categories.emplace_back(TheoryCategory{
          values[i], probabilities[i], draws * probabilities[i], static_cast<size_t>(observed[i]),
          BinomialBand(numbers.size(), probabilities[i])});
      c.outsideChance = OutsideBandChance(numbers.size(), probabilities[i], c.band);
      theory.expectedOutside += c.outsideChance;
      theory.observedOutside += c.Outside() ? 1 : 0;
    }
    // The feature's index is added to the seed, so each simulation has its own: with seed 7 the
    // third feature uses 9. This relies on report.features growing only at the end of the pass.
    theory.chiSquare = FeatureFitTest(feature, observed, numbers.size(),
                                      seed + static_cast<uint64_t>(report.features.size()));
    report.expectedOutside += theory.expectedOutside;
    report.observedOutside += theory.observedOutside;
    report.categories += theory.categories.size();
    report.features.push_back(std::move(theory));
  }
  std::vector<double> pValues;
  for (const FeatureTheory& f : report.features) pValues.push_back(f.chiSquare.pValue);
  const std::vector<double> adjusted = HolmAdjust(pValues);
  for (size_t i = 0; i < report.features.size(); ++i) {
    report.features[i].adjustedPValue = adjusted[i];
  }
  return report;
}

}  // namespace plimora
