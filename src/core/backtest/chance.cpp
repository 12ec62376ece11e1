/*
 * Works out how likely a random purchase is to win by counting bets. BetSpace lists the possible
 * bets of a type, WinningBets counts how many of them a given number pays, and PatternChance
 * passes both counts to CoverChance, which turns them into a probability. The lists are built on
 * first use and then shared by later callers.
 */
#include "core/backtest/chance.h"

#include <algorithm>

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
        // A box key stays only in its sorted form: 123 is kept, while 321 sorts to 123 and is
        // dropped.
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
  // betType is the index, so the entries must stand in the order of the BET_ values.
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
      // Three different digits have six orders (123), a pair has three (112).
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
    // No losing bet is left for this pick, so a winner is certain: with space 10 and winners 8,
    // the third pick gives 10 - 8 - 2 = 0.
    if (space - winners - i <= 0) return 1.0;
    miss *= static_cast<double>(space - winners - i) / static_cast<double>(space - i);
  }
  return 1.0 - miss;
}

double PatternChance(int32_t betType, int picks, std::string_view winning) {
  return CoverChance(static_cast<int>(BetSpace(betType).size()), WinningBets(betType, winning),
                     picks);
}

}  // namespace plimora
