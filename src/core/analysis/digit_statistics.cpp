/*
 * Gives the statistics tables their full length, so that the counting code can increment and
 * assign entries by index.
 */
#include "core/analysis/digit_statistics.h"

namespace plimora {

void ResetStatistics(DigitStatistics& s) {
  for (auto* v : {&s.occurrenceCounts, &s.consecutiveCounts, &s.allCounts, &s.doubleCounts,
                  &s.singleCounts, &s.lastDraws}) {
    // assign replaces old contents, so nothing from an earlier analysis is added to.
    v->assign(kPositionDigits, 0);
  }
  for (auto* v : {&s.occurrenceRates, &s.periods, &s.consecutiveRates, &s.allRates, &s.doubleRates,
                  &s.singleRates}) {
    v->assign(kPositionDigits, 0.0);
  }
  s.miniCounts.assign(kEndings, 0);
  s.miniLastDraws.assign(kEndings, 0);
  s.miniRates.assign(kEndings, 0.0);
  s.miniPeriods.assign(kEndings, 0.0);
  s.frequentGaps.assign(kPositionDigits, FrequentGaps{});
  s.transitionCounts.assign(kPositionDigits, TransitionRow{});
  // Slots start at 0; FillDigitTables writes the -1 marks later.
  s.transitionBest3.assign(kPositionDigits, TransitionBest3{});
}

}  // namespace plimora
