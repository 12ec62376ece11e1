/*
 * Checks the per-digit statistics of a draw history by working them out twice, once through
 * AnalyseHistory and once with a plain recomputation, and comparing the results table by table.
 * Random histories and an imported CSV take both routes, while the smaller tests pin numbers
 * worked out by hand. Digit tables are indexed 10 * position + digit, with position 0 for the
 * hundreds, 1 for the tens and 2 for the ones; mini tables are indexed by the last two digits.
 * Counting begins at a start index, but occurrence rates divide by the whole history and the
 * latest appearances are searched in all of it.
 */
#include "core/analysis/digit_statistics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <random>

#include "core/analysis/analysed_history.h"
#include "core/database/draw_csv.h"
#include "core/database/draw_database.h"

namespace plimora {
namespace {

// Two parallel lists: index i of both belongs to one record, so anything pushed to one must be
// pushed to the other.
struct Draws {
  std::vector<std::string> draws;
  std::vector<std::string> winnings;
};

Draws Make(std::vector<std::pair<int, std::string>> records) {
  Draws d;
  for (auto& [draw, winning] : records) {
    d.draws.push_back(std::to_string(draw));
    d.winnings.push_back(winning);
  }
  return d;
}

DigitStatistics Analyse(const Draws& d, size_t start) {
  Progress progress;
  const StopFlag stop;
  AnalysedHistory analysed =
      AnalyseHistory(DrawHistory(d.draws, d.winnings), start, progress, stop);
  // These checks run for each test that uses this helper, so a change to the progress value the
  // analysis ends on shows up throughout the file.
  EXPECT_EQ(progress.Get(), 70);
  EXPECT_FALSE(analysed.stopped);
  EXPECT_EQ(analysed.start, start);
  // A member of a local is not moved implicitly on return, so without std::move the tables would
  // be copied.
  return std::move(analysed.statistics);
}

// The statistics computed the slow way, step by step: one pass per position-digit pair and per
// ending, a gap ranking by insertion, and the best-3 search counting down from N / 5.
DigitStatistics Reference(const Draws& db, size_t s) {
  DigitStatistics r;
  // Entries the loops below never write, such as lastDraws for a digit that never appears, keep
  // the value set here.
  ResetStatistics(r);
  const size_t n = db.draws.size();
  // Indexes the text directly, so this reference suits only histories whose winning numbers all
  // have three digits. Malformed records are tested with fixed numbers instead.
  auto at = [&](size_t i, int p) { return db.winnings[i][p]; };
  auto draw = [&](size_t i) { return DrawValue(db.draws[i]); };
  for (int p = 0; p < 3; ++p) {
    for (int d = 0; d < 10; ++d) {
      const int k = 10 * p + d;
      const char c = static_cast<char>('0' + d);
      std::vector<int> list;
      // True only while the record just before, counted from s, showed the same digit at this
      // position. Starting at false means the record at s never counts as a repeat, even if the
      // one before it matches.
      bool repeat = false;
      for (size_t i = s; i < n; ++i) {
        if (at(i, p) != c) {
          repeat = false;
          continue;
        }
        ++r.occurrenceCounts[k];
        if (repeat) ++r.consecutiveCounts[k];
        repeat = true;
        // The digit is known to be at position p, so same is 1, 2 or 3. For 112 and digit 1 at the
        // hundreds it is 2, a double; for digit 2 at the ones it is 1, a single.
        const int same = (at(i, 0) == c) + (at(i, 1) == c) + (at(i, 2) == c);
        ++(same == 3 ? r.allCounts : same == 2 ? r.doubleCounts : r.singleCounts)[k];
        list.push_back(draw(i));
      }
      double sum = 0;
      int histogram[100] = {};
      for (size_t j = 1; j < list.size(); ++j) {
        sum += list[j] - list[j - 1];
        const int g = list[j] - list[j - 1];
        // Gaps outside 0 to 99 still count towards the mean but not the ranking. Draw numbers may
        // run backwards, and a negative gap would index before the array.
        if (g >= 0 && g <= 99) ++histogram[g];
      }
      r.periods[k] = list.size() >= 2 ? sum / static_cast<double>(list.size() - 1) : 0.0;
      // Each gap is inserted before the first one with a strictly smaller count, so equal counts
      // keep the smaller gap first. With gaps 3, 7 and 190 seen once each, the ranking begins 3,
      // 7, 0, 1, 2.
      std::vector<int> ranking{0};
      for (int g = 1; g < 100; ++g) {
        auto it = ranking.begin();
        while (it != ranking.end() && !(histogram[*it] < histogram[g])) ++it;
        ranking.insert(it, g);
      }
      for (int j = 0; j < 5; ++j) r.frequentGaps[k].gap[j] = ranking[j];
    }
  }
  // The bound is written i + 1 < n because n - 1 would wrap around for an empty history. The last
  // record has no follower and adds no transition.
  for (size_t i = s; i + 1 < n; ++i) {
    for (int p = 0; p < 3; ++p) {
      ++r.transitionCounts[10 * p + (at(i, p) - '0')].count[at(i + 1, p) - '0'];
    }
  }
  for (int k = 0; k < 30; ++k) {
    int slot = 0;
    // Walks counts downwards and digits upwards, so ties go to the smaller digit, and followers
    // seen more than n / 5 times are passed over. At most four digits can exceed that share of n
    // records, so at least six remain and the three slots always fill.
    for (int c = static_cast<int>(n / 5); c >= 0 && slot < 3; --c) {
      for (int e = 0; e < 10 && slot < 3; ++e) {
        if (r.transitionCounts[k].count[e] == c) {
          // Without this case a digit with no counted appearance would get 0, 1, 2, because all
          // its follower counts are zero.
          r.transitionBest3[k].digit[slot++] = r.occurrenceCounts[k] == 0 ? -1 : e;
        }
      }
    }
    const double o = r.occurrenceCounts[k];
    // The tables are compared for exact equality, so the order of operations matters: dividing
    // first and multiplying by 100 afterwards can differ in the last bit from the reverse.
    r.occurrenceRates[k] = n == 0 ? 0 : (r.occurrenceCounts[k] / static_cast<double>(n)) * 100;
    // Skipping zero avoids 0 / 0, whose NaN would not even compare equal to itself.
    if (o != 0) {
      r.allRates[k] = (r.allCounts[k] / o) * 100;
      r.doubleRates[k] = (r.doubleCounts[k] / o) * 100;
      r.singleRates[k] = (r.singleCounts[k] / o) * 100;
      r.consecutiveRates[k] = (r.consecutiveCounts[k] / o) * 100;
    }
  }
  for (int p = 0; p < 3; ++p) {
    for (int d = 0; d < 10; ++d) {
      // Tests i before decrementing it, so the unsigned index visits n - 1 down to 0 without
      // wrapping. It ignores s on purpose: a digit seen only before the start still has a latest
      // draw.
      for (size_t i = n; i-- > 0;) {
        if (at(i, p) == '0' + d) {
          r.lastDraws[10 * p + d] = draw(i);
          break;
        }
      }
    }
  }
  for (int t = 0; t < 100; ++t) {
    // Room for two digits and the terminator; 7 becomes "07", to match the last two characters of
    // a winning number such as 107.
    char text[3];
    std::snprintf(text, sizeof text, "%02d", t);
    std::vector<int> list;
    for (size_t i = s; i < n; ++i) {
      if (db.winnings[i].substr(1, 2) == text) {
        ++r.miniCounts[t];
        list.push_back(draw(i));
      }
    }
    double sum = 0;
    for (size_t j = 1; j < list.size(); ++j) sum += list[j] - list[j - 1];
    r.miniPeriods[t] = list.size() >= 2 ? sum / static_cast<double>(list.size() - 1) : 0.0;
    r.miniRates[t] = n == 0 ? 0 : (r.miniCounts[t] / static_cast<double>(n)) * 100;
    for (size_t i = n; i-- > 0;) {
      if (db.winnings[i].substr(1, 2) == text) {
        r.miniLastDraws[t] = draw(i);
        break;
      }
    }
  }
  return r;
}

// Member by member, so a failure names the table.
void ExpectSame(const DigitStatistics& a, const DigitStatistics& b) {
#define PLIMORA_SAME(member) EXPECT_EQ(a.member, b.member) << #member
  PLIMORA_SAME(occurrenceCounts);
  PLIMORA_SAME(occurrenceRates);
  PLIMORA_SAME(periods);
  PLIMORA_SAME(consecutiveCounts);
  PLIMORA_SAME(consecutiveRates);
  PLIMORA_SAME(allCounts);
  PLIMORA_SAME(allRates);
  PLIMORA_SAME(doubleCounts);
  PLIMORA_SAME(doubleRates);
  PLIMORA_SAME(singleCounts);
  PLIMORA_SAME(singleRates);
  PLIMORA_SAME(miniCounts);
  PLIMORA_SAME(miniRates);
  PLIMORA_SAME(miniPeriods);
  PLIMORA_SAME(frequentGaps);
  PLIMORA_SAME(lastDraws);
  PLIMORA_SAME(miniLastDraws);
  PLIMORA_SAME(transitionCounts);
  PLIMORA_SAME(transitionBest3);
#undef PLIMORA_SAME
  // Compares the whole objects as well, to catch a difference in a member that the list above does
  // not name.
  EXPECT_TRUE(a == b);
}

TEST(DigitStatistics, MatchesTheStepByStepComputationOnRandomHistories) {
  // The fixed seed gives the same histories on every run, so a failing round can be repeated by
  // its number.
  std::mt19937 random(12345);
  for (int round = 0; round < 300; ++round) {
    // Few digits and short histories make ties, repeats and unseen digits common; draw numbers
    // jump now and then past 100 and sometimes run backwards.
    const int alphabet = 2 + round % 9;
    const size_t n = 1 + random() % (round % 3 == 0 ? 400 : 40);
    Draws db;
    int draw = 1 + static_cast<int>(random() % 50);
    for (size_t i = 0; i < n; ++i) {
      // The -3 takes on the unsigned type of the other branch and becomes -3 again when stored in
      // the int.
      const int jump = random() % 20 == 0 ? 150 : random() % 15 == 0 ? -3 : 1 + random() % 3;
      // Stops at 0, so no draw text ever carries a minus sign.
      draw = std::max(draw + jump, 0);
      std::string winning;
      for (int p = 0; p < 3; ++p) winning += static_cast<char>('0' + random() % alphabet);
      db.draws.push_back(std::to_string(draw));
      db.winnings.push_back(winning);
    }
    const size_t start = random() % n;
    SCOPED_TRACE("round " + std::to_string(round));
    ExpectSame(Analyse(db, start), Reference(db, start));
    // One fault would probably fail many rounds, so the test ends at the first round that shows
    // it.
    if (HasFailure()) return;
  }
}

TEST(DigitStatistics, RealHistoryImportedFromTheShippedCsv) {
  DrawDatabase db;
  ImportDrawsCsvFile(db, PLIMORA_DATA_DIR "/numbers3-history.csv");
  // An assertion, not an expectation, because db.size() - 500 below would wrap for a short
  // history.
  ASSERT_GE(db.size(), 7113u);
  const Draws draws{db.drawNumbers, db.winningNumbers};
  for (const size_t start : {size_t{0}, db.size() - 500}) {
    const DigitStatistics s = Analyse(draws, start);
    ExpectSame(s, Reference(draws, start));
    for (int p = 0; p < 3; ++p) {
      // Each record has exactly one digit per position, so the ten counts of a position add up to
      // the number of records from start on. The size_t seed keeps the sum in the type it is
      // compared with.
      EXPECT_EQ(std::accumulate(s.occurrenceCounts.begin() + 10 * p,
                                s.occurrenceCounts.begin() + 10 * p + 10, size_t{0}),
                db.size() - start);
    }
  }
  // The latest draw is the latest appearance of each of its digits.
  const DigitStatistics s = Analyse(draws, 0);
  const std::string& last = db.winningNumbers.back();
  for (int p = 0; p < 3; ++p) {
    EXPECT_EQ(s.lastDraws[10 * p + (last[p] - '0')], DrawValue(db.drawNumbers.back()));
  }
}

TEST(DigitStatistics, CountsRepeatsAndClassesPerAppearance) {
  // 1-1-2, then 1-1-1 and 1-5-1: digit 1 repeats at hundreds twice, the start record never.
  const Draws db = Make({{1, "133"}, {2, "112"}, {3, "111"}, {4, "151"}});
  const DigitStatistics s = Analyse(db, 1);
  EXPECT_EQ(s.occurrenceCounts[1], 3);
  EXPECT_EQ(s.consecutiveCounts[1], 2);  // the first record, before the start, is no repeat
  EXPECT_EQ(s.doubleCounts[1], 2);       // 1-1-2 and 1-5-1 at hundreds
  EXPECT_EQ(s.allCounts[1], 1);
  EXPECT_EQ(s.singleCounts[1], 0);
  EXPECT_EQ(s.doubleCounts[11], 1);  // 1-1-2 at tens
  EXPECT_EQ(s.singleCounts[22], 1);  // 2 at ones of 1-1-2
  EXPECT_DOUBLE_EQ(s.singleRates[22], 100.0);
  EXPECT_DOUBLE_EQ(s.occurrenceRates[1], 75.0);  // 3 of all 4 records
  // Every appearance is either all, double or single, so the three rates share out 100. The
  // tolerance is there because thirds do not add up exactly.
  EXPECT_NEAR(s.allRates[1] + s.doubleRates[1] + s.singleRates[1], 100.0, 1e-9);
  EXPECT_EQ(s.consecutiveCounts[21], 1);  // 1 at ones in 3 and 4
}

TEST(DigitStatistics, PeriodsAndGapsAreInDrawNumbers) {
  // Hundreds digit 4 at draws 100, 103, 110 and 300 (a gap of 190, outside the ranking).
  const Draws db = Make({{100, "400"}, {103, "411"}, {105, "522"}, {110, "433"}, {300, "444"}});
  const DigitStatistics s = Analyse(db, 0);
  // Three gaps, 3 + 7 + 190 = 200, so the mean includes the gap that the ranking leaves out.
  EXPECT_DOUBLE_EQ(s.periods[4], (300 - 100) / 3.0);
  EXPECT_EQ(s.frequentGaps[4], (FrequentGaps{{3, 7, 0, 1, 2}}));
  EXPECT_EQ(s.frequentGaps[5], (FrequentGaps{{0, 1, 2, 3, 4}}));  // one appearance
  EXPECT_DOUBLE_EQ(s.periods[5], 0.0);
  EXPECT_DOUBLE_EQ(s.miniPeriods[0], 0.0);
  EXPECT_EQ(s.miniLastDraws[44], 300);
}

TEST(DigitStatistics, UnseenDigitAndStartInTheMiddle) {
  // Hundreds 9 only before the start draw: nothing counted, but its latest draw is known.
  const Draws db = Make({{1, "900"}, {2, "100"}, {3, "200"}, {4, "100"}});
  const DigitStatistics s = Analyse(db, 1);
  EXPECT_EQ(s.occurrenceCounts[9], 0);
  EXPECT_EQ(s.lastDraws[9], 1);
  EXPECT_EQ(s.transitionBest3[9], (TransitionBest3{{-1, -1, -1}}));
  EXPECT_EQ(s.frequentGaps[9], (FrequentGaps{{0, 1, 2, 3, 4}}));
  EXPECT_EQ(s.lastDraws[8], 0);
  EXPECT_EQ(s.transitionCounts[1].count[2], 1);  // 1 -> 2, but not 9 -> 1 before the start
  EXPECT_EQ(s.transitionCounts[9], TransitionRow{});
  // Draws 2, 3 and 4 end in 00 and are counted; 900 lies before the start. The rate is still 3 out
  // of all 4 records.
  EXPECT_EQ(s.miniCounts[0], 3);
  EXPECT_DOUBLE_EQ(s.miniRates[0], 75.0);
}

TEST(DigitStatistics, OneDrawAndTheLatestDrawAsStart) {
  // Index 3 is the last of four records, so both histories leave a single record to count and
  // share most expectations.
  for (const size_t start : {size_t{0}, size_t{3}}) {
    Draws db = Make({{5, "000"}, {6, "000"}, {7, "000"}, {8, "047"}});
    if (start == 0) db = Make({{8, "047"}});
    const DigitStatistics s = Analyse(db, start);
    EXPECT_EQ(s.occurrenceCounts[0], 1);
    EXPECT_EQ(s.occurrenceCounts[14], 1);
    EXPECT_EQ(s.consecutiveCounts[0], 0);
    EXPECT_EQ(s.transitionBest3[0], (TransitionBest3{{0, 1, 2}}));
    EXPECT_EQ(s.transitionBest3[27], (TransitionBest3{{0, 1, 2}}));
    EXPECT_EQ(s.miniCounts[47], 1);
    EXPECT_EQ(s.miniLastDraws[47], 8);
    // Digit 0 at the ones is missing from 047. The longer history still finds it in draw 7, before
    // the start; the one-record history has none to find.
    EXPECT_EQ(s.lastDraws[20], start == 0 ? 0 : 7);
  }
}

TEST(DigitStatistics, BestFollowersBreakTiesBySmallerDigitAndSkipCountsAboveAFifth) {
  // Hundreds 1 is followed by 5 twice and by 3 and 2 once each; N = 10 so N / 5 = 2.
  Draws db = Make({{1, "100"},
                   {2, "500"},
                   {3, "100"},
                   {4, "300"},
                   {5, "100"},
                   {6, "500"},
                   {7, "100"},
                   {8, "200"},
                   {9, "000"},
                   {10, "000"}});
  EXPECT_EQ(Analyse(db, 0).transitionBest3[1], (TransitionBest3{{5, 2, 3}}));
  // With N = 5 the ceiling is 1: the two 5s are left out.
  db = Make({{1, "100"}, {2, "500"}, {3, "100"}, {4, "500"}, {5, "100"}});
  const DigitStatistics s = Analyse(db, 0);
  EXPECT_EQ(s.transitionCounts[1].count[5], 2);
  EXPECT_EQ(s.transitionBest3[1], (TransitionBest3{{0, 1, 2}}));
  EXPECT_EQ(s.transitionBest3[5], (TransitionBest3{{0, 2, 3}}));  // 1 follows twice
}

TEST(DigitStatistics, RatesDivideByTheWholeDatabase) {
  Draws db;
  for (int i = 0; i < 1000; ++i) {
    db.draws.push_back(std::to_string(i + 1));
    db.winnings.push_back(std::string(3, static_cast<char>('0' + i % 10)));
  }
  const DigitStatistics s = Analyse(db, 900);
  // From index 900 on, 100 records hold each digit ten times per position. Each rate is 10 of
  // 1000, or 1 percent, and the ten of them add up to 10.
  const double sum =
      std::accumulate(s.occurrenceRates.begin(), s.occurrenceRates.begin() + 10, 0.0);
  EXPECT_NEAR(sum, 10.0, 1e-9);
  EXPECT_EQ(s.allCounts[3], 10);
  EXPECT_EQ(s.frequentGaps[3], (FrequentGaps{{10, 0, 1, 2, 3}}));
}

TEST(DigitStatistics, RecordsThatCannotBeAnalysedShowNoDigit) {
  // Each bad record stands between two draws with 1 at every position: it is counted in N,
  // breaks the repeat, forms no transition and is never the latest appearance.
  const std::pair<std::string, std::string> bad[] = {
      {"3", "12"}, {"3", "1a1"}, {"3", ""}, {"3", "1111"}, {"3", "\xff\xfe\x31"}};
  for (const auto& [draw, winning] : bad) {
    Draws db = Make({{1, "111"}, {2, "111"}});
    db.draws.push_back(draw);
    db.winnings.push_back(winning);
    db.draws.push_back("4");
    db.winnings.push_back("111");
    const DigitStatistics s = Analyse(db, 0);
    SCOPED_TRACE(draw + "/" + winning);
    EXPECT_EQ(s.occurrenceCounts[1], 3);
    EXPECT_EQ(s.consecutiveCounts[1], 1);
    EXPECT_EQ(s.transitionCounts[1].count[1], 1);
    EXPECT_DOUBLE_EQ(s.occurrenceRates[1], 75.0);
    EXPECT_EQ(std::accumulate(s.occurrenceCounts.begin(), s.occurrenceCounts.end(), 0), 9);
    EXPECT_EQ(s.lastDraws[11], 4);
    // Digit 1 appears in draws 1, 2 and 4, so the gaps are 1 and 2. The bad draw 3 does not split
    // the second gap.
    EXPECT_DOUBLE_EQ(s.periods[1], 1.5);
    // As the latest record it is passed over.
    std::swap(db.draws[2], db.draws[3]);
    std::swap(db.winnings[2], db.winnings[3]);
    // Index 3 is now the bad record itself: nothing is left to count, yet the search for the
    // latest appearance goes back to draw 4.
    EXPECT_EQ(Analyse(db, 3).lastDraws[21], 4);
    EXPECT_EQ(Analyse(db, 3).occurrenceCounts[21], 0);
  }
}

// The analysis keeps the draws it read: loading or changing the database afterwards changes
// neither them nor the statistics computed from them.
TEST(AnalyseHistory, KeepsTheDrawsItReadWhateverTheDatabaseDoesAfterwards) {
  const std::string path = ::testing::TempDir() + "/stats_reload_Numbers3DB.dat";
  DrawDatabase db;
  db.InsertDraw("1", "123");
  SaveDatabase(db, path);
  Progress progress;
  const StopFlag stop;
  const AnalysedHistory analysed = AnalyseHistory(DrawHistory(db), 0, progress, stop);
  // An insertion, a replacement and a reload from the file each alter the database after the
  // analysis has taken its draws.
  db.InsertDraw("2", "456");
  db.ReplaceDraw(0, "1", "999");
  LoadDatabase(db, path);
  EXPECT_EQ(analysed.draws.size(), 1u);
  EXPECT_EQ(analysed.draws.winningNumbers()[0], "123");
  EXPECT_EQ(analysed.statistics.occurrenceCounts[1], 1);
  EXPECT_EQ(analysed.range, (AnalysedRange{1, 1, 1}));
}

TEST(AnalyseHistory, AStopRequestedBeforehandStopsItWithoutStatistics) {
  DrawDatabase db;
  for (int i = 1; i <= 50; ++i) db.InsertDraw(std::to_string(i), "123");
  Progress progress;
  StopFlag stop;
  stop.Request();
  const AnalysedHistory analysed = AnalyseHistory(DrawHistory(db), 0, progress, stop);
  EXPECT_TRUE(analysed.stopped);
  EXPECT_EQ(analysed.statistics, DigitStatistics{});
  EXPECT_LT(progress.Get(), 50);
}

}  // namespace
}  // namespace plimora
