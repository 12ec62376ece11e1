#include "core/analysis/frequency_table.h"

#include <gtest/gtest.h>

namespace plimora {
namespace {

TEST(FrequencyTable, OneRowPerRecordWithTheMarkedColumns) {
  const std::vector<std::string> draws{"1745", "1746", "1747", "", "1749"};
  const std::vector<std::string> winnings{"047", "990", "1x3", "123", "12"};
  const std::vector<FrequencyRow> rows = FrequencyRows(draws, winnings);
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0], (FrequencyRow{"1745", 0, 4, 7, 47}));
  EXPECT_EQ(rows[1], (FrequencyRow{"1746", 9, 9, 0, 90}));
  // Records that cannot be analysed keep their row but mark nothing.
  for (size_t i : {2, 3, 4}) {
    EXPECT_EQ(rows[i], (FrequencyRow{draws[i], -1, -1, -1, -1})) << i;
  }
  EXPECT_TRUE(FrequencyRows({}, {}).empty());
  EXPECT_EQ(FrequencyCsv({rows[0], rows[1], rows[3]}),
            "開催回,百の位,十の位,一の位,ミニ\n1745,0,4,7,47\n1746,9,9,0,90\n,,,,\n");
}

}  // namespace
}  // namespace plimora
