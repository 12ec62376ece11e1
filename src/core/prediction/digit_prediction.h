#pragma once
// The number prediction: scoring of the thirty position-digit pairs (index 10 x position +
// digit) from the statistics of the last analysis, their ranking with random order among equal
// scores, the optional exclusions, and the pick of the proposed digits. The pattern prediction
// and the extraction by prediction data reuse the scoring (and the first the ranking and
// exclusions).

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/worker.h"
#include "core/database/draw_database.h"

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

/// The draw a prediction for `drawNumberText` treats as the previous one: the first record whose
/// text equals "%d" of (its value - 1), else the latest record (`stored` false then).
struct PreviousDraw {
  std::string winning;
  bool stored = false;
};
PreviousDraw FindPreviousDraw(const DrawDatabase& db, std::string_view drawNumberText);

/// Scores every position-digit pair for the draw `drawNumberText` from the draws and the
/// statistics held in `db`. A digit that never stood at a position in the whole database counts
/// as last seen at draw 0, so its current gap is the draw number itself: the longest wait there
/// can be.
DigitScores ScoreDigits(const DrawDatabase& db, std::string_view drawNumberText,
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

/// What a number prediction needs, fixed when it starts.
struct DigitPredictionRequest {
  std::string drawNumberText;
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
DigitPredictionStart BeginDigitPrediction(const DrawDatabase& db, const std::string& drawNumberText,
                                          const ExclusionOptions& exclusions,
                                          const std::array<int32_t, 3>& predictCounts);

struct DigitPredictionResult {
  DigitScores scores{};
  DigitRanking ranking;  // after the exclusions
  std::vector<int> predictedDigits;
};

/// The worker: scores, ranks, excludes and picks. Progress 20, 50, 70.
DigitPredictionResult PredictDigits(const DrawDatabase& db, const DigitPredictionRequest& request,
                                    RandomEngine& random, Progress& progress);

// ---- shared by the three starts ----

/// The checks every prediction makes on the held data and the draw number (after the empty and
/// zero-count checks): the database and statistics exist, the draw number is a number and lies
/// after the latest stored draw (`notAfterMessage` otherwise).
std::optional<std::string> CheckPredictionDraw(const DrawDatabase& db,
                                               const std::string& drawNumberText,
                                               const char* notAfterMessage);

/// True when every exclusion count lies in 0-2.
bool ExclusionCountsValid(const ExclusionOptions& options);

/// The digit at position p of a winning number, or -1 when that character is not a digit.
int WinningDigit(std::string_view winning, int position);

}  // namespace plimora
