#include "core/fairness/theory.h"

namespace plimora {

std::vector<double> FeatureProbabilities(NumberFeature feature) {
  std::vector<double> probabilities(FeatureCategories(feature).size(), 0.0);
  for (int n = 0; n < 1000; ++n) {
    const NumberDigits d{n / 100, n / 10 % 10, n % 10};
    probabilities[static_cast<size_t>(FeatureCategory(feature, d))] += 1.0 / 1000.0;
  }
  return probabilities;
}

TheoryReport CompareWithTheory(std::span<const NumberDigits> numbers) {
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
      theory.categories.push_back({values[i], probabilities[i], draws * probabilities[i],
                                   static_cast<size_t>(observed[i]),
                                   BinomialBand(numbers.size(), probabilities[i])});
    }
    theory.chiSquare =
        ChiSquareTest(observed, probabilities, draws, static_cast<int>(values.size()) - 1);
    report.features.push_back(std::move(theory));
  }
  return report;
}

}  // namespace plimora
