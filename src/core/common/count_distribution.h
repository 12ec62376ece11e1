#pragma once
// Exact distributions of a count of successes over independent trials: the one-sided p-value of
// a hit count, and the central 95 % ranges of cumulative and binomial counts. What chance gives,
// whatever is counted (hits of a prediction, a digit's occurrences).

#include <cstddef>
#include <span>
#include <vector>

namespace plimora {

/// P(X >= hits) where X is the number of successes of independent trials with the given
/// chances (Poisson binomial, exact by convolution; the binomial when all chances are equal).
double UpperTailPValue(std::span<const double> chances, size_t hits);

/// For every prefix 1..n of the trials, the central 95 % range of the cumulative successes:
/// the smallest counts whose cumulative probability reaches 2.5 % and 97.5 %.
struct HitBand {
  std::vector<int> lower;
  std::vector<int> upper;
};
HitBand CumulativeHitBand(std::span<const double> chances);

/// The central 95 % range of a binomial count (n trials of chance p), exactly: the smallest
/// counts whose cumulative probability reaches 2.5 % and 97.5 %, as CumulativeHitBand gives
/// for n equal chances. n = 0 gives 0-0.
struct CountBand {
  int lower = 0;
  int upper = 0;
  bool operator==(const CountBand&) const = default;
};
CountBand BinomialBand(size_t trials, double chance);

}  // namespace plimora
