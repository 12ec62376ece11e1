#pragma once
// What players count beside what a fair draw gives: for each feature of a winning number (sum,
// root sum, odd/even, high/low, spread, kind), the exact probability of each value over the
// 1,000 numbers, the expected and the observed counts over a run of draws, and a chi-square.
// Six features and 67 categories looked at together find something by chance alone, so the
// report says how many categories a fair draw leaves outside their 95 % bands and corrects the
// six p-values together (Holm).

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "core/common/count_distribution.h"
#include "core/fairness/fairness.h"
#include "core/workbench/number_features.h"

namespace plimora {

/// The exact probability of each value of the feature (FeatureCategories order): how many of
/// the numbers 000-999 take it, over 1,000.
std::vector<double> FeatureProbabilities(NumberFeature feature);

struct TheoryCategory {
  std::string value;
  double probability = 0.0;
  double expected = 0.0;  // draws × probability
  size_t observed = 0;
  CountBand band;  // the central 95 % of the count a fair draw gives
  /// The chance that a fair draw puts the count outside the band (a little under 5 %, the
  /// counts being whole numbers).
  double outsideChance = 0.0;
  bool Outside() const {
    return observed < static_cast<size_t>(band.lower) || observed > static_cast<size_t>(band.upper);
  }
};

struct FeatureTheory {
  NumberFeature feature = NumberFeature::Sum;
  std::vector<TheoryCategory> categories;
  ChiSquare chiSquare;          // df = categories − 1; simulated where a category expects under 5
  double adjustedPValue = 1.0;  // Holm's over the six features
  double expectedOutside = 0.0;  // Σ outsideChance: the categories a fair draw leaves outside
  size_t observedOutside = 0;
};

struct TheoryReport {
  size_t draws = 0;
  std::vector<FeatureTheory> features;  // in the order of kNumberFeatures
  double expectedOutside = 0.0;         // over every feature's categories
  size_t observedOutside = 0;
  size_t categories = 0;
};

/// `seed` seeds the simulated p-values, as the fairness tests'.
TheoryReport CompareWithTheory(std::span<const NumberDigits> numbers,
                               uint64_t seed = kFairnessSeed);

}  // namespace plimora
