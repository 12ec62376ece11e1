#include "core/analysis/analysed_range.h"

#include <algorithm>
#include <optional>

#include "core/analysis/digit_statistics.h"
#include "core/common/count_distribution.h"

namespace plimora {

AnalysedRange FindAnalysedRange(std::span<const std::string> drawNumbers,
                                std::span<const std::string> winningNumbers, size_t startIndex) {
  AnalysedRange range;
  const size_t n = std::min(drawNumbers.size(), winningNumbers.size());
  for (size_t i = startIndex; i < n; ++i) {
    const std::optional<AnalysableRecord> record =
        ReadAnalysableRecord(drawNumbers[i], winningNumbers[i]);
    if (!record) continue;
    if (range.draws++ == 0) range.firstDraw = record->draw;
    range.lastDraw = record->draw;
  }
  return range;
}

DigitCountChance DigitChance(size_t draws) {
  constexpr double kDigitChance = 0.1;
  const CountBand band = BinomialBand(draws, kDigitChance);
  return {static_cast<double>(draws) * kDigitChance, band.lower, band.upper};
}

}  // namespace plimora
