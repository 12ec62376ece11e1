#include "core/backtest/backtest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "core/analysis/messages.h"
#include "core/backtest/chance.h"
#include "core/backtest/messages.h"
#include "core/prediction/messages.h"
#include "core/prediction/pattern_prediction.h"
#include "prediction_fixtures.h"

namespace plimora {
namespace {

std::string Three(unsigned n) {
  return {static_cast<char>('0' + n / 100 % 10), static_cast<char>('0' + n / 10 % 10),
          static_cast<char>('0' + n % 10)};
}

DrawHistory History(size_t draws, const std::function<std::string(size_t)>& winning) {
  DrawDatabase db;
  for (size_t i = 1; i <= draws; ++i) {
    db.drawNumbers.push_back(std::to_string(i));
    db.winningNumbers.push_back(winning(i));
  }
  return DrawHistory(db);
}

const DrawHistory& Real() { return fixtures::RealHistory().draws; }

/// The first `draws` draws of the shipped history, numbered from 1.
DrawHistory RealPrefix(size_t draws) {
  return History(draws, [&](size_t i) { return Real().winningNumbers()[i - 1]; });
}

BacktestReport RunPlan(const DrawHistory& db, const BacktestRequest& request) {
  const BacktestPlan plan = PlanBacktest(db, request);
  EXPECT_EQ(plan.error, std::nullopt);
  Progress progress;
  StopFlag stop;
  BacktestReport report = RunBacktest(plan, progress, stop);
  EXPECT_EQ(progress.Get(), 100);
  return report;
}

BacktestRequest Digits(std::array<int32_t, 3> counts, int low, int high) {
  BacktestRequest r;
  r.kind = BacktestKind::Digits;
  r.digitCounts = counts;
  r.targetRange = std::array{low, high};
  r.seed = 5;
  return r;
}

BacktestRequest Patterns(int32_t count, int32_t bet, int low, int high) {
  BacktestRequest r;
  r.kind = BacktestKind::Patterns;
  r.patternCount = count;
  r.betType = bet;
  r.targetRange = std::array{low, high};
  r.seed = 5;
  return r;
}

void ExpectSameReport(const BacktestReport& a, const BacktestReport& b, const char* name) {
  EXPECT_EQ(a.targets, b.targets) << name;
  EXPECT_EQ(a.summary.hits, b.summary.hits) << name;
  EXPECT_EQ(a.summary.pValue, b.summary.pValue) << name;
  EXPECT_EQ(a.summary.randomWon, b.summary.randomWon) << name;
}

// Every draw 777. At each position 7 scores 20 (4 on time, 5 for its usual gap of 1, 2 from
// each position for coming as an all-same number, 5 for repeating); an unseen digit at most
// 18 (10 overdue, 3 rare, 5 as the best follower of 7, which is left out as too common). So a
// 1,1,1 number prediction proposes 7/7/7 and hits every target at a chance of 1/1000. The
// pattern prediction removes every past winning number while thinning, so 777 is never
// proposed; as a box it could not win anyway (all-same numbers are not sold as box).
TEST(BacktestTest, RiggedHistoryGivesTheHitsWorkedOutByHand) {
  const DrawHistory db = History(300, [](size_t) { return std::string("777"); });
  PayoutTable payouts;
  for (int d = 1; d <= 300; ++d) payouts[d] = {"777", {90000, 0, 45000, 0, 9000}, {}};

  BacktestRequest digits = Digits({1, 1, 1}, 251, 300);
  digits.payouts = payouts;
  const BacktestReport d = RunPlan(db, digits);
  ASSERT_EQ(d.targets.size(), 50u);
  EXPECT_EQ(d.targets.front().proposal, "7/7/7");
  EXPECT_EQ(d.summary.hits, 50u);
  EXPECT_NEAR(d.summary.expectedHits, 0.05, 1e-12);
  EXPECT_NEAR(d.summary.ratio, 1000.0, 1e-9);
  EXPECT_NEAR(std::log10(d.summary.pValue), -150.0, 1e-9);
  EXPECT_EQ(d.summary.cost, 50 * 200);
  EXPECT_EQ(d.summary.won, 50 * 90000);

  const BacktestReport straight = RunPlan(db, Patterns(10, BET_STRAIGHT, 251, 300));
  EXPECT_EQ(straight.summary.hits, 0u);
  EXPECT_NEAR(straight.summary.expectedHits, 50 * 0.01, 1e-12);
  EXPECT_EQ(straight.summary.pValue, 1.0);

  const BacktestReport box = RunPlan(db, Patterns(10, BET_BOX, 251, 300));
  EXPECT_EQ(box.summary.hits, 0u);
  EXPECT_EQ(box.summary.expectedHits, 0.0);
  EXPECT_TRUE(std::isnan(box.summary.ratio));
}

// A history whose draws from a target on are replaced (its own result included) gives that
// target the same proposal, with the analysis from draw 1 or over a window.
TEST(BacktestTest, NoDrawAtOrAfterATargetReachesItsPrediction) {
  const DrawHistory db = RealPrefix(1300);
  const BacktestRequest requests[] = {Digits({2, 3, 1}, 1101, 1140),
                                      Patterns(15, BET_BOX, 1101, 1140),
                                      Patterns(8, BET_MINI, 1101, 1140)};
  for (const int32_t window : {0, 400}) {
    for (BacktestRequest request : requests) {
      request.window = window;
      const BacktestReport full = RunPlan(db, request);
      ASSERT_EQ(full.targets.size(), 40u);
      for (const int target : {1101, 1120, 1140}) {
        // The target and every later draw poisoned, and more of them.
        const DrawHistory poisoned = History(1500, [&](size_t i) {
          return i < static_cast<size_t>(target) ? db.winningNumbers()[i - 1] : Three(i * 7919u);
        });
        BacktestRequest one = request;
        one.targetRange = std::array{target, target};
        const BacktestReport alone = RunPlan(poisoned, one);
        ASSERT_EQ(alone.targets.size(), 1u);
        const BacktestTarget& expected = full.targets[static_cast<size_t>(target - 1101)];
        EXPECT_EQ(alone.targets[0].proposal, expected.proposal) << window << " " << target;
        EXPECT_EQ(alone.targets[0].units, expected.units) << window << " " << target;
      }
    }
  }
}

// Orders of one combination score alike, so a box proposal often repeats a combination; it is
// bought once, and chance is that of as many distinct box bets.
TEST(BacktestTest, BoxBuysEachCombinationOnce) {
  const BacktestReport report = RunPlan(Real(), Patterns(20, BET_BOX, 6374, 6423));
  bool repeatedInTheProposal = false;
  for (const BacktestTarget& t : report.targets) {
    std::vector<int> combinations;
    for (size_t k = 0; k + 3 <= t.proposal.size(); k += 4) {
      const Pattern3 p{t.proposal[k] - '0', t.proposal[k + 1] - '0', t.proposal[k + 2] - '0'};
      combinations.push_back(SortedDigits(p));
    }
    std::sort(combinations.begin(), combinations.end());
    EXPECT_EQ(std::unique(combinations.begin(), combinations.end()), combinations.end());
    EXPECT_EQ(static_cast<size_t>(t.units), combinations.size());
    EXPECT_DOUBLE_EQ(t.chance, PatternChance(BET_BOX, t.units, t.winningNumber));
    repeatedInTheProposal |= t.units < 20;
  }
  EXPECT_TRUE(repeatedInTheProposal);
}

// The proposal for a target is the prediction's own on the draws before it, analysed from the
// first draw or from the window's first draw.
TEST(BacktestTest, ProposalIsThePredictionOnTheEarlierDrawsAndTheWindow) {
  const DrawHistory db = RealPrefix(900);
  for (const int32_t window : {0, 100}) {
    BacktestRequest request = Patterns(12, BET_SET, 850, 850);
    request.window = window;
    const BacktestReport report = RunPlan(db, request);

    Progress progress;
    StopFlag stop;
    const AnalysedHistory before =
        AnalyseHistory(RealPrefix(849), window == 0 ? 0 : 849 - 100, progress, stop);
    const PatternPredictionStart start = BeginPatternPrediction(before, "850", {}, 12, BET_SET);
    RandomEngine random(TargetSeed(5, 850, 0));
    const PatternPredictionResult direct =
        PredictPatterns(before, start.request, random, progress, stop);
    std::string keys;
    for (const Pattern3& p : direct.predicted.patterns) {
      keys += (keys.empty() ? "" : " ") + PatternKey(p);
    }
    EXPECT_EQ(report.targets.at(0).proposal, keys) << window;
  }
}

TEST(BacktestTest, ThreadsDoNotChangeTheReportButTheSeedDoes) {
  const DrawHistory& db = Real();
  BacktestRequest request = Patterns(20, BET_SET, 6001, 6060);
  request.exclusions.excludePrevious = true;
  request.window = 300;
  request.payouts = ReadPayoutsCsvFile(PLIMORA_DATA_DIR "/numbers3-payouts.csv");
  request.threads = 1;
  const BacktestReport one = RunPlan(db, request);
  request.threads = 4;
  const BacktestReport four = RunPlan(db, request);
  ExpectSameReport(one, four, "1 vs 4 threads");
  EXPECT_EQ(one.summary.pricedTargets, 60u);
  EXPECT_EQ(one.summary.cost, 60 * 20 * 200);

  request.seed = 6;
  const BacktestReport reseeded = RunPlan(db, request);
  EXPECT_NE(one.targets, reseeded.targets);
}

// Draws drawn uniformly at random: no prediction can know them, so the hits stay within what
// chance gives (a fixed history, so the p-value is fixed too).
TEST(BacktestTest, UniformRandomHistoryDoesNotBeatChance) {
  std::mt19937 random(20261215);
  const DrawHistory db = History(1400, [&](size_t) { return Three(random() % 1000); });
  for (const BacktestRequest& request :
       {Digits({3, 3, 3}, 1001, 1400), Patterns(30, BET_BOX, 1001, 1400)}) {
    const BacktestReport report = RunPlan(db, request);
    EXPECT_EQ(report.summary.targets, 400u);
    EXPECT_GT(report.summary.pValue, 0.001);
    EXPECT_GT(report.summary.expectedHits, 10.0);
    EXPECT_LT(report.summary.ratio, 1.5);
    EXPECT_GT(report.summary.ratio, 0.6);
  }
}

TEST(BacktestTest, PlanRefusesWhatCannotRun) {
  namespace m = msg::backtest;
  namespace p = msg::prediction;
  const DrawHistory db = RealPrefix(600);
  BacktestRequest mismatch = Patterns(5, BET_BOX, 500, 600);
  mismatch.payouts = PayoutTable{{550, {"000", {}, {}}}};
  BacktestRequest badWindow = Patterns(5, BET_BOX, 500, 600);
  badWindow.window = -1;
  struct Case {
    const char* name;
    BacktestRequest request;
    std::string error;
  };
  const Case cases[] = {
      {"no digits", Digits({0, 0, 0}, 500, 600), p::kDecideDigitCount},
      {"six digits", Digits({6, 1, 1}, 500, 600), p::kInvalidData},
      {"no patterns", Patterns(0, BET_BOX, 500, 600), p::kDecidePatternCount},
      {"101 patterns", Patterns(101, BET_BOX, 500, 600), p::kInvalidData},
      {"range reversed", Patterns(5, BET_BOX, 600, 500), m::kBadTargetRange},
      {"range outside", Patterns(5, BET_BOX, 700, 800), m::kNoTargets},
      {"first draw", Patterns(5, BET_BOX, 1, 10), m::kTargetWithoutHistory},
      {"window", badWindow, m::kBadWindow},
      {"payouts disagree", mismatch,
       "賞金ファイルの第 550 回の当選数字「000」がデータベースの「" +
           db.winningNumbers()[*db.FindValue(550)] + "」と違います。"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlanBacktest(db, c.request).error, c.error) << c.name;
  }
  EXPECT_EQ(PlanBacktest(DrawHistory{}, Patterns(5, BET_BOX, 1, 2)).error,
            plimora::msg::analysis::kDatabaseEmpty);

  BacktestRequest latest = Patterns(5, BET_BOX, 0, 0);
  latest.targetRange.reset();
  const BacktestPlan plan = PlanBacktest(db, latest);
  ASSERT_EQ(plan.targets.size(), 500u);
  EXPECT_EQ(plan.targets.front(), 100u);
  EXPECT_EQ(PlanBacktest(RealPrefix(40), latest).targets.size(), 39u);
}

TEST(BacktestTest, StopEndsWithTheFinishedTargetsOnly) {
  const BacktestPlan plan = PlanBacktest(RealPrefix(600), Patterns(5, BET_BOX, 500, 600));
  Progress progress;
  StopFlag stop;
  stop.Request();
  const BacktestReport report = RunBacktest(plan, progress, stop);
  EXPECT_TRUE(report.stopped);
  EXPECT_TRUE(report.targets.empty());
  EXPECT_EQ(report.summary.targets, 0u);
  EXPECT_EQ(report.summary.pValue, 1.0);
}

// The money covers only the counted targets the payouts hold: their number and draws are
// reported beside it, with the net result and the return rate.
TEST(BacktestTest, MoneyNamesTheDrawsItCovers) {
  const auto target = [](const char* draw, bool priced, int64_t cost, int64_t won) {
    BacktestTarget t;
    t.drawNumber = draw;
    t.priced = priced;
    t.cost = cost;
    t.won = won;
    return t;
  };
  BacktestTarget refused = target("105", true, 200, 90000);
  refused.refusal = "refused";
  const struct {
    const char* name;
    std::vector<BacktestTarget> targets;
    size_t priced;
    const char* first;
    const char* last;
    int64_t net;
    double returnRate;  // NaN: nothing spent
  } cases[] = {
      {"priced in the middle",
       {target("100", false, 0, 0), target("101", true, 400, 0), refused,
        target("103", true, 400, 1000), target("104", false, 0, 0)},
       2,
       "101",
       "103",
       200,
       125.0},
      {"one priced draw, nothing won", {target("7", true, 200, 0)}, 1, "7", "7", -200, 0.0},
      {"none priced", {target("1", false, 0, 0), refused}, 0, "", "", 0, std::nan("")},
      {"priced, nothing bought", {target("9", true, 0, 0)}, 1, "9", "9", 0, std::nan("")},
  };
  for (const auto& c : cases) {
    const BacktestSummary s = SummarizeBacktest(c.targets);
    EXPECT_EQ(s.pricedTargets, c.priced) << c.name;
    EXPECT_EQ(s.firstPricedDraw, c.first) << c.name;
    EXPECT_EQ(s.lastPricedDraw, c.last) << c.name;
    EXPECT_EQ(s.net, c.net) << c.name;
    EXPECT_EQ(s.net, s.won - s.cost) << c.name;
    if (std::isnan(c.returnRate)) {
      EXPECT_TRUE(std::isnan(s.returnRate)) << c.name;
    } else {
      EXPECT_DOUBLE_EQ(s.returnRate, c.returnRate) << c.name;
    }
  }
}

// The chart's and the CSV's running totals: refused targets are left out and leave the sums as
// they were; the band is that of the counted chances so far.
TEST(BacktestTest, RunningTotalsPerCountedTarget) {
  const auto target = [](int draw, bool hit, double chance, const char* refusal = "") {
    BacktestTarget t;
    t.drawNumber = std::to_string(draw);
    t.drawValue = draw;
    t.hit = hit;
    t.chance = chance;
    t.refusal = refusal;
    return t;
  };
  const std::vector<BacktestTarget> targets = {
      target(10, true, 0.5), target(11, false, 0.25), target(12, true, 0.9, "refused"),
      target(13, true, 0.5), target(15, false, 0.5),
  };
  const HitBand band = CumulativeHitBand(std::vector<double>{0.5, 0.25, 0.5, 0.5});
  const std::vector<BacktestRunningTotal> expected = {
      {10, 1, 0.5, band.lower[0], band.upper[0]},
      {11, 1, 0.75, band.lower[1], band.upper[1]},
      {13, 2, 1.25, band.lower[2], band.upper[2]},
      {15, 2, 1.75, band.lower[3], band.upper[3]},
  };
  EXPECT_EQ(BacktestRunningTotals(targets), expected);
  EXPECT_TRUE(BacktestRunningTotals({target(1, true, 0.1, "refused")}).empty());
  EXPECT_TRUE(BacktestRunningTotals({}).empty());

  // The draw value is the one the run parsed for the target.
  const DrawHistory db = History(40, [](size_t i) { return Three(static_cast<unsigned>(i * 37)); });
  const BacktestReport report = RunPlan(db, Digits({1, 1, 1}, 31, 40));
  ASSERT_EQ(report.targets.size(), 10u);
  for (const BacktestTarget& t : report.targets) EXPECT_EQ(t.drawValue, std::stoi(t.drawNumber));
  EXPECT_EQ(BacktestRunningTotals(report.targets).back().expected, report.summary.expectedHits);
}

TEST(BacktestTest, CsvHasOneRowPerTargetWithRunningTotals) {
  const DrawHistory db = History(300, [](size_t) { return std::string("777"); });
  BacktestRequest request = Digits({1, 1, 1}, 299, 300);
  request.payouts = PayoutTable{{300, {"777", {90000, 0, 0, 0, 0}, {}}}};
  const std::string csv = BacktestCsvText(RunPlan(db, request));
  EXPECT_EQ(csv,
            "draw,winning,proposal,units,hit,chance,cumulativeHits,cumulativeExpected,randomHit,"
            "cost,won,randomWon\n"
            "299,777,7/7/7,1,1,0.001,1,0.001,0,,,\n"
            "300,777,7/7/7,1,1,0.001,2,0.002,0,200,90000,0\n");
}

}  // namespace
}  // namespace plimora

