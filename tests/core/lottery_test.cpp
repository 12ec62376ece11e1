/*
 * Pins down the rules for digit patterns, hits and prize money, mostly with tables of inputs and
 * expected results run through one loop. Digit strings such as those from PatternKey feed the
 * functions that compare, class and judge, so leading zeros matter throughout. SortedDigits is
 * held against SameCombination over every pair of three-digit keys, which ties the two ways of
 * comparing digits together. The money tests meet in ComputeAmounts, which must respect the limits
 * tested on ParsePrize and write the comma groups tested on FormatAmount.
 */
#include "core/workbench/lottery.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace plimora {
namespace {

// The key is written digit by digit, not as a number, so {0, 0, 7} must not shrink to "7". Its
// length follows the pattern type: three characters or two.
TEST(PatternKeyTest, KeepsLeadingZeros) {
  EXPECT_EQ(PatternKey(Pattern3{0, 0, 7}), "007");
  EXPECT_EQ(PatternKey(Pattern3{0, 1, 2}), "012");
  EXPECT_EQ(PatternKey(Pattern2{0, 5}), "05");
}

// The slots depend on the order of the digits: "112" and "211" hold the same digits but give
// different arrays. Comparing two combinations slot by slot therefore doesn't answer whether the
// digits are the same. Slots without a digit stay value-initialised.
TEST(DigitCombinationTest, SlotsInOrderOfFirstAppearance) {
  const CombinationSlot empty{};
  EXPECT_EQ(DigitCombination("112"), (Combination{{{'1', 2}, {'2', 1}, empty}}));
  EXPECT_EQ(DigitCombination("121"), (Combination{{{'1', 2}, {'2', 1}, empty}}));
  EXPECT_EQ(DigitCombination("211"), (Combination{{{'2', 1}, {'1', 2}, empty}}));
  EXPECT_EQ(DigitCombination("333"), (Combination{{{'3', 3}, empty, empty}}));
  EXPECT_EQ(DigitCombination("314"), (Combination{{{'3', 1}, {'1', 1}, {'4', 1}}}));
  EXPECT_EQ(DigitCombination("45"), (Combination{{{'4', 1}, {'5', 1}, empty}}));
}

// Counts matter as well as digits: "112" and "122" use the same two digits but differ, and so do
// "007" and "077". Each row is checked both ways round, because a comparison that only looks up
// the digits of one side could pass in one direction.
TEST(SameCombinationTest, Table) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  const Case cases[] = {
      {"123", "312", true},  {"123", "231", true},   {"123", "123", true},  {"112", "121", true},
      {"112", "211", true},  {"333", "333", true},   {"112", "122", false}, {"111", "112", false},
      {"123", "124", false}, {"007", "700", true},   {"007", "077", false}, {"45", "54", true},
      {"44", "45", false},   {"123", "1234", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SameCombination(c.a, c.b), c.same) << c.a << " vs " << c.b;
    EXPECT_EQ(SameCombination(c.b, c.a), c.same) << c.b << " vs " << c.a;
  }
}

// The sorted digits are read as one integer, so 3, 1, 2 gives 123 and 7, 0, 0 gives 007, that is
// 7. The lost zeros do no harm, since three digits are always meant.
TEST(SortedDigitsTest, AgreesWithSameCombinationForEveryPairOfKeys) {
  EXPECT_EQ(SortedDigits(3, 1, 2), 123);
  EXPECT_EQ(SortedDigits(Pattern3{7, 0, 0}), 7);
  for (int a = 0; a < 1000; ++a) {
    const Pattern3 pa{a / 100, a / 10 % 10, a % 10};
    for (int b = 0; b < 1000; ++b) {
      const Pattern3 pb{b / 100, b / 10 % 10, b % 10};
      // An ASSERT stops at the first disagreement; an EXPECT could report up to a million pairs.
      ASSERT_EQ(SortedDigits(pa) == SortedDigits(pb),
                SameCombination(PatternKey(pa), PatternKey(pb)))
          << a << " vs " << b;
    }
  }
}

