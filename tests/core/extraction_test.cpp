#include "core/workbench/extraction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/workbench/messages.h"

namespace plimora {
namespace {

PatternList3 AllPatterns() {
  PatternList3 list;
  for (int k = 0; k < 1000; ++k) list.push_back({k / 100, k / 10 % 10, k % 10});
  return list;
}

int Key(const Pattern3& p) { return p.hundreds * 100 + p.tens * 10 + p.ones; }

PatternList3 Extract(const PatternList3& patterns, int32_t wanted, uint64_t seed,
                     bool axisMode = false, std::array<int, 3> axis = {}) {
  RandomEngine random(seed);
  Progress progress;
  return ExtractPatterns({patterns, wanted, axisMode, axis}, random, progress);
}

bool IsSubsequence(const PatternList3& part, const PatternList3& whole) {
  size_t j = 0;
  for (const Pattern3& p : whole) {
    if (j < part.size() && part[j] == p) ++j;
  }
  return j == part.size();
}

bool AllDistinctMembers(const PatternList3& part, const PatternList3& whole) {
  std::set<int> keys;
  for (const Pattern3& p : part) {
    if (!keys.insert(Key(p)).second) return false;
    if (std::find(whole.begin(), whole.end(), p) == whole.end()) return false;
  }
  return true;
}

TEST(CheckExtractionCountTest, MessagesInOrder) {
  struct Case {
    size_t length;
    int32_t wanted;
    const char* message;  // nullptr: accepted
  };
  const Case cases[] = {
      {0, 0, msg::kCreatePatterns},
      {0, 5, msg::kCreatePatterns},
      {10, 0, msg::kInvalidNumber},
      {10, -3, msg::kInvalidNumber},
      {10, 10, msg::kFewerUnits},
      {10, 11, msg::kFewerUnits},
      {10, 9, nullptr},
      {2, 1, nullptr},
      {1, 1, msg::kFewerUnits},
  };
  for (const Case& c : cases) {
    const auto error = CheckExtractionCount(c.length, c.wanted);
    if (c.message) {
      EXPECT_EQ(error, c.message) << c.length << ' ' << c.wanted;
    } else {
      EXPECT_FALSE(error) << c.length << ' ' << c.wanted;
    }
  }
}

TEST(ParseAxisDigitsTest, RefusalsInOrderAndDigits) {
  DigitSelection selection{};
  for (int i = 0; i < kSelectionSize; ++i) selection[i] = 1;
  selection[SelectionIndex(0, 7)] = 0;  // hundreds 7 not used for the patterns
  struct Case {
    std::array<std::string, 3> texts;
    const char* message;
    std::array<int, 3> digits;
  };
  const Case cases[] = {
      {{"1", "2", "3"}, nullptr, {1, 2, 3}},
      {{"0", "09", "9"}, nullptr, {0, 9, 9}},
      {{"", "2", "3"}, msg::kSpecifyAxis, {}},
      {{"10", "2", ""}, msg::kSpecifyAxis, {}},  // an empty text is reported first
      {{"1", "10", "3"}, msg::kDigitsNotEntered, {}},
      {{"1", "2", "a"}, msg::kDigitsNotEntered, {}},
      {{"-1", "2", "3"}, msg::kDigitsNotEntered, {}},
      {{"7", "2", "3"}, msg::kAxisNotUsed, {}},
      {{"7", "2", "x"}, msg::kDigitsNotEntered, {}},  // values are checked before the selection
  };
  for (const Case& c : cases) {
    const AxisParse parse = ParseAxisDigits(c.texts, selection);
    if (c.message) {
      EXPECT_EQ(parse.error, c.message) << c.texts[0] << ',' << c.texts[1] << ',' << c.texts[2];
    } else {
      EXPECT_FALSE(parse.error);
      EXPECT_EQ(parse.digits, c.digits);
    }
  }
}

TEST(AxisScoreTest, CountsMatchingPositions) {
  const std::array<int, 3> axis{1, 2, 3};
  EXPECT_EQ(AxisScore({1, 2, 3}, axis), 3);
  EXPECT_EQ(AxisScore({1, 2, 4}, axis), 2);
  EXPECT_EQ(AxisScore({3, 2, 1}, axis), 1);
  EXPECT_EQ(AxisScore({2, 3, 1}, axis), 0);
}

TEST(ExtractPatternsTest, DeletionKeepsOrderSelectionIsInDrawingOrder) {
  const PatternList3 all = AllPatterns();
  for (uint64_t seed : {1u, 2u, 3u}) {
    const PatternList3 kept = Extract(all, 501, seed);  // 501 > 1000 / 2: deletion
    ASSERT_EQ(kept.size(), 501u);
    EXPECT_TRUE(IsSubsequence(kept, all));

    const PatternList3 drawn = Extract(all, 500, seed);  // 500 ≤ 1000 / 2: selection
    ASSERT_EQ(drawn.size(), 500u);
    EXPECT_TRUE(AllDistinctMembers(drawn, all));
    EXPECT_FALSE(IsSubsequence(drawn, all));  // 500 draws in ascending order would be absurd
  }
  EXPECT_NE(Extract(all, 501, 1), Extract(all, 501, 2));
  EXPECT_EQ(Extract(all, 500, 7), Extract(all, 500, 7));
}

TEST(ExtractPatternsTest, DrawsPatternAtRandomModuloCurrentLength) {
  // Ten patterns, keep nine: one random deletion at r mod 10.
  PatternList3 ten;
  for (int k = 0; k < 10; ++k) ten.push_back({0, 0, k});
  for (uint64_t seed : {4u, 5u}) {
    RandomEngine random(seed);
    const size_t gone = static_cast<size_t>(NextRandom(random) % 10);
    PatternList3 expected = ten;
    expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(gone));
    EXPECT_EQ(Extract(ten, 9, seed), expected);
  }
  // Selection of two of five: the second draw is taken modulo the four left.
  PatternList3 five(ten.begin(), ten.begin() + 5);
  RandomEngine random(11);
  PatternList3 rest = five;
  PatternList3 expected;
  for (int i = 0; i < 2; ++i) {
    const size_t at = static_cast<size_t>(NextRandom(random) % rest.size());
    expected.push_back(rest[at]);
    rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(at));
  }
  EXPECT_EQ(Extract(five, 2, 11), expected);
}

