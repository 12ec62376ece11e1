/*
 * Checks the purchase and result reports as exact UTF-8 text, then the CP932 bytes they become on
 * disk. Documents are filled in memory: the purchase tests set the pattern lists directly, while
 * the result tests mostly go through Judged, which sets prizes and applies a judgement before the
 * report is built. Expected texts are spelled out whole, so a changed space, full-width character
 * or line end fails a test. Only the last test touches the file system.
 */
#include "core/printing/text_reports.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/common/cp932.h"
#include "core/common/file_io.h"
#include "core/workbench/judgement.h"
#include "core/workbench/workbench_actions.h"

namespace plimora {
namespace {

TEST(PurchaseReportTest, LinesOfTheActiveList) {
  Document doc;
  doc.m_strDrawNumber = "1500";
  // Two patterns at 200 yen each give the 400 yen expected below.
  doc.m_patterns = {{1, 2, 3}, {4, 5, 6}};
  EXPECT_EQ(BuildPurchaseReport(doc),
            "\r\n第　1500　回　　ナンバーズ3　　購入パターンリスト\r\n\r\n"
            "購入パターン数：2口　　購入金額：400円\r\n\r\n"
            "00001:   [ 123 ]\r\n00002:   [ 456 ]\r\n");

  // Under the mini bet the mini list is counted, charged and listed.
  doc.m_nBetType = BET_MINI;
  // m_patterns still holds its two entries, so a count of 1 and 200 yen can only come from the
  // mini list.
  doc.m_miniPatterns = {{4, 5}};
  EXPECT_EQ(BuildPurchaseReport(doc),
            "\r\n第　1500　回　　ナンバーズ3　　購入パターンリスト\r\n\r\n"
            "購入パターン数：1口　　購入金額：200円\r\n\r\n"
            "00001:   [ 45 ]\r\n");
}

TEST(PurchaseReportTest, PriceIsTwoHundredYenAPattern) {
  // The last row also covers digit grouping: 1000 patterns cost 200,000 yen, printed with a comma.
  for (const auto& [count, price] : std::vector<std::pair<size_t, std::string>>{
           {0, "購入金額：0円"}, {3, "購入金額：600円"}, {1000, "購入金額：200,000円"}}) {
    Document doc;
    doc.m_patterns.assign(count, Pattern3{7, 7, 7});
    // Searching from the label through the blank line pins the whole count, so 10 could not pass
    // for 0, and leaves the heading out of the check.
    EXPECT_NE(BuildPurchaseReport(doc).find("購入パターン数：" + std::to_string(count) + "口　　" +
                                            price + "\r\n\r\n"),
              std::string::npos)
        << count;
  }
}

// The money block of a document judged against `winning` with the prizes given.
Document Judged(int32_t bet, PatternList3 patterns, const std::string& winning) {
  // The steps are ordered: lists and prizes must be in the document before it is judged, because
  // the judgement input is made from it.
  Document doc;
  doc.m_nBetType = bet;
  doc.m_patterns = std::move(patterns);
  // Derived from the document's own list, since the parameter has already been moved from.
  if (bet == BET_MINI) doc.m_miniPatterns = DeriveMiniList(doc.m_patterns);
  doc.m_strDrawNumber = "6873";
  // In the order of the PrizeKind values, which is also the order of the report's money lines.
  const std::array<std::string, kPrizeKinds> prizes = {"90,000", "15,000", "45,000", "7,500",
                                                       "4,000"};
  for (int kind = 0; kind < kPrizeKinds; ++kind) {
    SetPrize(doc, static_cast<PrizeKind>(kind), prizes[kind]);
  }
  ApplyJudgement(doc, winning, doc.m_strDrawNumber,
                 JudgePatterns(MakeJudgementInput(doc, winning)));
  return doc;
}

TEST(ResultReportTest, JudgedDocumentUnderEveryBetType) {
  const std::string head =
      "\r\n第　6873　回　　ナンバーズ3　　結果\r\n\r\n当選数字：[ 123 ]\r\n\r\n当選金額：\r\n";
  struct Case {
    int32_t bet;
    const char* money;
    const char* sections;
  };
  // One list judged against 123 under each bet: 456 misses, 123 matches exactly and 321 only in
  // another order. Box counts both matches, 2 × 15,000 = 30,000 yen; set pays one of each kind,
  // 45,000 + 7,500 = 52,500 yen. Mini compares the last two digits, so only 23 wins, and it keeps
  // row number 00002 from the full list.
  const Case cases[] = {
      {BET_STRAIGHT,
       "　ストレート　　　：90,000円　×　1口　＝　90,000円\r\n"
       "　ボックス　　　　：15,000円　×　0口　＝　0円\r\n"
       "　セットストレート：45,000円　×　0口　＝　0円\r\n"
       "　セットボックス　：7,500円　×　0口　＝　0円\r\n"
       "　ミニ　　　　　　：4,000円　×　0口　＝　0円\r\n"
       "　合計：90,000円\r\n\r\n",
       "\r\n<ストレート>\r\n00002:   [ 123 ]\r\n\r\n<ボックス>\r\nなし\r\n"
       "\r\n<セットストレート>\r\nなし\r\n\r\n<セットボックス>\r\nなし\r\n\r\n<ミニ>\r\nなし\r\n"},
      {BET_BOX,
       "　ストレート　　　：90,000円　×　0口　＝　0円\r\n"
       "　ボックス　　　　：15,000円　×　2口　＝　30,000円\r\n"
       "　セットストレート：45,000円　×　0口　＝　0円\r\n"
       "　セットボックス　：7,500円　×　0口　＝　0円\r\n"
       "　ミニ　　　　　　：4,000円　×　0口　＝　0円\r\n"
       "　合計：30,000円\r\n\r\n",
       "\r\n<ストレート>\r\nなし\r\n\r\n<ボックス>\r\n00002:   [ 123 ]\r\n00003:   [ 321 ]\r\n"
       "\r\n<セットストレート>\r\nなし\r\n\r\n<セットボックス>\r\nなし\r\n\r\n<ミニ>\r\nなし\r\n"},
      {BET_SET,
       "　ストレート　　　：90,000円　×　0口　＝　0円\r\n"
       "　ボックス　　　　：15,000円　×　0口　＝　0円\r\n"
       "　セットストレート：45,000円　×　1口　＝　45,000円\r\n"
       "　セットボックス　：7,500円　×　1口　＝　7,500円\r\n"
       "　ミニ　　　　　　：4,000円　×　0口　＝　0円\r\n"
       "　合計：52,500円\r\n\r\n",
       "\r\n<ストレート>\r\nなし\r\n\r\n<ボックス>\r\nなし\r\n"
       "\r\n<セットストレート>\r\n00002:   [ 123 ]\r\n\r\n<セットボックス>\r\n00003:   [ 321 ]\r\n"
       "\r\n<ミニ>\r\nなし\r\n"},
      {BET_MINI,
       "　ストレート　　　：90,000円　×　0口　＝　0円\r\n"
       "　ボックス　　　　：15,000円　×　0口　＝　0円\r\n"
       "　セットストレート：45,000円　×　0口　＝　0円\r\n"
       "　セットボックス　：7,500円　×　0口　＝　0円\r\n"
       "　ミニ　　　　　　：4,000円　×　1口　＝　4,000円\r\n"
       "　合計：4,000円\r\n\r\n",
       "\r\n<ストレート>\r\nなし\r\n\r\n<ボックス>\r\nなし\r\n\r\n<セットストレート>\r\nなし\r\n"
       "\r\n<セットボックス>\r\nなし\r\n\r\n<ミニ>\r\n00002:   [ 23 ]\r\n"},
  };
  for (const Case& c : cases) {
    const Document doc = Judged(c.bet, {{4, 5, 6}, {1, 2, 3}, {3, 2, 1}}, "123");
    const std::string report = BuildResultReport(doc);
    EXPECT_EQ(report, head + c.money + c.sections) << "bet " << c.bet;
    // The file holds the same text in CP932: ideographic space 81 40, CR LF line ends.
    const std::string bytes = ReportFileBytes(report);
    EXPECT_EQ(Cp932ToUtf8(bytes), report);
    // The literal is split before 68 because a hex escape takes in every hex digit that follows
    // it. The length counts bytes: CR LF, two double-byte characters and two digits.
    EXPECT_EQ(bytes.substr(0, 8), std::string("\r\n\x91\xe6\x81\x40"
                                              "68",
                                              8));
  }
}

TEST(ResultReportTest, TextsAsTheFormShowsThemAndNoSectionsBeforeJudging) {
  Document doc;
  doc.m_strDrawNumber = "10";
  doc.m_patterns = {{1, 2, 3}};
  // Hit counts and amounts are set by hand and no prize is given, so the straight line shows
  // nothing before its first yen sign.
  doc.m_nHit = {1, 0, 0, 0, 0};
  doc.m_strAmount = {"0", "0", "0", "0", "0"};
  doc.m_strTotal = "0";
  const std::string report = BuildResultReport(doc);
  EXPECT_NE(report.find("\r\n　ストレート　　　：円　×　1口　＝　0円\r\n"), std::string::npos);
  // Ending at the total proves that no winners' sections follow.
  EXPECT_TRUE(report.ends_with("　合計：0円\r\n\r\n")) << report;
}

TEST(ReportFileTest, WritesCp932AndRefusesUnmappableText) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("plimora_report_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "結果.txt").string();
  WriteReportFile(path, "\r\n合計\r\n");
  const std::vector<uint8_t> bytes = ReadFileBytes(path);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "\r\n\x8d\x87\x8c\x76\r\n");
  // A text CP932 cannot hold is an error and leaves the earlier file as it was.
  EXPECT_THROW(WriteReportFile(path, "\xf0\x9f\x98\x80"), EncodingError);
  EXPECT_EQ(ReadFileBytes(path), bytes);
  // The parent folder is not created for the caller.
  EXPECT_THROW(WriteReportFile((dir / "missing" / "a.txt").string(), "x"), FileError);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace plimora
