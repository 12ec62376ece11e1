/*
 * Scans the records once for the analysable ones, and turns a number of draws into the expected
 * count and chance band of one digit.
 */
#include "core/analysis/analysed_range.h"

#include "core/common/count_distribution.h"

namespace plimora {

AnalysedRange FindAnalysedRange(std::span<const DrawRecord> records, size_t startIndex) {
  AnalysedRange range;
  for (size_t i = startIndex; i < records.size(); ++i) {
    if (!records[i].analysable) continue;
    // The count is still 0 only at the first analysable record.
    if (range.draws++ == 0) range.firstDraw = records[i].draw;
    range.lastDraw = records[i].draw;
  }
  return range;
}

DigitCountChance DigitChance(size_t draws) {
  constexpr double kDigitChance = 0.1;
  const CountBand band = BinomialBand(draws, kDigitChance);
  return {static_cast<double>(draws) * kDigitChance, band.lower, band.upper};
}

}  // namespace plimora
