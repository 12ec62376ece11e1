// The analysis, the frequency table and the prediction count the same records, at the same draw.

#include <gtest/gtest.h>

#include "core/analysis/analysed_range.h"
#include "core/analysis/digit_statistics.h"
#include "core/analysis/frequency_table.h"
#include "core/common/count_distribution.h"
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
    DrawDatabase db = fixtures::NeutralDatabase({{"3", "111"}, {c.draw, c.winning}});
    const int latestSeven = c.analysable ? c.drawValue : 0;  // 0: never seen

    Progress progress;
    const DigitStatistics s = RunAnalysis(db.drawNumbers, db.winningNumbers, 0, progress);
    EXPECT_EQ(s.occurrenceCounts[7], c.analysable ? 1 : 0);
    EXPECT_EQ(s.miniCounts[89], c.analysable ? 1 : 0);
    EXPECT_EQ(s.lastDraws[7], latestSeven);
    EXPECT_EQ(s.miniLastDraws[89], latestSeven);

    const std::vector<FrequencyRow> rows = FrequencyRows(db.drawNumbers, db.winningNumbers);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1], (c.analysable ? FrequencyRow{c.draw, 7, 8, 9, 89}
                                     : FrequencyRow{c.draw, -1, -1, -1, -1}));

    // For draw 20 the hundreds 7 scores 5 only if its current gap, 20 minus its latest draw,
    // is the most frequent gap.
    db.statistics.frequentGaps[7] = {{20 - latestSeven, -5, -5, -5, -5}};
    EXPECT_EQ(ScoreDigits(db, "20", "")[7], 5);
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
  for (const auto& c : cases) {
    EXPECT_EQ(FindAnalysedRange(draws, winnings, c.start), c.range) << c.start;
    Progress progress;
    const DigitStatistics s = RunAnalysis(draws, winnings, c.start, progress);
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

}  // namespace
}  // namespace plimora
