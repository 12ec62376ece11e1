#pragma once
// The pattern prediction: every pattern built from the digits the ranking keeps after the
// exclusions, thinned by the past winning numbers, scored from the digit scores and cut to the
// wanted number; and the extraction by prediction data, which scores an existing list the same
// way and keeps its best patterns.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/analysis/analysed_history.h"
#include "core/common/worker.h"
#include "core/prediction/digit_prediction.h"
#include "core/workbench/lottery.h"

namespace plimora {

/// Candidates are thinned only while more than this many remain.
inline constexpr size_t kThinningBound = 500;

/// Removes, from the latest record back, first every candidate equal to a past winning number,
/// then every candidate sharing exactly two positions with one, in list order, until at most
/// kThinningBound remain. A list of kThinningBound or fewer is left as it is. Candidates must be
/// distinct (as built from the ranking). Returns false when stopped.
bool ThinCandidates(PatternList3& candidates, std::span<const DrawRecord> records,
                    const StopFlag& stop);

/// 6 when the pattern has exactly one digit in common with the previous winning number, that
/// digit occurring once in each; else 0.
int PreviousDrawBonus(const Pattern3& pattern, std::string_view previousWinning);

/// The `count` best patterns by descending score; equal scores keep list order.
struct ScoredPatterns {
  PatternList3 patterns;
  std::vector<int32_t> scores;  // parallel to patterns
};
ScoredPatterns SelectBest(const PatternList3& candidates, const std::vector<int32_t>& scores,
                          size_t count);

struct PatternPredictionRequest {
  int drawValue = 0;  // the draw to predict
  std::string previousWinning;
  ExclusionOptions exclusions;
  int32_t patternCount = 1;
  int32_t betType = BET_STRAIGHT;
};

struct PatternPredictionStart {
  std::optional<std::string> error;
  PatternPredictionRequest request;
};

/// "予想" of the pattern prediction: the checks in order, then the request.
PatternPredictionStart BeginPatternPrediction(const AnalysedHistory& history,
                                              const std::string& drawNumberText,
                                              const ExclusionOptions& exclusions,
                                              int32_t patternCount, int32_t betType);

struct PatternPredictionResult {
  DigitScores scores{};
  DigitRanking ranking;  // after the exclusions
  /// The proposal, best first; empty when stopped.
  ScoredPatterns predicted;
  bool stopped = false;
};

/// The job. Progress 20, 40, 50, 60, 70, 80; the stop flag is tested between records while
/// thinning and per candidate elsewhere.
PatternPredictionResult PredictPatterns(const AnalysedHistory& history,
                                        const PatternPredictionRequest& request,
                                        RandomEngine& random, Progress& progress,
                                        const StopFlag& stop);

struct PredictionExtractionRequest {
  int drawValue = 0;  // the draw to predict
  std::string previousWinning;
  int32_t extractCount = 1;
  int32_t betType = BET_STRAIGHT;
  PatternList3 patterns;  // the working list
};

struct PredictionExtractionStart {
  std::optional<std::string> error;
  PredictionExtractionRequest request;
};

/// "抽出" of the extraction by prediction data on `patterns`: the checks in order, then the
/// request. The count must leave the list shorter.
PredictionExtractionStart BeginPredictionExtraction(const AnalysedHistory& history,
                                                    const std::string& drawNumberText,
                                                    int32_t extractCount, int32_t betType,
                                                    const PatternList3& patterns);

struct PredictionExtractionResult {
  DigitScores scores{};
  /// The kept patterns, best first (the new working list); empty when stopped.
  ScoredPatterns kept;
  bool stopped = false;
};

/// The job. Progress 20, 40, 50, 70, 80; the stop flag is tested per pattern.
PredictionExtractionResult ExtractByPrediction(const AnalysedHistory& history,
                                               const PredictionExtractionRequest& request,
                                               Progress& progress, const StopFlag& stop);

}  // namespace plimora
