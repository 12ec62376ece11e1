#include "core/workbench/generation.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "core/workbench/messages.h"

namespace plimora {
namespace {

bool Ticked(const DigitSelection& selection, int position, int digit) {
  return selection[SelectionIndex(position, digit)] != 0;
}

std::vector<int> TickedDigits(const DigitSelection& selection, int position) {
  std::vector<int> digits;
  for (int d = 0; d <= 9; ++d) {
    if (Ticked(selection, position, d)) digits.push_back(d);
  }
  return digits;
}

int Key(const Pattern3& p) { return p.hundreds * 100 + p.tens * 10 + p.ones; }

NumberKind ClassOf(int a, int b, int c) {
  if (a == b && b == c) return NumberKind::All;
  if (a == b || b == c || a == c) return NumberKind::Double;
  return NumberKind::Single;
}

// The candidate list during K reduction. A pick P removes every Q of the same combination whose
// key differs from P's. Done one removal at a time with passes that do not rewind the index,
// the passes repeat until one removes nothing, so in the end exactly those Q are gone and
// everything else keeps its order: one stable compaction gives the same list. Per-combination
// and per-key counts let a pick that would remove nothing (a miss) skip the scan entirely.
class ReductionList {
 public:
  explicit ReductionList(PatternList3 patterns) : patterns_(std::move(patterns)) {
    for (const Pattern3& p : patterns_) {
      entries_.push_back({Key(p), SortedDigits(p)});
      ++signatureCount_[static_cast<size_t>(entries_.back().signature)];
      ++keyCount_[static_cast<size_t>(entries_.back().key)];
    }
  }

  size_t size() const { return entries_.size(); }

  /// Removes the other orderings of the pattern at `index`; returns whether any was removed.
  bool RemoveOtherOrderings(size_t index) {
    const Entry pick = entries_[index];
    const size_t sameKey = keyCount_[static_cast<size_t>(pick.key)];
    if (signatureCount_[static_cast<size_t>(pick.signature)] == sameKey) return false;
    size_t out = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
      const Entry e = entries_[i];
      if (e.signature == pick.signature && e.key != pick.key) {
        --keyCount_[static_cast<size_t>(e.key)];
        continue;
      }
      entries_[out] = e;
      patterns_[out] = patterns_[i];
      ++out;
    }
    entries_.resize(out);
    patterns_.resize(out);
    signatureCount_[static_cast<size_t>(pick.signature)] = sameKey;
    return true;
  }

  PatternList3 Take() { return std::move(patterns_); }

