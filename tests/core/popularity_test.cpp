// The popularity estimate: the features of the model, a planted popularity recovered from
// simulated winner counts, refusals, and the figures on the shipped payouts.
#include "core/popularity/popularity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "core/database/draw_csv.h"

namespace plimora {
namespace {

TEST(PopularityFeatures, NumbersBuyersFavourAreMarked) {
  using A = std::array<double, kPopularityFeatures>;
  const struct {
    int number;
    A values;  // triple, double, run, date, neighbours
  } cases[] = {
      {777, {1, 0, 0, 0, 0}}, {0, {1, 0, 0, 0, 0}},   {123, {0, 0, 1, 1, 2}},
      {321, {0, 0, 1, 1, 2}}, {229, {0, 1, 0, 1, 0}}, {230, {0, 0, 0, 0, 1}},
      {931, {0, 0, 0, 0, 0}}, {930, {0, 0, 0, 1, 0}}, {100, {0, 1, 0, 0, 1}},
      {102, {0, 0, 0, 1, 1}}, {901, {0, 0, 0, 1, 1}}, {190, {0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(NumberFeatureValues(c.number), c.values) << c.number;
}

// Draws with winners drawn from a planted popularity: each number's straight buyers are
// sales × share, with sales that change over time and by weekday.
std::vector<PopularityDraw> Simulated(const std::array<double, 1000>& popularity, int count,
                                      unsigned seed) {
  std::mt19937_64 random(seed);
  std::uniform_int_distribution<int> number(0, 999);
  std::vector<PopularityDraw> draws;
  for (int i = 0; i < count; ++i) {
    PopularityDraw d;
    d.draw = i + 1;
    d.number = number(random);
    d.weekday = 1 + i % 5;
    const double sales = (200000.0 + 300.0 * i) * (d.weekday == 5 ? 1.4 : 1.0);
    std::poisson_distribution<int64_t> winners(sales / 1000.0 *
                                               popularity[static_cast<size_t>(d.number)]);
    d.straightWinners = std::max<int64_t>(1, winners(random));
    d.prizes[PRIZE_STRAIGHT] = static_cast<int64_t>(sales * 200 * 0.45 / d.straightWinners);
    d.prizes[PRIZE_BOX] = d.prizes[PRIZE_STRAIGHT] / 6;
    draws.push_back(d);
  }
  return draws;
}

TEST(Popularity, RecoversAPlantedPopularityAndValidatesOutOfSample) {
  std::array<double, 1000> planted{};
  std::mt19937_64 random(7);
  std::lognormal_distribution<double> spread(0.0, 0.3);
  for (int n = 0; n < 1000; ++n) {
    const std::array<double, kPopularityFeatures> f = NumberFeatureValues(n);
    planted[static_cast<size_t>(n)] = spread(random) * (1.0 + 2.0 * f[0] + 0.8 * f[2] + 0.5 * f[3]);
  }
  const PopularityReport report = EstimatePopularity(Simulated(planted, 6000, 11));
  EXPECT_EQ(report.drawsUsed, 6000);

  // The index averages 1 and orders the numbers as the planted values do.
  double mean = 0;
  std::vector<double> a, b;
  for (int n = 0; n < 1000; ++n) {
    mean += report.numbers[static_cast<size_t>(n)].index / 1000.0;
  }
  EXPECT_NEAR(mean, 1.0, 1e-9);
  // All alike numbers were planted three times as popular: the model finds the feature.
  EXPECT_GT(report.coefficients[1], 1.0);
  EXPECT_GT(report.numbers[777].index, 2.0);
  EXPECT_LT(report.numbers[777].straightReturn, report.meanReturn);

  ASSERT_TRUE(report.validation);
  const PopularityValidation& v = *report.validation;
  EXPECT_EQ(v.trainFirst, 1);
  EXPECT_EQ(v.testLast, 6000);
  EXPECT_GT(v.rankCorrelation, 0.2);
  EXPECT_GT(v.leastPopularPrizeRatio, 1.0);
  EXPECT_LT(v.mostPopularPrizeRatio, 1.0);
  // What the earlier half promises per fifth of the numbers, the later half pays.
  for (const CalibrationFifth& f : v.calibration) {
    EXPECT_GT(f.draws, 500);
    EXPECT_NEAR(f.promised, f.paid, 0.02) << f.draws;
  }
  EXPECT_LT(v.calibration[0].paid, v.calibration[4].paid);

  // Without any popularity the validation finds nothing beyond noise.
  std::array<double, 1000> flat{};
  flat.fill(1.0);
  const PopularityReport none = EstimatePopularity(Simulated(flat, 6000, 13));
  ASSERT_TRUE(none.validation);
  EXPECT_LT(std::abs(none.validation->rankCorrelation), 0.06);
  EXPECT_NEAR(none.validation->leastPopularPrizeRatio, 1.0, 0.06);
}

TEST(Popularity, DrawsWithoutWinnerCountsAreLeftOutAndTooFewAreRefused) {
  std::array<double, 1000> flat{};
  flat.fill(1.0);
  std::vector<PopularityDraw> draws = Simulated(flat, 150, 3);
  for (size_t i = 0; i < 60; ++i) draws[i].straightWinners = 0;
  EXPECT_THROW(EstimatePopularity(draws), PopularityError);
  draws = Simulated(flat, 160, 3);
  for (size_t i = 0; i < 40; ++i) draws[i].straightWinners = 0;
  const PopularityReport report = EstimatePopularity(draws);
  EXPECT_EQ(report.drawsUsed, 120);
  EXPECT_EQ(report.firstDraw, 41);
  EXPECT_EQ(report.drawsPriced, 120);
  // A draw whose count is not known still has its prize: priced, not used for popularity.
  draws[150].straightWinners = 0;
  draws[159].straightWinners = 0;
  draws[155].prizes[PRIZE_STRAIGHT] = 0;  // nor one without a prize
  const PopularityReport unknown = EstimatePopularity(draws);
  EXPECT_EQ(unknown.drawsUsed, 117);
  EXPECT_EQ(unknown.drawsPriced, 119);
  EXPECT_EQ(unknown.lastDraw, 159);
  EXPECT_EQ(unknown.lastPricedDraw, 160);
  double paid = 0;
  for (size_t i = 40; i < 160; ++i) paid += static_cast<double>(draws[i].prizes[PRIZE_STRAIGHT]);
  EXPECT_NEAR(unknown.meanReturn, paid / 119 / 1000 / 200, 1e-12);
  EXPECT_FALSE(report.validation);  // 60 draws a half are too few to score
}

TEST(Popularity, AvoidingPopularPatternsKeepsTheLeastPopularInOrder) {
  std::array<double, 1000> planted{};
  for (int n = 0; n < 1000; ++n)
    planted[static_cast<size_t>(n)] = NumberFeatureValues(n)[0] ? 4 : 1;
  const PopularityReport report = EstimatePopularity(Simulated(planted, 3000, 5));
  // 777 and 111 are all alike (popular); 538, 240 and 906 are not.
  const PatternList3 list = {{7, 7, 7}, {5, 3, 8}, {1, 1, 1}, {2, 4, 0}, {9, 0, 6}};
  auto popularity = [&](const Pattern3& p) { return PatternPopularity(report, BET_STRAIGHT, p); };

  const AvoidPopularResult kept =
      AvoidPopular(report, BET_STRAIGHT, list, AvoidPopularMode::KeepLeastPopular, 3, 0);
  ASSERT_FALSE(kept.error);
  ASSERT_EQ(kept.kept.size(), 3u);
  for (const Pattern3& p : kept.kept) EXPECT_LT(popularity(p), popularity({7, 7, 7}));
  // In the list's own order.
  EXPECT_EQ(kept.kept, (PatternList3{{5, 3, 8}, {2, 4, 0}, {9, 0, 6}}));
  // Avoiding the popular numbers raises what a ticket returns, never the chance.
  EXPECT_GT(*ListReturn(report, BET_STRAIGHT, kept.kept), *ListReturn(report, BET_STRAIGHT, list));

  const double cut = popularity({1, 1, 1}) - 1e-9;
  const AvoidPopularResult dropped =
      AvoidPopular(report, BET_STRAIGHT, list, AvoidPopularMode::DropAboveIndex, 0, cut);
  ASSERT_FALSE(dropped.error);
  for (const Pattern3& p : dropped.kept) EXPECT_LE(popularity(p), cut);
  EXPECT_EQ(std::count(dropped.kept.begin(), dropped.kept.end(), Pattern3{1, 1, 1}), 0);

  // Refusals keep nothing: the mini bet, a count that removes nothing, an index none is under.
  const struct {
    int32_t bet;
    AvoidPopularMode mode;
    int count;
    double index;
  } refused[] = {{BET_MINI, AvoidPopularMode::KeepLeastPopular, 2, 0},
                 {BET_STRAIGHT, AvoidPopularMode::KeepLeastPopular, 5, 0},
                 {BET_STRAIGHT, AvoidPopularMode::KeepLeastPopular, 0, 0},
                 {BET_STRAIGHT, AvoidPopularMode::DropAboveIndex, 0, 0.01}};
  for (const auto& r : refused) {
    const AvoidPopularResult result = AvoidPopular(report, r.bet, list, r.mode, r.count, r.index);
    EXPECT_TRUE(result.error && result.kept.empty()) << r.count << " " << r.index;
  }
  // Box and set rank by the combination: 777 has no box, so its box return is 0.
  EXPECT_EQ(PatternReturn(report, BET_BOX, {7, 7, 7}), 0.0);
  EXPECT_FALSE(ListReturn(report, BET_MINI, list));
}

TEST(Popularity, TheBacktestsNarrowingReadsOnlyTheDrawsBeforeItsTarget) {
  std::array<double, 1000> planted{};
  for (int n = 0; n < 1000; ++n)
    planted[static_cast<size_t>(n)] = NumberFeatureValues(n)[0] ? 5 : 1;
  std::vector<PopularityDraw> draws = Simulated(planted, 1500, 21);
  const PatternList3 proposal = {{7, 7, 7}, {5, 3, 8}, {2, 4, 0}};
  const auto narrow = AvoidPopularNarrowing(draws, 2.0);
  // All alike numbers are five times as popular: dropped above index 2.
  EXPECT_EQ(narrow(1200, BET_STRAIGHT, proposal), (PatternList3{{5, 3, 8}, {2, 4, 0}}));
  // Whatever the draws from the target on say, the answer for it stays the same.
  std::vector<PopularityDraw> changed = draws;
  for (PopularityDraw& d : changed) {
    if (d.draw >= 1200) d.straightWinners *= 50;
  }
  for (int target : {1200, 900}) {
    EXPECT_EQ(AvoidPopularNarrowing(changed, 1.1)(target, BET_STRAIGHT, proposal),
              AvoidPopularNarrowing(draws, 1.1)(target, BET_STRAIGHT, proposal));
  }
  // Too few earlier draws with counts: the proposal as it was.
  EXPECT_EQ(narrow(50, BET_STRAIGHT, proposal), proposal);
}

TEST(Popularity, ShippedPayouts) {
  const PayoutTable payouts = ReadPayoutsCsvFile(PLIMORA_DATA_DIR "/numbers3-payouts.csv");
  std::map<int, int> dates;
  for (const CsvDraw& d : ReadDrawCsvFile(PLIMORA_DATA_DIR "/numbers3-history.csv").draws) {
    if (d.date) dates.emplace(d.value, d.date);
  }
  const PopularityReport report = EstimatePopularity(PopularityDraws(payouts, dates));
  EXPECT_EQ(report.drawsUsed, 6883);  // counts start at draw 163; 60 later ones unpublished
  EXPECT_EQ(report.lastDraw, 7053);
  EXPECT_EQ(report.firstDraw, 163);
  // Those 60 draws' prizes still count: every draw 163-7105.
  EXPECT_EQ(report.drawsPriced, 7105 - 162);
  EXPECT_EQ(report.lastPricedDraw, 7105);
  ASSERT_TRUE(report.validation);
  const PopularityValidation& v = *report.validation;
  // Popularity carries over from the earlier to the later half of the history.
  EXPECT_GT(v.rankCorrelation, 0.3);
  EXPECT_GT(v.leastPopularPrizeRatio, v.mostPopularPrizeRatio);
  // The prize falls much more slowly than 1/popularity; a return that assumed 1/popularity
  // promised the most popular fifth less and the least popular fifth more than they paid.
  EXPECT_GT(report.straightExponent, -0.7);
  EXPECT_LT(report.straightExponent, -0.3);
  for (size_t i = 0; i < v.calibration.size(); ++i) {
    const CalibrationFifth& f = v.calibration[i];
    EXPECT_GT(f.draws, 600) << i;
    EXPECT_NEAR(f.promised, f.paid, 0.05) << i;
  }
  EXPECT_LT(v.calibration[0].paid, v.calibration[4].paid);
  // All alike numbers paid 0.37 yen per yen (55 draws from 163 on), not the 0.1 that
  // 1/popularity gives at their index of 4-6.
  double allAlike = 0;
  for (int n = 0; n < 1000; n += 111)
    allAlike += report.numbers[static_cast<size_t>(n)].straightReturn / 10;
  EXPECT_NEAR(allAlike, 0.37, 0.06);
}

}  // namespace
}  // namespace plimora
