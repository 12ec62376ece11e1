#include "core/backtest/proposal_summary.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/backtest/chance.h"
#include "core/workbench/document.h"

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

// A document's active list: the mini list under mini, the units its mark sheet prints, and the
// cost of every unit of every pattern.
TEST(ProposalSummaryTest, DocumentListCountsItsUnitsAndCost) {
  Document doc;
  doc.m_nBetType = BET_BOX;
  doc.m_patterns = Patterns({123, 132, 456});
  ProposalSummary s = SummariseDocumentList(doc);
  EXPECT_EQ(s.patterns, 3);
  EXPECT_EQ(s.bets, 2);
  EXPECT_EQ(s.units, 1);
  EXPECT_EQ(s.cost, 600);
  EXPECT_EQ(FormatListSummary(s),
            "3 口 = 2 組合せ：当選確率 1.2 %（無作為の 2 組合せなら 0.9 %）、代金 600 円");
  doc.BKU = 1;
  doc.NKU = 3;
  s = SummariseDocumentList(doc);
  EXPECT_EQ(s.units, 3);
  EXPECT_EQ(s.cost, 1800);
  EXPECT_THAT(FormatListSummary(s), testing::EndsWith("、代金 1,800 円（各 3 口）"));
  doc.NKU = 5;
  doc.BKU = 0;
  EXPECT_EQ(SummariseDocumentList(doc).units, 1) << "units only while the sheet prints them";

  // Under mini the mini list is what is bought: two endings, the 3-digit list left aside.
  doc.m_nBetType = BET_MINI;
  doc.m_miniPatterns = {{2, 3}, {5, 6}};
  s = SummariseDocumentList(doc);
  EXPECT_EQ(s.patterns, 2);
  EXPECT_EQ(s.bets, 2);
  EXPECT_DOUBLE_EQ(s.chance, 0.02);
  EXPECT_EQ(s.cost, 400);
}

TEST(ProposalSummaryTest, RepeatedCombinationsAndTheCutBeforeAfter) {
  // 123 in three orders, 112 twice, 456 once: three patterns only buy a combination again.
  EXPECT_EQ(RepeatedCombinations(Patterns({123, 321, 112, 456, 121, 213})), 3);
  EXPECT_EQ(RepeatedCombinations(Patterns({123, 456})), 0);
  EXPECT_EQ(RepeatedCombinations({}), 0);

  const ProposalSummary before = SummariseProposal(Patterns({123, 321, 456, 789}), BET_BOX);
  const ProposalSummary after = SummariseProposal(Patterns({123}), BET_BOX);
  EXPECT_EQ(FormatCutSummary(before, after),
            "4 口 = 3 組合せ → 1 口 = 1 組合せ：当選確率 1.8 % → 0.6 %、代金 800 円 → 200 円");
}

}  // namespace
}  // namespace plimora
