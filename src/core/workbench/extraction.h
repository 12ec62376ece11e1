#pragma once
// Cutting the 3-digit list down: plain extraction, axis extraction, deletion by number.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/common/worker.h"
#include "core/workbench/lottery.h"

namespace plimora {

/// Checks shared by "抽出" and "軸数字抽出": a list exists, 0 < N < n. Returns the message.
std::optional<std::string> CheckExtractionCount(size_t listLength, int32_t wanted);

/// The axis dialog's three texts → axis digits, checked against the selection used for the
/// patterns. Returns the digits or the refusal message.
struct AxisParse {
  std::array<int, 3> digits{};
  std::optional<std::string> error;
};
AxisParse ParseAxisDigits(const std::array<std::string, 3>& texts, const DigitSelection& selection);

struct ExtractionInput {
  PatternList3 patterns;
  int32_t wanted = 1;
  bool axisMode = false;
  std::array<int, 3> axisDigits{};
};

/// The worker: returns the extracted list (deletion keeps order, selection is in draw order).
PatternList3 ExtractPatterns(const ExtractionInput& input, RandomEngine& random,
                             Progress& progress);

/// Number of positions at which the pattern's digit equals the axis digit (0-3).
int AxisScore(const Pattern3& p, const std::array<int, 3>& axis);

/// "削除" of pattern number M (1-based). Returns the refusal message, or removes it.
std::optional<std::string> DeletePattern(PatternList3& patterns, int32_t number);

}  // namespace plimora
