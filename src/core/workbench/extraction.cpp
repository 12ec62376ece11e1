#include "core/workbench/extraction.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "core/workbench/messages.h"

namespace plimora {
namespace {

// The patterns still in a list, in their order, with "the k-th one" and removal in O(log n):
// the draws take the pattern at r mod (current length), and erasing from a vector each time
// would make long lists quadratic. A Fenwick tree over presence flags does both.
class LiveIndex {
 public:
  explicit LiveIndex(size_t n) : tree_(n + 1, 0), live_(n) {
    for (size_t i = 1; i <= n; ++i) {
      tree_[i] += 1;
      const size_t parent = i + (i & (~i + 1));
      if (parent <= n) tree_[parent] += tree_[i];
    }
  }

  size_t size() const { return live_; }

  /// Position in the original list of the k-th (0-based) pattern still present.
  size_t Find(size_t k) const {
    size_t pos = 0;
    for (size_t step = std::bit_floor(tree_.size() - 1); step > 0; step >>= 1) {
      if (pos + step < tree_.size() && tree_[pos + step] <= k) {
        pos += step;
        k -= tree_[pos];
      }
    }
    return pos;  // the 1-based tree position pos + 1, as a 0-based index
  }

  void Remove(size_t index) {
    for (size_t i = index + 1; i < tree_.size(); i += i & (~i + 1)) --tree_[i];
    --live_;
  }

