#include "core/backtest/chance.h"

#include <algorithm>
#include <cmath>

#include "core/database/draw_database.h"

namespace plimora {
namespace {

bool AllSame(int key) { return key / 100 == key / 10 % 10 && key / 10 % 10 == key % 10; }

PatternList3 BuildSpace(int32_t betType) {
  PatternList3 space;
  for (int key = 0; key < 1000; ++key) {
    const Pattern3 p{key / 100, key / 10 % 10, key % 10};
    switch (betType) {
      case BET_STRAIGHT:
        space.push_back(p);
        break;
      case BET_BOX:
        if (!AllSame(key) && SortedDigits(p) == key) space.push_back(p);
        break;
      case BET_SET:
        if (!AllSame(key)) space.push_back(p);
        break;
      case BET_MINI:
        if (key < 100) space.push_back(p);
        break;
      default:
        break;
    }
  }
  return space;
}

}  // namespace

const PatternList3& BetSpace(int32_t betType) {
  static const PatternList3 spaces[4] = {BuildSpace(BET_STRAIGHT), BuildSpace(BET_BOX),
                                         BuildSpace(BET_SET), BuildSpace(BET_MINI)};
  static const PatternList3 none;
  return betType >= BET_STRAIGHT && betType <= BET_MINI ? spaces[betType] : none;
}

int WinningBets(int32_t betType, std::string_view winning) {
  if (!IsWinningNumber(winning)) return 0;
  const int d[3] = {winning[0] - '0', winning[1] - '0', winning[2] - '0'};
  const int distinct = 1 + (d[1] != d[0]) + (d[2] != d[0] && d[2] != d[1]);
  switch (betType) {
    case BET_STRAIGHT:
    case BET_MINI:
      return 1;
    case BET_BOX:
      return distinct == 1 ? 0 : 1;
    case BET_SET:
      return distinct == 3 ? 6 : distinct == 2 ? 3 : 0;
    default:
      return 0;
  }
}

double CoverChance(int space, int winners, int picks) {
  if (space <= 0 || winners <= 0 || picks <= 0) return 0.0;
  picks = std::min(picks, space);
  // C(space - winners, picks) / C(space, picks) as a product of ratios, each below one.
  double miss = 1.0;
  for (int i = 0; i < picks; ++i) {
    if (space - winners - i <= 0) return 1.0;
    miss *= static_cast<double>(space - winners - i) / static_cast<double>(space - i);
  }
  return 1.0 - miss;
}

double PatternChance(int32_t betType, int picks, std::string_view winning) {
  return CoverChance(static_cast<int>(BetSpace(betType).size()), WinningBets(betType, winning),
                     picks);
}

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
  // rounding lgamma shares across k.
  std::vector<double> weight(trials + 1);
  const double logP = std::log(chance);
  const double logQ = std::log1p(-chance);
  const double logN = std::lgamma(n + 1.0);
  double largest = -INFINITY;
  for (int k = 0; k <= n; ++k) {
    weight[k] = logN - std::lgamma(k + 1.0) - std::lgamma(n - k + 1.0) + k * logP + (n - k) * logQ;
    largest = std::max(largest, weight[k]);
  }
  double total = 0.0;
  for (double& w : weight) total += (w = std::exp(w - largest));
  const auto quantile = [&](double level) {
    double sum = 0.0;
    for (int k = 0; k <= n; ++k) {
      sum += weight[k] / total;
      if (sum >= level - 1e-12) return k;
    }
    return n;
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
