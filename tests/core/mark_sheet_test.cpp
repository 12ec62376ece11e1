/*
 * Checks where marks and index texts land on a mark sheet. A Document is turned into a
 * MarkSheetJob, from which the layout functions produce the rectangles and texts of one page or a
 * range of pages. A sheet takes five patterns in slots; the marks come out slot by slot, followed
 * by the units and continuation marks, and the tests index the rectangles in that order. With PTY
 * 1 the columns run to the right and the digits downwards; with PTY 0 the columns run down and the
 * digits to the left.
 */
#include "core/printing/mark_sheet.h"

#include <gtest/gtest.h>

namespace plimora {
namespace {

// Fields not set here keep the defaults of Document, and the expected coordinates rely on those
// for offsets and adjustments. Tests that need index texts set BIN to 1 themselves.
Document StraightDocument(PatternList3 patterns, int32_t pty) {
  Document doc;
  doc.m_nBetType = BET_STRAIGHT;
  doc.m_patterns = std::move(patterns);
  doc.PTY = pty;
  doc.BIN = 0;
  return doc;
}

std::vector<MarkRect> RectsOf(const Document& doc, int page = 1) {
  return LayoutMarkSheetPage(MarkSheetJob::Of(doc), page).rects.ToVector();
}

// A straight pattern gives four marks, one column of 35 apart: hundreds, tens, ones and bet type.
// For 1, 2, 3 with PTY 1 the tops are -150 - 63.3 * digit, cut to -213, -276 and -339. The mark is
// 10 by 40 with PTY 1 and 40 by 10 with PTY 0.
TEST(MarkSheetTest, SlotMarksOfOnePatternInBothOrientations) {
  struct Case {
    int32_t pty;
    int32_t bet;
    std::vector<MarkRect> rects;
  };
  const Case cases[] = {
      {1,
       BET_STRAIGHT,
       {{370, -213, 380, -253},
        {405, -276, 415, -316},
        {440, -339, 450, -379},
        {475, -213, 485, -253}}},
      {0,
       BET_STRAIGHT,
       {{516, -385, 556, -395},
        {453, -420, 493, -430},
        {390, -455, 430, -465},
        {516, -490, 556, -500}}},
      // The bet type picks row 2b + 1 of the fourth column.
      {1,
       BET_SET,
       {{370, -213, 380, -253},
        {405, -276, 415, -316},
        {440, -339, 450, -379},
        {475, -466, 485, -506}}},
      {0,
       BET_BOX,
       {{516, -385, 556, -395},
        {453, -420, 493, -430},
        {390, -455, 430, -465},
        {390, -490, 430, -500}}},
  };
  for (const Case& c : cases) {
    Document doc = StraightDocument({{1, 2, 3}}, c.pty);
    doc.m_nBetType = c.bet;
    EXPECT_EQ(RectsOf(doc), c.rects) << "PTY " << c.pty << " bet " << c.bet;
  }
}

// The digit pitch is 63.3 plus m_nPrintAdjustY. PTY 1 gives top = -150 - PPY - digit * pitch, PTY
// 0 gives left = 580 - PPY - digit * pitch. Cutting off the fraction differs from rounding down
// once the value is negative, which is why both signs appear in the table.
TEST(MarkSheetTest, DigitRowsTruncateTowardZero) {
  struct Case {
    int32_t pty, ppy, adjustY, digit;
    MarkRect rect;
  };
  const Case cases[] = {
      {1, 0, 0, 0, {370, -150, 380, -190}},
      {1, 0, 0, 9, {370, -719, 380, -759}},      // -719.7 → -719, not -720
      {1, -3000, 0, 1, {370, 2786, 380, 2746}},  // positive values truncate down
      {1, 0, 7, 2, {370, -290, 380, -330}},      // pitch 70.3: -290.6 → -290
      {0, 0, 0, 9, {10, -385, 50, -395}},        // 580 - 569.7 = 10.3 → 10
      {0, 100, 0, 9, {-89, -385, -49, -395}},    // -89.7 → -89, not -90
      {0, 0, -3, 4, {338, -385, 378, -395}},     // pitch 60.3: 580 - 241.2 = 338.8
  };
  for (const Case& c : cases) {
    Document doc = StraightDocument({{c.digit, 0, 0}}, c.pty);
    doc.PPY = c.ppy;
    doc.m_nPrintAdjustY = c.adjustY;
    // The digit under test is the hundreds digit, whose mark comes first.
    EXPECT_EQ(RectsOf(doc).front(), c.rect)
        << "PTY " << c.pty << " PPY " << c.ppy << " Q " << c.adjustY << " digit " << c.digit;
  }
}

// BKU and BKE switch the two marks on, NKU and NKE choose the row, counted from 1: NKE 10 lands on
// row 9, top -719. Their columns are 31 and 32 pitches from the first, 370 + 31 * 35 = 1455 and
// 370 + 32 * 35 = 1490. Here the column adjustment is added only once or twice and isn't
// multiplied by 31 or 32.
TEST(MarkSheetTest, UnitsAndContinuationMarksFollowTheSlots) {
  struct Case {
    int32_t pty, bku, nku, bke, nke, adjustX;
    std::vector<MarkRect> extra;  // after the four marks of the one pattern
  };
  const Case cases[] = {
      {1, 1, 2, 0, 2, 0, {{1455, -213, 1465, -253}}},
      {0, 1, 2, 0, 2, 0, {{516, -1470, 556, -1480}}},
      {1, 0, 2, 1, 10, 0, {{1490, -719, 1500, -759}}},
      {0, 0, 2, 1, 3, 0, {{453, -1505, 493, -1515}}},
      // The units column takes the column adjustment once, the continuation column twice.
      {1, 1, 2, 1, 2, 5, {{1460, -213, 1470, -253}, {1500, -213, 1510, -253}}},
      {0, 1, 2, 1, 2, 5, {{516, -1475, 556, -1485}, {516, -1515, 556, -1525}}},
      {1, 0, 5, 0, 5, 0, {}},
  };
  for (const Case& c : cases) {
    Document doc = StraightDocument({{1, 2, 3}}, c.pty);
    doc.BKU = c.bku;
    doc.NKU = c.nku;
    doc.BKE = c.bke;
    doc.NKE = c.nke;
    doc.m_nPrintAdjustX = c.adjustX;
    const std::vector<MarkRect> rects = RectsOf(doc);
    // Must stop the test on a wrong size, because begin() + 4 below needs at least four marks.
    ASSERT_EQ(rects.size(), 4 + c.extra.size()) << "PTY " << c.pty;
    EXPECT_EQ(std::vector<MarkRect>(rects.begin() + 4, rects.end()), c.extra)
        << "PTY " << c.pty << " P " << c.adjustX;
  }
}

// Within a pattern the adjustment grows with the column: the pitch becomes 35 + 4 = 39, so the
// fourth mark moves by 3 * 4 = 12. With PTY 0 the same pitch runs downwards.
TEST(MarkSheetTest, ColumnAdjustmentWidensTheColumnPitch) {
  Document doc = StraightDocument({{0, 0, 0}}, 1);
  doc.m_nPrintAdjustX = 4;
  const std::vector<MarkRect> rects = RectsOf(doc);
  EXPECT_EQ(rects[1].left, 370 + 39);
  EXPECT_EQ(rects[3].left, 370 + 3 * 39);
  doc.PTY = 0;
  EXPECT_EQ(RectsOf(doc)[2].top, -385 - 2 * 39);
}

// The index texts name the range of the whole sheet: page 2 starts at (2 - 1) * 5 + 1 = 6 and ends
// at 2 * 5 = 10, although only seven patterns exist. The slots start afresh on each page, so
// pattern 6 is back at left 370 and pattern 7 stands 6 * 35 = 210 further right.
TEST(MarkSheetTest, SevenPatternsMakeTwoSheetsWithIndexTexts) {
  PatternList3 patterns;
  for (int i = 0; i < 7; ++i) patterns.push_back({i, i, i});
  Document doc = StraightDocument(patterns, 1);
  doc.BIN = 1;
  const MarkSheetJob job = MarkSheetJob::Of(doc);
  ASSERT_EQ(MarkSheetPageCount(job.PatternCount()), 2);
  const std::vector<MarkSheetPage> pages = LayoutMarkSheets(job, 1, 2);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].rects.size(), 20u);
  const MarkSheetPage& last = pages[1];
  EXPECT_EQ(last.page, 2);
  ASSERT_EQ(last.rects.size(), 8u);                            // patterns 6 and 7 in slots 0 and 1
  EXPECT_EQ(last.rects[0], (MarkRect{370, -466, 380, -506}));  // digit 5, slot 0
  EXPECT_EQ(last.rects[4], (MarkRect{580, -529, 590, -569}));  // digit 6, slot 1
  const std::vector<IndexText> landscape = {
      {"2 Page", 70, -70, 0}, {"No.00006", 70, -110, 0}, {" - 00010", 70, -150, 0}};
  EXPECT_EQ(last.texts.ToVector(), landscape);