// A two-digit key with equal digits is Double, not All, so All needs three equal digits. The
// position of the pair plays no part: 313, 331 and 133 are classed alike.
TEST(NumberClassTest, Table) {
  EXPECT_EQ(NumberClass("333"), NumberKind::All);
  EXPECT_EQ(NumberClass("313"), NumberKind::Double);
  EXPECT_EQ(NumberClass("331"), NumberKind::Double);
  EXPECT_EQ(NumberClass("133"), NumberKind::Double);
  EXPECT_EQ(NumberClass("314"), NumberKind::Single);
  EXPECT_EQ(NumberClass("44"), NumberKind::Double);
  EXPECT_EQ(NumberClass("45"), NumberKind::Single);
}

// A mini bet compares its two digits with the last two of the winning number, in order: "05" hits
// 105 but not 150, whose ending is "50". A set bet tries the exact order first and falls back to
// any order. An empty winning number or an unknown bet type gives no hit.
TEST(JudgePatternTest, WinningRules) {
  struct Case {
    int32_t bet;
    const char* key;
    const char* winning;
    HitCode expected;
  };
  const Case cases[] = {
      {BET_STRAIGHT, "007", "007", HIT_STRAIGHT},
      {BET_STRAIGHT, "007", "070", HIT_NONE},
      {BET_BOX, "007", "007", HIT_BOX},
      {BET_BOX, "007", "070", HIT_BOX},
      {BET_BOX, "007", "700", HIT_BOX},
      {BET_BOX, "007", "077", HIT_NONE},
      {BET_BOX, "121", "112", HIT_BOX},
      {BET_BOX, "122", "112", HIT_NONE},
      {BET_SET, "112", "112", HIT_SET_STRAIGHT},  // never also set-box
      {BET_SET, "121", "112", HIT_SET_BOX},
      {BET_SET, "345", "112", HIT_NONE},
      {BET_MINI, "05", "105", HIT_MINI},
      {BET_MINI, "05", "205", HIT_MINI},
      {BET_MINI, "05", "005", HIT_MINI},
      {BET_MINI, "05", "150", HIT_NONE},
      {BET_MINI, "50", "105", HIT_NONE},
      {BET_MINI, "05", "", HIT_NONE},
      {7, "123", "123", HIT_NONE},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JudgePattern(c.bet, c.key, c.winning), c.expected)
        << "bet " << c.bet << " key " << c.key << " winning " << c.winning;
  }
}

// The first digit is dropped and a pair already listed is skipped: {9, 0, 0}, {1, 9, 9}, {2, 0, 0}
// give 00, then 99, and the last 00 adds nothing. The result follows the input order and isn't
// sorted.
TEST(DeriveMiniListTest, FirstOccurrenceOfEachPairInOrder) {
  EXPECT_EQ(DeriveMiniList({{1, 3, 4}, {1, 3, 5}, {2, 3, 4}, {2, 3, 5}}),
            (PatternList2{{3, 4}, {3, 5}}));
  EXPECT_EQ(DeriveMiniList({{1, 3, 4}, {2, 5, 6}, {3, 3, 4}, {4, 3, 4}}),
            (PatternList2{{3, 4}, {5, 6}}));
  EXPECT_EQ(DeriveMiniList({{9, 0, 0}, {1, 9, 9}, {2, 0, 0}}), (PatternList2{{0, 0}, {9, 9}}));
  EXPECT_TRUE(DeriveMiniList({}).empty());
}

// Commas are dropped wherever they stand, so "1,5" is 15 and ",," counts as empty, which is a
// valid 0. The limit depends on the kind and is itself still allowed. The two longest texts show
// that length alone decides nothing: leading zeros are accepted, while a value too large for 64
// bits is refused.
TEST(ParsePrizeTest, Table) {
  struct Case {
    const char* text;
    PrizeKind kind;
    bool valid;
    int64_t value;
  };
  const Case cases[] = {
      {"1,000", PRIZE_STRAIGHT, true, 1000},
      {"1,5", PRIZE_STRAIGHT, true, 15},
      {"", PRIZE_BOX, true, 0},
      {",,", PRIZE_BOX, true, 0},
      {"1.000", PRIZE_STRAIGHT, false, 0},
      {"12a", PRIZE_STRAIGHT, false, 0},
      {"abc", PRIZE_STRAIGHT, false, 0},
      {"-5", PRIZE_STRAIGHT, false, 0},
      {" 5", PRIZE_STRAIGHT, false, 0},
      {"400000000", PRIZE_STRAIGHT, true, 400000000},
      {"400,000,001", PRIZE_STRAIGHT, false, 0},
      {"150000000", PRIZE_BOX, true, 150000000},
      {"150000001", PRIZE_BOX, false, 0},
      {"400000000", PRIZE_SET_STRAIGHT, true, 400000000},
      {"400000000", PRIZE_SET_BOX, true, 400000000},
      {"400000001", PRIZE_SET_BOX, false, 0},
      {"4000000", PRIZE_MINI, true, 4000000},
      {"4000001", PRIZE_MINI, false, 0},
      {"000000000000000000000000000001", PRIZE_MINI, true, 1},
      {"99999999999999999999999999999", PRIZE_STRAIGHT, false, 0},
  };
  for (const Case& c : cases) {
    const ParsedPrize parsed = ParsePrize(c.text, c.kind);
    EXPECT_EQ(parsed.valid, c.valid) << '"' << c.text << '"';
    // The value is compared for valid rows only; the 0 in the refused rows is just a filler.
    if (c.valid) {
      EXPECT_EQ(parsed.value, c.value) << c.text;
    }
  }
}

