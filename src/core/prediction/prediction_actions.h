#pragma once
// What closing a prediction dialog with OK does to the workbench, as Qt-free operations on the
// document; the form only mirrors the document (and the returned values) in its widgets.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/workbench/document.h"
#include "core/workbench/lottery.h"

namespace plimora {

/// The number prediction's result for the form: the ticks and the three axis texts.
struct DigitPredictionApplied {
  DigitSelection selection{};
  std::array<std::string, 3> axisTexts;
};

/// "予想を適用して終了" of the number prediction: the form reset, the draw number, the proposed
/// digits ticked (also in the document), and per position the favourite digit as axis text ("" for
/// a position without a proposal).
DigitPredictionApplied ApplyDigitPrediction(Document& doc, const std::string& drawNumberText,
                                            const std::vector<int>& predictedDigits);

/// "予想を適用して終了" of the pattern prediction: the form reset, the draw number, the proposal
/// as the 3-digit list (and its mini list under the mini bet), the bet type again, the count
/// before reduction and the pattern text. Returns the count before reduction.
int32_t ApplyPatternPrediction(Document& doc, const std::string& drawNumberText,
                               const PatternList3& predictedPatterns, int32_t betType);

/// "適用して終了" of the extraction by prediction data: the draw number, the working list as the
/// 3-digit list (the mini list stays), the bet type, the judgement reset and the pattern text.
/// Returns the number of patterns the status reports as extracted.
int32_t ApplyPredictionExtraction(Document& doc, const std::string& drawNumberText,
                                  const PatternList3& workingList, int32_t betType);

}  // namespace plimora
