#pragma once
// Pattern generation: digit selection + bet type + options → the purchase pattern list,
// with K reduction, the all/double/single filters, add mode and stop.

#include <cstdint>
#include <optional>
#include <string>

#include "core/common/worker.h"
#include "core/workbench/lottery.h"

namespace plimora {

/// The options as the user ticked them.
struct GenerationOptions {
  int32_t betType = BET_STRAIGHT;
  bool kReduceBox = false;
  bool kReduceSet = false;
  bool excludeAll = false;
  bool excludeDouble = false;
  bool excludeSingle = false;
  bool addMode = false;
};

/// The options after the bet type forced them (what the check boxes and the document show).
GenerationOptions ForceOptions(const GenerationOptions& ticked);

/// Clears the hundreds flags under the mini bet, then checks each needed position has a digit.
/// Returns the refusal message ("数字が正しく選択されていません。") or nothing.
std::optional<std::string> CheckSelection(DigitSelection& selection, int32_t betType);

struct GenerationInput {
  DigitSelection selection{};
  GenerationOptions options;  // already forced
  /// Add mode only: the count before reduction of the previous run.
  int32_t previousCountBefore = 0;
};

struct GenerationResult {
  bool stopped = false;
  /// The new patterns of this run (to be appended in add mode, else to replace the list).
  PatternList3 patterns;
  PatternList2 miniPatterns;
  /// Count before reduction, including the previous count in add mode.
  int32_t countBefore = 0;
};

/// The worker: builds candidates, reduces and filters. Reads nothing but its arguments.
GenerationResult GeneratePatterns(const GenerationInput& input, RandomEngine& random,
                                  Progress& progress, const StopFlag& stop);

/// The three "ランダム" buttons: tick or untick random digits of `position` until exactly
/// `count` are ticked. Counts outside 0-9 leave the selection unchanged.
void RandomDigitSelection(DigitSelection& selection, int position, int count, RandomEngine& random);

}  // namespace plimora