TEST(ExtractPatternsTest, KeepsDuplicatePatterns) {
  const PatternList3 twice{{1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {4, 5, 6}};
  const PatternList3 kept = Extract(twice, 3, 9);
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_TRUE(IsSubsequence(kept, twice));
}

TEST(ExtractPatternsTest, CountOutsideRangeLeavesTheList) {
  const PatternList3 three{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
  for (int32_t wanted : {0, -1, 3, 4}) EXPECT_EQ(Extract(three, wanted, 1), three) << wanted;
  for (bool axis : {false, true}) EXPECT_TRUE(Extract({}, 1, 1, axis).empty());
}

TEST(ExtractPatternsTest, AxisSelectionPrefersHighScores) {
  const PatternList3 all = AllPatterns();
  const std::array<int, 3> axis{1, 2, 3};
  // 27 patterns have score 2; with 1000 draws per level, a 20-pattern selection takes '123' and
  // score-2 patterns at least most of the time, and never one of score 0.
  for (uint64_t seed = 1; seed <= 5; ++seed) {
    const PatternList3 drawn = Extract(all, 20, seed, true, axis);
    ASSERT_EQ(drawn.size(), 20u);
    EXPECT_TRUE(AllDistinctMembers(drawn, all));
    int high = 0;
    for (const Pattern3& p : drawn) {
      EXPECT_GT(AxisScore(p, axis), 0) << Key(p);
      high += AxisScore(p, axis) >= 2 ? 1 : 0;
    }
    EXPECT_GE(high, 15) << seed;
  }
}

TEST(ExtractPatternsTest, AxisDeletionRemovesLowScoresFirstAndKeepsOrder) {
  const PatternList3 all = AllPatterns();
  const std::array<int, 3> axis{1, 2, 3};
  // 729 patterns have score 0; keeping 600 should only remove score-0 patterns.
  for (uint64_t seed = 1; seed <= 3; ++seed) {
    const PatternList3 kept = Extract(all, 600, seed, true, axis);
    ASSERT_EQ(kept.size(), 600u);
    EXPECT_TRUE(IsSubsequence(kept, all));
    for (const Pattern3& p : all) {
      if (AxisScore(p, axis) > 0) {
        EXPECT_NE(std::find(kept.begin(), kept.end(), p), kept.end()) << Key(p);
      }
    }
  }
}

// '123' is the only score-3 pattern; it is taken when one of the first 1001 draws hits it:
// 1 − (999/1000)^1001 ≈ 0.632. Otherwise a score-2 pattern is taken.
TEST(ExtractPatternsTest, AxisSingleBestPatternTakenAboutSixtyThreePercent) {
  const PatternList3 all = AllPatterns();
  const std::array<int, 3> axis{1, 2, 3};
  const int runs = 2000;
  int best = 0;
  for (int seed = 0; seed < runs; ++seed) {
    const PatternList3 drawn = Extract(all, 1, static_cast<uint64_t>(seed), true, axis);
    ASSERT_EQ(drawn.size(), 1u);
    const int score = AxisScore(drawn[0], axis);
    ASSERT_GE(score, 2) << Key(drawn[0]);
    best += score == 3 ? 1 : 0;
  }
  // Standard deviation ≈ 21.6 runs; the band is over six of them wide on each side.
  EXPECT_GT(best, 1130);
  EXPECT_LT(best, 1400);
}

// A hit does not reset the miss count, so a level can be left while its patterns remain and
// move past every score still present. With one pattern of score 0 and one of score 3, three
// misses at level 3 and then three at level 0 (one run in 64 when selecting) would leave no
// level that can be drawn; the extraction must still end with the wanted count.
TEST(ExtractPatternsTest, AxisLoopEndsWhenTheLevelPassesEveryScore) {
  const std::array<int, 3> axis{1, 2, 3};
  const PatternList3 two{{0, 0, 0}, {1, 2, 3}};
  std::set<int> taken;
  for (uint64_t seed = 0; seed < 1000; ++seed) {
    const PatternList3 drawn = Extract(two, 1, seed, true, axis);
    ASSERT_EQ(drawn.size(), 1u);
    taken.insert(Key(drawn[0]));
  }
  EXPECT_EQ(taken.size(), 2u);
  // Deleting one of {score 0, score 3, score 3}: the level may climb past 3 (one run in a few
  // hundred).
  const PatternList3 three{{0, 0, 0}, {1, 2, 3}, {1, 2, 3}};
  for (uint64_t seed = 0; seed < 3000; ++seed) {
    const PatternList3 kept = Extract(three, 2, seed, true, axis);
    ASSERT_EQ(kept.size(), 2u);
    ASSERT_TRUE(IsSubsequence(kept, three));
  }
  // No pattern carries an axis digit: every level but 0 is empty.
  PatternList3 none;
  for (int k = 0; k < 30; ++k) none.push_back({4, 4 + k / 6, 4 + k % 6});
  EXPECT_EQ(Extract(none, 5, 1, true, axis).size(), 5u);
  EXPECT_EQ(Extract(none, 25, 1, true, axis).size(), 25u);
}

TEST(ExtractPatternsTest, PlainExtractionIgnoresAxisDigits) {
  const PatternList3 all = AllPatterns();
  EXPECT_EQ(Extract(all, 10, 5, false, {1, 2, 3}), Extract(all, 10, 5, false, {}));
}

TEST(DeletePatternTest, RemovesNumberAndRenumbers) {
  PatternList3 list{{1, 1, 1}, {2, 2, 2}, {3, 3, 3}};
  EXPECT_FALSE(DeletePattern(list, 1));
  EXPECT_EQ(list, (PatternList3{{2, 2, 2}, {3, 3, 3}}));
  EXPECT_FALSE(DeletePattern(list, 2));
  EXPECT_EQ(list, (PatternList3{{2, 2, 2}}));
}

TEST(DeletePatternTest, Refusals) {
  PatternList3 empty;
  EXPECT_EQ(DeletePattern(empty, 1), msg::kCreatePatterns);
  const PatternList3 three{{1, 1, 1}, {2, 2, 2}, {3, 3, 3}};
  for (int32_t number : {0, -1, 4}) {
    PatternList3 list = three;
    EXPECT_EQ(DeletePattern(list, number), msg::kInvalidNumber) << number;
    EXPECT_EQ(list, three);
  }
}

}  // namespace
}  // namespace plimora