  doc.PTY = 0;
  doc.PPX = 10;
  doc.PPY = -20;
  // With PTY 0 the three lines step by 40 along x instead of y, and PPX moves them down instead of
  // to the right.
  const std::vector<IndexText> portrait = {
      {"2 Page", 720, -90, 2700}, {"No.00006", 680, -90, 2700}, {" - 00010", 640, -90, 2700}};
  EXPECT_EQ(LayoutMarkSheetPage(MarkSheetJob::Of(doc), 2).texts.ToVector(), portrait);
}

// Five digits are a minimum width: 100000 is written in full, not cut.
TEST(MarkSheetTest, IndexNumbersHaveFiveDigits) {
  struct Case {
    int number;
    const char* first;
    const char* last;
  };
  const Case cases[] = {{1, "No.00001", " - 00001"},       {9, "No.00009", " - 00009"},
                        {10, "No.00010", " - 00010"},      {999, "No.00999", " - 00999"},
                        {1000, "No.01000", " - 01000"},    {9999, "No.09999", " - 09999"},
                        {10000, "No.10000", " - 10000"},   {99996, "No.99996", " - 99996"},
                        {100000, "No.100000", " - 100000"}};
  for (const Case& c : cases) {
    EXPECT_EQ(FirstNumberText(c.number), c.first);
    EXPECT_EQ(LastNumberText(c.number), c.last);
  }
}

