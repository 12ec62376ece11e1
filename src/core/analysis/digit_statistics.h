#pragma once
// The statistics of past draws per position and digit (index 10 x position + digit) and per
// two-digit ending (00-99), computed from a start record to the latest draw.

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/worker.h"

namespace plimora {

class DrawDatabase;

/// The five most frequent gaps between successive appearances.
struct FrequentGaps {
  int gap[5] = {};
  bool operator==(const FrequentGaps&) const = default;
};
/// count[e]: how often digit e followed at the same position in the next draw.
struct TransitionRow {
  int count[10] = {};
  bool operator==(const TransitionRow&) const = default;
};
/// The three digits that most often followed; -1 in every slot for a digit never seen.
struct TransitionBest3 {
  int digit[3] = {};
  bool operator==(const TransitionBest3&) const = default;
};

/// Every table is empty until the first analysis; ResetStatistics sizes them with zeros.
/// A plain value, so a window or a prediction can copy it whole.
struct DigitStatistics {
  std::vector<int> occurrenceCounts;             // 30
  std::vector<double> occurrenceRates;           // 30, percent of all records in the database
  std::vector<double> periods;                   // 30, mean gap in draw numbers
  std::vector<int> consecutiveCounts;            // 30
  std::vector<double> consecutiveRates;          // 30
  std::vector<int> allCounts;                    // 30
  std::vector<double> allRates;                  // 30
  std::vector<int> doubleCounts;                 // 30
  std::vector<double> doubleRates;               // 30
  std::vector<int> singleCounts;                 // 30
  std::vector<double> singleRates;               // 30
  std::vector<int> miniCounts;                   // 100
  std::vector<double> miniRates;                 // 100
  std::vector<double> miniPeriods;               // 100
  std::vector<FrequentGaps> frequentGaps;        // 30
  std::vector<int> lastDraws;                    // 30, whole database
  std::vector<int> miniLastDraws;                // 100, whole database
  std::vector<TransitionRow> transitionCounts;   // 30
  std::vector<TransitionBest3> transitionBest3;  // 30

  bool operator==(const DigitStatistics&) const = default;
};

inline constexpr int kPositionDigits = 30;
inline constexpr int kEndings = 100;

/// Sets every table to its size, all zero (blank records).
void ResetStatistics(DigitStatistics& statistics);

/// The members a prediction receives: the others (class counts, mini tables, lastDraws,
/// transitionCounts) stay empty in the copy.
DigitStatistics PredictionCopy(const DigitStatistics& statistics);

/// A record as the analysis, the frequency table and the predictions read it.
struct AnalysableRecord {
  int draw = 0;                 // DrawValue of the draw number
  std::array<int, 3> digits{};  // hundreds, tens, ones
};

/// The one rule for which records those three count: a winning number of exactly three
/// characters '0'-'9'. The draw number is read as DrawValue whatever it holds, so an empty one
/// (which the database dialog accepts as value 0) is draw 0. Any other record (possible in a
/// database written by another program) still counts in the number of records N, but it shows
/// no digit at any position: it adds to no count, breaks a run of repeats, forms no transition
/// with its neighbours and is never a latest appearance.
std::optional<AnalysableRecord> ReadAnalysableRecord(std::string_view drawNumber,
                                                     std::string_view winningNumber);

/// The whole analysis of records startIndex..N-1 of the two parallel lists (N = their length);
/// rates divide by N, latest appearances look at every record. Progress goes 20, 50, 60, 70 as
/// the work advances. A start index at or past N gives an empty range (zero counts).
DigitStatistics RunAnalysis(std::span<const std::string> drawNumbers,
                            std::span<const std::string> winningNumbers, size_t startIndex,
                            Progress& progress);

/// Where an analysis from draw `startDraw` begins, or the message refusing it: an empty
/// database is refused with how to fill it, a draw the database does not hold as not found.
struct AnalysisStart {
  size_t index = 0;
  std::optional<std::string> error;
};
AnalysisStart FindAnalysisStart(const DrawDatabase& db, int startDraw);

}  // namespace plimora
