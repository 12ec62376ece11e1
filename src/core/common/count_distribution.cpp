#include "core/common/count_distribution.h"

#include <algorithm>
#include <cmath>

namespace plimora {

double UpperTailPValue(std::span<const double> chances, size_t hits) {
  if (hits == 0) return 1.0;
  if (hits > chances.size()) return 0.0;
  // dist[k]: probability of exactly k successes so far; counts at or above `hits` are pooled
  // in the last cell, so the work is n x hits.
  std::vector<double> dist(hits + 1, 0.0);
  dist[0] = 1.0;
  for (const double p : chances) {
    dist[hits] += dist[hits - 1] * p;
    for (size_t k = hits - 1; k > 0; --k) dist[k] = dist[k] * (1.0 - p) + dist[k - 1] * p;
    dist[0] *= 1.0 - p;
  }
  return std::clamp(dist[hits], 0.0, 1.0);
}

CountBand BinomialBand(size_t trials, double chance) {
  if (trials == 0 || chance <= 0.0) return {};
  const auto n = static_cast<int>(trials);
  if (chance >= 1.0) return {n, n};
  // The probabilities in logarithms (the smallest underflow a double for large n), scaled by
  // the largest before summing, then divided by their sum: the scale cancels, and so does the
  // rounding lgamma shares across k. Counts more than 15 standard deviations (and 20) from the
  // mean carry less than 10⁻²⁵ together and are left out, which spares most of the work.
  const double mean = n * chance;
  const double reach = 15.0 * std::sqrt(mean * (1.0 - chance)) + 20.0;
  const int first = std::max(0, static_cast<int>(std::floor(mean - reach)));
  const int last = std::min(n, static_cast<int>(std::ceil(mean + reach)));
  std::vector<double> weight(static_cast<size_t>(last - first + 1));
  const double logP = std::log(chance);
  const double logQ = std::log1p(-chance);
  const double logN = std::lgamma(n + 1.0);
  double largest = -INFINITY;
  for (int k = first; k <= last; ++k) {
    double& w = weight[static_cast<size_t>(k - first)];
    w = logN - std::lgamma(k + 1.0) - std::lgamma(n - k + 1.0) + k * logP + (n - k) * logQ;
    largest = std::max(largest, w);
  }
  double total = 0.0;
  for (double& w : weight) total += (w = std::exp(w - largest));
  const auto quantile = [&](double level) {
    double sum = 0.0;
    for (int k = first; k <= last; ++k) {
      sum += weight[static_cast<size_t>(k - first)] / total;
      if (sum >= level - 1e-12) return k;
    }
    return last;
  };
  return {quantile(0.025), quantile(0.975)};
}

HitBand CumulativeHitBand(std::span<const double> chances) {
  HitBand band;
  std::vector<double> dist{1.0};
  const auto quantile = [&dist](double level) {
    double sum = 0.0;
    for (size_t k = 0; k < dist.size(); ++k) {
      sum += dist[k];
      if (sum >= level - 1e-12) return static_cast<int>(k);
    }
    return static_cast<int>(dist.size()) - 1;
  };
  for (const double p : chances) {
    dist.push_back(0.0);
    for (size_t k = dist.size() - 1; k > 0; --k) dist[k] = dist[k] * (1.0 - p) + dist[k - 1] * p;
    dist[0] *= 1.0 - p;
    band.lower.push_back(quantile(0.025));
    band.upper.push_back(quantile(0.975));
  }
  return band;
}

}  // namespace plimora