// The minus sign must not count as a digit, or -123456 would gain a comma right after it. The
// smallest 64-bit value has no positive counterpart in the type, so it can't be formatted by
// simply negating it.
TEST(FormatAmountTest, GroupsInThreesAtEveryLength) {
  struct Case {
    int64_t value;
    const char* text;
  };
  const Case cases[] = {
      {0, "0"},
      {200, "200"},
      {999, "999"},
      {1000, "1,000"},
      {12345, "12,345"},
      {123456, "123,456"},
      {1234567, "1,234,567"},
      {150000000, "150,000,000"},
      {2000000000, "2,000,000,000"},
      {INT64_C(4000000000000), "4,000,000,000,000"},
      {INT64_C(1234567890123456789), "1,234,567,890,123,456,789"},
      {-5, "-5"},
      {-1000, "-1,000"},
      {-123456, "-123,456"},
      {std::numeric_limits<int64_t>::min(), "-9,223,372,036,854,775,808"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatAmount(c.value), c.text) << c.value;
}

TEST(FormatPatternLineTest, NumberColonTwoBlanksBracketedDigits) {
  EXPECT_EQ(FormatPatternLine(1, Pattern3{1, 2, 3}), "00001:   [ 123 ]");
  EXPECT_EQ(FormatPatternLine(1000, Pattern3{0, 0, 7}), "01000:   [ 007 ]");
  EXPECT_EQ(FormatPatternLine(12, Pattern2{4, 5}), "00012:   [ 45 ]");
  EXPECT_EQ(FormatPatternLine(123456, Pattern2{0, 0}), "123456:   [ 00 ]");
}

// Prizes and counts are paired by PrizeKind index, for example 400,000,000 * 5 = 2,000,000,000 for
// set-box. The total, 20,000 + 400,000,000 + 2,000,000,000, exceeds the signed 32-bit maximum of
// 2,147,483,647.
TEST(ComputeAmountsTest, ProductsAndTotalInSixtyFourBits) {
  const Amounts a =
      ComputeAmounts({"10,000", "", "400000000", "400,000,000", "abc"}, {2, 3, 1, 5, 4});
  EXPECT_EQ(a.amounts[PRIZE_STRAIGHT], "20,000");
  EXPECT_EQ(a.amounts[PRIZE_BOX], "0");
  EXPECT_EQ(a.amounts[PRIZE_SET_STRAIGHT], "400,000,000");
  EXPECT_EQ(a.amounts[PRIZE_SET_BOX], "2,000,000,000");
  EXPECT_EQ(a.amounts[PRIZE_MINI], "0");  // invalid prize text counts as 0
  EXPECT_EQ(a.total, "2,400,020,000");
}

// The box prize is one above its limit and counts as 0 instead of being cut to the limit. The
// other kinds are still computed: 4,000 * 2 = 8,000.
TEST(ComputeAmountsTest, OverLimitPrizeCountsAsZero) {
  const Amounts a = ComputeAmounts({"", "150,000,001", "", "", "4,000"}, {0, 1, 0, 0, 2});
  EXPECT_EQ(a.amounts[PRIZE_BOX], "0");
  EXPECT_EQ(a.amounts[PRIZE_MINI], "8,000");
  EXPECT_EQ(a.total, "8,000");
}

}  // namespace
}  // namespace plimora
