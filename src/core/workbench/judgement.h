#pragma once
// Judging the active list against a winning number: hit list, counts, the sectioned result text.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/workbench/lottery.h"

namespace plimora {

struct JudgementInput {
  int32_t betType = BET_STRAIGHT;
  PatternList3 patterns;      // used unless the bet is mini
  PatternList2 miniPatterns;  // used under the mini bet
  std::string winningNumber;
};

struct JudgementResult {
  std::vector<int32_t> hitList;
  std::array<int32_t, kPrizeKinds> hits{};
};

/// The judge button's check of the winning number: 3 characters reading as 0-999.
std::optional<std::string> CheckWinningNumber(const std::string& winning);

/// The worker: one hit code per pattern of the active list and the five counts.
JudgementResult JudgePatterns(const JudgementInput& input);

/// The result text: five sections "\r\n<ストレート>\r\n"… each listing the hit patterns or "なし".
/// Empty when the hit list is empty.
std::string BuildResultText(int32_t betType, const PatternList3& patterns,
                            const PatternList2& miniPatterns, const std::vector<int32_t>& hitList);

/// The numbered lines of the active list, each followed by "\r\n".
std::string BuildPatternText(int32_t betType, const PatternList3& patterns,
                             const PatternList2& miniPatterns);

}  // namespace plimora
