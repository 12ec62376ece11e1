/*
 * Starts from a document full of leftovers and checks what each way of taking over a prediction
 * replaces, clears or keeps. Predicted digits become ticks and axis texts, predicted patterns
 * become the whole list, and an extraction swaps only the three-digit list.
 */
#include "core/prediction/prediction_actions.h"

#include <gtest/gtest.h>

namespace plimora {
namespace {

/// A workbench with a judged box list, ticks and options, as a user leaves it.
Document BusyDocument() {
  Document doc;
  doc.m_patterns = {{1, 2, 3}, {4, 5, 6}};
  doc.m_miniPatterns = {{9, 9}};
  doc.m_nBetType = BET_BOX;
  doc.m_nSelect.fill(1);
  doc.m_bKReduceBox = 1;
  doc.m_strWinNumber = "123";
  doc.m_hitList = {HIT_BOX, HIT_NONE};
  doc.m_nHit[PRIZE_BOX] = 1;
  doc.m_strResultText = "result";
  // Deliberately not the list's length of 2, so a test can tell a kept count from a recomputed
  // one.
  doc.m_nCountBefore = 7;
  doc.RefreshPatternText();
  return doc;
}

TEST(ApplyDigitPrediction, ResetsTicksTheProposalAndSetsTheFavouritesAsAxes) {
  Document doc = BusyDocument();
  // Digits are coded as 10 × position + digit, so 27, 21 and 29 are 7, 1 and 9 in the ones place.
  // All three are ticked, but only 7, given first, becomes the axis text.
  const DigitPredictionApplied applied = ApplyDigitPrediction(doc, "7115", {27, 21, 29});
  EXPECT_EQ(doc.m_strDrawNumber, "7115");
  EXPECT_TRUE(doc.m_patterns.empty());
  EXPECT_EQ(doc.m_nBetType, BET_STRAIGHT);
  EXPECT_EQ(doc.m_bKReduceBox, 0);
  EXPECT_TRUE(doc.m_strWinNumber.empty());
  DigitSelection expected{};
  expected[21] = expected[27] = expected[29] = 1;
  EXPECT_EQ(applied.selection, expected);
  EXPECT_EQ(doc.m_nSelect, expected);
  EXPECT_EQ(applied.axisTexts, (std::array<std::string, 3>{"", "", "7"}));

  // Reuses the document ticked above: an empty prediction must not carry over the earlier
  // selection.
  const DigitPredictionApplied none = ApplyDigitPrediction(doc, "7116", {});
  EXPECT_EQ(none.selection, DigitSelection{});
  EXPECT_EQ(none.axisTexts, (std::array<std::string, 3>{"", "", ""}));
}

TEST(ApplyPatternPrediction, BecomesTheListAsIfGenerated) {
  const PatternList3 predicted = {{1, 3, 4}, {2, 3, 4}, {1, 3, 5}};
  for (int32_t bet : {BET_STRAIGHT, BET_MINI}) {
    Document doc = BusyDocument();
    EXPECT_EQ(ApplyPatternPrediction(doc, "7115", predicted, bet), 3);
    EXPECT_EQ(doc.m_patterns, predicted);
    EXPECT_EQ(doc.m_nBetType, bet);
    EXPECT_EQ(doc.m_nCountBefore, 3);
    EXPECT_TRUE(doc.m_hitList.empty());
    EXPECT_EQ(doc.m_nSelect, DigitSelection{});
    EXPECT_EQ(doc.m_strDrawNumber, "7115");
    if (bet == BET_MINI) {
      // Mini drops the first digit, so 134 and 234 both become 34. Three patterns leave two
      // endings, while the return value and the count before stay at 3.
      EXPECT_EQ(doc.m_miniPatterns, (PatternList2{{3, 4}, {3, 5}}));
      EXPECT_EQ(doc.m_nCountAfter, 2);
      EXPECT_EQ(doc.m_strPatternText, "00001:   [ 34 ]\r\n00002:   [ 35 ]\r\n");
    } else {
      EXPECT_TRUE(doc.m_miniPatterns.empty());
      EXPECT_EQ(doc.m_nCountAfter, 3);
    }
  }
}

TEST(ApplyPredictionExtraction, ReplacesTheThreeDigitListOnly) {
  Document doc = BusyDocument();
  doc.m_nBetType = BET_MINI;
  EXPECT_EQ(ApplyPredictionExtraction(doc, "7115", {{4, 5, 6}}, BET_MINI), 1);
  EXPECT_EQ(doc.m_patterns, (PatternList3{{4, 5, 6}}));
  // The mini list is not derived from the new patterns here: 456 would give 56, yet 99 stays.
  EXPECT_EQ(doc.m_miniPatterns, (PatternList2{{9, 9}}));
  EXPECT_TRUE(doc.m_hitList.empty());
  EXPECT_TRUE(doc.m_strWinNumber.empty());
  EXPECT_EQ(doc.m_nCountBefore, 7);
  EXPECT_EQ(doc.m_nCountAfter, 1);  // the mini list is the one shown
}

}  // namespace
}  // namespace plimora
