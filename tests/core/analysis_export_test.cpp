/*
 * Runs a four-draw history through AnalyseHistory and checks the stages after it: ResultLists
 * turns the statistics into rows of text cells, and BuildAnalysisText and BuildAnalysisCsv lay
 * those rows out. Both builders work from the cells, not the statistics, so a test can edit or
 * sort a list first and find the change in the output. The tests address cells and lines by index,
 * so a new column or line shifts what they look at.
 */
#include "core/analysis/analysis_export.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/analysis/analysed_history.h"
#include "core/common/cp932.h"

namespace plimora {
namespace {

// Blank lines are kept, but a newline that ends the text adds no extra line; the line counts
// expected below are counted that way.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Hundreds 1 at draws 10 and 12, tens 2 in every draw; N = 4, so N / 5 = 0 keeps every
// follower seen out of the best 3.
DigitStatistics Sample() {
  const std::vector<std::string> draws{"10", "11", "12", "13"};
  const std::vector<std::string> winnings{"123", "527", "120", "427"};
  Progress progress;
  const StopFlag stop;
  return AnalyseHistory(DrawHistory(draws, winnings), 0, progress, stop).statistics;
}

TEST(AnalysisExport, ListCellsShowTheStatistics) {
  const AnalysisLists lists = ResultLists(Sample());
  // Hundreds 1 hits 2 of 4 draws: rate 50.00, cycle 4 / 2 = 2.00. Its followers 5 and 4 were both
  // seen, so the unseen 0, 1 and 2 take the three ranks. The last cell repeats the digit.
  EXPECT_EQ(lists.positions[0][1],
            (std::vector<std::string>{"1", "2", "50.00", "2.00", "0", "0.00", "0", "0.00", "0",
                                      "0.00", "2", "100.00", "12", "1:[0]　2:[1]　3:[2]", "1"}));
  // Hundreds 9 never came up, so it has no followers to rank and shows dashes.
  EXPECT_EQ(lists.positions[0][9][13], "1:[-]　2:[-]　3:[-]");
  // A run counts its repeats, not its draws: four in a row give 3.
  EXPECT_EQ(lists.positions[1][2][4], "3");  // tens 2 in four draws in a row
  EXPECT_EQ(lists.mini[27], (std::vector<std::string>{"27", "2", "50.00", "2.00", "13", "27"}));
  EXPECT_EQ(lists.mini[3][0], "03");
  EXPECT_EQ(BlankLists().positions[2][7], (std::vector<std::string>{"7", "", "", "", "", "", "", "",
                                                                    "", "", "", "", "", "", "7"}));
  // Statistics without any draws must show empty cells, not zeros.
  EXPECT_EQ(ResultLists(DigitStatistics{}), BlankLists());
}

TEST(AnalysisExport, TextReportAlignsEveryRow) {
  AnalysisLists lists = ResultLists(Sample());
  lists.positions[0][1][12] = "1234567";  // wider than its field: written in full
  const std::vector<std::string> lines = Lines(BuildAnalysisText(6873, lists));
  ASSERT_EQ(lines.size(), 176u);  // 2 + 23 + 24 + 24 + 103
  EXPECT_EQ(lines[0], "第6873回から現在までのデータの分析結果");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "＜百の位＞");
  EXPECT_EQ(lines[3],
            "数字　出現回数　出現率（%）　周期　連続回数　連続率（%）　最後に出現した開催回　　　"
            "移行数字ベスト3");
  EXPECT_EQ(lines[5],
            "1　        2　   50.00　     2.00　      0　   0.00　　　　　　　　　　1234567　　"
            "1:[0]　2:[1]　3:[2]");
  EXPECT_EQ(
      lines[14],
      "数字　オール（回）　オール率（%）　ダブル（回）　ダブル率（%）　シングル（回）　シングル"
      "率（%）");
  EXPECT_EQ(lines[16],
            "1　        0　　　　    0.00　　　      0　　　　    0.00　　　　      2"
            "　　 　　   100.00");
  EXPECT_EQ(lines[25], "");
  EXPECT_EQ(lines[26], "＜十の位＞");
  EXPECT_EQ(lines[50], "＜一の位＞");
  EXPECT_EQ(lines[74], "＜ミニ＞");
  EXPECT_EQ(lines[75], "数字　出現回数　出現率（%）　周期　　最後に出現した開催回");
  EXPECT_EQ(lines[76 + 27], "27　        2　  50.00　     2.00　　　　　　　　    13");
}

TEST(AnalysisExport, CsvCopiesTheCellsWithoutTheRepeatedDigit) {
  const std::vector<std::string> lines = Lines(BuildAnalysisCsv(ResultLists(Sample())));
  // A position takes a heading, a column line and ten rows, then a blank line: 13 lines, so the
  // tens start at 13 and the mini list at 39.
  ASSERT_EQ(lines.size(), 3 * 12 + 3 + 102u);
  EXPECT_EQ(lines[0], "＜百の位＞");
  EXPECT_EQ(
      lines[1],
      "数字,出現回数,出現率（%）,周期,連続回数,連続率（%）,オール（回）,オール率（%）,ダブル（"
      "回）,ダブル率（%）,シングル（回）,シングル率（%）,最後に出現した開催回,移行数字ベスト3");
  EXPECT_EQ(lines[3], "1,2,50.00,2.00,0,0.00,0,0.00,0,0.00,2,100.00,12,1:[0]　2:[1]　3:[2]");
  EXPECT_EQ(lines[12], "");
  EXPECT_EQ(lines[13], "＜十の位＞");
  EXPECT_EQ(lines[38], "");
  EXPECT_EQ(lines[39], "＜ミニ＞");
  EXPECT_EQ(lines[40], "数字,出現回数,出現率（%）,周期,最後に出現した開催回");
  EXPECT_EQ(lines[41 + 27], "27,2,50.00,2.00,13");
}

TEST(AnalysisExport, FileBytesAreCp932WithCrLf) {
  const std::string bytes = ExportFileBytes("＜ミニ＞\n1　2\n");
  // The literal is split before the 2 because a hex escape takes in every hex digit that follows,
  // and \x40 would run on into \x402.
  EXPECT_EQ(bytes,
            "\x81\x83\x83\x7e\x83\x6a\x81\x84\r\n1\x81\x40"
            "2\r\n");
  EXPECT_THROW(ExportFileBytes("\xF0\x9F\x98\x80"), EncodingError);
}

TEST(AnalysisExport, CompareListItemsReadsTheLeadingNumber) {
  struct Case {
    const char* a;
    const char* b;
    bool descending;
    int expected;
  } cases[] = {
      {"9.50", "10.00", false, -50},       {"9.50", "10.00", true, 50},
      {"1.005", "1.00", false, 0},         {"12", "3", false, 900},
      {"1:[4]　2:[5]", "1:[0]", false, 0}, {"", "2", false, -200},
      {" -3.5", "+1", false, -450},        {"abc", "0", true, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CompareListItems(c.a, c.b, c.descending), c.expected) << c.a << " vs " << c.b;
  }
}

TEST(AnalysisExport, SortedHundredsComeOutInTheirShownOrder) {
  AnalysisLists lists = ResultLists(Sample());
  ListRows& hundreds = lists.positions[0];
  hundreds[3][2] = "9.50";
  hundreds[7][2] = "10.00";
  // Column 2 is the rate. Compared as text, 9.50 would come before 50.00.
  SortListRows(hundreds, 2, true);
  // 50.00 (1), 25.00 (4 and 5, in digit order), 10.00 (7), 9.50 (3), then the zeros.
  std::string order;
  for (const auto& row : hundreds) order += row[0];
  EXPECT_EQ(order, "1457302689");
  // Sorting the already sorted list the other way must not reverse ties: 4 still precedes 5, and
  // the zeros stay in digit order.
  SortListRows(hundreds, 2, false);
  order.clear();
  for (const auto& row : hundreds) order += row[0];
  EXPECT_EQ(order, "0268937451");
  const std::vector<std::string> lines = Lines(BuildAnalysisCsv(lists));
  EXPECT_EQ(lines[2].substr(0, 2), "0,");
  EXPECT_EQ(lines[11].substr(0, 8), "1,2,50.0");
  EXPECT_EQ(lines[15].substr(0, 2), "0,");  // tens stay in digit order
  EXPECT_EQ(lines[16].substr(0, 2), "1,");
}

}  // namespace
}  // namespace plimora
