/*
 * Checks the digit prediction from its opening checks to the final proposal. BeginDigitPrediction
 * validates the input and builds a request, and PredictDigits turns that into a ranking and chosen
 * digits; scoring, ranking, exclusion and picking are also tested one by one. Hundreds, tens and
 * ones digits share one index, 10 × position + digit, so 27 is a 7 in the ones place. Random
 * numbers only settle ties, which is why fixed seeds make results repeatable.
 */
#include "core/prediction/digit_prediction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "core/prediction/messages.h"
#include "prediction_fixtures.h"

namespace plimora {
namespace {

namespace m = msg::prediction;

using fixtures::LatestWinning;
using fixtures::NeutralHistory;
using fixtures::NextDrawNumber;
using fixtures::RealHistory;

// One rule on its own: tweak changes otherwise neutral statistics, and expected lists the indexes
// that must then score.
struct ScoreCase {
  const char* name;
  std::function<void(DigitStatistics&)> tweak;
  const char* previousWinning;
  std::map<int, int> expected;  // every other index scores 0
};

// One record: draw 100 with 123, so hundreds digit 1 was last seen at 100. The prediction is
// for draw 110 (current gap 10 for that digit); digits never seen count from draw 0 (gap 110),
// which the neutral periods keep from scoring.
TEST(ScoreDigits, EachRuleAtItsBoundaries) {
  // These helpers change index 1 only, the hundreds digit 1, whose current gap is 10.
  const auto period = [](double p) { return [p](DigitStatistics& s) { s.periods[1] = p; }; };
  const auto gaps = [](FrequentGaps g) {
    return [g](DigitStatistics& s) { s.frequentGaps[1] = g; };
  };
  const auto rate = [](double r) { return [r](DigitStatistics& s) { s.occurrenceRates[1] = r; }; };
  const auto repeat = [](double r) {
    return [r](DigitStatistics& s) { s.consecutiveRates[1] = r; };
  };
  // For the overdue rule G is the whole part of the period minus the gap, and the points are 4 -
  // G, from 0 up to 10: period 5 gives G = -5 and 9 points, period 14 gives G = 4 and none. A
  // matching gap earns 5 points in first place down to 1 in fifth. The rate and repeat limits are
  // strict, so a rate of exactly 9.0 falls to the next step, and a repeat rate of exactly 13 earns
  // 3, not 5.
  const std::vector<ScoreCase> cases = {
      {"overdue G=-6", period(4), "", {{1, 10}}},
      {"overdue G=-7 capped", period(3), "", {{1, 10}}},
      {"overdue G=-5", period(5), "", {{1, 9}}},
      {"overdue G=0", period(10), "", {{1, 4}}},
      {"overdue G=0 period truncated", period(10.99), "", {{1, 4}}},
      {"overdue G=3", period(13), "", {{1, 1}}},
      {"overdue G=4", period(14), "", {}},
      {"gap 0 matches", gaps({{10, 1, 2, 3, 4}}), "", {{1, 5}}},
      {"gap 1 matches", gaps({{0, 10, 2, 3, 4}}), "", {{1, 4}}},
      {"gap 4 matches", gaps({{0, 1, 2, 3, 10}}), "", {{1, 1}}},
      {"first match only", gaps({{10, 10, 2, 3, 4}}), "", {{1, 5}}},
      {"rate 8.99", rate(8.99), "", {{1, 3}}},
      {"rate 9.0", rate(9.0), "", {{1, 2}}},
      {"rate 9.49", rate(9.49), "", {{1, 2}}},
      {"rate 9.5", rate(9.5), "", {{1, 1}}},
      {"rate 9.99", rate(9.99), "", {{1, 1}}},
      {"rate 10.0", rate(10.0), "", {}},
      {"all rate 0.15", [](DigitStatistics& s) { s.allRates[12] = 0.15; }, "", {}},
      {"all rate above 0.15 at every position",
       [](DigitStatistics& s) { s.allRates[12] = 0.16; },
       "",
       {{2, 2}, {12, 2}, {22, 2}}},
      {"double rate 25.0", [](DigitStatistics& s) { s.doubleRates[25] = 25.0; }, "", {}},
      {"double rate above 25 at every position",
       [](DigitStatistics& s) { s.doubleRates[25] = 25.01; },
       "",
       {{5, 1}, {15, 1}, {25, 1}}},
      {"repeat rate above 13", repeat(13.01), "123", {{1, 5}}},
      {"repeat rate 13", repeat(13.0), "123", {{1, 3}}},
      {"repeat rate 12", repeat(12.0), "123", {{1, 1}}},
      {"repeat rate 11", repeat(11.0), "123", {}},
      {"repeat rate of a digit not drawn last time", repeat(13.01), "923", {}},
      {"likely successors of the previous digit",
       [](DigitStatistics& s) {
         // The successors score only if the previous digit has appeared at least once. The next
         // case leaves this count alone and expects nothing.
         s.occurrenceCounts[1] = 1;
         s.transitionBest3[1] = {{4, 5, 6}};
       },
       "123",
       {{4, 5}, {5, 3}, {6, 1}}},
      {"successors need an appearance",
       [](DigitStatistics& s) {
         s.transitionBest3[1] = {{4, 5, 6}};
       },
       "123",
       {}},
  };
  for (const ScoreCase& c : cases) {
    // Built anew for every case, since the tweak alters the statistics and would otherwise carry
    // over into the next case.
    AnalysedHistory history = NeutralHistory({{"100", "123"}});
    c.tweak(history.statistics);
    const DigitScores scores = ScoreDigits(history, 110, c.previousWinning);
    // All 30 indexes are compared, so points given to a wrong digit or position fail as well as
    // missing ones.
    for (int k = 0; k < 30; ++k) {
      const auto it = c.expected.find(k);
      EXPECT_EQ(scores[k], it == c.expected.end() ? 0 : it->second) << c.name << ", index " << k;
    }
  }
}

TEST(ScoreDigits, RecentDrawsCountWithinTheLatestEleven) {
  // Ones digit 7 in c of the latest 11 draws (and in an older one that must not count).
  for (int c : {1, 2, 10, 11}) {
    // Draw 1 lies just outside the window, which holds draws 2 to 12. If it were counted, c = 1
    // would become 2 and score, and c = 10 would become 11 and lose its points.
    std::vector<std::pair<std::string, std::string>> draws = {{"1", "007"}};
    for (int i = 0; i < 11; ++i) draws.push_back({std::to_string(2 + i), i < c ? "007" : "008"});
    const AnalysedHistory history = NeutralHistory(draws);
    // Let every digit score by rate alone, so the window shows as the difference.
    const DigitScores scores = ScoreDigits(history, 13, "");
    // From 2 to 10 appearances the score is the count itself; a single one, or one in every draw
    // of the window, earns nothing.
    EXPECT_EQ(scores[27], c >= 2 && c <= 10 ? c : 0) << c;
  }
}

TEST(ScoreDigits, ADigitNeverSeenWaitsSinceDrawZero) {
  AnalysedHistory history = NeutralHistory({{"5", "111"}});
  history.statistics.periods[9] = 0.0;  // fewer than two appearances
  // The gap 7 stands in first place, which adds 5 to the 10 for being overdue.
  history.statistics.frequentGaps[9] = {{7, 0, 0, 0, 0}};
  // Current gap 7 - 0 = 7: G = -7 gives the full 10, and it is the most frequent gap.
  EXPECT_EQ(ScoreDigits(history, 7, "")[9], 15);
}

TEST(ScoreDigits, RealHistoryScoresStayWithinTheirRange) {
  const AnalysedHistory& history = RealHistory();
  const DigitScores scores =
      ScoreDigits(history, history.draws.latest().draw + 1, LatestWinning(history));
  EXPECT_TRUE(std::all_of(scores.begin(), scores.end(), [](int s) { return s >= 0 && s <= 47; }));
  // Scores that are all zero would pass the range check above, so at least one digit has to score.
  EXPECT_GT(*std::max_element(scores.begin(), scores.end()), 0);
}

TEST(RankDigits, EqualScoresComeInEitherOrderAndNothingElseMoves) {
  DigitScores scores{};
  for (int k = 0; k < 30; ++k) scores[k] = k;  // all distinct ...
  // 40 is above every other score, the highest of which is 29, so the tied pair must fill the
  // first two places.
  scores[5] = scores[17] = 40;                 // ... except one tie, at the top
  int fiveFirst = 0;
  for (uint64_t seed = 0; seed < 64; ++seed) {
    RandomEngine random(seed);
    const DigitRanking ranking = RankDigits(scores, random);
    // 30 different values in a list of 30 prove that no index was lost or repeated by the
    // shuffling of ties.
    ASSERT_EQ(std::set<int>(ranking.begin(), ranking.end()).size(), 30u);
    ASSERT_EQ(ranking.size(), 30u);
    // The comparison is strict, so the tied pair passes in either order while any lower score
    // placed ahead of a higher one fails.
    EXPECT_TRUE(std::is_sorted(ranking.begin(), ranking.end(),
                               [&](int a, int b) { return scores[a] > scores[b]; }));
    ASSERT_TRUE((ranking[0] == 5 && ranking[1] == 17) || (ranking[0] == 17 && ranking[1] == 5));
    fiveFirst += ranking[0] == 5;
  }
  // Both orders must turn up at least once over the 64 seeds. No even split is asked for, only
  // that neither digit always wins the tie.
  EXPECT_GT(fiveFirst, 0);
  EXPECT_LT(fiveFirst, 64);
}

DigitRanking AllIndexes() {
  DigitRanking r;
  for (int k = 0; k < 30; ++k) r.push_back(k);
  return r;
}

// Returns what an exclusion took out of the full ranking. As a set it ignores the order of
// removal, so the cases can list indexes in any order.
std::set<int> Missing(const DigitRanking& ranking) {
  std::set<int> missing;
  for (int k = 0; k < 30; ++k) {
    if (std::find(ranking.begin(), ranking.end(), k) == ranking.end()) missing.insert(k);
  }
  return missing;
}

TEST(ExcludeDigits, EachExclusion) {
  std::vector<double> rates(30, 10.0);
  rates[13] = 12.0;  // the highest tens rates: 3, 4, 6
  rates[14] = 11.5;
  rates[16] = 11.0;
  rates[20] = 9.0;  // the lowest ones rate
  rates[0] = 8.0;   // the lowest hundreds rates: 0, then 1 and 2 tie (lower digit first)
  rates[1] = rates[2] = 9.0;
  struct Case {
    const char* name;
    ExclusionOptions options;
    std::set<int> removed;
  };
  // The previous number is 334, so excluding it removes 3, 13 and 24. That happens before the
  // frequent digits are chosen: with 13 already gone, the two highest tens rates left are 14 and
  // 16. Ties go opposite ways, the higher digit first for frequent ones (9, 8) and the lower digit
  // first for rare ones (10 among the equal tens).
  const std::vector<Case> cases = {
      {"previous draw", {.excludePrevious = true}, {3, 13, 24}},
      {"two frequent tens", {.excludeFrequent = true, .frequentCounts = {0, 2, 0}}, {13, 14}},
      {"the next highest when the previous digit is gone",
       {.excludePrevious = true, .excludeFrequent = true, .frequentCounts = {0, 2, 0}},
       {3, 13, 24, 14, 16}},
      {"equal rates: the higher digit is frequent first",
       {.excludeFrequent = true, .frequentCounts = {2, 0, 0}},
       {9, 8}},
      {"rare 2, 1, 0", {.excludeRare = true, .rareCounts = {2, 1, 0}}, {0, 1, 10}},
      {"frequent and rare together",
       {.excludeFrequent = true,
        .frequentCounts = {0, 0, 1},
        .excludeRare = true,
        .rareCounts = {0, 0, 1}},
       {29, 20}},
  };
  for (const Case& c : cases) {
    // ExcludeDigits shortens the ranking in place, so each case needs a full one.
    DigitRanking ranking = AllIndexes();
    ExcludeDigits(ranking, c.options, rates, "334");
    EXPECT_EQ(Missing(ranking), c.removed) << c.name;
  }
}

TEST(PickDigits, CountsPerPositionInRankingOrderWithMarks) {
  const DigitRanking ranking = {27, 3, 21, 14, 29, 20, 22, 5, 23};
  EXPECT_EQ(PickDigits(ranking, {0, 0, 3}), (std::vector<int>{27, 21, 29}));
  // The result is grouped by position, hundreds first, and keeps the ranking order within a group.
  // That is why 3 and 14 come before 27, although 27 ranks highest.
  EXPECT_EQ(PickDigits(ranking, {1, 1, 5}), (std::vector<int>{3, 14, 27, 21, 29, 20, 22}));
  // The ones digits picked are 7, 1, 9, 0 and 2 in that order. The first is the favourite, the
  // next two are rivals and the last two long shots. The grid is addressed by digit, then
  // position.
  const DigitMarkGrid marks = DigitMarks(PickDigits(ranking, {0, 0, 5}));
  EXPECT_EQ(marks[7][2], m::kMarkFavourite);
  EXPECT_EQ(marks[1][2], m::kMarkRival);
  EXPECT_EQ(marks[9][2], m::kMarkRival);
  EXPECT_EQ(marks[0][2], m::kMarkLongShot);
  EXPECT_EQ(marks[2][2], m::kMarkLongShot);
  // Index 23 is only the sixth ones digit in the ranking, so it is not picked. Index 3 ranks
  // second overall but no hundreds digits were asked for.
  EXPECT_EQ(marks[3][2], "");
  EXPECT_EQ(marks[3][0], "");
}

TEST(BeginDigitPrediction, RefusalsInOrderAndThePreviousDraw) {
  const AnalysedHistory history = NeutralHistory({{"100", "111"}, {"101", "222"}});
  struct Case {
    const char* draw;
    std::array<int32_t, 3> counts;
    ExclusionOptions options;
    std::optional<std::string> error;
    std::string previous;
  };
  // Several rows break two rules at once to fix which message wins: an empty draw comes before
  // missing counts, and missing counts come before a result already out. Counts outside their
  // range are refused even when the exclusion they belong to is switched off. For draw 105 no draw
  // 104 is stored, which matters only if the previous number is to be excluded.
  const std::vector<Case> cases = {
      {"", {0, 0, 0}, {}, m::kEnterThisDraw, ""},
      {"102", {0, 0, 0}, {}, m::kDecideDigitCount, ""},
      {"101", {1, 1, 1}, {}, m::kResultAlreadyOut, ""},
      {"10a", {1, 1, 1}, {}, m::kInvalidData, ""},
      {"102", {6, 1, 1}, {}, m::kInvalidData, ""},
      {"102", {-1, 1, 1}, {}, m::kInvalidData, ""},
      {"102", {1, 1, 1}, {.frequentCounts = {0, 3, 0}}, m::kInvalidData, ""},
      {"102", {1, 1, 1}, {.rareCounts = {0, 0, -1}}, m::kInvalidData, ""},
      {"102", {1, 1, 1}, {.excludePrevious = true}, std::nullopt, "222"},
      {"101", {0, 0, 0}, {}, m::kDecideDigitCount, ""},
      {"105", {1, 1, 1}, {.excludePrevious = true}, m::kNoPreviousDraw, ""},
      {"105", {1, 1, 1}, {}, std::nullopt, "222"},  // the latest draw stands in
  };
  for (const Case& c : cases) {
    const DigitPredictionStart start = BeginDigitPrediction(history, c.draw, c.options, c.counts);
    EXPECT_EQ(start.error, c.error) << c.draw;
    // The request is read only for accepted input. std::stoi would throw on the empty draw text of
    // the first case.
    if (!c.error) {
      EXPECT_EQ(start.request.previousWinning, c.previous) << c.draw;
      EXPECT_EQ(start.request.drawValue, std::stoi(c.draw)) << c.draw;
    }
  }
  const DrawHistory draws = fixtures::Draws({{"100", "111"}, {"101", "222"}, {"102", "333"}});
  // Draw 102 is itself stored and is the latest, yet the answer must be draw 101, not the last
  // entry.
  EXPECT_EQ(FindPreviousDraw(draws, 102).winning, "222");
  // The stored text must read as the number does: "0101" is not the draw before 102.
  const PreviousDraw padded =
      FindPreviousDraw(fixtures::Draws({{"0101", "222"}, {"103", "333"}}), 102);
  // Without a usable draw 101 the latest winning number, 333, is handed back, and this flag tells
  // the caller that it is only a substitute.
  EXPECT_FALSE(padded.stored);
  EXPECT_EQ(padded.winning, "333");
}

TEST(BeginDigitPrediction, RefusesWithoutDrawsOrStatistics) {
  const AnalysedHistory empty = NeutralHistory({});
  EXPECT_EQ(BeginDigitPrediction(empty, "1", {}, {1, 1, 1}).error, m::kNoDraws);
  // Has a draw but was never analysed, so the refusal for missing statistics is reached and not
  // the one for missing draws.
  AnalysedHistory unanalysed;
  unanalysed.draws = fixtures::Draws({{"1", "123"}});
  EXPECT_EQ(BeginDigitPrediction(unanalysed, "2", {}, {1, 1, 1}).error, m::kNoStatistics);
  // A stopped analysis holds no statistics either.
  Progress progress;
  StopFlag stop;
  stop.Request();
  const AnalysedHistory stopped = AnalyseHistory(unanalysed.draws, 0, progress, stop);
  EXPECT_EQ(BeginDigitPrediction(stopped, "2", {}, {1, 1, 1}).error, m::kNoStatistics);
}

TEST(PredictDigits, SameSeedSameProposalAndExclusionsHold) {
  const AnalysedHistory& history = RealHistory();
  const ExclusionOptions options{.excludePrevious = true,
                                 .excludeFrequent = true,
                                 .frequentCounts = {2, 2, 2},
                                 .excludeRare = true,
                                 .rareCounts = {2, 2, 2}};
  const DigitPredictionStart start =
      BeginDigitPrediction(history, NextDrawNumber(history), options, {5, 5, 5});
  ASSERT_FALSE(start.error);
  // Two engines are needed because drawing from one moves it on; the second run would then start
  // from a different state.
  RandomEngine a(3), b(3);
  Progress progress;
  const StopFlag stop;
  const DigitPredictionResult first = PredictDigits(history, start.request, a, progress, stop);
  const DigitPredictionResult second = PredictDigits(history, start.request, b, progress, stop);
  EXPECT_FALSE(first.stopped);
  EXPECT_EQ(first.predictedDigits, second.predictedDigits);
  // Each position loses one previous, two frequent and two rare digits, leaving 5 of 10. That is
  // exactly the number asked for, so every remaining digit is proposed.
  EXPECT_EQ(first.ranking.size(), 15u);  // 5 removed from each position
  EXPECT_EQ(first.predictedDigits.size(), 15u);
  for (int p = 0; p < 3; ++p) {
    // Turns the previous digit at this position into its index: with 334 these would be 3, 13 and
    // 24.
    const int previous = 10 * p + (LatestWinning(history)[p] - '0');
    EXPECT_EQ(std::count(first.ranking.begin(), first.ranking.end(), previous), 0);
  }
}

TEST(PredictDigits, AStopRequestedBeforehandStopsItWithNothingProposed) {
  const AnalysedHistory& history = RealHistory();
  const DigitPredictionStart start =
      BeginDigitPrediction(history, NextDrawNumber(history), {}, {5, 5, 5});
  ASSERT_FALSE(start.error);
  RandomEngine random(3);
  Progress progress;
  StopFlag stop;
  // Set before the call, so the run has to notice it without any help from timing or a second
  // thread.
  stop.Request();
  const DigitPredictionResult result =
      PredictDigits(history, start.request, random, progress, stop);
  EXPECT_TRUE(result.stopped);
  EXPECT_TRUE(result.predictedDigits.empty());
  // A stopped run must not hand over a partial ranking that could be taken for a finished one.
  EXPECT_TRUE(result.ranking.empty());
}

}  // namespace
}  // namespace plimora
