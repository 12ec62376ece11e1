/*
 * Tests how number patterns are proposed for the next draw and how a given list is cut down to its
 * best. Both jobs run in two steps: a Begin function checks the input and returns either an error
 * text or a request, and the request then goes to PredictPatterns or ExtractByPrediction together
 * with a Progress and a StopFlag. The thinning of candidates and the bonus from the previous draw
 * are also tested on their own. The helpers at the top let the tests write patterns as plain
 * integers.
 */
#include "core/prediction/pattern_prediction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/prediction/messages.h"
#include "prediction_fixtures.h"

namespace plimora {
namespace {

namespace m = msg::prediction;

// Key and FromKey are inverses for 0 to 999. Leading zeros vanish in the integer, so 7 stands for
// the pattern 0, 0, 7.
int Key(const Pattern3& p) { return p.hundreds * 100 + p.tens * 10 + p.ones; }
Pattern3 FromKey(int k) { return {k / 100, k / 10 % 10, k % 10}; }
// Keeps the leading zeros, giving "007" for 7. The casts are needed because '0' + int is an int,
// which a braced list of char won't narrow.
std::string Text(int k) {
  return {static_cast<char>('0' + k / 100), static_cast<char>('0' + k / 10 % 10),
          static_cast<char>('0' + k % 10)};
}

// In ascending order, so the pattern at index k has the key k.
PatternList3 AllPatterns() {
  PatternList3 list;
  for (int k = 0; k < 1000; ++k) list.push_back(FromKey(k));
  return list;
}

/// Draws 1, 2, ... with the given winning numbers, under neutral statistics.
AnalysedHistory Draws(const std::vector<int>& winning) {
  // Numbering starts at 1, so after n winning numbers the draw to predict is n + 1; the tests rely
  // on this when they pass "2" or "3".
  std::vector<std::pair<std::string, std::string>> draws;
  for (size_t i = 0; i < winning.size(); ++i)
    draws.emplace_back(std::to_string(i + 1), Text(winning[i]));
  return fixtures::NeutralHistory(draws);
}
// The span points into a history held by the static vector; one taken from a local history would
// dangle on return. Use it before the next call, as the tests do, because another push_back may
// move the kept histories.
std::span<const DrawRecord> Records(const std::vector<int>& winning) {
  static std::vector<AnalysedHistory> kept;  // the records outlive the call
  kept.push_back(Draws(winning));
  return kept.back().draws.records();
}

const AnalysedHistory& History() { return fixtures::RealHistory(); }
std::string Next() { return fixtures::NextDrawNumber(History()); }

TEST(ThinCandidates, RepeatsOfPastWinnersGoNewestFirstDownToFiveHundred) {
  // 600 different winners, the newest last; the 500 newest go, the 100 oldest stay.
  std::vector<int> winners;
  // 7 has no common factor with 1000, so the 600 values are all different. Without the bound,
  // removing them would leave 400 candidates; thinning stops after 500 removals, and what remains
  // is the 400 that never won plus the 100 oldest winners.
  for (int i = 0; i < 600; ++i) winners.push_back((i * 7) % 1000);
  PatternList3 candidates = AllPatterns();
  StopFlag stop;
  ASSERT_TRUE(ThinCandidates(candidates, Records(winners), stop));
  ASSERT_EQ(candidates.size(), kThinningBound);
  std::set<int> kept;
  for (const Pattern3& c : candidates) kept.insert(Key(c));
  for (int i = 0; i < 600; ++i) EXPECT_EQ(kept.count(winners[i]), i < 100 ? 1u : 0u) << i;
}

TEST(ThinCandidates, ThenPatternsSharingTwoPositionsInListOrder) {
  PatternList3 candidates = AllPatterns();
  // Reversed so that a list kept in its own order can be told from one sorted by number: the front
  // must still be 999.
  std::reverse(candidates.begin(), candidates.end());
  StopFlag stop;
  // One past draw: itself and its 27 two-position neighbours go.
  ASSERT_TRUE(ThinCandidates(candidates, Records({123}), stop));
  // Each of the three positions can take 9 other digits while the other two match, so 3 * 9 = 27
  // neighbours go along with 123 itself. The 972 left are above the bound, but there is no further
  // draw to thin by.
  EXPECT_EQ(candidates.size(), 1000u - 28u);
  std::set<int> kept;
  for (const Pattern3& c : candidates) kept.insert(Key(c));
  // 124, 193 and 723 each differ from 123 in a single position. Below, 132 stays although it has
  // the same digits, because only its hundreds digit is in the same place.
  for (int gone : {123, 124, 193, 723}) EXPECT_EQ(kept.count(gone), 0u) << gone;
  for (int stays : {145, 132, 456}) EXPECT_EQ(kept.count(stays), 1u) << stays;
  EXPECT_EQ(Key(candidates.front()), 999);  // list order kept

  // Phase 2 stops the moment 500 remain, taking the earlier candidates of the list first.
  std::vector<int> many;
  // The 40 winners are all different, so removing them leaves 960, and the rest down to 500 must
  // come from the second phase.
  for (int i = 0; i < 40; ++i) many.push_back((i * 37) % 1000);
  PatternList3 all = AllPatterns();
  ASSERT_TRUE(ThinCandidates(all, Records(many), stop));
  EXPECT_EQ(all.size(), kThinningBound);
}

TEST(ThinCandidates, LeavesFiveHundredOrFewerUntouched) {
  // Six digits per position: 216 candidates, some of them past winners.
  PatternList3 candidates;
  // 6 * 6 * 6 = 216 is already below the bound. All five winners passed in below use digits under
  // 6 and so are in the list, yet neither the contents nor the order may change.
  for (int h = 0; h < 6; ++h)
    for (int t = 0; t < 6; ++t)
      for (int o = 0; o < 6; ++o) candidates.push_back({h, t, o});
  const PatternList3 before = candidates;
  StopFlag stop;
  ASSERT_TRUE(ThinCandidates(candidates, Records({0, 12, 345, 555, 123}), stop));
  EXPECT_EQ(candidates, before);
}

// The bonus counts pairs of equal digits, whatever their position, and is given only for exactly
// one pair. Against 123, 451 shares just the 1 and gets 6, while 511 meets that 1 twice, which
// makes two pairs and gives 0.
TEST(PreviousDrawBonus, ExactlyOneSharedDigit) {
  struct Case {
    int pattern;
    int bonus;
  };
  for (const Case c : {Case{145, 6}, Case{456, 0}, Case{132, 0}, Case{113, 0}, Case{451, 6},
                       Case{511, 0}, Case{999, 0}}) {
    EXPECT_EQ(PreviousDrawBonus(FromKey(c.pattern), "123"), c.bonus) << c.pattern;
  }
  EXPECT_EQ(PreviousDrawBonus(FromKey(145), "1"), 6);  // a short text shares what it has
  EXPECT_EQ(PreviousDrawBonus(FromKey(1), "112"), 0);  // 0,0,1 against 1,1,2: two pairs
}

// Runs both steps for the draw after the latest one in db. Every call starts a new engine from the
// seed, so equal arguments can be expected to give equal results.
PatternPredictionResult Predict(const AnalysedHistory& db, int32_t count, int32_t bet,
                                const ExclusionOptions& options = {}, uint64_t seed = 1) {
  const PatternPredictionStart start =
      BeginPatternPrediction(db, fixtures::NextDrawNumber(db), options, count, bet);
  // The message is evaluated only when the check fails, that is when error holds a text, so the
  // dereference is valid. An ASSERT can't be used in a function that returns a value.
  EXPECT_FALSE(start.error) << *start.error;
  RandomEngine random(seed);
  Progress progress;
  StopFlag stop;
  return PredictPatterns(db, start.request, random, progress, stop);
}

TEST(PredictPatterns, BestScoresFirstAndReproducibleBySeed) {
  const PatternPredictionResult a = Predict(History(), 20, BET_STRAIGHT);
  const PatternPredictionResult b = Predict(History(), 20, BET_STRAIGHT);
  ASSERT_EQ(a.predicted.patterns.size(), 20u);
  EXPECT_EQ(a.predicted.patterns, b.predicted.patterns);
  EXPECT_TRUE(
      std::is_sorted(a.predicted.scores.begin(), a.predicted.scores.end(), std::greater<>()));
  const std::string previous = fixtures::LatestWinning(History());
  for (size_t i = 0; i < 20; ++i) {
    const Pattern3& p = a.predicted.patterns[i];
    // The score table has ten entries per position: hundreds at 0 to 9, tens at 10 to 19, ones at
    // 20 to 29. Pattern 145 thus scores scores[1] + scores[14] + scores[25], plus 6 if the
    // previous winning number was 123.
    EXPECT_EQ(a.predicted.scores[i], a.scores[p.hundreds] + a.scores[10 + p.tens] +
                                         a.scores[20 + p.ones] + PreviousDrawBonus(p, previous));
  }
}

TEST(PredictPatterns, ExclusionsLeaveFewerCandidatesThanWanted) {
  // 1 + 2 + 2 digits excluded per position: 125 candidates, 100 proposed.
  const ExclusionOptions options{.excludePrevious = true,
                                 .excludeFrequent = true,
                                 .frequentCounts = {2, 2, 2},
                                 .excludeRare = true,
                                 .rareCounts = {2, 2, 2}};
  const PatternPredictionResult r = Predict(History(), 100, BET_STRAIGHT, options);
  ASSERT_EQ(r.predicted.patterns.size(), 100u);
  // The entries of ranking carry the same offsets as the score table, so a tens digit 3 is looked
  // up as 13. A digit may be excluded at one position and allowed at another.
  std::set<int> allowed(r.ranking.begin(), r.ranking.end());
  for (const Pattern3& p : r.predicted.patterns) {
    EXPECT_TRUE(allowed.count(p.hundreds) && allowed.count(10 + p.tens) &&
                allowed.count(20 + p.ones));
  }
}

// A box bet wins in any order, so patterns with the same digits must score alike. The sorted
// digits serve as the key: 314 and 143 both become "134".
TEST(PredictPatterns, BoxDropsAllSameAndScoresEveryOrderAlike) {
  const PatternPredictionResult box = Predict(History(), 100, BET_BOX);
  ASSERT_EQ(box.predicted.patterns.size(), 100u);
  std::map<std::string, int32_t> scoreOfDigits;
  int permutations = 0;
  for (size_t i = 0; i < 100; ++i) {
    const Pattern3& p = box.predicted.patterns[i];
    EXPECT_FALSE(p.hundreds == p.tens && p.tens == p.ones) << Key(p);
    std::string digits = Text(Key(p));
    std::sort(digits.begin(), digits.end());
    // emplace doesn't overwrite an existing entry, so the first score seen for a set of digits
    // remains the one that later orders are compared with.
    const auto [it, inserted] = scoreOfDigits.emplace(digits, box.predicted.scores[i]);
    if (!inserted) {
      EXPECT_EQ(it->second, box.predicted.scores[i]) << Key(p);
      ++permutations;
    }
  }
  // Without at least one repeated set of digits the comparison above would never run and the test
  // would prove nothing.
  EXPECT_GT(permutations, 0);
}

TEST(PredictPatterns, StraightMayProposeAllSame) {
  // Digit 7 favoured at every position; every other rule neutral.
  AnalysedHistory db = Draws({7, 999});
  // Rate, all and double points: 12 for digit 7 at each position, more than any bonus adds.
  for (int p = 0; p < 3; ++p) {
    db.statistics.occurrenceRates[10 * p + 7] = 5.0;
    db.statistics.allRates[10 * p + 7] = 1.0;
    db.statistics.doubleRates[10 * p + 7] = 30.0;
  }
  // 777 collects 3 * 12 = 36 points and no bonus from the previous 999. A pattern such as 779
  // gains the bonus of 6 but loses 12 at one position, ending at 30.
  EXPECT_EQ(Key(Predict(db, 1, BET_STRAIGHT).predicted.patterns.at(0)), 777);
  EXPECT_NE(Key(Predict(db, 1, BET_SET).predicted.patterns.at(0)), 777);
}

// The stop is requested before the run, and the result must be marked as stopped and hold no
// patterns.
TEST(PredictPatterns, AStopEndsWithAnEmptyProposal) {
  const PatternPredictionStart start =
      BeginPatternPrediction(History(), Next(), {}, 20, BET_STRAIGHT);
  RandomEngine random(1);
  Progress progress;
  StopFlag stop;
  stop.Request();
  const PatternPredictionResult r =
      PredictPatterns(History(), start.request, random, progress, stop);
  EXPECT_TRUE(r.stopped);
  EXPECT_TRUE(r.predicted.patterns.empty());
}

// The order of the checks decides which message appears when several things are wrong: an empty
// draw number with a count of 0 asks for the draw first. A count of 0 has its own message, while
// -1 and 101 are invalid data. Draw 4 is refused because draw 3 isn't in the history and
// excludePrevious needs it.
TEST(BeginPatternPrediction, RefusalsInOrder) {
  AnalysedHistory db = Draws({111, 222});
  ResetStatistics(db.statistics);
  struct Case {
    const char* draw;
    int32_t count;
    ExclusionOptions options;
    std::optional<std::string> error;
  };
  const std::vector<Case> cases = {
      {"", 0, {}, m::kEnterThisDraw},
      {"3", 0, {}, m::kDecidePatternCount},
      {"2", 5, {}, m::kResultAlreadyOut},
      {"3", 101, {}, m::kInvalidData},
      {"3", -1, {}, m::kInvalidData},
      {"3", 5, {.rareCounts = {3, 0, 0}}, m::kInvalidData},
      {"4", 5, {.excludePrevious = true}, m::kNoPreviousDraw},
      {"3", 100, {.excludePrevious = true}, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BeginPatternPrediction(db, c.draw, c.options, c.count, BET_BOX).error, c.error)
        << c.draw << " " << c.count;
  }
}

// The count must be smaller than the list: 9 of 10 is accepted, 10 of 10 is refused. A count of 0
// is reported separately as not yet decided.
TEST(PredictionExtraction, KeepsTheBestAndOnlyShortensTheList) {
  const AnalysedHistory& db = History();
  PatternList3 list;
  for (int k = 0; k < 1000; k += 10) list.push_back(FromKey(k));  // 100 patterns
  struct Case {
    int32_t count;
    size_t listLength;
    std::optional<std::string> error;
  };
  for (const Case& c :
       {Case{10, 10, m::kInvalidData}, Case{9, 10, std::nullopt}, Case{1, 0, m::kInvalidData},
        Case{1, 1, m::kInvalidData}, Case{0, 10, m::kDecideExtractCount}}) {
    const PatternList3 part(list.begin(), list.begin() + static_cast<long>(c.listLength));
    EXPECT_EQ(BeginPredictionExtraction(db, Next(), c.count, BET_STRAIGHT, part).error, c.error)
        << c.count << " of " << c.listLength;
  }
  EXPECT_EQ(BeginPredictionExtraction(db, "7000", 5, BET_STRAIGHT, list).error,
            m::kEnterThisDrawAgain);

  // 100 -> 50 -> 20, each on the previous result, best first.
  Progress progress;
  const StopFlag stop;
  PatternList3 working = list;
  for (int32_t count : {50, 20}) {
    const PredictionExtractionStart start =
        BeginPredictionExtraction(db, Next(), count, BET_STRAIGHT, working);
    ASSERT_FALSE(start.error);
    const PredictionExtractionResult r = ExtractByPrediction(db, start.request, progress, stop);
    EXPECT_FALSE(r.stopped);
    ASSERT_EQ(r.kept.patterns.size(), static_cast<size_t>(count));
    EXPECT_TRUE(std::is_sorted(r.kept.scores.begin(), r.kept.scores.end(), std::greater<>()));
    // Each kept pattern must come from the list passed in, so extraction selects and never adds.
    // The result then becomes the input of the next round.
    for (const Pattern3& p : r.kept.patterns) {
      EXPECT_NE(std::find(working.begin(), working.end(), p), working.end());
    }
    working = r.kept.patterns;
  }
}

// Three patterns allow a count of 2, but dropping 555 and 777 leaves only 123. A result shorter
// than the count asked for is therefore valid.
TEST(PredictionExtraction, AllSameDroppedExceptForStraight) {
  const AnalysedHistory& db = History();
  const PatternList3 list = {FromKey(555), FromKey(123), FromKey(777)};
  Progress progress;
  const StopFlag stop;
  for (int32_t bet : {BET_STRAIGHT, BET_BOX, BET_SET, BET_MINI}) {
    const PredictionExtractionStart start = BeginPredictionExtraction(db, Next(), 2, bet, list);
    ASSERT_FALSE(start.error);
    const PatternList3 kept = ExtractByPrediction(db, start.request, progress, stop).kept.patterns;
    if (bet == BET_STRAIGHT) {
      EXPECT_EQ(kept.size(), 2u);
    } else {
      EXPECT_EQ(kept, PatternList3{FromKey(123)}) << bet;
    }
  }
}

// None of the four patterns contains a 9, so the previous draw 999 gives no bonus, and under
// neutral statistics all scores are equal. The first three must stay in list order, and 456 falls
// out only because it is last.
TEST(PredictionExtraction, EqualScoresKeepListOrder) {
  const AnalysedHistory db = Draws({999});
  const PatternList3 list = {FromKey(321), FromKey(123), FromKey(213), FromKey(456)};
  const PredictionExtractionStart start = BeginPredictionExtraction(db, "2", 3, BET_STRAIGHT, list);
  ASSERT_FALSE(start.error);
  Progress progress;
  StopFlag stop;
  EXPECT_EQ(ExtractByPrediction(db, start.request, progress, stop).kept.patterns,
            (PatternList3{FromKey(321), FromKey(123), FromKey(213)}));
  // Requested only after the normal run, since the same flag and request are used again here.
  stop.Request();
  const PredictionExtractionResult stopped = ExtractByPrediction(db, start.request, progress, stop);
  EXPECT_TRUE(stopped.stopped);
  EXPECT_TRUE(stopped.kept.patterns.empty());
}

}  // namespace
}  // namespace plimora
