/*
 * Checks the chance calculations against slower counts made independently. Which bets win is taken
 * from the judgement code, so the counted winners and the judged ones must agree. Cover chances
 * are compared with every possible pick, and p-values and hit bands with every outcome of a few
 * trials. The direct binomial band is then held against the convolution for larger counts.
 */
#include "core/backtest/chance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "core/workbench/judgement.h"

namespace plimora {
namespace {

// Pads with leading zeros, so 7 becomes "007". n must be 0 to 999, since the hundreds are not
// reduced to one digit.
std::string Winning(int n) {
  return {static_cast<char>('0' + n / 100), static_cast<char>('0' + n / 10 % 10),
          static_cast<char>('0' + n % 10)};
}

/// For each bet of the space, whether the judgement pays it against `winning`.
std::vector<bool> PaidBets(int32_t bet, const std::string& winning) {
  const PatternList3& space = BetSpace(bet);
  JudgementInput input{bet, {}, {}, winning};
  if (bet == BET_MINI) {
    // A mini bet has two digits, taken from the tens and ones of the space's pattern.
    for (const Pattern3& p : space) input.miniPatterns.push_back({p.tens, p.ones});
  } else {
    input.patterns = space;
  }
  const JudgementResult result = JudgePatterns(input);
  std::vector<bool> paid;
  // Callers use paid[i] as the verdict on space[i], so the hit list must keep the order of the
  // bets passed in.
  for (const int32_t code : result.hitList) paid.push_back(code != HIT_NONE);
  return paid;
}

// The winners counted for every draw are the bets of the space that the judgement pays.
TEST(ChanceTest, WinningBetsAreTheSpaceBetsTheJudgementPays) {
  struct Case {
    int32_t bet;
    size_t spaceSize;
  };
  for (const Case c :
       {Case{BET_STRAIGHT, 1000}, Case{BET_BOX, 210}, Case{BET_SET, 990}, Case{BET_MINI, 100}}) {
    const PatternList3& space = BetSpace(c.bet);
    // The box size of 210 is 120 combinations of three different digits plus 90 with one pair.
    ASSERT_EQ(space.size(), c.spaceSize) << c.bet;
    for (int n = 0; n < 1000; ++n) {
      const std::string w = Winning(n);
      const std::vector<bool> paid = PaidBets(c.bet, w);
      ASSERT_EQ(WinningBets(c.bet, w), std::count(paid.begin(), paid.end(), true))
          << "bet " << c.bet << " draw " << w;
    }
  }
}

// Every subset of a small space, counted: the share holding a winner.
TEST(ChanceTest, CoverChanceMatchesEveryPickOfASmallSpace) {
  for (int space = 1; space <= 9; ++space) {
    for (int winners = 0; winners <= space; ++winners) {
      for (int picks = 0; picks <= space; ++picks) {
        int subsets = 0;
        int covering = 0;
        // Each mask is one subset of the bets. With 3 bets, 1 winner and 2 picks there are 3
        // subsets, 2 of which hold the winner, so the chance is 2/3. Zero picks still give one
        // subset, the empty one, so the division below is never by zero.
        for (unsigned mask = 0; mask < (1u << space); ++mask) {
          if (std::popcount(mask) != picks) continue;
          ++subsets;
          // Bets 0..winners-1 win.
          covering += (mask & ((1u << winners) - 1)) != 0 ? 1 : 0;
        }
        EXPECT_NEAR(CoverChance(space, winners, picks), double(covering) / subsets, 1e-12)
            << space << " " << winners << " " << picks;
      }
    }
  }
}

// Pairs and single picks of the real spaces, judged one by one.
TEST(ChanceTest, PatternChanceMatchesEveryPairOfRealBets) {
  for (const int32_t bet : {BET_STRAIGHT, BET_BOX, BET_SET, BET_MINI}) {
    const PatternList3& space = BetSpace(bet);
    for (const char* w : {"123", "112", "777", "090"}) {
      const std::vector<bool> paid = PaidBets(bet, w);
      size_t pairs = 0;
      size_t covering = 0;
      size_t singles = 0;
      for (size_t a = 0; a < space.size(); ++a) {
        const bool winsA = paid[a];
        singles += winsA ? 1 : 0;
        // Starting after a counts each unordered pair once and never pairs a bet with itself. For
        // straight and "123", 999 of 499500 pairs hold the winner, which is 0.002.
        for (size_t b = a + 1; b < space.size(); ++b) {
          ++pairs;
          covering += winsA || paid[b] ? 1 : 0;
        }
      }
      EXPECT_NEAR(PatternChance(bet, 1, w), double(singles) / space.size(), 1e-12) << bet << w;
      EXPECT_NEAR(PatternChance(bet, 2, w), double(covering) / pairs, 1e-12) << bet << w;
    }
  }
  EXPECT_NEAR(PatternChance(BET_STRAIGHT, 20, "123"), 0.02, 1e-15);
  EXPECT_NEAR(PatternChance(BET_MINI, 5, "123"), 0.05, 1e-15);
}

// Every outcome of ten trials with their own chances, enumerated.
TEST(ChanceTest, PValueAndBandMatchEveryOutcomeOfTenTrials) {
  // The 0.0 and 1.0 put a certain miss and a certain hit among the trials.
  const std::vector<double> chances = {0.5, 0.1, 0.9, 0.02, 0.3, 0.3, 0.75, 0.0, 1.0, 0.45};
  const size_t n = chances.size();
  // distribution[j][k]: P(k successes among the first j + 1 trials).
  std::vector<std::vector<double>> distribution(n, std::vector<double>(n + 1, 0.0));
  for (size_t j = 0; j < n; ++j) {
    for (unsigned mask = 0; mask < (1u << (j + 1)); ++mask) {
      double p = 1.0;
      // Bit i set means trial i succeeded; otherwise the factor is its chance of failing.
      for (size_t i = 0; i <= j; ++i) p *= (mask >> i & 1) ? chances[i] : 1.0 - chances[i];
      distribution[j][static_cast<size_t>(std::popcount(mask))] += p;
    }
  }
  // Runs one past the trial count, where the tail is empty and the p-value must be 0.
  for (size_t hits = 0; hits <= n + 1; ++hits) {
    double tail = 0.0;
    for (size_t k = hits; k <= n; ++k) tail += distribution[n - 1][k];
    EXPECT_NEAR(UpperTailPValue(chances, hits), tail, 1e-12) << hits;
  }
  const HitBand band = CumulativeHitBand(chances);
  ASSERT_EQ(band.lower.size(), n);
  for (size_t j = 0; j < n; ++j) {
    double sum = 0.0;
    // -1 means the bound is not reached yet. Each bound is the smallest count whose cumulative
    // probability reaches its level: after the first trial of 0.5 the sums are 0.5 and 1.0, so the
    // band is 0 to 1.
    int lower = -1;
    int upper = -1;
    for (size_t k = 0; k <= n; ++k) {
      sum += distribution[j][k];
      if (lower < 0 && sum >= 0.025) lower = static_cast<int>(k);
      if (upper < 0 && sum >= 0.975) upper = static_cast<int>(k);
    }
    EXPECT_EQ(band.lower[j], lower) << j;
    EXPECT_EQ(band.upper[j], upper) << j;
  }
}

// The binomial band computed directly agrees with the band the convolution gives after n equal
// trials, from a handful of trials to a whole history.
TEST(ChanceTest, BinomialBandMatchesTheConvolution) {
  for (const size_t n :
       {size_t{1}, size_t{2}, size_t{10}, size_t{114}, size_t{1000}, size_t{7113}}) {
    for (const double p : {0.1, 0.5, 0.02}) {
      const HitBand band = CumulativeHitBand(std::vector<double>(n, p));
      // Only the last entry of the cumulative band covers all n trials.
      EXPECT_EQ(BinomialBand(n, p), (CountBand{band.lower.back(), band.upper.back()}))
          << n << " trials of " << p;
    }
  }
  EXPECT_EQ(BinomialBand(0, 0.1), (CountBand{0, 0}));
  EXPECT_EQ(BinomialBand(50, 0.0), (CountBand{0, 0}));
  EXPECT_EQ(BinomialBand(50, 1.0), (CountBand{50, 50}));
}

TEST(ChanceTest, PValueKeepsTinyProbabilities) {
  const std::vector<double> chances(100, 0.001);
  // The true value is 1e-300. It is compared as a logarithm because an absolute tolerance would
  // also accept 0.
  EXPECT_NEAR(std::log10(UpperTailPValue(chances, 100)), -300.0, 1e-9);
  EXPECT_NEAR(UpperTailPValue(chances, 1), 1.0 - std::pow(0.999, 100), 1e-12);
}

}  // namespace
}  // namespace plimora