 private:
  struct Entry {
    int key;
    int signature;
  };
  PatternList3 patterns_;
  std::vector<Entry> entries_;
  std::array<size_t, 1000> signatureCount_{};
  std::array<size_t, 1000> keyCount_{};
};

GenerationResult Stopped() {
  GenerationResult result;
  result.stopped = true;
  return result;
}

constexpr int kMaxRandomMisses = 100;

// The count before reduction of this run, with the previous one in add mode. A document can
// bring a previous count near the top of the 32-bit range; the sum is capped there rather than
// wrapped into a negative count that the document reader would refuse.
int32_t CountBefore(int64_t candidates, const GenerationOptions& options,
                    int32_t previousCountBefore, int64_t allRemoved = 0) {
  const int64_t count =
      candidates + (options.addMode ? int64_t{previousCountBefore} : 0) - allRemoved;
  return static_cast<int32_t>(std::clamp<int64_t>(count, 0, INT32_MAX));
}

/// Keeps one ordering of every combination: random picks first, then sweeps in list order.
void ReduceOrderings(PatternList3& patterns, RandomEngine& random, Progress& progress,
                     const StopFlag& stop) {
  ReductionList list(std::move(patterns));
  int misses = 0;
  while (misses < kMaxRandomMisses && list.size() > 0 && !stop.Requested()) {
    const size_t pick = static_cast<size_t>(NextRandom(random) % list.size());
    if (!list.RemoveOtherOrderings(pick)) ++misses;
  }
  progress.Set(60);
  bool removed = true;
  while (removed && !stop.Requested()) {
    removed = false;
    // The list shrinks while the sweep walks it; the index simply moves on to the next place.
    for (size_t i = 0; i < list.size() && !stop.Requested(); ++i) {
      removed = list.RemoveOtherOrderings(i) || removed;
    }
  }
  patterns = list.Take();
}

/// Removes the excluded classes. The scans (exclude-all goes on past a removal and skips the
/// element that moved up; double and single end the scan; scans repeat until one removes
/// nothing) remove every pattern of an excluded class and keep the rest in order, so a stable
/// filter gives the same list. Returns how many all-class patterns were removed.
int32_t ExcludeClasses(PatternList3& patterns, const GenerationOptions& options) {
  int32_t allRemoved = 0;
  std::erase_if(patterns, [&](const Pattern3& p) {
    switch (ClassOf(p.hundreds, p.tens, p.ones)) {
      case NumberKind::All:
        if (!options.excludeAll) return false;
        ++allRemoved;
        return true;
      case NumberKind::Double:
        return options.excludeDouble;
      case NumberKind::Single:
        return options.excludeSingle;
    }
    return false;
  });
  return allRemoved;
}

GenerationResult GenerateThreeDigits(const GenerationInput& input, const GenerationOptions& options,
                                     RandomEngine& random, Progress& progress,
                                     const StopFlag& stop) {
  GenerationResult result;
  std::array<std::vector<int>, kPositions> digits;
  for (int position = 0; position < kPositions && !stop.Requested(); ++position) {
    digits[static_cast<size_t>(position)] = TickedDigits(input.selection, position);
  }
  PatternList3 work;
  work.reserve(digits[0].size() * digits[1].size() * digits[2].size());
  for (int h : digits[0]) {
    if (stop.Requested()) break;
    for (int t : digits[1]) {
      for (int o : digits[2]) work.push_back({h, t, o});
    }
  }
  const int64_t candidates = static_cast<int64_t>(work.size());
  progress.Set(30);

  if ((options.kReduceBox || options.kReduceSet) && !stop.Requested()) {
    ReduceOrderings(work, random, progress, stop);
  } else {
    progress.Set(60);
  }

  progress.Set(80);
  int32_t allRemoved = 0;
  if ((options.excludeAll || options.excludeDouble || options.excludeSingle) && !stop.Requested()) {
    allRemoved = ExcludeClasses(work, options);
  }
  // Three equal digits are no candidates for box and set bets.
  const bool allAreCandidates = options.betType != BET_BOX && options.betType != BET_SET;
  result.countBefore = CountBefore(candidates, options, input.previousCountBefore,
                                   allAreCandidates ? 0 : allRemoved);

  if (stop.Requested()) return Stopped();
  result.patterns = std::move(work);
  return result;
}

GenerationResult GenerateMini(const GenerationInput& input, const GenerationOptions& options,
                              Progress& progress, const StopFlag& stop) {
  GenerationResult result;
  const std::vector<int> tens = TickedDigits(input.selection, 1);
  const std::vector<int> ones = TickedDigits(input.selection, 2);
  PatternList2 work;
  for (int t : tens) {
    for (int o : ones) work.push_back({t, o});
  }
  result.countBefore =
      CountBefore(static_cast<int64_t>(work.size()), options, input.previousCountBefore);
  progress.Set(30);
  progress.Set(80);
  // Each scan removes the first excluded pair and starts again; the end result is every
  // excluded pair gone and the rest in order.
  if ((options.excludeDouble || options.excludeSingle) && !stop.Requested()) {
    std::erase_if(work, [&](const Pattern2& p) {
      return p.tens == p.ones ? options.excludeDouble : options.excludeSingle;
    });
  }
  if (stop.Requested()) return Stopped();
  result.miniPatterns = std::move(work);
  return result;
}

}  // namespace

GenerationOptions ForceOptions(const GenerationOptions& ticked) {
  GenerationOptions forced = ticked;
  switch (ticked.betType) {
    case BET_BOX:
      forced.kReduceSet = false;
      forced.excludeAll = true;
      break;
    case BET_SET:
      forced.kReduceBox = false;
      forced.excludeAll = true;
      break;
    case BET_MINI:
      forced.kReduceBox = false;
      forced.kReduceSet = false;
      forced.excludeAll = false;
      break;
    default:  // straight
      forced.kReduceBox = false;
      forced.kReduceSet = false;
      break;
  }
  return forced;
}

std::optional<std::string> CheckSelection(DigitSelection& selection, int32_t betType) {
  const bool mini = betType == BET_MINI;
  if (mini) {
    for (int d = 0; d <= 9; ++d) selection[SelectionIndex(0, d)] = 0;
  }
  for (int position = mini ? 1 : 0; position < kPositions; ++position) {
    bool any = false;
    for (int d = 0; d <= 9; ++d) any = any || Ticked(selection, position, d);
    if (!any) return std::string(msg::kDigitsNotSelected);
  }
  return std::nullopt;
}

GenerationResult GeneratePatterns(const GenerationInput& input, RandomEngine& random,
                                  Progress& progress, const StopFlag& stop) {
  progress.Set(10);
  // Forcing is idempotent; doing it here keeps an unforced caller from a K reduction under the
  // straight bet or three equal digits under box and set.
  const GenerationOptions options = ForceOptions(input.options);
  if (options.betType == BET_MINI) return GenerateMini(input, options, progress, stop);
  return GenerateThreeDigits(input, options, random, progress, stop);
}

void RandomDigitSelection(DigitSelection& selection, int position, int count,
                          RandomEngine& random) {
  if (count < 0 || count > 9 || position < 0 || position >= kPositions) return;
  int ticked = 0;
  for (int d = 0; d <= 9; ++d) ticked += Ticked(selection, position, d) ? 1 : 0;
  while (ticked != count) {
    int32_t& flag = selection[SelectionIndex(position, static_cast<int>(NextRandom(random) % 10))];
    if (ticked > count && flag != 0) {
      flag = 0;
      --ticked;
    } else if (ticked < count && flag == 0) {
      flag = 1;
      ++ticked;
    }
  }
}

}  // namespace plimora