// A mini job reads m_miniPatterns, so the 9, 9, 9 in m_patterns must leave no trace. The hundreds
// column stays empty but keeps its place, which leaves three marks per pattern, with the tens
// still at left + 35. Three patterns thus give nine marks, and slot 2 starts at index 6.
TEST(MarkSheetTest, MiniPatternMarksTensAndOnesOnly) {
  Document doc = StraightDocument({{9, 9, 9}}, 1);
  doc.m_nBetType = BET_MINI;
  doc.m_miniPatterns = {{0, 0}, {1, 1}, {4, 7}};
  const std::vector<MarkRect> rects = RectsOf(doc);
  ASSERT_EQ(rects.size(), 9u);
  const int left = 370 + 420;                                           // slot 2
  EXPECT_EQ(rects[6], (MarkRect{left + 35, -403, left + 45, -443}));    // tens 4
  EXPECT_EQ(rects[7], (MarkRect{left + 70, -593, left + 80, -633}));    // ones 7
  EXPECT_EQ(rects[8], (MarkRect{left + 105, -593, left + 115, -633}));  // mini: row 7
  EXPECT_EQ(MarkSheetJob::Of(doc).PatternCount(), 3u);
}

// The index texts and both extra marks are switched on so that the shift is tested on them too.
TEST(MarkSheetTest, OffsetMovesEveryMarkAndText) {
  Document doc = StraightDocument({{1, 2, 3}}, 1);
  doc.BIN = 1;
  doc.BKU = 1;
  doc.BKE = 1;
  for (const int32_t pty : {0, 1}) {
    doc.PTY = pty;
    // The same document serves both rounds, and the first leaves PPX at 10, so it has to be reset
    // before the reference page is laid out.
    doc.PPX = 0;
    const MarkSheetPage before = LayoutMarkSheetPage(MarkSheetJob::Of(doc), 1);
    doc.PPX = 10;
    const MarkSheetPage after = LayoutMarkSheetPage(MarkSheetJob::Of(doc), 1);
    ASSERT_EQ(after.rects.size(), before.rects.size());
    // 1 mm to the right in landscape, 1 mm down in portrait.
    const int dx = pty == 1 ? 10 : 0;
    const int dy = pty == 1 ? 0 : -10;
    for (size_t i = 0; i < before.rects.size(); ++i) {
      const MarkRect& b = before.rects[i];
      EXPECT_EQ(after.rects[i], (MarkRect{b.left + dx, b.top + dy, b.right + dx, b.bottom + dy}))
          << "PTY " << pty << " mark " << i;
    }
    for (size_t i = 0; i < before.texts.size(); ++i) {
      EXPECT_EQ(after.texts[i].x, before.texts[i].x + dx);
      EXPECT_EQ(after.texts[i].y, before.texts[i].y + dy);
    }
  }
}

// A PTY of 2 still yields one entry for the page asked for, but without the marks and texts that
// the document switches on.
TEST(MarkSheetTest, UnknownOrientationGivesEmptyPages) {
  Document doc = StraightDocument({{1, 2, 3}}, 2);
  doc.BIN = 1;
  doc.BKU = 1;
  const std::vector<MarkSheetPage> pages = LayoutMarkSheets(MarkSheetJob::Of(doc), 1, 1);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_TRUE(pages[0].rects.empty());
  EXPECT_TRUE(pages[0].texts.empty());
}

// The count is the number of patterns divided by five, rounded up: 6 gives 2 and 0 gives no page.
TEST(MarkSheetTest, PageCountAndRanges) {
  for (const auto& [n, pages] : std::vector<std::pair<size_t, int>>{
           {0, 0}, {1, 1}, {5, 1}, {6, 2}, {100000, 20000}, {100001, 20001}}) {
    EXPECT_EQ(MarkSheetPageCount(n), pages) << n;
  }
  // Twelve patterns fill pages 1 and 2 and leave two for page 3, so 2 * 4 = 8 marks. Both ends of
  // the range are included, and a range whose first page lies after its last gives an empty list.
  PatternList3 patterns(12, Pattern3{1, 1, 1});
  const Document doc = StraightDocument(patterns, 1);
  const std::vector<MarkSheetPage> range = LayoutMarkSheets(MarkSheetJob::Of(doc), 2, 3);
  ASSERT_EQ(range.size(), 2u);
  EXPECT_EQ(range[0].page, 2);
  EXPECT_EQ(range[0].rects.size(), 20u);
  EXPECT_EQ(range[1].rects.size(), 8u);  // patterns 11 and 12
  EXPECT_TRUE(LayoutMarkSheets(MarkSheetJob::Of(doc), 3, 2).empty());
}

}  // namespace
}  // namespace plimora
