#pragma once
// What chance alone gives: the probability that a random prediction of a given size covers a
// draw, the exact one-sided p-value of a hit count over targets of differing chances, and the
// 95 % band of cumulative hits.

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "core/workbench/lottery.h"

namespace plimora {

/// The distinct bets of a bet type a random player picks from: straight every key 000-999;
/// box one key per digit combination (ascending digits), all-same left out as never sold as
/// box; set every key but the all-same ones (the straight half makes 123 and 321 different
/// bets); mini the endings 00-99 as Pattern3 {0, tens, ones}.
const PatternList3& BetSpace(int32_t betType);

/// How many bets of BetSpace(betType) win any prize against `winning` (three digits).
int WinningBets(int32_t betType, std::string_view winning);

/// The probability that `picks` distinct bets drawn uniformly from `space` bets, `winners` of
/// which win, include a winner: 1 - C(space - winners, picks) / C(space, picks).
double CoverChance(int space, int winners, int picks);

/// CoverChance of `picks` distinct random bets of the bet type against `winning`.
double PatternChance(int32_t betType, int picks, std::string_view winning);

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
