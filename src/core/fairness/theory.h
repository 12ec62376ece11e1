#pragma once
// What players count beside what a fair draw gives: for each feature of a winning number (sum,
// root sum, odd/even, high/low, spread, kind), the exact probability of each value over the
// 1,000 numbers, the expected and the observed counts over a run of draws, and a chi-square.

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
};

struct FeatureTheory {
  NumberFeature feature = NumberFeature::Sum;
  std::vector<TheoryCategory> categories;
  ChiSquare chiSquare;  // df = categories − 1
};

struct TheoryReport {
  size_t draws = 0;
  std::vector<FeatureTheory> features;  // in the order of kNumberFeatures
};

TheoryReport CompareWithTheory(std::span<const NumberDigits> numbers);

}  // namespace plimora
