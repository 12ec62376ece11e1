#include "core/fairness/fairness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "core/analysis/messages.h"
#include "core/common/worker.h"
#include "core/fairness/theory.h"
#include "core/workbench/number_features.h"

namespace plimora {
namespace {

// Ten draws counted by hand: hundreds 0-9 once each, tens always 5, ones alternating 0 and 1
// (050, 151, 250, …, 951).
std::vector<NumberDigits> HandHistory() {
  std::vector<NumberDigits> numbers;
  for (int i = 0; i < 10; ++i) numbers.push_back({i, 5, i % 2});
  return numbers;
}

std::vector<NumberDigits> FairHistory(uint64_t seed, size_t draws) {
  RandomEngine engine = MakeRandomEngine(seed);
  std::uniform_int_distribution<int> digit(0, 9);
  std::vector<NumberDigits> numbers(draws);
  for (NumberDigits& d : numbers) d = {digit(engine), digit(engine), digit(engine)};
  return numbers;
}

const FairnessTest& Named(const FairnessReport& report, const std::string& name) {
  for (const FairnessTest& t : report.tests) {
    if (t.name == name) return t;
  }
  throw std::out_of_range(name);
}

// Every statistic of the hand-counted history, worked out on paper (Good's serial statistic is
// the pairs' chi-square minus that of their first digits).
TEST(FairnessTest, StatisticsOfAHandCountedHistory) {
  struct Case {
    const char* name;
    double statistic;
    int df;
  };
  const Case cases[] = {
      {"uniformity-hundreds", 0.0, 9},
      {"uniformity-tens", 90.0, 9},
      {"uniformity-ones", 40.0, 9},
      {"uniformity-numbers", 990.0, 999},
      {"poker", 0.138889, 2},
      {"serial-hundreds", 91.0 - 1.0, 90},
      {"serial-tens", 891.0 - 81.0, 90},
      {"serial-ones", 446.5556 - 36.5556, 90},
      {"sum", 25.64604, 27},
      {"repeat-hundreds", 1.0, 1},
      {"repeat-tens", 81.0, 1},
      {"repeat-ones", 1.0, 1},
  };
  const FairnessReport report = TestFairness(HandHistory());
  ASSERT_EQ(report.tests.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(report.tests[i].name, cases[i].name);  // the order the command line prints
    EXPECT_NEAR(report.tests[i].chiSquare.statistic, cases[i].statistic, 1e-4);
    EXPECT_EQ(report.tests[i].chiSquare.df, cases[i].df);
  }
  EXPECT_EQ(report.draws, 10u);
  EXPECT_DOUBLE_EQ(Named(report, "uniformity-hundreds").chiSquare.pValue, 1.0);
  // The tens at 5 every time: flagged even after the correction.
  EXPECT_LT(Named(report, "repeat-tens").adjustedPValue, kFairnessAlpha);
  EXPECT_TRUE(report.suspicious);
}

TEST(FairnessTest, ChiSquareTailMatchesKnownQuantiles) {
  // Tables: χ²(1) 3.841 at 5 %, χ²(9) 21.666 at 1 %, χ²(2) = exp(−x/2).
  EXPECT_NEAR(ChiSquareUpperTail(3.841459, 1), 0.05, 1e-6);
  EXPECT_NEAR(ChiSquareUpperTail(21.665994, 9), 0.01, 1e-6);
  EXPECT_NEAR(ChiSquareUpperTail(4.0, 2), std::exp(-2.0), 1e-12);
  EXPECT_DOUBLE_EQ(ChiSquareUpperTail(0.0, 5), 1.0);
}

TEST(FairnessTest, HolmAdjustsStepDownAndStaysMonotone) {
  struct Case {
    std::vector<double> p;
    std::vector<double> adjusted;
  };
  const Case cases[] = {
      // Sorted 0.005 ×4, 0.01 ×3, 0.03 ×2, 0.04 ×1 (raised to 0.06 to stay monotone).
      {{0.01, 0.04, 0.03, 0.005}, {0.03, 0.06, 0.06, 0.02}},
      {{0.5, 0.6}, {1.0, 1.0}},
      {{0.02}, {0.02}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    const std::vector<double> adjusted = HolmAdjust(c.p);
    ASSERT_EQ(adjusted.size(), c.adjusted.size());
    for (size_t i = 0; i < adjusted.size(); ++i) EXPECT_NEAR(adjusted[i], c.adjusted[i], 1e-12);
  }
}

TEST(FairnessTest, DetectableShiftHasTheRequestedPower) {
  // df 1: the statistic is z², so 80 % power at a two-sided 5 % needs √λ = 1.95996 + 0.84162.
  EXPECT_NEAR(*DetectableShift(1.0, 1, 0.05), 2.80158, 1e-3);
  // Four times the trials halve the shift.
  EXPECT_NEAR(*DetectableShift(400.0, 9, 0.01) * 2.0, *DetectableShift(100.0, 9, 0.01), 1e-9);
  EXPECT_FALSE(DetectableShift(0.0, 9, 0.01).has_value());
}

// "With 7,113 draws a digit at 12 % instead of 10 % would be seen": at the level the verdict
// asks of one test among twelve (α / 12) it takes a little more, and 300 draws see far less.
TEST(FairnessTest, DetectableBiasShrinksWithTheDraws) {
  const FairnessReport many = TestFairness(FairHistory(3, 7113));
  const DetectableBias& digit = Named(many, "uniformity-tens").bias;
  EXPECT_STREQ(digit.cell, "digit");
  EXPECT_DOUBLE_EQ(digit.fair, 0.1);
  ASSERT_TRUE(digit.detectable.has_value());
  EXPECT_GT(*digit.detectable, 0.115);
  EXPECT_LT(*digit.detectable, 0.13);
  const FairnessReport few = TestFairness(FairHistory(3, 300));
  EXPECT_GT(*Named(few, "uniformity-tens").bias.detectable, 0.15);
  // One number among 1,000 at 300 draws: only a number drawn nearly every time would show.
  for (const FairnessTest& t : many.tests) EXPECT_TRUE(t.bias.detectable.has_value()) << t.name;
}

// A fair history with the hundreds forced to 7 in its last 300 draws: the uniformity of the
// hundreds, the verdict and the last era all flag it; the same history unrigged is not flagged.
TEST(FairnessTest, RiggedHistoryIsFlaggedAndItsFairTwinIsNot) {
  std::vector<NumberDigits> numbers = FairHistory(11, 7000);
  const FairnessReport fair = TestFairness(numbers);
  EXPECT_FALSE(fair.suspicious);
  EXPECT_FALSE(fair.erasSuspicious);
  for (size_t i = numbers.size() - 300; i < numbers.size(); ++i) numbers[i][0] = 7;
  const FairnessReport rigged = TestFairness(numbers);
  EXPECT_TRUE(rigged.suspicious);
  EXPECT_LT(Named(rigged, "uniformity-hundreds").adjustedPValue, kFairnessAlpha);
  EXPECT_GT(Named(rigged, "uniformity-tens").adjustedPValue, kFairnessAlpha);
  EXPECT_TRUE(rigged.erasSuspicious);
  ASSERT_EQ(rigged.eras.size(), static_cast<size_t>(kEras));
  EXPECT_LT(rigged.eras.back().adjustedPValue, kFairnessAlpha);
  EXPECT_GT(rigged.eras.back().chiSquare.statistic, rigged.eraCriticalStatistic);
  for (int e = 0; e + 1 < kEras; ++e) EXPECT_GT(rigged.eras[e].adjustedPValue, kFairnessAlpha);
}

// Holm keeps the chance of any false alarm at α, so of 30 fair histories at most one may be
// called suspicious (0.3 expected); the eras likewise.
TEST(FairnessTest, FairHistoriesAreNotFlaggedBeyondAlpha) {
  int flagged = 0;
  int erasFlagged = 0;
  for (uint64_t seed = 100; seed < 130; ++seed) {
    const FairnessReport report = TestFairness(FairHistory(seed, 1500));
    flagged += report.suspicious ? 1 : 0;
    erasFlagged += report.erasSuspicious ? 1 : 0;
  }
  EXPECT_LE(flagged, 1);
  EXPECT_LE(erasFlagged, 1);
}

// The overlapping pairs' own chi-square has variance 234 under a fair draw, not the 198 of df
// 99, and would call 1.7 % of fair histories suspicious at 1 %; Good's difference has the 180
// of df 90. Over 1,500 fair serial statistics the sample variance is within a few units of it.
// The verdict and the era scan are one family at α: over fair histories of every length the
// command takes, from the shortest (where cells expect far less than one draw and the p-values are
// simulated) to the whole history, at most about 1 % raise any alarm.
TEST(FairnessTest, FairHistoriesRaiseNoMoreAlarmsThanAlphaAtEveryLength) {
  struct Length {
    size_t draws;
    int histories;
    int mostAlarms;  // Binomial(histories, 0.01) reaches it with less than 0.5 %
  };
  for (const Length& l :
       {Length{10, 300, 8}, Length{30, 300, 8}, Length{100, 300, 8}, Length{7113, 60, 4}}) {
    int alarms = 0;
    int simulated = 0;
    for (int h = 0; h < l.histories; ++h) {
      const FairnessReport report =
          TestFairness(FairHistory(50000 + l.draws * 1000 + static_cast<uint64_t>(h), l.draws));
      alarms += report.suspicious || report.erasSuspicious ? 1 : 0;
      for (const FairnessTest& t : report.tests) {
        simulated += t.chiSquare.method == PValueMethod::MonteCarlo ? 1 : 0;
      }
    }
    EXPECT_LE(alarms, l.mostAlarms) << l.draws << " draws";
    // The short runs lean on simulation; the whole history needs none.
    if (l.draws == 7113) {
      EXPECT_EQ(simulated, 0);
    } else {
      EXPECT_GT(simulated, 0) << l.draws << " draws";
    }
  }
}

// A fair draw is checked as its own: the same run and seed give the same simulated p-values, the
// repeat tests are exact binomials, and a simulated p-value names its simulations.
TEST(FairnessTest, SparseCellsAreSimulatedAndTheRepeatTestIsExact) {
  const std::vector<NumberDigits> numbers = FairHistory(7, 40);
  const FairnessReport a = TestFairness(numbers);
  const FairnessReport b = TestFairness(numbers);
  const FairnessTest& numbersTest = Named(a, "uniformity-numbers");
  EXPECT_EQ(numbersTest.chiSquare.method, PValueMethod::MonteCarlo);
  EXPECT_GE(numbersTest.chiSquare.simulations, kSimulationExceedances);
  EXPECT_LE(numbersTest.chiSquare.simulations, kMaxSimulations);
  EXPECT_EQ(numbersTest.chiSquare.pValue, Named(b, "uniformity-numbers").chiSquare.pValue);
  EXPECT_EQ(a.family, 12u);  // too short for eras: the tests alone
  // 39 pairs: the repeat count is binomial(39, 0.1); count the two-sided tail by hand.
  const FairnessTest& repeat = Named(a, "repeat-hundreds");
  EXPECT_EQ(repeat.chiSquare.method, PValueMethod::Exact);
  int repeats = 0;
  for (size_t i = 1; i < numbers.size(); ++i) repeats += numbers[i][0] == numbers[i - 1][0];
  double p = 0.0;
  for (int k = 0; k <= 39; ++k) {
    if (std::abs(k - 3.9) >= std::abs(repeats - 3.9) - 1e-9) {
      p += std::exp(std::lgamma(40.0) - std::lgamma(k + 1.0) - std::lgamma(40.0 - k) +
                    k * std::log(0.1) + (39 - k) * std::log(0.9));
    }
  }
  EXPECT_NEAR(repeat.chiSquare.pValue, p, 1e-9);
  // One number over and over is beyond any simulation: its p-value is Cantelli's bound.
  const FairnessReport same = TestFairness(std::vector<NumberDigits>(100, {1, 2, 3}));
  EXPECT_EQ(Named(same, "uniformity-numbers").chiSquare.method, PValueMethod::Bound);
  EXPECT_LT(Named(same, "uniformity-numbers").chiSquare.pValue, 1e-6);
  EXPECT_TRUE(same.suspicious);
  // Where every cell expects five draws the chi-square distribution is read as before.
  EXPECT_EQ(Named(TestFairness(FairHistory(7, 600)), "serial-tens").chiSquare.method,
            PValueMethod::ChiSquare);
}

// "80 % power" is what simulation finds: a history of 7,113 draws in which one number (or all
// alike) comes up at the detectable probability is flagged by its test, at the level of a lone
// test of the family, in about 80 % of such histories.
TEST(FairnessTest, DetectableBiasHasItsPowerWhenSimulated) {
  constexpr size_t kDraws = 7113;
  const FairnessReport report = TestFairness(FairHistory(3, kDraws));
  const double level = kFairnessAlpha / static_cast<double>(report.family);
  RandomEngine engine = MakeRandomEngine(99);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::uniform_int_distribution<int> number(0, 999);
  constexpr int kHistories = 600;
  for (const char* name : {"uniformity-numbers", "poker"}) {
    const DetectableBias& bias = Named(report, name).bias;
    ASSERT_TRUE(bias.detectable.has_value()) << name;
    const bool allAlike = std::string(name) == "poker";
    // The biased cell: number 0, or the ten all-alike numbers.
    const auto favoured = [&](int n) { return allAlike ? n % 111 == 0 : n == 0; };
    const std::vector<double> probabilities =
        allAlike ? FeatureProbabilities(NumberFeature::Kind) : std::vector<double>(1000, 0.001);
    const int df = static_cast<int>(probabilities.size()) - 1;
    int found = 0;
    for (int h = 0; h < kHistories; ++h) {
      std::vector<double> counts(probabilities.size(), 0.0);
      for (size_t i = 0; i < kDraws; ++i) {
        int n = 0;
        // The favoured cell at its detectable probability, the rest of the numbers as fair
        // among themselves.
        if (unit(engine) < *bias.detectable) {
          do n = number(engine);
          while (!favoured(n));
        } else {
          do n = number(engine);
          while (favoured(n));
        }
        const NumberDigits d{n / 100, n / 10 % 10, n % 10};
        counts[static_cast<size_t>(allAlike ? KindIndex(d) : n)] += 1.0;
      }
      found += ChiSquareTest(counts, probabilities, kDraws, df).pValue < level ? 1 : 0;
    }
    // sd of the share over 600 histories: 0.016.
    EXPECT_NEAR(found / static_cast<double>(kHistories), kDetectionPower, 0.045) << name;
  }
}

TEST(FairnessTest, SerialStatisticHasTheVarianceOfItsDegreesOfFreedom) {
  double sum = 0.0;
  double squares = 0.0;
  int count = 0;
  for (uint64_t seed = 1000; seed < 1500; ++seed) {
    const FairnessReport report = TestFairness(FairHistory(seed, 600));
    for (const char* name : {"serial-hundreds", "serial-tens", "serial-ones"}) {
      const double x = Named(report, name).chiSquare.statistic;
      sum += x;
      squares += x * x;
      ++count;
    }
  }
  const double mean = sum / count;
  const double variance = squares / count - mean * mean;
  EXPECT_NEAR(mean, 90.0, 2.0);
  EXPECT_GT(variance, 160.0);
  EXPECT_LT(variance, 205.0);
}

// Ten eras where the run allows, fewer when ten would hold under 50 draws each, none when not
// even two would: a 14-draw range is not split into eras of one or two draws. The eras tile the
// run, are named by their draws, and count in the Holm family.
TEST(FairnessTest, ErasTileTheRunInBlocksOfAtLeastFiftyDraws) {
  struct Case {
    size_t draws;
    size_t eras;
  };
  for (const Case c : {Case{10, 0}, Case{14, 0}, Case{99, 0}, Case{100, 2}, Case{149, 2},
                       Case{150, 3}, Case{499, 9}, Case{500, 10}, Case{1234, 10}}) {
    const std::vector<NumberDigits> numbers = FairHistory(5, c.draws);
    std::vector<int> draws(numbers.size());
    std::iota(draws.begin(), draws.end(), 101);
    const FairnessReport report = TestFairness(numbers, draws);
    ASSERT_EQ(report.eras.size(), c.eras) << c.draws;
    EXPECT_EQ(EraCount(c.draws), c.eras);
    EXPECT_EQ(report.family, std::size(kFairnessTestNames) + c.eras) << c.draws;
    EXPECT_FALSE(report.erasSuspicious);
    for (size_t e = 0; e < report.eras.size(); ++e) {
      const EraTest& era = report.eras[e];
      EXPECT_EQ(era.begin, e == 0 ? 0u : report.eras[e - 1].end);
      EXPECT_GE(era.end - era.begin, kMinimumEraDraws);
      EXPECT_EQ(era.firstDraw, draws[era.begin]);
      EXPECT_EQ(era.lastDraw, draws[era.end - 1]);
      EXPECT_EQ(era.chiSquare.df, 27);
      EXPECT_EQ(era.chiSquare.method, PValueMethod::ChiSquare);
    }
    if (!report.eras.empty()) {
      EXPECT_EQ(report.eras.back().end, c.draws);
    }
  }
}

TEST(FairnessTest, SelectWinningRunKeepsTheRangeAndRefusesWhatCannotBeTested) {
  std::vector<std::string> drawNumbers;
  std::vector<std::string> winning;
  for (int d = 1; d <= 30; ++d) {
    drawNumbers.push_back(std::to_string(d));
    winning.push_back(d == 15 ? "12" : std::to_string(100 + d));  // draw 15 is not 3 digits
  }
  const DrawHistory history(drawNumbers, winning);
  const WinningRunSelection some = SelectWinningRun(history, 11, 22);
  ASSERT_FALSE(some.error.has_value());
  EXPECT_EQ(some.run.numbers.size(), 11u);
  EXPECT_EQ(some.run.drawValues.front(), 11);
  EXPECT_EQ(some.run.drawValues.back(), 22);
  EXPECT_EQ(some.run.numbers.front(), (NumberDigits{1, 1, 1}));
  EXPECT_EQ(SelectWinningRun(history, std::nullopt, std::nullopt).run.numbers.size(), 29u);

  struct Refusal {
    std::optional<int> from;
    std::optional<int> to;
    std::string error;
  };
  const Refusal refusals[] = {
      {22, 11, "開始の開催回が終了の開催回より後になっています。"},
      {25, std::nullopt, "指定した範囲の当選数字は 6 回分です。検定には 10 回分以上が必要です。"},
      {40, 50, "指定した範囲の当選数字は 0 回分です。検定には 10 回分以上が必要です。"},
  };
  for (const Refusal& r : refusals) {
    EXPECT_EQ(SelectWinningRun(history, r.from, r.to).error, r.error);
  }
  EXPECT_EQ(SelectWinningRun(DrawHistory(), std::nullopt, std::nullopt).error,
            msg::analysis::kDatabaseEmpty);
}

// Six features and 67 categories: over fair histories about three categories fall outside their
// 95 % bands, as expectedOutside says, and some feature shows p < 0.05 in about one history in
// four; Holm's correction over the six brings that back to at most 5 %.
TEST(TheoryTest, ChanceLeavesCategoriesOutsideAndHolmCorrectsTheSixTests) {
  constexpr int kHistories = 200;
  double outside = 0.0;
  int rawFinds = 0;
  int adjustedFinds = 0;
  double expectedOutside = 0.0;
  for (int h = 0; h < kHistories; ++h) {
    const TheoryReport report = CompareWithTheory(FairHistory(70000 + h, 300));
    ASSERT_EQ(report.categories, 67u);
    double sum = 0.0;
    size_t counted = 0;
    bool raw = false;
    bool adjusted = false;
    for (const FeatureTheory& f : report.features) {
      for (const TheoryCategory& c : f.categories) {
        sum += c.outsideChance;
        counted += c.Outside() ? 1 : 0;
      }
      raw = raw || f.chiSquare.pValue < 0.05;
      adjusted = adjusted || f.adjustedPValue < 0.05;
      EXPECT_GE(f.adjustedPValue, f.chiSquare.pValue);
    }
    EXPECT_NEAR(report.expectedOutside, sum, 1e-9);
    EXPECT_EQ(report.observedOutside, counted);
    expectedOutside = report.expectedOutside;
    outside += static_cast<double>(report.observedOutside);
    rawFinds += raw ? 1 : 0;
    adjustedFinds += adjusted ? 1 : 0;
  }
  EXPECT_GT(expectedOutside, 2.0);  // under 5 % each: the counts are whole numbers
  EXPECT_LT(expectedOutside, 3.4);
  // The mean count outside over 200 histories (sd about 0.13) matches what is expected.
  EXPECT_NEAR(outside / kHistories, expectedOutside, 0.45);
  EXPECT_GT(rawFinds, 30);       // about 24 % of 200
  EXPECT_LE(adjustedFinds, 18);  // Binomial(200, ≤ 0.05): mean ≤ 10, sd 3.1
}

// The exact probabilities, each against a count made another way than enumerating 000-999.
TEST(TheoryTest, ExactProbabilitiesOfEveryFeature) {
  // Sum: the convolution of three uniform digits.
  std::vector<double> sum(28, 0.0);
  for (int a = 0; a < 10; ++a) {
    for (int bc = 0; bc <= 18; ++bc) {
      const int ways = bc <= 9 ? bc + 1 : 19 - bc;  // two digits summing to bc
      sum[static_cast<size_t>(a + bc)] += ways / 1000.0;
    }
  }
  std::map<NumberFeature, std::vector<double>> expected{{NumberFeature::Sum, sum}};
  expected[NumberFeature::Kind] = {0.72, 0.27, 0.01};
  expected[NumberFeature::RootSum] = {0.001};
  for (int r = 1; r <= 9; ++r) expected[NumberFeature::RootSum].push_back(0.111);
  expected[NumberFeature::OddEven] = std::vector<double>(8, 0.125);
  expected[NumberFeature::HighLow] = std::vector<double>(8, 0.125);
  expected[NumberFeature::Spread] = {0.01};  // spread s ≥ 1: 6s numbers for each of 10 − s lows
  for (int s = 1; s <= 9; ++s) expected[NumberFeature::Spread].push_back(6.0 * s * (10 - s) / 1000);

  for (const NumberFeature feature : kNumberFeatures) {
    SCOPED_TRACE(FeatureName(feature));
    const std::vector<double> p = FeatureProbabilities(feature);
    ASSERT_EQ(p.size(), expected[feature].size());
    ASSERT_EQ(p.size(), FeatureCategories(feature).size());
    for (size_t i = 0; i < p.size(); ++i) EXPECT_NEAR(p[i], expected[feature][i], 1e-12);
    EXPECT_NEAR(std::accumulate(p.begin(), p.end(), 0.0), 1.0, 1e-12);
  }
}

TEST(TheoryTest, FeaturesOfNumbers) {
  struct Case {
    NumberDigits d;
    int sum, root;
    const char* oddEven;
    const char* highLow;
    int spread;
    const char* kind;
  };
  const Case cases[] = {
      {{0, 0, 0}, 0, 0, "EEE", "LLL", 0, "triple"},  {{9, 9, 9}, 27, 9, "OOO", "HHH", 0, "triple"},
      {{1, 2, 3}, 6, 6, "OEO", "LLL", 2, "single"},  {{5, 0, 5}, 10, 1, "OEO", "HLH", 5, "double"},
      {{9, 1, 9}, 19, 1, "OOO", "HLH", 8, "double"}, {{0, 9, 8}, 17, 8, "EOE", "LHH", 9, "single"},
  };
  for (const Case& c : cases) {
    auto value = [&](NumberFeature f) { return FeatureCategories(f)[FeatureCategory(f, c.d)]; };
    EXPECT_EQ(value(NumberFeature::Sum), std::to_string(c.sum));
    EXPECT_EQ(value(NumberFeature::RootSum), std::to_string(c.root));
    EXPECT_EQ(value(NumberFeature::OddEven), c.oddEven);
    EXPECT_EQ(value(NumberFeature::HighLow), c.highLow);
    EXPECT_EQ(value(NumberFeature::Spread), std::to_string(c.spread));
    EXPECT_EQ(value(NumberFeature::Kind), c.kind);
  }
}

TEST(TheoryTest, ObservedBesideExpectedOverTheHandHistory) {
  const TheoryReport report = CompareWithTheory(HandHistory());
  EXPECT_EQ(report.draws, 10u);
  ASSERT_EQ(report.features.size(), kNumberFeatures.size());
  for (const FeatureTheory& f : report.features) {
    size_t total = 0;
    for (const TheoryCategory& c : f.categories) {
      total += c.observed;
      EXPECT_NEAR(c.expected, 10 * c.probability, 1e-12);
      EXPECT_EQ(c.band, BinomialBand(10, c.probability));
    }
    EXPECT_EQ(total, 10u);
    EXPECT_EQ(f.chiSquare.df, static_cast<int>(f.categories.size()) - 1);
  }
  // 050, 151 and 551 are doubles, the rest singles: the poker test's counts.
  const FeatureTheory& kind = report.features.back();
  EXPECT_EQ(kind.categories[0].observed, 7u);
  EXPECT_EQ(kind.categories[1].observed, 3u);
  EXPECT_EQ(kind.categories[2].observed, 0u);
  EXPECT_NEAR(kind.chiSquare.statistic, 0.138889, 1e-6);
  // Sums 5, 7, 7, 9, 9, 11, 11, 13, 13, 15.
  EXPECT_NEAR(report.features.front().chiSquare.statistic, 25.64604, 1e-4);
}

}  // namespace
}  // namespace plimora
