/*
 * Checks how a list of patterns is judged against a winning number and how the outcome is printed.
 * JudgePatterns gives one hit code per pattern, in list order, and a total per prize.
 * BuildResultText takes those codes with the same lists, so an entry's position links its code,
 * its digits and its printed number. Code 0 means no prize, and code n is counted in slot n - 1 of
 * the totals.
 */
#include "core/workbench/judgement.h"

#include <gtest/gtest.h>

#include <random>

#include "core/workbench/messages.h"

namespace plimora {
namespace {

using Hits = std::array<int32_t, kPrizeKinds>;

TEST(CheckWinningNumberTest, ExactlyThreeDigits) {
  for (const char* ok : {"000", "012", "999"}) EXPECT_FALSE(CheckWinningNumber(ok)) << ok;
  // "-12", "1a2" and " 12" have the right length, so counting characters is not enough: each one
  // must be a digit.
  for (const char* bad : {"", "12", "1234", "-12", "1a2", " 12", "12 "}) {
    EXPECT_EQ(CheckWinningNumber(bad), msg::kDigitsNotEntered) << '"' << bad << '"';
  }
}

TEST(JudgePatternsTest, BetTypeCases) {
  struct Case {
    int32_t bet;
    PatternList3 patterns;
    PatternList2 mini;
    const char* winning;
    std::vector<int32_t> hitList;
    Hits hits;
  };
  // The codes are 1 straight, 2 box, 3 set straight, 4 set box and 5 mini. A box bet gives 2 even
  // for the exact order, while a set bet tells the two apart: against 112, the pattern 112 gives 3
  // and 121 gives 4. Mini compares the last two digits in order, so 105 is won by 05 and not by
  // 50. The pair {10, 5} reads as 105 when joined, yet must give 0.
  const Case cases[] = {
      {BET_BOX, {{1, 2, 3}, {1, 3, 2}, {4, 5, 6}}, {}, "321", {2, 2, 0}, {0, 2, 0, 0, 0}},
      {BET_BOX, {{3, 2, 1}, {1, 1, 2}}, {}, "321", {2, 0}, {0, 1, 0, 0, 0}},
      {BET_SET, {{1, 1, 2}, {1, 2, 1}, {3, 4, 5}}, {}, "112", {3, 4, 0}, {0, 0, 1, 1, 0}},
      {BET_SET, {{2, 1, 1}, {1, 2, 2}}, {}, "112", {4, 0}, {0, 0, 0, 1, 0}},
      {BET_STRAIGHT, {{1, 2, 3}, {3, 2, 1}}, {}, "321", {0, 1}, {1, 0, 0, 0, 0}},
      {BET_STRAIGHT, {{1, 2, 3}, {4, 5, 6}}, {}, "789", {0, 0}, {0, 0, 0, 0, 0}},
      {BET_STRAIGHT, {{0, 0, 7}, {0, 0, 7}}, {}, "007", {1, 1}, {2, 0, 0, 0, 0}},  // duplicates
      // The mini bet judges the mini list and ignores the 3-digit list.
      {BET_MINI, {{1, 0, 5}}, {{0, 5}, {5, 0}}, "105", {5, 0}, {0, 0, 0, 0, 1}},
      {BET_MINI, {}, {{0, 5}, {0, 6}}, "005", {5, 0}, {0, 0, 0, 0, 1}},
      // Digits outside 0-9 (a damaged file) never win.
      {BET_BOX, {{1, 2, 3}, {12, 3, 0}, {-1, 2, 3}}, {}, "123", {2, 0, 0}, {0, 1, 0, 0, 0}},
      {BET_MINI, {}, {{10, 5}}, "105", {0}, {0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const JudgementResult r = JudgePatterns({c.bet, c.patterns, c.mini, c.winning});
    EXPECT_EQ(r.hitList, c.hitList) << "bet " << c.bet << " winning " << c.winning;
    EXPECT_EQ(r.hits, c.hits) << "bet " << c.bet << " winning " << c.winning;
  }
}

// The fast path must agree with the string rules for every pattern and winning number.
TEST(JudgePatternsTest, AgreesWithSinglePatternRuleOnRandomLists) {
  // The fixed seed and the standard's exact definition of this engine give the same numbers on
  // every run.
  std::mt19937 random(7);
  PatternList3 patterns;
  PatternList2 mini;
  for (int i = 0; i < 400; ++i) {
    patterns.push_back({int32_t(random() % 10), int32_t(random() % 10), int32_t(random() % 10)});
    mini.push_back({int32_t(random() % 10), int32_t(random() % 10)});
  }
  for (int32_t bet : {BET_STRAIGHT, BET_BOX, BET_SET, BET_MINI}) {
    // The winning numbers include doubles, triples and singles, and 112 and 121 share their
    // digits, so order matters between them.
    for (const char* winning : {"112", "121", "333", "123", "907", "000"}) {
      const JudgementResult r = JudgePatterns({bet, patterns, mini, winning});
      Hits counts{};
      const size_t n = bet == BET_MINI ? mini.size() : patterns.size();
      // Stops the test on a wrong length, since the loop below indexes hitList up to n.
      ASSERT_EQ(r.hitList.size(), n);
      for (size_t i = 0; i < n; ++i) {
        const std::string key = bet == BET_MINI ? PatternKey(mini[i]) : PatternKey(patterns[i]);
        const HitCode expected = JudgePattern(bet, key, winning);
        ASSERT_EQ(r.hitList[i], expected) << bet << ' ' << key << ' ' << winning;
        // Codes start at 1 and slots at 0, so a mini hit, code 5, is counted in slot 4.
        if (expected != HIT_NONE) ++counts[expected - 1];
      }
      EXPECT_EQ(r.hits, counts) << bet << ' ' << winning;
    }
  }
}

TEST(BuildResultTextTest, SectionsWithHitsOrNone) {
  const PatternList3 patterns{{1, 1, 2}, {1, 2, 1}, {3, 4, 5}};
  // The third pattern has code 0 and appears in no section. A section without hits still prints
  // its heading and a line saying so.
  const std::string text = BuildResultText(BET_SET, patterns, {}, {3, 4, 0});
  EXPECT_EQ(text,
            "\r\n<ストレート>\r\nなし\r\n"
            "\r\n<ボックス>\r\nなし\r\n"
            "\r\n<セットストレート>\r\n00001:   [ 112 ]\r\n"
            "\r\n<セットボックス>\r\n00002:   [ 121 ]\r\n"
            "\r\n<ミニ>\r\nなし\r\n");
}

TEST(BuildResultTextTest, ListsHitsInListOrderWithTheirNumbers) {
  const PatternList3 patterns{{4, 5, 6}, {3, 2, 1}, {7, 7, 7}, {1, 2, 3}};
  // The printed numbers 2 and 4 are one-based positions in the pattern list, not a running count
  // of the hits.
  EXPECT_EQ(BuildResultText(BET_BOX, patterns, {}, {0, 2, 0, 2}),
            "\r\n<ストレート>\r\nなし\r\n"
            "\r\n<ボックス>\r\n00002:   [ 321 ]\r\n00004:   [ 123 ]\r\n"
            "\r\n<セットストレート>\r\nなし\r\n"
            "\r\n<セットボックス>\r\nなし\r\n"
            "\r\n<ミニ>\r\nなし\r\n");
}

TEST(BuildResultTextTest, MiniUsesTheMiniList) {
  // Position 1 exists in both lists, so printing 05 and not 999 shows which one was read.
  const std::string text = BuildResultText(BET_MINI, {{9, 9, 9}}, {{0, 5}, {5, 0}}, {5, 0});
  EXPECT_EQ(text,
            "\r\n<ストレート>\r\nなし\r\n"
            "\r\n<ボックス>\r\nなし\r\n"
            "\r\n<セットストレート>\r\nなし\r\n"
            "\r\n<セットボックス>\r\nなし\r\n"
            "\r\n<ミニ>\r\n00001:   [ 05 ]\r\n");
}

TEST(BuildResultTextTest, EmptyOrMismatchedHitList) {
  // Without any codes the text is empty, not five sections without hits.
  EXPECT_EQ(BuildResultText(BET_STRAIGHT, {{1, 2, 3}}, {}, {}), "");
  // A hit list longer than the list (damaged file) is read only as far as the list goes.
  const std::string text = BuildResultText(BET_STRAIGHT, {{1, 2, 3}}, {}, {1, 1});
  // The text searched for runs from one heading to the next, so it leaves no room for a second
  // entry in the section.
  EXPECT_NE(text.find("<ストレート>\r\n00001:   [ 123 ]\r\n\r\n<ボックス>"), std::string::npos);
  EXPECT_EQ(text.find("00002"), std::string::npos);
}

TEST(BuildPatternTextTest, NumberedLinesOfTheActiveList) {
  const PatternList3 patterns{{1, 2, 3}, {0, 0, 7}};
  const PatternList2 mini{{4, 5}};
  EXPECT_EQ(BuildPatternText(BET_SET, patterns, mini), "00001:   [ 123 ]\r\n00002:   [ 007 ]\r\n");
  EXPECT_EQ(BuildPatternText(BET_MINI, patterns, mini), "00001:   [ 45 ]\r\n");
  // The bet type alone selects the list: an empty 3-digit list gives empty text even though the
  // mini list has an entry.
  EXPECT_EQ(BuildPatternText(BET_STRAIGHT, {}, mini), "");
}

}  // namespace
}  // namespace plimora
