// The analysis, the frequency table and the prediction count the same records, at the same draw.

#include <gtest/gtest.h>

#include "core/analysis/digit_statistics.h"
#include "core/analysis/frequency_table.h"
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

}  // namespace
}  // namespace plimora
