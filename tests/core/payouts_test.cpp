/*
 * Feeds payouts CSV text to the parser and checks the table it builds, keyed by draw number, with
 * the prizes and the optional winner counts of each draw. Broken texts must throw CsvError with an
 * exact message instead of giving a partial table. At the end the shipped table is compared with
 * the shipped draw history, first as it is and then with one winning number changed.
 */
#include "core/backtest/payouts.h"

#include <gtest/gtest.h>

#include <string>

#include "core/backtest/messages.h"
#include "core/database/draw_csv.h"

namespace plimora {
namespace {

constexpr const char* kHeader =
    "draw_date,draw_number,winning_number,ストレート口数,ストレート賞金,ボックス口数,"
    "ボックス賞金,セット(ストレート)口数,セット(ストレート)賞金,セット(ボックス)口数,"
    "セット(ボックス)賞金,ミニ口数,ミニ賞金\n";

TEST(PayoutsTest, ReadsPrizesByColumnName) {
  // One text mixes a CRLF ending, a blank line and a quoted prize with a thousands comma. The
  // blank line adds no draw, and "61,600" is read as 61600.
  const PayoutTable table = ParsePayoutsCsv(std::string(kHeader) +
                                            "2025/12/4,6871,973,814,36400,358,6000,100,21200,"
                                            "748,3000,327,3600\r\n"
                                            "\n"
                                            "2025/12/5,6872,835,96,\"61,600\",857,10200,253,"
                                            "35900,1892,5100,406,6100\n");
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table.at(6871).winningNumber, "973");
  EXPECT_EQ(table.at(6871).prizes, (std::array<int64_t, 5>{36400, 6000, 21200, 3000, 3600}));
  EXPECT_EQ(table.at(6872).prizes[PRIZE_STRAIGHT], 61600);
  // Counts and prizes alternate in the row: 814,36400,358,6000 and so on split into winners 814,
  // 358 and prizes 36400, 6000.
  EXPECT_EQ(table.at(6871).winners, (WinnerCounts{814, 358, 100, 748, 327}));
  // Without the five count columns the counts are unknown, not zero.
  const PayoutTable prizesOnly = ParsePayoutsCsv(
      "No,当選数字,ストレート賞金,ボックス賞金,セット(ストレート)賞金,セット(ボックス)賞金,"
      "ミニ賞金,"
      "ミニ口数\n6871,973,36400,6000,21200,3000,3600,327\n");
  // The mini count column is there and holds 327, but the other four are missing, so even that
  // count stays unset.
  EXPECT_EQ(prizesOnly.at(6871).winners, WinnerCounts{});
  // An empty count cell was not published: that count alone is unknown, the others are kept.
  const PayoutTable someUnknown =
      ParsePayoutsCsv(std::string(kHeader) +
                      "2026/4/22,6967,801,739,33200,600,5500,224,19300,"
                      "1417,2700,,3300\n"
                      "2026/7/24,7034,777,,80400,0,0,0,0,0,0,511,8000\n");
  EXPECT_EQ(someUnknown.at(6967).winners, (WinnerCounts{739, 600, 224, 1417, std::nullopt}));
  EXPECT_EQ(someUnknown.at(6967).prizes[PRIZE_MINI], 3300);
  // A written 0 is a known count and stays distinct from the empty straight cell, which becomes
  // nullopt.
  EXPECT_EQ(someUnknown.at(7034).winners, (WinnerCounts{std::nullopt, 0, 0, 0, 511}));
  // A draw history is no payouts file; a payouts file is checked as always.
  EXPECT_FALSE(ParsePayoutsIfPresent("No,当選数字\n1,123\n").has_value());
  // The date cell "x" does not stop the row from being read.
  EXPECT_EQ(ParsePayoutsIfPresent(std::string(kHeader) +
                                  "x,6871,973,814,36400,358,6000,100,21200,748,3000,327,3600\n")
                ->size(),
            1u);
  // Once the header has the payout columns, a row that ends early throws; it does not yield
  // nullopt.
  EXPECT_THROW(ParsePayoutsIfPresent(std::string(kHeader) + "x,6871,973,1\n"), CsvError);
}

TEST(PayoutsTest, RefusesTheWholeFileAtTheFirstBadRow) {
  namespace m = msg::backtest;
  const std::string good = "2025/12/4,6871,973,814,36400,358,6000,100,21200,748,3000,327,3600\n";
  struct Case {
    const char* name;
    std::string text;
    std::string message;
  };
  // Shared end of the prize messages; each case writes its own limit before it, such as 4,000,000
  // for the mini prize.
  const std::string prizeRule = "円以下にしてください（空欄は使えません）。";
  // Every refusal of a cell names its column as the header writes it and the value found.
  const Case cases[] = {
      {"no prize columns", "No,当選数字\n1,123\n", std::string("1 行目：") + m::kPayoutsNoColumns},
      {"short winning number", kHeader + good + "x,6872,7,0,1,0,1,0,1,0,1,0,1\n",
       "3 行目：列「winning_number」の値「7」：当選数字は 3 "
       "桁の数字（000～999）で書いてください。"},
      {"draw not a number", kHeader + good + "x,0,835,0,1,0,1,0,1,0,1,0,1\n",
       "3 行目：列「draw_number」の値「0」：開催回は 1 以上の整数で書いてください。"},
      {"prize above its limit", kHeader + good + "x,6872,835,0,400000001,0,1,0,1,0,1,0,1\n",
       "3 行目：列「ストレート賞金」の値「400000001」：賞金は 0 以上の整数で、400,000,000 " +
           prizeRule},
      {"empty prize", kHeader + good + "x,6872,835,0,1,0,1,0,1,0,1,0,\n",
       "3 行目：列「ミニ賞金」の値「」：賞金は 0 以上の整数で、4,000,000 " + prizeRule},
      {"comma for a prize", kHeader + good + "x,6872,835,0,1,0,\",\",0,1,0,1,0,1\n",
       "3 行目：列「ボックス賞金」の値「,」：賞金は 0 以上の整数で、150,000,000 " + prizeRule},
      {"winner count not a number", kHeader + good + "x,6872,835,0,1,-3,1,0,1,0,1,0,1\n",
       "3 行目：列「ボックス口数」の値「-3」：口数は 0 以上、999,999,999 "
       "以下の整数で書いてください（空欄は不明として読みます）。"},
      {"missing column", kHeader + std::string("x,6872,835,0,1\n"),
       "2 行目：列「ボックス賞金」の値がありません。"},
      {"open quote", kHeader + std::string("x,\"6872,835\n"),
       "2 行目：引用符（\"）の使い方が正しくありません。"},
      {"draw twice", kHeader + good + good,
       "3 行目：列「draw_number」の値「6871」：同じ開催回が 2 度あります。"},
      {"header only", kHeader, m::kPayoutsEmpty},
  };
  // ADD_FAILURE does not stop the loop, so every case is still tried after one is wrongly
  // accepted.
  for (const Case& c : cases) {
    try {
      ParsePayoutsCsv(c.text);
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const CsvError& e) {
      EXPECT_EQ(e.what(), c.message) << c.name;
    }
  }
}

TEST(PayoutsTest, ShippedFileAgreesWithTheHistoryAndAMismatchIsNamed) {
  const PayoutTable table = ReadPayoutsCsvFile(PLIMORA_DATA_DIR "/numbers3-payouts.csv");
  // Keys are unique, so 7105 entries running from 1 to 7105 leave no gap.
  EXPECT_EQ(table.size(), 7105u);
  EXPECT_EQ(table.begin()->first, 1);
  EXPECT_EQ(table.rbegin()->first, 7105);
  EXPECT_EQ(table.at(6873).prizes[PRIZE_STRAIGHT], 70300);
  DrawDatabase db;
  ImportDrawsCsvFile(db, PLIMORA_DATA_DIR "/numbers3-history.csv");
  EXPECT_EQ(CheckPayoutsAgainst(table, DrawHistory(db)), std::nullopt);
  // Winning numbers are stored from index 0 and the draws start at 1, hence index 6870. The
  // DrawHistory is built anew from db below, so it sees the change.
  db.winningNumbers[6870] = "000";  // draw 6871
  EXPECT_EQ(CheckPayoutsAgainst(table, DrawHistory(db)),
            "賞金ファイルの第 6871 回の当選数字「973」がデータベースの「000」と違います。");
}

}  // namespace
}  // namespace plimora
