// The analysis, the frequency table and the prediction count the same records, at the same draw.

#include <gtest/gtest.h>

#include <algorithm>

#include "core/analysis/analysed_history.h"
#include "core/analysis/frequency_table.h"
#include "core/analysis/messages.h"
#include "core/common/count_distribution.h"
#include "core/database/draw_database.h"
#include "core/prediction/digit_prediction.h"
#include "prediction_fixtures.h"

namespace plimora {
namespace {

struct RecordCase {
  const char* draw;
  const char* winning;
  bool analysable;
  int drawValue;  // when analysable
};

// Draw 3 holds 111; the record under test follows with 789 (or a malformed number), so the
// hundreds digit 7 can only have come from it.
TEST(AnalysableRecord, OneRuleForTheAnalysisTheFrequencyTableAndThePrediction) {
  const RecordCase cases[] = {
      {"6", "789", true, 6},           {"", "789", true, 0},   {"x3", "789", true, 0},
      {" 12", "789", true, 12},        {"+4", "789", true, 4}, {"6", "78", false, 0},
      {"6", "7890", false, 0},         {"6", "7a9", false, 0}, {"6", "", false, 0},
      {"6", "\xef\xbc\x97", false, 0},
  };
  for (const RecordCase& c : cases) {
    SCOPED_TRACE(std::string("draw \"") + c.draw + "\", winning \"" + c.winning + "\"");
    const std::optional<AnalysableRecord> record = ReadAnalysableRecord(c.draw, c.winning);
    ASSERT_EQ(record.has_value(), c.analysable);
    if (record) {
      EXPECT_EQ(record->draw, c.drawValue);
      EXPECT_EQ(record->digits, (std::array<int, 3>{7, 8, 9}));
    }
    AnalysedHistory history = fixtures::NeutralHistory({{"3", "111"}, {c.draw, c.winning}});
    const DrawHistory& db = history.draws;
    const int latestSeven = c.analysable ? c.drawValue : 0;  // 0: never seen
    // Parsed once, with the draw value kept even where the record cannot be analysed.
    EXPECT_EQ(db.records()[1],
              (DrawRecord{DrawValue(c.draw), c.analysable,
                          c.analysable ? std::array<int, 3>{7, 8, 9} : std::array<int, 3>{}}));

    Progress progress;
    const StopFlag stop;
    const DigitStatistics s = AnalyseHistory(db, 0, progress, stop).statistics;
    EXPECT_EQ(s.occurrenceCounts[7], c.analysable ? 1 : 0);
    EXPECT_EQ(s.miniCounts[89], c.analysable ? 1 : 0);
    EXPECT_EQ(s.lastDraws[7], latestSeven);
    EXPECT_EQ(s.miniLastDraws[89], latestSeven);

    const std::vector<FrequencyRow> rows = FrequencyRows(db.drawNumbers(), db.winningNumbers());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1], (c.analysable ? FrequencyRow{c.draw, 7, 8, 9, 89}
                                     : FrequencyRow{c.draw, -1, -1, -1, -1}));

    // For draw 20 the hundreds 7 scores 5 only if its current gap, 20 minus its latest draw,
    // is the most frequent gap.
    history.statistics.frequentGaps[7] = {{20 - latestSeven, -5, -5, -5, -5}};
    EXPECT_EQ(ScoreDigits(history, 20, "")[7], 5);
  }
}