namespace plimora {
namespace {

// A narrowing is judged beside each proposal with its own units, hits and money; the proposal's
// own figures stay what they were without it.
TEST(BacktestTest, NarrowedPurchaseIsJudgedBesideTheProposal) {
  const DrawHistory db = RealPrefix(400);
  BacktestRequest plain = Patterns(30, BET_STRAIGHT, 301, 400);
  PayoutTable payouts;
  for (size_t i = 0; i < db.size(); ++i) {
    payouts[static_cast<int>(i + 1)] = {
        db.winningNumbers()[i], {90000, 15000, 45000, 7500, 9000}, std::nullopt};
  }
  plain.payouts = payouts;
  BacktestRequest narrowed = plain;
  // Keep the patterns of the proposal whose digits sum to an even number, and record the calls.
  std::atomic<int> calls{0};
  narrowed.narrowing = [&calls](int, int32_t, const PatternList3& proposal) {
    ++calls;
    PatternList3 kept;
    for (const Pattern3& p : proposal) {
      if ((p.hundreds + p.tens + p.ones) % 2 == 0) kept.push_back(p);
    }
    return kept;
  };
  const BacktestReport a = RunPlan(db, plain);
  const BacktestReport b = RunPlan(db, narrowed);
  EXPECT_EQ(calls.load(), 100);
  EXPECT_FALSE(a.summary.narrowed);
  ASSERT_TRUE(b.summary.narrowed);
  EXPECT_EQ(a.summary.hits, b.summary.hits);
  EXPECT_EQ(a.summary.cost, b.summary.cost);
  size_t hits = 0;
  int64_t cost = 0;
  for (size_t i = 0; i < b.targets.size(); ++i) {
    const BacktestTarget& t = b.targets[i];
    ASSERT_TRUE(t.narrowed);
    EXPECT_LE(t.narrowedUnits, t.units);
    // Its hit: the winning number among the kept (even-sum) patterns of the proposal.
    const int sum =
        (t.winningNumber[0] - '0') + (t.winningNumber[1] - '0') + (t.winningNumber[2] - '0');
    const bool inProposal = t.proposal.find(t.winningNumber) != std::string::npos;
    EXPECT_EQ(t.narrowedHit, inProposal && sum % 2 == 0) << t.drawNumber;
    EXPECT_NEAR(t.narrowedChance, t.narrowedUnits / 1000.0, 1e-12);
    EXPECT_EQ(t.narrowedWon, t.narrowedHit ? 90000 : 0);
    hits += t.narrowedHit ? 1 : 0;
    cost += t.narrowedUnits * kUnitPrice;
  }
  EXPECT_EQ(b.summary.narrowedHits, hits);
  EXPECT_EQ(b.summary.narrowedCost, cost);
  EXPECT_LT(cost, b.summary.cost);
}

}  // namespace
}  // namespace plimora
