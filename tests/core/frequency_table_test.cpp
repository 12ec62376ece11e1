#include "core/analysis/frequency_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace plimora {
namespace {

TEST(FrequencyTable, OneRowPerRecordWithTheMarkedColumns) {
  const std::vector<std::string> draws{"1745", "1746", "1747", "", "1749"};
  const std::vector<std::string> winnings{"047", "990", "1x3", "123", "12"};
  const std::vector<FrequencyRow> rows = FrequencyRows(draws, winnings);
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0], (FrequencyRow{"1745", 0, 4, 7, 47}));
  EXPECT_EQ(rows[1], (FrequencyRow{"1746", 9, 9, 0, 90}));
  // An empty draw number is draw 0 like any other; a winning number that is not three digits
  // keeps its row but marks nothing.
  EXPECT_EQ(rows[3], (FrequencyRow{"", 1, 2, 3, 23}));
  for (size_t i : {2, 4}) {
    EXPECT_EQ(rows[i], (FrequencyRow{draws[i], -1, -1, -1, -1})) << i;
  }
  EXPECT_TRUE(FrequencyRows({}, {}).empty());
  EXPECT_EQ(FrequencyCsv({rows[0], rows[1], rows[2]}),
            "開催回,百の位,十の位,一の位,ミニ\n1745,0,4,7,47\n1746,9,9,0,90\n1747,,,,\n");
}

// A draw text is one field a spreadsheet shows as text: quoted when it holds a comma, and with a
// leading "'" when it would start a formula.
TEST(FrequencyTable, CsvKeepsEachDrawTextOneInertField) {
  const std::vector<FrequencyRow> rows{
      {"=cmd|' /C calc'!A0", 1, 2, 3, 23}, {"1,5", 0, 4, 7, 47}, {"-7", -1, -1, -1, -1}};
  EXPECT_EQ(FrequencyCsv(rows),
            "開催回,百の位,十の位,一の位,ミニ\n'=cmd|' /C calc'!A0,1,2,3,23\n\"1,5\",0,4,7,47\n"
            "'-7,,,,\n");
}

}  // namespace
}  // namespace plimora
