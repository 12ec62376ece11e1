#include "core/backtest/proposal_summary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/backtest/chance.h"

namespace plimora {
namespace {

PatternList3 Patterns(const std::vector<int>& numbers) {
  PatternList3 list;
  for (int n : numbers) list.push_back({n / 100, n / 10 % 10, n % 10});
  return list;
}

bool AllSame(const std::string& key) { return key[0] == key[1] && key[1] == key[2]; }

// The chance counted the slow way: the share of winning numbers against which the workbench's
// own winning rule pays one of the list's patterns (all-same bets of box and set never bought).
double JudgedChance(const PatternList3& patterns, int32_t bet) {
  int paid = 0;
  for (int w = 0; w < 1000; ++w) {
    const std::string winning = PatternKey(Pattern3{w / 100, w / 10 % 10, w % 10});
    for (const Pattern3& p : patterns) {
      std::string key = PatternKey(p);
      if ((bet == BET_BOX || bet == BET_SET) && AllSame(key)) continue;
      if (bet == BET_MINI) key = key.substr(1);
      if (JudgePattern(bet, key, winning) != HIT_NONE) {
        ++paid;
        break;
      }
    }
  }
  return paid / 1000.0;
}

double RandomChance(int32_t bet, int bets) {
  double sum = 0;
  for (int w = 0; w < 1000; ++w) {
    sum += PatternChance(bet, bets, PatternKey(Pattern3{w / 100, w / 10 % 10, w % 10}));
  }
  return sum / 1000;
}

TEST(ProposalSummaryTest, CountsDistinctBetsAndTheirChance) {
  struct Case {
    int32_t bet;
    std::vector<int> numbers;
    int bets;
  } cases[] = {
      // several orders of one combination are one box; 111 is not sold as box
      {BET_BOX, {123, 132, 213, 321, 112, 121, 111}, 2},
      {BET_STRAIGHT, {123, 123, 456}, 2},
      // set keeps the order (its straight half), but not the all-same number
      {BET_SET, {123, 321, 111, 122}, 3},
      // mini buys each ending once
      {BET_MINI, {123, 923, 145}, 2},
      {BET_BOX, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "bet " << c.bet << ", " << c.numbers.size() << " lines");
    const PatternList3 patterns = Patterns(c.numbers);
    const ProposalSummary s = SummariseProposal(patterns, c.bet);
    EXPECT_EQ(s.patterns, static_cast<int>(c.numbers.size()));
    EXPECT_EQ(s.bets, c.bets);
    EXPECT_DOUBLE_EQ(s.chance, JudgedChance(patterns, c.bet));
    EXPECT_NEAR(s.randomChance, RandomChance(c.bet, c.bets), 1e-12);
  }
}

// Box singles win on six orders: more than a random combination (doubles, all-same among them).
TEST(ProposalSummaryTest, TextSaysWhenTheChanceDiffersFromRandom) {
  EXPECT_EQ(FormatProposalSummary(SummariseProposal(Patterns({123, 123, 456}), BET_STRAIGHT)),
            "3 口 = 2 組合せ：当選確率 0.2 %（無作為の 2 組合せと同じ）");
  EXPECT_EQ(FormatProposalSummary(SummariseProposal(Patterns({123, 321, 456}), BET_BOX)),
            "3 口 = 2 組合せ：当選確率 1.2 %（無作為の 2 組合せなら 0.9 %）");
}

TEST(ProposalSummaryTest, StraightPatternsCombineTheDigitsOfEachPosition) {
  // hundreds 1 and 2, tens 3, ones 4 and 5 (10 × position + digit, in any order)
  EXPECT_EQ(StraightPatterns({1, 24, 13, 25, 2}), Patterns({134, 135, 234, 235}));
  EXPECT_TRUE(StraightPatterns({1, 13}).empty()) << "no ones digit, no pattern";
}

}  // namespace
}  // namespace plimora