// The range an analysis covers is made of the records it counts, and chance for a digit's count
// over that many draws is the binomial with p = 0.1.
TEST(AnalysableRecord, AnalysedRangeCountsTheAnalysableRecordsFromTheStart) {
  const std::vector<std::string> draws{"1", "2", "3", "", "5", "6", "7"};
  const std::vector<std::string> winnings{"111", "222", "12", "333", "444", "55x", "666"};
  const struct {
    size_t start;
    AnalysedRange range;
  } cases[] = {
      {0, {5, 1, 7}}, {2, {3, 0, 7}}, {5, {1, 7, 7}}, {6, {1, 7, 7}}, {7, {0, 0, 0}},
  };
  const DrawHistory history(draws, winnings);
  for (const auto& c : cases) {
    EXPECT_EQ(FindAnalysedRange(history.records(), c.start), c.range) << c.start;
    Progress progress;
    const StopFlag stop;
    const AnalysedHistory analysed = AnalyseHistory(history, c.start, progress, stop);
    EXPECT_EQ(analysed.range, c.range) << c.start;
    const DigitStatistics& s = analysed.statistics;
    int hundreds = 0;
    for (int d = 0; d < 10; ++d) hundreds += s.occurrenceCounts[d];
    EXPECT_EQ(static_cast<size_t>(hundreds), c.range.draws) << c.start;
  }
  for (const size_t n : {size_t{0}, size_t{114}, size_t{7113}}) {
    const DigitCountChance chance = DigitChance(n);
    EXPECT_DOUBLE_EQ(chance.expected, n / 10.0);
    const CountBand band = BinomialBand(n, 0.1);
    EXPECT_EQ(chance.lower, band.lower) << n;
    EXPECT_EQ(chance.upper, band.upper) << n;
    EXPECT_LE(chance.lower, chance.expected);
    EXPECT_GE(chance.upper, chance.expected);
  }
}

// A prefix is what came before a draw: the first draws, sharing the parsed values; the start of
// an analysis is looked up by value there.
TEST(DrawHistory, PrefixesAndTheAnalysisStart) {
  const std::vector<std::string> draws{"5", "6", "x", "8"};
  const std::vector<std::string> winnings{"123", "456", "789", "000"};
  const DrawHistory history(draws, winnings);
  ASSERT_EQ(history.size(), 4u);
  const struct {
    size_t count;
    size_t size;
    int latest;
  } prefixes[] = {{0, 0, 0}, {1, 1, 5}, {3, 3, 0}, {4, 4, 8}, {9, 4, 8}};
  for (const auto& p : prefixes) {
    const DrawHistory prefix = history.Prefix(p.count);
    EXPECT_EQ(prefix.size(), p.size) << p.count;
    EXPECT_EQ(prefix.drawNumbers().size(), p.size) << p.count;
    EXPECT_EQ(prefix.winningNumbers().size(), p.size) << p.count;
    if (p.size > 0) {
      EXPECT_EQ(prefix.latest().draw, p.latest) << p.count;
      EXPECT_EQ(prefix.records().data(), history.records().data()) << p.count;
    }
  }
  EXPECT_EQ(FindAnalysisStart(history, 6).index, 1u);
  EXPECT_EQ(FindAnalysisStart(history, 0).index, 2u);  // "x" reads as draw 0
  EXPECT_EQ(FindAnalysisStart(history, 7).error, msg::analysis::kStartDrawNotFound);
  EXPECT_EQ(FindAnalysisStart(history.Prefix(0), 5).error, msg::analysis::kDatabaseEmpty);
  EXPECT_EQ(FindAnalysisStart(history.Prefix(1), 6).error, msg::analysis::kStartDrawNotFound);
  // Unequal lists: the shorter one's length.
  EXPECT_EQ(DrawHistory(draws, std::vector<std::string>{"111"}).size(), 1u);
}

// A database taken over reads as the same database copied, unequal lists included.
TEST(DrawHistory, TakingOverADatabaseReadsAsCopyingIt) {
  for (const size_t winnings : {size_t{4}, size_t{2}}) {
    DrawDatabase db;
    db.drawNumbers = {"5", "6", "x", "8"};
    db.winningNumbers = {"123", "4a6", "789", "000"};
    db.winningNumbers.resize(winnings);
    const DrawHistory copied(db);
    const DrawHistory taken(std::move(db));
    ASSERT_EQ(taken.size(), copied.size()) << winnings;
    EXPECT_TRUE(std::ranges::equal(taken.records(), copied.records())) << winnings;
    EXPECT_TRUE(std::ranges::equal(taken.drawNumbers(), copied.drawNumbers())) << winnings;
    EXPECT_TRUE(std::ranges::equal(taken.winningNumbers(), copied.winningNumbers())) << winnings;
  }
}

}  // namespace
}  // namespace plimora