 private:
  std::vector<size_t> tree_;
  size_t live_;
};

size_t Draw(RandomEngine& random, const LiveIndex& live) {
  return live.Find(static_cast<size_t>(NextRandom(random) % live.size()));
}

PatternList3 Survivors(const PatternList3& patterns, const std::vector<bool>& removed) {
  PatternList3 out;
  for (size_t i = 0; i < patterns.size(); ++i) {
    if (!removed[i]) out.push_back(patterns[i]);
  }
  return out;
}

constexpr int kMaxScore = 3;

// How many patterns of each score are still in the list drawn from.
struct ScoreCounts {
  std::array<size_t, kMaxScore + 1> count{};
  int Lowest() const {
    int s = 0;
    while (s < kMaxScore && count[static_cast<size_t>(s)] == 0) ++s;
    return s;
  }
  int Highest() const {
    int s = kMaxScore;
    while (s > 0 && count[static_cast<size_t>(s)] == 0) --s;
    return s;
  }
};

// Axis mode. After more than n misses the level moves one step, which can carry it past every
// score still present (below the lowest when selecting, above the highest when deleting); from
// there no draw could ever succeed. So the level never moves past the lowest (selecting) or
// highest (deleting) score still present: it stays there and the draws go on. In every run
// that would end anyway this changes nothing, draw for draw.
PatternList3 AxisDelete(const PatternList3& patterns, const std::vector<int>& scores, size_t wanted,
                        RandomEngine& random) {
  const size_t n = patterns.size();
  LiveIndex live(n);
  std::vector<bool> removed(n, false);
  ScoreCounts counts;
  for (int s : scores) ++counts.count[static_cast<size_t>(s)];
  int level = 0;
  size_t misses = 0;
  while (live.size() > wanted) {
    const size_t i = Draw(random, live);
    if (misses > n) {
      level = std::min(level + 1, counts.Highest());
      misses = 0;
    }
    if (scores[i] == level) {
      live.Remove(i);
      removed[i] = true;
      --counts.count[static_cast<size_t>(level)];
    } else {
      ++misses;
    }
  }
  return Survivors(patterns, removed);
}

PatternList3 AxisSelect(const PatternList3& patterns, const std::vector<int>& scores, size_t wanted,
                        RandomEngine& random) {
  const size_t n = patterns.size();
  LiveIndex live(n);
  ScoreCounts counts;
  for (int s : scores) ++counts.count[static_cast<size_t>(s)];
  PatternList3 out;
  out.reserve(wanted);
  int level = kMaxScore;
  size_t misses = 0;
  while (out.size() < wanted) {
    const size_t i = Draw(random, live);
    if (misses > n) {
      level = std::max(level - 1, counts.Lowest());
      misses = 0;
    }
    if (scores[i] == level) {
      out.push_back(patterns[i]);
      live.Remove(i);
      --counts.count[static_cast<size_t>(level)];
    } else {
      ++misses;
    }
  }
  return out;
}

}  // namespace

std::optional<std::string> CheckExtractionCount(size_t listLength, int32_t wanted) {
  if (listLength == 0) return std::string(msg::kCreatePatterns);
  if (wanted <= 0) return std::string(msg::kInvalidNumber);
  if (static_cast<size_t>(wanted) >= listLength) return std::string(msg::kFewerUnits);
  return std::nullopt;
}

AxisParse ParseAxisDigits(const std::array<std::string, 3>& texts,
                          const DigitSelection& selection) {
  AxisParse parse;
  for (const std::string& text : texts) {
    if (text.empty()) {
      parse.error = msg::kSpecifyAxis;
      return parse;
    }
  }
  for (size_t position = 0; position < texts.size(); ++position) {
    const std::string& text = texts[position];
    // Digits only; leading zeros read as decimal ("07" is 7), anything past one digit's value
    // or any other character is not a digit of a position.
    const bool numeric =
        std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    const size_t first = text.find_first_not_of('0');
    const bool single = first == std::string::npos || first == text.size() - 1;
    if (!numeric || !single) {
      parse.error = msg::kDigitsNotEntered;
      return parse;
    }
    parse.digits[position] = first == std::string::npos ? 0 : text[first] - '0';
  }
  for (int position = 0; position < kPositions; ++position) {
    if (selection[SelectionIndex(position, parse.digits[static_cast<size_t>(position)])] == 0) {
      parse.error = msg::kAxisNotUsed;
      return parse;
    }
  }
  return parse;
}

int AxisScore(const Pattern3& p, const std::array<int, 3>& axis) {
  return (p.hundreds == axis[0] ? 1 : 0) + (p.tens == axis[1] ? 1 : 0) +
         (p.ones == axis[2] ? 1 : 0);
}

PatternList3 ExtractPatterns(const ExtractionInput& input, RandomEngine& random,
                             Progress& progress) {
  progress.Set(20);
  const PatternList3& patterns = input.patterns;
  const size_t n = patterns.size();
  // Outside 1 ≤ N < n the checks refuse before a worker starts; the list stays as it is.
  if (input.wanted <= 0 || static_cast<size_t>(input.wanted) >= n) return patterns;
  const size_t wanted = static_cast<size_t>(input.wanted);
  const bool deletion = wanted > n / 2;

  if (input.axisMode) {
    std::vector<int> scores(n);
    for (size_t i = 0; i < n; ++i) scores[i] = AxisScore(patterns[i], input.axisDigits);
    progress.Set(50);
    return deletion ? AxisDelete(patterns, scores, wanted, random)
                    : AxisSelect(patterns, scores, wanted, random);
  }

  LiveIndex live(n);
  if (deletion) {
    // Removing random patterns keeps the survivors in their order.
    std::vector<bool> removed(n, false);
    while (live.size() > wanted) {
      const size_t i = Draw(random, live);
      live.Remove(i);
      removed[i] = true;
    }
    return Survivors(patterns, removed);
  }
  // Selecting random patterns gives them in drawing order.
  PatternList3 out;
  out.reserve(wanted);
  while (out.size() < wanted) {
    const size_t i = Draw(random, live);
    live.Remove(i);
    out.push_back(patterns[i]);
  }
  return out;
}

std::optional<std::string> DeletePattern(PatternList3& patterns, int32_t number) {
  if (patterns.empty()) return std::string(msg::kCreatePatterns);
  if (number <= 0 || static_cast<size_t>(number) > patterns.size()) {
    return std::string(msg::kInvalidNumber);
  }
  patterns.erase(patterns.begin() + (number - 1));
  return std::nullopt;
}

}  // namespace plimora
