#pragma once
// What the charts of an analysis compare: the records it covered, and what chance gives for a
// digit's count over that many draws.

#include <cstddef>
#include <span>

#include "core/analysis/draw_history.h"

namespace plimora {

/// The records an analysis from `startIndex` counts (ReadAnalysableRecord): how many, and the
/// draw values of the first and the last of them (0 when there are none).
struct AnalysedRange {
  size_t draws = 0;
  int firstDraw = 0;
  int lastDraw = 0;
  bool operator==(const AnalysedRange&) const = default;
};
AnalysedRange FindAnalysedRange(std::span<const DrawRecord> records, size_t startIndex);

/// What chance gives for one digit's count at one position over `draws` draws when every digit
/// is equally likely (binomial, n = draws, p = 0.1): the expected count n / 10 and the central
/// 95 % of the count, exactly (BinomialBand).
struct DigitCountChance {
  double expected = 0.0;
  int lower = 0;
  int upper = 0;
};
DigitCountChance DigitChance(size_t draws);

}  // namespace plimora
