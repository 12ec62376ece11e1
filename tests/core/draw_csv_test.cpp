/*
 * Checks how draw histories are read from CSV, merged into a database and written back. Parsing
 * turns bytes into draws and refused rows, planning compares the draws with the database without
 * changing it, and applying carries out the plan; the import functions run these steps in one go.
 * A bad row is reported with its row number, a file that holds no usable history throws CsvError,
 * and a path that cannot be read throws FileError. The merge is also compared with inserting the
 * draws one at a time.
 */
#include "core/database/draw_csv.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "core/backtest/payouts.h"
#include "core/common/cp932.h"
#include "core/common/file_io.h"

namespace plimora {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using Pairs = std::vector<std::pair<std::string, std::string>>;

const std::string kHistory = std::string(PLIMORA_DATA_DIR) + "/numbers3-history.csv";
const std::string kPayouts = std::string(PLIMORA_DATA_DIR) + "/numbers3-payouts.csv";

// Fills the two lists directly and not through InsertDraw, so the draws stay in the given order
// and may hold texts that are no valid draw.
DrawDatabase MakeDatabase(const Pairs& draws) {
  DrawDatabase db;
  for (const auto& [draw, winning] : draws) {
    db.drawNumbers.push_back(draw);
    db.winningNumbers.push_back(winning);
  }
  return db;
}

Pairs PairsOf(const DrawDatabase& db) {
  Pairs out;
  for (size_t i = 0; i < db.size(); ++i) out.emplace_back(db.drawNumbers[i], db.winningNumbers[i]);
  return out;
}

// Keeps just the two texts, so parsed rows and database contents can be compared in the same form;
// row numbers and dates are checked separately.
Pairs PairsOf(const DrawCsv& csv) {
  Pairs out;
  for (const CsvDraw& d : csv.draws) out.emplace_back(d.drawNumber, d.winningNumber);
  return out;
}

TEST(DrawCsvTest, RealHistoryFillsAnEmptyDatabaseOnceAndThePayoutsAddNothing) {
  DrawDatabase db;
  const DrawImport first = ImportDrawsCsvFile(db, kHistory);
  EXPECT_TRUE(first.applied);
  EXPECT_EQ(first.added(), 7113u);
  EXPECT_TRUE(first.refused.empty());
  // An assertion, because the lines below read the first and last records.
  ASSERT_EQ(db.size(), 7113u);
  EXPECT_EQ(PairsOf(db).front(), (std::pair<std::string, std::string>{"1", "191"}));
  EXPECT_EQ(PairsOf(db).back(), (std::pair<std::string, std::string>{"7113", "283"}));
  for (size_t i = 0; i < db.size(); ++i) {
    // The history has no holes: the draw at index i must be number i + 1.
    ASSERT_EQ(db.drawNumbers[i], std::to_string(i + 1));
    ASSERT_EQ(db.winningNumbers[i].size(), 3u) << "draw " << i + 1;
  }

  const DrawDatabase before = db;
  // Importing the same file again finds each draw held with the same number, so all rows are
  // skipped and the import reports that it applied nothing.
  const DrawImport again = ImportDrawsCsvFile(db, kHistory);
  EXPECT_FALSE(again.applied);
  EXPECT_EQ(again.added(), 0u);
  EXPECT_EQ(again.skipped, 7113u);
  EXPECT_EQ(PairsOf(db), PairsOf(before));

  // The payouts name their columns draw_number and winning_number and agree on every draw.
  const DrawImport payouts = ImportDrawsCsvFile(db, kPayouts);
  EXPECT_EQ(payouts.added(), 0u);
  EXPECT_EQ(payouts.skipped, 7105u);
  EXPECT_TRUE(payouts.conflicts.empty());
  EXPECT_TRUE(payouts.refused.empty());
}

TEST(DrawCsvTest, ReadsHeaderVariantsEncodingsAndLineEnds) {
  const std::string bom = "\xEF\xBB\xBF";
  struct Case {
    const char* what;
    std::string bytes;
    Pairs draws;
  };
  // A header is matched by its column names, so the columns may come in any order. Without one,
  // the first column is the draw and the second the winning number. Leading zeros are dropped from
  // the draw, 0012 becoming 12, but kept in the winning number. A last line without a line end
  // still counts.
  const std::vector<Case> cases = {
      {"published form with a date",
       "No,抽選日,当選数字\n1,1994/10/07,191\n2,1994/10/14,007\n",
       {{"1", "191"}, {"2", "007"}}},
      {"UTF-8 with BOM, CRLF", bom + "No,当選数字\r\n12,045\r\n", {{"12", "045"}}},
      {"CP932, tab separated, other names and order",
       Utf8ToCp932("日付\t当せん番号\t回号\r\n2020/1/1\t070\t5300\r\n"),
       {{"5300", "070"}}},
      {"CP932 header 開催回 / 当選番号", Utf8ToCp932("開催回,当選番号\n7,700\n"), {{"7", "700"}}},
      {"English names", "Draw Number,Winning_Number\n3,300\n", {{"3", "300"}}},
      {"no header", "12,007\n13,120", {{"12", "007"}, {"13", "120"}}},
      {"no header, tabs, extra column", "12\t007\tx\n", {{"12", "007"}}},
      {"quotes, doubled quotes, spaces",
       "No,当選数字,メモ\n\"12\", \"007\" ,\"a \"\"b\"\", c\"\n",
       {{"12", "007"}}},
      {"spaces around values", "  12 ,  007  \n", {{"12", "007"}}},
      {"leading zeros of the draw dropped", "No,当選数字\n0012,001\n", {{"12", "001"}}},
      {"blank lines and empty rows ignored",
       "\n\nNo,当選数字\n\n1,111\n,,\n \n2,222\n\n",
       {{"1", "111"}, {"2", "222"}}},
      {"lone CR line ends", "No,当選数字\r1,111\r2,222\r", {{"1", "111"}, {"2", "222"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DrawCsv csv = ParseDrawCsv(c.bytes);
    EXPECT_EQ(PairsOf(csv), c.draws);
    // Any refused row fails the case and shows its own message, which a comparison of the draws
    // alone would not give.
    for (const CsvRefusedRow& r : csv.refused) ADD_FAILURE() << RefusedRowMessage(r);
  }
}

// A date column gives each row its date; a date that cannot be read is left out, the row kept.
TEST(DrawCsvTest, ADateColumnGivesEachRowItsDate) {
  const DrawCsv csv = ParseDrawCsv(
      "draw_date,draw_number,winning_number\n1994/10/7,1,191\n2023/2/29,2,988\n,3,194\n");
  ASSERT_EQ(csv.draws.size(), 3u);
  // A date is held as one number, year * 10000 + month * 100 + day, and 0 stands for no date. 2023
  // has no 29 February, so that row gets 0 just like the blank one.
  EXPECT_EQ(csv.draws[0].date, 19941007);
  EXPECT_EQ(csv.draws[1].date, 0);
  EXPECT_EQ(csv.draws[2].date, 0);
  EXPECT_TRUE(csv.refused.empty());
  EXPECT_EQ(ParseDrawCsv("No,当選数字\n1,191\n").draws.at(0).date, 0);
}

TEST(DrawCsvTest, RefusesBadRowsWithTheirRowNumber) {
  struct Case {
    std::string bytes;
    size_t row;
    const char* reason;
  };
  // Rows are counted from 1 and include the header, so the first draw below a header is row 2. A
  // number with too few digits is reported as having lost its leading zeros and is not padded,
  // since 7 may not have been meant as 007. Full-width digits are refused as well.
  const std::vector<Case> cases = {
      {"No,当選数字\n1,7\n", 2, "先頭の 0 が失われています"},
      {"1,123\n2,7.0\n", 2, "で書いてください：「7.0」"},
      {"1,07\n", 1, "先頭の 0 が失われています"},
      {"1,1234\n", 1, "3 桁の数字（000～999）で書いてください：「1234」"},
      {"1,123.0\n", 1, "3 桁の数字"},
      {"1,1 2\n", 1, "「1 2」"},
      {"1,１２３\n", 1, "3 桁の数字"},
      {"1,\n", 1, "3 桁の数字"},
      {"No,当選数字\nx1,123\n", 2, "開催回は 1 以上の整数で書いてください：「x1」"},
      {"No,当選数字\n0,123\n", 2, "開催回は 1 以上"},
      {"No,当選数字\n-5,123\n", 2, "開催回は 1 以上"},
      {"No,当選数字\n12345678901,123\n", 2, "開催回は 1 以上"},
      {"No,当選数字\n1\n", 2, "当選数字の列がありません"},
      {"No,当選数字\n1,\"123\n", 2, "引用符"},
      {"No,当選数字\n1,\"12\"3\n", 2, "引用符"},
      {"No,当選数字\n1,12\"3\n", 2, "引用符"},
      {"1,123\n1," + std::string(1 << 20, '1') + "\n", 2, "行が長すぎます"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes.substr(0, 40));
    const DrawCsv csv = ParseDrawCsv(c.bytes);
    // Stops here if nothing was refused, because the next lines read the first entry.
    ASSERT_EQ(csv.refused.size(), 1u);
    EXPECT_EQ(csv.refused[0].row, c.row);
    EXPECT_THAT(csv.refused[0].reason, HasSubstr(c.reason));
  }
}

TEST(DrawCsvTest, RefusesWholeFilesThatHoldNoDrawHistory) {
  struct Case {
    std::string bytes;
    const char* message;
  };
  // Texts with zero bytes are built with an explicit length, as a plain literal would end at the
  // first zero. The E of ELF is written as an escape of its own because it would otherwise be read
  // as a further hex digit of the one before it. Blank lines count towards the row number, so the
  // header after one is in row 2.
  const std::vector<Case> cases = {
      {"", "当選データがありません"},
      {"\xEF\xBB\xBF", "当選データがありません"},
      {"No,当選数字\n\n", "当選データがありません"},
      {"No,当選数字\n1,123\n\x7F\x45LF\x02\x01\x01", "3 行目：テキストではない"},
      {std::string("1,123\0\0\0", 8), "1 行目：テキストではない"},
      {"\xFF\xFE" + std::string("N\0o\0", 4), "テキストではない"},
      {"No,当選数字\n1,123\n2,\x81\n", "3 行目：文字コード"},
      {"a,b,c\n1,2,3\n", "1 行目：見出しに開催回"},
      {"\nNo,抽選日\n1,2020/01/01\n", "2 行目：見出しに開催回"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes.substr(0, 40));
    try {
      ParseDrawCsv(c.bytes);
      ADD_FAILURE() << "not refused";
    } catch (const CsvError& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.message));
    }
  }
}

// Gives each test an empty folder of its own, named after the process and the test. TearDown
// removes it even when an assertion has ended the test early.
class DrawCsvFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("plimora_csv_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

// A stop requested while a file far larger than the history is read ends the read within a few
// thousand rows, with nothing read kept; without a stop the same call reads it all.
TEST_F(DrawCsvFileTest, ARequestedStopEndsTheReadWithoutAResult) {
  std::string csv = "No,当選数字\n";
  for (int i = 1; i <= 100000; ++i) csv += std::to_string(i) + ",123\n";
  const fs::path path = dir_ / "large.csv";
  std::ofstream(path, std::ios::binary) << csv;

  // Runs both ways in, from memory and from a file, each with and without a stop, so the stop has
  // to reach the parser by either route.
  for (const bool fromFile : {false, true}) {
    SCOPED_TRACE(fromFile);
    for (const bool stopRequested : {false, true}) {
      Progress progress;
      StopFlag stop;
      if (stopRequested) stop.Request();
      const DrawCsv read = fromFile ? ReadDrawCsvFile(path.string(), progress, stop)
                                    : ParseDrawCsv(csv, progress, stop);
      EXPECT_EQ(read.stopped, stopRequested);
      // Rows read before the stop was noticed must be dropped, so that a partial history cannot
      // pass for a whole one.
      EXPECT_EQ(read.draws.size(), stopRequested ? 0u : 100000u);
      EXPECT_TRUE(read.refused.empty());
      // Compares two truth values: progress stands at 100 exactly when the read ran to its end.
      EXPECT_EQ(progress.Get() == 100, !stopRequested);
    }
  }
}

TEST_F(DrawCsvFileTest, AHugeFileIsRefusedBeforeItIsReadAndAMissingOneIsAFileError) {
  const fs::path huge = dir_ / "huge.csv";
  std::ofstream(huge) << "1,123\n";
  // One GiB. Refusing it by its size avoids loading it all into memory first.
  fs::resize_file(huge, uintmax_t{1} << 30);  // sparse: takes no disk space
  DrawDatabase db = MakeDatabase({{"1", "123"}});
  EXPECT_THROW(
      {
        try {
          ImportDrawsCsvFile(db, huge.string());
        } catch (const CsvError& e) {
          EXPECT_THAT(e.what(), HasSubstr("大きすぎます"));
          // Thrown again once the message has been checked, so that EXPECT_THROW still sees the
          // CsvError.
          throw;
        }
      },
      CsvError);
  EXPECT_THROW(ImportDrawsCsvFile(db, (dir_ / "missing.csv").string()), FileError);
  // Neither failed import may have touched the draw already held.
  EXPECT_EQ(PairsOf(db), (Pairs{{"1", "123"}}));
}

// Both CSV readers go through the checked file reader: what is no regular file is refused at
// once, where a fifo used to wait forever, /dev/zero filled memory and a folder was "too large".
TEST_F(DrawCsvFileTest, NoRegularFileIsReadByEitherCsvReader) {
  const fs::path fifo = dir_ / "fifo.csv";
  // Without the fifo the first case would fail as a missing file and prove nothing.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const struct {
    std::string path;
    const char* message;
  } cases[] = {
      {fifo.string(), "通常のファイルではないため読めません"},
      {"/dev/zero", "通常のファイルではないため読めません"},
      {dir_.string(), "ファイルではなくフォルダーです"},
  };
  for (const auto& c : cases) {
    for (const bool payouts : {false, true}) {
      SCOPED_TRACE(c.path + (payouts ? " (payouts)" : ""));
      try {
        if (payouts) {
          ReadPayoutsCsvFile(c.path);
        } else {
          DrawDatabase db;
          ImportDrawsCsvFile(db, c.path);
        }
        ADD_FAILURE() << "read";
      } catch (const FileError& e) {
        EXPECT_THAT(e.what(), HasSubstr(c.message));
      }
    }
  }
}

TEST(DrawCsvTest, MergesNewDrawsInDrawOrderAndReportsSkipsAndConflicts) {
  DrawDatabase db = MakeDatabase({{"10", "100"}, {"20", "200"}, {"30", "300"}});
  const DrawCsv csv = ParseDrawCsv("No,当選数字\n35,350\n5,050\n20,200\n30,333\n25,250\n5,050\n");
  DrawImport plan = PlanDrawImport(db, csv);
  // The additions name the file's rows (5, 25, 35) in draw order, not copies of them.
  EXPECT_EQ(plan.additions, (std::vector<size_t>{1, 4, 0}));
  // A row counts as skipped when its draw is already known with the same number, whether from the
  // database or from an earlier row of the file.
  EXPECT_EQ(plan.skipped, 2u);  // 20 held alike, 5 repeated in the file
  ASSERT_EQ(plan.conflicts.size(), 1u);
  EXPECT_EQ(plan.conflicts[0].drawNumber, "30");
  EXPECT_EQ(plan.conflicts[0].held, "300");
  EXPECT_EQ(plan.conflicts[0].file, "333");
  // The fourth draw of the file; the header makes it row 5.
  EXPECT_EQ(plan.conflicts[0].row, 5u);
  EXPECT_EQ(PairsOf(db).size(), 3u);  // planning changes nothing

  // Applying records its outcome in the plan, as conflictsReplaced shows below. The copies allow
  // the same plan to be applied twice, once keeping the held number and once replacing it.
  DrawImport kept = plan;
  DrawDatabase keptDb = db;
  // The additions are indexes into csv.draws, so a plan has to be applied with the same parsed
  // file it was made from.
  EXPECT_TRUE(ApplyDrawImport(keptDb, csv, kept, {}));
  EXPECT_EQ(PairsOf(keptDb), (Pairs{{"5", "050"},
                                    {"10", "100"},
                                    {"20", "200"},
                                    {"25", "250"},
                                    {"30", "300"},
                                    {"35", "350"}}));
  EXPECT_THAT(ImportSummary(kept), HasSubstr("第30回　登録済み 300、ファイル 333"));
  EXPECT_THAT(ImportSummary(kept), HasSubstr("登録済みの当選数字のままです"));

  EXPECT_TRUE(ApplyDrawImport(db, csv, plan, {.replaceConflicts = true}));
  // With 5 and 25 merged in, draw 30 has moved from index 2 to index 4.
  EXPECT_EQ(db.winningNumbers[4], "333");
  EXPECT_TRUE(plan.conflictsReplaced);

  // Only conflicts, not replaced: nothing changes.
  const DrawCsv conflicting = ParseDrawCsv("30,301\n");
  DrawImport onlyConflict = PlanDrawImport(db, conflicting);
  // The result tells whether the database changed; a conflict left unresolved does not count as a
  // change.
  EXPECT_FALSE(ApplyDrawImport(db, conflicting, onlyConflict, {}));
  EXPECT_EQ(db.winningNumbers[4], "333");
}

TEST(DrawCsvTest, ARefusedRowStopsTheImportUnlessOnlyValidRowsAreAsked) {
  // Row 3 has a winning number that is too short, and row 5 contradicts row 4. The earlier of two
  // contradicting rows is kept and the later one is refused.
  const std::string csv = "No,当選数字\n2,222\n3,3\n4,444\n4,445\n";
  for (const bool validRowsOnly : {false, true}) {
    SCOPED_TRACE(validRowsOnly);
    DrawDatabase db = MakeDatabase({{"1", "111"}});
    const DrawImport import = ImportDrawsCsv(db, csv, {.validRowsOnly = validRowsOnly});
    ASSERT_EQ(import.refused.size(), 2u);
    EXPECT_EQ(import.refused[0].row, 3u);
    EXPECT_EQ(import.refused[1].row, 5u);
    EXPECT_THAT(import.refused[1].reason, HasSubstr("開催回 4 が 4 行目と異なる当選数字"));
    // Draws 2 and 4 are counted even when nothing is applied, so added() tells what the file
    // offers and applied whether it was taken.
    EXPECT_EQ(import.added(), 2u);
    EXPECT_EQ(import.applied, validRowsOnly);
    EXPECT_EQ(PairsOf(db), validRowsOnly ? (Pairs{{"1", "111"}, {"2", "222"}, {"4", "444"}})
                                         : (Pairs{{"1", "111"}}));
    // The message gives the number of refused rows but describes only the first of them.
    EXPECT_EQ(ImportRefusedMessage(import),
              "読み込めない行が 2 行あるため、何も取り込みませんでした。\n3 行目："
              "当選数字の先頭の 0 が失われています。3 桁（例：007）で書いてください：「3」");
  }
}

// The merge must place every draw exactly where one InsertDraw after another would, also in a
// database a change left out of order or with repeated values.
TEST(DrawCsvTest, MergeMatchesRepeatedInsertDraw) {
  std::mt19937 random(7);
  for (int round = 0; round < 300; ++round) {
    DrawDatabase db;
    const int held = static_cast<int>(random() % 8);
    // Up to seven draws from 1 to 12 in random order, so databases out of order or with repeated
    // draws come up often. Held draws have 000 and rows of the file 111, which shows where each
    // record of the result came from.
    for (int i = 0; i < held; ++i) {
      db.drawNumbers.push_back(std::to_string(1 + random() % 12));
      db.winningNumbers.push_back("000");
    }
    std::string csv;
    const int rows = 1 + static_cast<int>(random() % 8);
    for (int i = 0; i < rows; ++i) csv += std::to_string(1 + random() % 12) + ",111\n";

    DrawDatabase expected = db;
    const DrawCsv parsed = ParseDrawCsv(csv);
    DrawImport plan = PlanDrawImport(db, parsed);
    for (const CsvDraw& d : parsed.draws) {
      // Passes over a draw number that is already there, whether it was held before or inserted
      // from an earlier row.
      if (!expected.FindDrawByValue(d.value)) expected.InsertDraw(d.drawNumber, d.winningNumber);
    }
    ApplyDrawImport(db, parsed, plan, {});
    ASSERT_EQ(PairsOf(db), PairsOf(expected)) << csv;
  }
}

TEST_F(DrawCsvFileTest, ExportThenImportIsTheIdentity) {
  const DrawDatabase db =
      MakeDatabase({{"1", "007"}, {"2", "000"}, {"1745", "123"}, {"1746", "908"}});
  // The export always writes the header, ends lines with a plain LF and keeps the leading zeros of
  // the winning number.
  EXPECT_EQ(DrawsCsvText(db), "No,当選数字\n1,007\n2,000\n1745,123\n1746,908\n");
  const std::string path = (dir_ / "out.csv").string();
  ExportDrawsCsv(db, path);
  DrawDatabase back;
  const DrawImport import = ImportDrawsCsvFile(back, path);
  EXPECT_EQ(import.added(), 4u);
  EXPECT_EQ(PairsOf(back), PairsOf(db));

  // Texts that are not plain numbers stay one field each and come back refused, not split;
  // a text a spreadsheet would run as a formula is written behind a "'", which the import
  // removes again, so its refusal names the draw as it was held.
  const DrawDatabase formulas =
      MakeDatabase({{"=cmd|' /C calc'!A0", "123"}, {"-5", "555"}, {"'+1", "111"}, {"7", "777"}});
  const std::string written = DrawsCsvText(formulas);
  // One more apostrophe is added even if the text already starts with one: '+1 becomes ''+1. The
  // import takes away a single one, so the original text comes back.
  EXPECT_EQ(written, "No,当選数字\n'=cmd|' /C calc'!A0,123\n'-5,555\n''+1,111\n7,777\n");
  const DrawCsv read = ParseDrawCsv(written);
  EXPECT_EQ(PairsOf(read), (Pairs{{"7", "777"}}));
  ASSERT_EQ(read.refused.size(), 3u);
  // The first three rows are refused, and each message quotes the draw as it was held, without the
  // added apostrophe.
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(read.refused[i].reason, std::string("開催回は 1 以上の整数で書いてください：「") +
                                          formulas.drawNumbers[i] + "」");
  }
  // Texts that are not plain numbers stay one field each and come back refused, not split.
  const DrawDatabase odd = MakeDatabase({{"1,2", "1\"2"}});
  // A field with a comma or a quote is put in quotes and its inner quotes are doubled, so 1"2
  // becomes "1""2" and 1,2 stays in one column.
  EXPECT_EQ(DrawsCsvText(odd), "No,当選数字\n\"1,2\",\"1\"\"2\"\n");
  const DrawCsv parsed = ParseDrawCsv(DrawsCsvText(odd));
  ASSERT_EQ(parsed.refused.size(), 1u);
  EXPECT_THAT(parsed.refused[0].reason, HasSubstr("「1,2」"));
}

}  // namespace
}  // namespace plimora
