#pragma once
// The statistics of past draws per position and digit (index 10 x position + digit) and per
// two-digit ending (00-99), computed from a start record to the latest draw by AnalyseHistory
// (analysed_history.h).

#include <vector>

namespace plimora {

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

/// Every table is empty until an analysis fills it; ResetStatistics sizes them with zeros.
/// A plain value, kept with the draws it was computed from in an AnalysedHistory.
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

}  // namespace plimora
