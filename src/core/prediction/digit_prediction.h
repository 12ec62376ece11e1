#pragma once
// The number prediction: scoring of the thirty position-digit pairs (index 10 x position +
// digit) from an analysed history (the draws and the statistics of an analysis), their ranking
// with random order among equal scores, the optional exclusions, and the pick of the proposed
// digits. The pattern prediction and the extraction by prediction data reuse the scoring (and
// the first the ranking and exclusions).
//
// The draw number to predict is typed text: the start (Begin...) checks it and parses it once;
// the request and everything after it carry its value.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/analysis/analysed_history.h"
#include "core/common/worker.h"

namespace plimora {

/// One score per position-digit index; every score lies between 0 and 47.
using DigitScores = std::array<int32_t, 30>;
/// Position-digit indexes, best first; each index at most once.
using DigitRanking = std::vector<int>;

/// The three optional exclusions with their per-position counts (hundreds, tens, ones).
struct ExclusionOptions {
  bool excludePrevious = false;
  bool excludeFrequent = false;
  std::array<int32_t, 3> frequentCounts{};
  bool excludeRare = false;
  std::array<int32_t, 3> rareCounts{};

  bool operator==(const ExclusionOptions&) const = default;
};

/// The draw a prediction for draw `drawValue` treats as the previous one: the first record whose
/// text equals "%d" of (drawValue - 1), else the latest record (`stored` false then).
struct PreviousDraw {
  std::string winning;
  bool stored = false;
};
PreviousDraw FindPreviousDraw(const DrawHistory& draws, int drawValue);

/// Scores every position-digit pair for draw `drawValue` from the draws and the statistics of
/// `history`. A digit that never stood at a position in the whole history counts as last seen
/// at draw 0, so its current gap is the draw number itself: the longest wait there can be.
DigitScores ScoreDigits(const AnalysedHistory& history, int drawValue,
                        std::string_view previousWinning);

/// All 30 indexes by descending score; equal scores in an order drawn uniformly from `random`.
DigitRanking RankDigits(const DigitScores& scores, RandomEngine& random);

/// Removes from `ranking`, in this order: the previous draw's three digits, per position the
/// `frequentCounts` digits of highest occurrence rate still in the ranking, and per position the
/// `rareCounts` of lowest rate. Equal rates: the higher digit goes first as frequent, the lower
/// first as rare.
void ExcludeDigits(DigitRanking& ranking, const ExclusionOptions& options,
                   std::span<const double> occurrenceRates, std::string_view previousWinning);

/// The first counts[p] indexes of each position p in ranking order, hundreds first.
std::vector<int> PickDigits(const DigitRanking& ranking, const std::array<int32_t, 3>& counts);

/// The mark of the n-th proposed digit of a position (n from 0): "本命◎", "対抗○", "穴▲".
const char* DigitMark(size_t n);
/// marks[digit][position]: the mark text of each proposed digit, "" elsewhere.
using DigitMarkGrid = std::array<std::array<std::string, 3>, 10>;
DigitMarkGrid DigitMarks(const std::vector<int>& predictedDigits);

/// What a number prediction needs besides the analysed history, fixed when it starts.
struct DigitPredictionRequest {
  int drawValue = 0;  // the draw to predict
  std::string previousWinning;
  ExclusionOptions exclusions;
  std::array<int32_t, 3> predictCounts{};
};

struct DigitPredictionStart {
  /// The refusal message; when set, nothing starts.
  std::optional<std::string> error;
  DigitPredictionRequest request;
};

/// "予想" of the number prediction: the checks in order, then the request.
DigitPredictionStart BeginDigitPrediction(const AnalysedHistory& history,
                                          const std::string& drawNumberText,
                                          const ExclusionOptions& exclusions,
                                          const std::array<int32_t, 3>& predictCounts);

struct DigitPredictionResult {
  DigitScores scores{};
  DigitRanking ranking;  // after the exclusions
  std::vector<int> predictedDigits;
  /// Stopped before its end: nothing else is set.
  bool stopped = false;
};

/// The job: scores, ranks, excludes and picks. Progress 20, 50, 70; the stop flag is tested
/// between the steps.
DigitPredictionResult PredictDigits(const AnalysedHistory& history,
                                    const DigitPredictionRequest& request, RandomEngine& random,
                                    Progress& progress, const StopFlag& stop);

// ---- shared by the three starts ----

/// The checks every prediction makes on the analysed history and the draw number (after the
/// empty and zero-count checks): draws and complete statistics are held, the draw number is a
/// number and lies after the latest draw (`notAfterMessage` otherwise). The one place the typed
/// draw number is parsed: `value` is its DrawValue when there is no error.
struct PredictionDraw {
  std::optional<std::string> error;
  int value = 0;
};
PredictionDraw CheckPredictionDraw(const AnalysedHistory& history,
                                   const std::string& drawNumberText, const char* notAfterMessage);

/// True when every exclusion count lies in 0-2.
bool ExclusionCountsValid(const ExclusionOptions& options);

/// The digit at position p of a winning number, or -1 when that character is not a digit.
int WinningDigit(std::string_view winning, int position);

}  // namespace plimora
