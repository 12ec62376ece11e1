/*
 * Checks the way from ticked digits to a list of number patterns, along with the rules that adjust
 * options and selections around it. A selection is an array of flags, ten for each position with
 * the hundreds first. Most tests go through Generate, which forces the options, seeds the random
 * engine and calls GeneratePatterns. Results are held against worked-out counts and against
 * LiteralGenerate, a slow reference that must draw the same random numbers in the same order to
 * end with the same list.
 */
#include "core/workbench/generation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/workbench/messages.h"

namespace plimora {
namespace {

// Starts from all zeros, so an empty list leaves its position without a digit. Order does not
// matter: Select({0, 9}, {3}, {5, 1}) sets the flags LiteralGenerate reads at 0, 9, 13, 21 and 25.
DigitSelection Select(std::initializer_list<int> hundreds, std::initializer_list<int> tens,
                      std::initializer_list<int> ones) {
  DigitSelection s{};
  for (int d : hundreds) s[SelectionIndex(0, d)] = 1;
  for (int d : tens) s[SelectionIndex(1, d)] = 1;
  for (int d : ones) s[SelectionIndex(2, d)] = 1;
  return s;
}

// Gives 10 x 10 x 10 = 1000 candidates before any reduction or filter, or 100 pairs under the mini
// bet.
DigitSelection AllDigits() {
  DigitSelection s{};
  s.fill(1);
  return s;
}

// Takes options as a user would tick them and forces them by bet type here. Every call gets its
// own engine, progress and stop flag, so equal arguments give equal results, and stop is not
// requested.
GenerationResult Generate(const DigitSelection& selection, GenerationOptions options,
                          uint64_t seed = 1, int32_t previousCountBefore = 0) {
  RandomEngine random(seed);
  Progress progress;
  StopFlag stop;
  return GeneratePatterns({selection, ForceOptions(options), previousCountBefore}, random, progress,
                          stop);
}

// Orderings of the same digits share one text, for example 321 and 213 both give 123.
std::string SortedKeyText(const Pattern3& p) {
  std::string key = PatternKey(p);
  std::sort(key.begin(), key.end());
  return key;
}

// The reduction and filters done literally, one removal at a time with index-preserving passes
// and string keys, as an independent reference for the generator's compacted passes.
struct LiteralResult {
  PatternList3 patterns;
  // Candidates before reduction. For box and set bets the triples the filter removed are taken off
  // again.
  int32_t countBefore = 0;
};

// Removes every other ordering of pick and keeps pick itself. With 123, 132, 213 and pick 123, the
// first pass erases 132 and steps over 213, which moved into its place. The second pass erases
// 213, and the third finds nothing and ends the loop.
void LiteralRemovalPasses(PatternList3& list, const std::string& pick) {
  bool removed = true;
  while (removed && !list.empty()) {
    removed = false;
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string key = PatternKey(list[i]);
      if (SameCombination(pick, key) && key != pick) {
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        removed = true;  // the index moves on: the element that moved up waits for the next pass
      }
    }
  }
}

// Expects options that are already forced, because it applies them as given. Only 3-digit bets are
// covered; there is no branch for mini pairs.
LiteralResult LiteralGenerate(const DigitSelection& selection, const GenerationOptions& options,
                              uint64_t seed) {
  RandomEngine random(seed);
  LiteralResult r;
  PatternList3& list = r.patterns;
  // With hundreds outermost the candidates come out in ascending order, and erasing never disturbs
  // that order.
  for (int h = 0; h <= 9; ++h) {
    for (int t = 0; t <= 9; ++t) {
      for (int o = 0; o <= 9; ++o) {
        if (selection[h] && selection[10 + t] && selection[20 + o]) list.push_back({h, t, o});
      }
    }
  }
  r.countBefore = static_cast<int32_t>(list.size());
  if (options.kReduceBox || options.kReduceSet) {
    // Misses add up over the whole loop and are not reset by a successful pick, so it ends at the
    // 100th pick that removed nothing. Every turn uses one random number, which ties the generator
    // to the same number of draws.
    for (int misses = 0; misses < 100 && !list.empty();) {
      const size_t before = list.size();
      // The list size at this moment is the divisor, so an earlier removal changes what a later
      // draw picks.
      LiteralRemovalPasses(list, PatternKey(list[NextRandom(random) % list.size()]));
      if (list.size() == before) ++misses;
    }
    // Clears up what the random picks missed, leaving one ordering per combination. A removal can
    // shift the list under i and make the sweep step over an element, so sweeps repeat until one
    // leaves the size unchanged.
    for (bool removed = true; removed;) {
      const size_t before = list.size();
      for (size_t i = 0; i < list.size(); ++i) LiteralRemovalPasses(list, PatternKey(list[i]));
      removed = list.size() != before;
    }
  }
  int32_t allRemoved = 0;
  // The filters run after the reduction, so they see only the surviving orderings.
  for (bool removed = true; removed;) {
    removed = false;
    for (size_t i = 0; i < list.size(); ++i) {
      const NumberKind kind = NumberClass(PatternKey(list[i]));
      if (kind == NumberKind::All && options.excludeAll) {
        // The pass goes on after a triple, and the element that moved up is stepped over. The
        // outer loop runs again after any removal, so it is still examined.
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        ++allRemoved;
        removed = true;
      } else if ((kind == NumberKind::Double && options.excludeDouble) ||
                 (kind == NumberKind::Single && options.excludeSingle)) {
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        removed = true;
        // A double or single ends the pass, and the next one starts from the first element.
        break;
      }
    }
  }
  // For the full selection a box or set bet drops from 1000 to 990, as ten triples go. A straight
  // bet keeps 1000 even when its triples are excluded.
  if (options.betType == BET_BOX || options.betType == BET_SET) r.countBefore -= allRemoved;
  return r;
}

TEST(GeneratePatternsTest, FullSelectionCounts) {
  struct Case {
    GenerationOptions options;
    size_t count;
    int32_t countBefore;
  };
  // The 1000 numbers are 10 triples, 270 doubles and 720 singles. Without triples 990 remain.
  // Reduction leaves 120 single combinations (720 / 6) and 90 double ones (270 / 3), together 210,
  // so excluding doubles gives 120 and excluding singles gives 90. Neither reduction nor those two
  // filters change countBefore.
  const Case cases[] = {
      {{.betType = BET_STRAIGHT}, 1000, 1000},
      {{.betType = BET_BOX}, 990, 990},  // exclude all is forced
      {{.betType = BET_SET}, 990, 990},
      {{.betType = BET_BOX, .kReduceBox = true}, 210, 990},
      {{.betType = BET_SET, .kReduceSet = true}, 210, 990},
      {{.betType = BET_SET, .kReduceSet = true, .excludeDouble = true}, 120, 990},
      {{.betType = BET_BOX, .kReduceBox = true, .excludeSingle = true}, 90, 990},
      {{.betType = BET_STRAIGHT, .excludeAll = true}, 990, 1000},  // straight keeps its count
      {{.betType = BET_STRAIGHT, .excludeAll = true, .excludeDouble = true, .excludeSingle = true},
       0,
       1000},
      // The K option of the other bet type is forced off.
      {{.betType = BET_STRAIGHT, .kReduceBox = true, .kReduceSet = true}, 1000, 1000},
      {{.betType = BET_BOX, .kReduceSet = true}, 990, 990},
  };
  for (const Case& c : cases) {
    const GenerationResult r = Generate(AllDigits(), c.options);
    EXPECT_FALSE(r.stopped);
    EXPECT_EQ(r.patterns.size(), c.count) << "bet " << c.options.betType;
    EXPECT_EQ(r.countBefore, c.countBefore) << "bet " << c.options.betType;
    EXPECT_TRUE(r.miniPatterns.empty());
  }
}

TEST(GeneratePatternsTest, StraightListsCandidatesInAscendingOrder) {
  // The ones are given as 5, 1 but must come out as 1, 5.
  const GenerationResult r = Generate(Select({0, 9}, {3}, {5, 1}), {.betType = BET_STRAIGHT});
  EXPECT_EQ(r.patterns, (PatternList3{{0, 3, 1}, {0, 3, 5}, {9, 3, 1}, {9, 3, 5}}));
  // In the full list the index equals the number itself, so entry 457 is 4, 5, 7. This also shows
  // that default options leave the list whole.
  EXPECT_EQ(Generate(AllDigits(), {}).patterns[457], (Pattern3{4, 5, 7}));
}

TEST(GeneratePatternsTest, KReductionKeepsOneOrderingOfEveryCombination) {
  for (uint64_t seed : {1u, 2u, 3u, 99u}) {
    const GenerationResult r =
        Generate(AllDigits(), {.betType = BET_BOX, .kReduceBox = true}, seed);
    std::set<std::string> combinations;
    int singles = 0;
    for (const Pattern3& p : r.patterns) {
      // insert reports false for a combination seen before, so two surviving orderings of the same
      // digits fail here.
      EXPECT_TRUE(combinations.insert(SortedKeyText(p)).second) << PatternKey(p);
      singles += NumberClass(PatternKey(p)) == NumberKind::Single ? 1 : 0;
    }
    // 120 singles out of 210 leave 90 doubles. Triples are gone because a box bet excludes them.
    EXPECT_EQ(singles, 120);
    EXPECT_EQ(combinations.size(), 210u);
    // Survivors keep the candidates' ascending order.
    EXPECT_TRUE(std::is_sorted(
        r.patterns.begin(), r.patterns.end(),
        [](const Pattern3& a, const Pattern3& b) { return PatternKey(a) < PatternKey(b); }));
  }
}

TEST(GeneratePatternsTest, KReductionSurvivorsDependOnTheRandomPicks) {
  // Each key has three characters, so the joined keys are equal only for equal lists.
  std::set<std::string> outcomes;
  for (uint64_t seed = 1; seed <= 5; ++seed) {
    std::string keys;
    // The loop refers to a member of the returned temporary, which keeps the whole result alive
    // until the loop ends.
    for (const Pattern3& p :
         Generate(AllDigits(), {.betType = BET_SET, .kReduceSet = true}, seed).patterns) {
      keys += PatternKey(p);
    }
    outcomes.insert(keys);
  }
  EXPECT_EQ(outcomes.size(), 5u);
  // The same seed gives the same list.
  EXPECT_EQ(Generate(AllDigits(), {.betType = BET_BOX, .kReduceBox = true}, 42).patterns,
            Generate(AllDigits(), {.betType = BET_BOX, .kReduceBox = true}, 42).patterns);
}

TEST(GeneratePatternsTest, MatchesLiteralOneAtATimeRemoval) {
  struct Case {
    DigitSelection selection;
    GenerationOptions options;
  };
  // Covers full and partial selections, with and without reduction. The lone 777 is an edge case:
  // no pick can remove anything, so the reference stops after 100 misses, then the forced triple
  // filter empties the list and countBefore goes from 1 to 0.
  const Case cases[] = {
      {AllDigits(), {.betType = BET_BOX, .kReduceBox = true}},
      {AllDigits(), {.betType = BET_SET, .kReduceSet = true, .excludeSingle = true}},
      {AllDigits(), {.betType = BET_STRAIGHT, .excludeAll = true, .excludeDouble = true}},
      {AllDigits(), {.betType = BET_STRAIGHT, .excludeSingle = true}},
      {Select({1, 2, 3}, {1, 2, 3}, {1, 2, 3}), {.betType = BET_BOX, .kReduceBox = true}},
      {Select({0, 1}, {0, 1, 5, 9}, {1, 9}), {.betType = BET_SET, .kReduceSet = true}},
      {Select({7}, {7}, {7}), {.betType = BET_BOX, .kReduceBox = true}},
      {Select({2, 4, 6, 8}, {1, 2, 3, 4, 5, 6}, {0, 2, 4, 6, 8}),
       {.betType = BET_BOX, .kReduceBox = true, .excludeDouble = true}},
  };
  for (const Case& c : cases) {
    const GenerationOptions forced = ForceOptions(c.options);
    for (uint64_t seed : {5u, 17u, 2024u}) {
      // The reference gets the forced options, while Generate forces the ticked ones itself, so
      // both work under the same rules.
      const LiteralResult expected = LiteralGenerate(c.selection, forced, seed);
      const GenerationResult r = Generate(c.selection, c.options, seed);
      // The lists must match in content and order, so a single extra or missing random draw would
      // normally show up here.
      EXPECT_EQ(r.patterns, expected.patterns) << "bet " << forced.betType << " seed " << seed;
      EXPECT_EQ(r.countBefore, expected.countBefore);
    }
  }
}

TEST(GeneratePatternsTest, MiniPairsAndFilters) {
  // Two tens and two ones give the four pairs 12, 13, 22 and 23, of which only 22 is a double. The
  // count before stays 4 whichever filter applies.
  const DigitSelection selection = Select({}, {1, 2}, {2, 3});
  struct Case {
    GenerationOptions options;
    PatternList2 expected;
  };
  const Case cases[] = {
      {{.betType = BET_MINI}, {{1, 2}, {1, 3}, {2, 2}, {2, 3}}},
      {{.betType = BET_MINI, .excludeDouble = true}, {{1, 2}, {1, 3}, {2, 3}}},
      {{.betType = BET_MINI, .excludeSingle = true}, {{2, 2}}},
      // Exclude all and K reduction do not exist for the mini bet.
      {{.betType = BET_MINI, .kReduceBox = true, .excludeAll = true},
       {{1, 2}, {1, 3}, {2, 2}, {2, 3}}},
  };
  for (const Case& c : cases) {
    const GenerationResult r = Generate(selection, c.options);
    EXPECT_EQ(r.miniPatterns, c.expected);
    EXPECT_TRUE(r.patterns.empty());
    EXPECT_EQ(r.countBefore, 4);
  }
  // Hundreds are ignored under the mini bet.
  EXPECT_EQ(Generate(AllDigits(), {.betType = BET_MINI}).miniPatterns.size(), 100u);
}

TEST(GeneratePatternsTest, AddModeAddsThePreviousCountBefore) {
  // The last argument is the previous count: 1000 new candidates on top of 1000 give 2000. The box
  // bet adds its 990, and the mini case adds 2 pairs to 7.
  EXPECT_EQ(Generate(AllDigits(), {.betType = BET_STRAIGHT, .addMode = true}, 1, 1000).countBefore,
            2000);
  EXPECT_EQ(Generate(AllDigits(), {.betType = BET_BOX, .addMode = true}, 1, 990).countBefore, 1980);
  EXPECT_EQ(
      Generate(Select({}, {1}, {2, 3}), {.betType = BET_MINI, .addMode = true}, 1, 7).countBefore,
      9);
  // Outside add mode the previous count plays no part.
  EXPECT_EQ(Generate(AllDigits(), {.betType = BET_STRAIGHT}, 1, 1000).countBefore, 1000);
  // A previous count from a document near the 32-bit limit stops there instead of wrapping.
  for (int32_t bet : {BET_STRAIGHT, BET_BOX, BET_MINI}) {
    // Only 5 is left below the limit, while these bets add 1000, 990 and 100, so each sum would
    // leave the 32-bit range.
    EXPECT_EQ(
        Generate(AllDigits(), {.betType = bet, .addMode = true}, 1, INT32_MAX - 5).countBefore,
        INT32_MAX)
        << bet;
  }
}

TEST(GeneratePatternsTest, StopBeforeStartReturnsNothing) {
  for (int32_t bet : {BET_STRAIGHT, BET_BOX, BET_MINI}) {
    RandomEngine random(1);
    Progress progress;
    StopFlag stop;
    // Requested before the call, so even the first candidates must not appear in the result, and
    // stopped tells this apart from a selection that simply gives nothing.
    stop.Request();
    const GenerationResult r = GeneratePatterns(
        {AllDigits(), ForceOptions({.betType = bet, .kReduceBox = true, .excludeDouble = true})},
        random, progress, stop);
    EXPECT_TRUE(r.stopped) << bet;
    EXPECT_TRUE(r.patterns.empty());
    EXPECT_TRUE(r.miniPatterns.empty());
  }
}

TEST(ForceOptionsTest, ByBetType) {
  const GenerationOptions everything{.kReduceBox = true,
                                     .kReduceSet = true,
                                     .excludeAll = true,
                                     .excludeDouble = true,
                                     .excludeSingle = true,
                                     .addMode = true};
  struct Case {
    int32_t bet;
    bool ticked;  // K box, K set and exclude all as ticked
    bool kBox, kSet, excludeAll;
  };
  // Exclude all follows the tick for straight, is on for box and set even when unticked, and is
  // off for mini. Each K option survives only under its own bet type and is not switched on by
  // itself.
  const Case cases[] = {
      {BET_STRAIGHT, true, false, false, true}, {BET_STRAIGHT, false, false, false, false},
      {BET_BOX, true, true, false, true},       {BET_BOX, false, false, false, true},
      {BET_SET, true, false, true, true},       {BET_SET, false, false, false, true},
      {BET_MINI, true, false, false, false},    {BET_MINI, false, false, false, false},
  };
  for (const Case& c : cases) {
    GenerationOptions ticked = everything;
    ticked.betType = c.bet;
    // Only these three follow the case. Double, single and add mode stay on from the common start.
    ticked.kReduceBox = ticked.kReduceSet = ticked.excludeAll = c.ticked;
    const GenerationOptions forced = ForceOptions(ticked);
    EXPECT_EQ(forced.betType, c.bet);
    EXPECT_EQ(forced.kReduceBox, c.kBox) << c.bet << ' ' << c.ticked;
    EXPECT_EQ(forced.kReduceSet, c.kSet) << c.bet << ' ' << c.ticked;
    EXPECT_EQ(forced.excludeAll, c.excludeAll) << c.bet << ' ' << c.ticked;
    // Double, single and add mode stay as ticked.
    EXPECT_TRUE(forced.excludeDouble && forced.excludeSingle && forced.addMode);
  }
}

TEST(CheckSelectionTest, EveryNeededPositionHasADigit) {
  struct Case {
    DigitSelection selection;
    int32_t bet;
    bool ok;
  };
  // The mini bet needs tens and ones only, so a selection without hundreds passes there and is
  // refused for a box bet.
  const Case cases[] = {
      {Select({1}, {2}, {3}), BET_STRAIGHT, true}, {Select({}, {2}, {3}), BET_BOX, false},
      {Select({1}, {}, {3}), BET_SET, false},      {Select({1}, {2}, {}), BET_STRAIGHT, false},
      {DigitSelection{}, BET_STRAIGHT, false},     {Select({}, {2}, {3}), BET_MINI, true},
      {Select({1}, {}, {3}), BET_MINI, false},     {Select({1}, {2}, {}), BET_MINI, false},
  };
  for (const Case& c : cases) {
    // A copy, because CheckSelection takes the selection by reference and may change it.
    DigitSelection selection = c.selection;
    const auto error = CheckSelection(selection, c.bet);
    if (c.ok) {
      EXPECT_FALSE(error) << c.bet;
    } else {
      EXPECT_EQ(error, msg::kDigitsNotSelected) << c.bet;
    }
  }
}

TEST(CheckSelectionTest, MiniClearsHundredsEvenWhenRefused) {
  // The first selection is accepted and the second is refused for lack of tens. Both must lose
  // their hundreds.
  for (const DigitSelection& given : {AllDigits(), Select({1, 2}, {}, {3})}) {
    DigitSelection selection = given;
    CheckSelection(selection, BET_MINI);
    // Indexes below 10 are the hundreds; the tens and ones must keep what was given.
    for (int i = 0; i < kSelectionSize; ++i) EXPECT_EQ(selection[i], i < 10 ? 0 : given[i]) << i;
  }
  DigitSelection box = AllDigits();
  EXPECT_FALSE(CheckSelection(box, BET_BOX));
  EXPECT_EQ(box, AllDigits());
}

int TickedCount(const DigitSelection& s, int position) {
  int n = 0;
  for (int d = 0; d <= 9; ++d) n += s[SelectionIndex(position, d)] != 0 ? 1 : 0;
  return n;
}

TEST(RandomDigitSelectionTest, TicksOrUnticksUntilTheCount) {
  RandomEngine random(3);
  DigitSelection s = Select({4, 8}, {1}, {});
  // Two digits are ticked and three are wanted, so exactly one is added.
  RandomDigitSelection(s, 0, 3, random);
  EXPECT_EQ(TickedCount(s, 0), 3);
  EXPECT_TRUE(s[SelectionIndex(0, 4)] && s[SelectionIndex(0, 8)]);  // ticked ones stay
  EXPECT_EQ(TickedCount(s, 1), 1);                                  // other positions untouched

  DigitSelection many = AllDigits();
  // Here the count goes down, from ten ticked digits to four. The call after it shows that 0 is a
  // valid count and clears the position.
  RandomDigitSelection(many, 2, 4, random);
  EXPECT_EQ(TickedCount(many, 2), 4);
  RandomDigitSelection(many, 2, 0, random);
  EXPECT_EQ(TickedCount(many, 2), 0);
  EXPECT_EQ(TickedCount(many, 0), 10);

  // Draws differ from seed to seed.
  std::set<DigitSelection> outcomes;
  // There are 45 ways to tick two of ten digits, so two seeds may agree by chance. The check asks
  // only that not all six do.
  for (uint64_t seed = 1; seed <= 6; ++seed) {
    RandomEngine r(seed);
    DigitSelection t{};
    RandomDigitSelection(t, 1, 2, r);
    outcomes.insert(t);
  }
  EXPECT_GT(outcomes.size(), 1u);
}

TEST(RandomDigitSelectionTest, CountOutsideRangeChangesNothing) {
  RandomEngine random(3);
  const DigitSelection given = Select({4}, {1}, {2});
  // Ten would mean every digit, yet it is treated like -1 and leaves the selection as given.
  for (int count : {-1, 10}) {
    DigitSelection s = given;
    RandomDigitSelection(s, 0, count, random);
    EXPECT_EQ(s, given) << count;
  }
}

}  // namespace
}  // namespace plimora
