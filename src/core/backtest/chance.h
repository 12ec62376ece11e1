#pragma once
// What chance alone gives: the probability that a random prediction of a given size covers a
// draw. The distributions of hit counts (p-value, 95 % bands) are in count_distribution.h.

#include <cstddef>
#include <string_view>

#include "core/common/count_distribution.h"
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

}  // namespace plimora
