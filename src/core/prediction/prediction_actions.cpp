/*
 * Carries an accepted prediction into the document. Both predictions reset the form first, so the
 * reset cannot wipe what they then write; the extraction skips it and leaves other state alone.
 * Pattern text is refreshed last, from the finished lists.
 */
#include "core/prediction/prediction_actions.h"

#include "core/workbench/workbench_actions.h"

namespace plimora {

DigitPredictionApplied ApplyDigitPrediction(Document& doc, const std::string& drawNumberText,
                                            const std::vector<int>& predictedDigits) {
  ResetForm(doc);
  doc.m_strDrawNumber = drawNumberText;
  DigitPredictionApplied applied;
  std::array<bool, 3> favouriteSet{};
  for (int k : predictedDigits) {
    // Bounds p too: k / 10 indexes arrays of three, so kSelectionSize must not exceed 30.
    if (k < 0 || k >= kSelectionSize) continue;
    applied.selection[k] = 1;
    const int p = k / 10;
    // The first digit listed for a position wins: 13 then 17 ticks both, but axis text 1 stays
    // "3".
    if (!favouriteSet[p]) {
      applied.axisTexts[p] = std::to_string(k % 10);
      favouriteSet[p] = true;
    }
  }
  doc.m_nSelect = applied.selection;
  return applied;
}

int32_t ApplyPatternPrediction(Document& doc, const std::string& drawNumberText,
                               const PatternList3& predictedPatterns, int32_t betType) {
  ResetForm(doc);
  doc.m_strDrawNumber = drawNumberText;
  doc.m_patterns = predictedPatterns;
  // Derived from the list just assigned, so it must follow that assignment.
  if (betType == BET_MINI) doc.m_miniPatterns = DeriveMiniList(doc.m_patterns);
  doc.m_nBetType = betType;
  doc.m_nCountBefore = static_cast<int32_t>(doc.m_patterns.size());
  doc.RefreshPatternText();
  return doc.m_nCountBefore;
}

int32_t ApplyPredictionExtraction(Document& doc, const std::string& drawNumberText,
                                  const PatternList3& workingList, int32_t betType) {
  doc.m_strDrawNumber = drawNumberText;
  doc.m_patterns = workingList;
  doc.m_nBetType = betType;
  doc.ResetJudgement();
  doc.RefreshPatternText();
  return static_cast<int32_t>(workingList.size());
}

}  // namespace plimora
