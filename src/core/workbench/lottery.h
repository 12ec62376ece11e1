#pragma once
// The vocabulary of Numbers 3: positions, digits, bet types, patterns, number classes, hit codes,
// the winning rules, prize parsing and the text forms of amounts and pattern lines.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plimora {

constexpr int kPositions = 3;  // 0 hundreds, 1 tens, 2 ones
constexpr int kSelectionSize = 30;

/// 30 flags, index 10 × position + digit; 0 = not ticked, anything else ticked.
using DigitSelection = std::array<int32_t, kSelectionSize>;
constexpr int SelectionIndex(int position, int digit) { return position * 10 + digit; }

enum BetType : int32_t { BET_STRAIGHT = 0, BET_BOX = 1, BET_SET = 2, BET_MINI = 3 };
/// "ストレート", "ボックス", "セット", "ミニ"; "" outside 0-3.
const char* BetTypeLabel(int32_t bet);

/// One 3-digit purchase pattern; 12 bytes in files (hundreds, tens, ones).
struct Pattern3 {
  int32_t hundreds = 0;
  int32_t tens = 0;
  int32_t ones = 0;
  friend bool operator==(const Pattern3&, const Pattern3&) = default;
};

/// One mini purchase pattern; 8 bytes in files (tens, ones).
struct Pattern2 {
  int32_t tens = 0;
  int32_t ones = 0;
  friend bool operator==(const Pattern2&, const Pattern2&) = default;
};

using PatternList3 = std::vector<Pattern3>;
using PatternList2 = std::vector<Pattern2>;

enum HitCode : int32_t {
  HIT_NONE = 0,
  HIT_STRAIGHT = 1,
  HIT_BOX = 2,
  HIT_SET_STRAIGHT = 3,
  HIT_SET_BOX = 4,
  HIT_MINI = 5,
};

/// The five prize kinds of the judgement area, in the order of every five-element array.
enum PrizeKind : int {
  PRIZE_STRAIGHT = 0,
  PRIZE_BOX,
  PRIZE_SET_STRAIGHT,
  PRIZE_SET_BOX,
  PRIZE_MINI
};
constexpr int kPrizeKinds = 5;
/// Winning units per prize kind (index PrizeKind); nullopt where the count is not known (a
/// file without count columns, or a count left unpublished), never read as 0.
using WinnerCounts = std::array<std::optional<int64_t>, kPrizeKinds>;

/// "012" for (0,1,2), "45" for mini (4,5); leading zeros kept.
std::string PatternKey(const Pattern3& p);
std::string PatternKey(const Pattern2& p);

/// One slot of a digit combination: a digit character ('\0' when empty) and its count.
struct CombinationSlot {
  char digit = '\0';
  int count = 0;
  friend bool operator==(const CombinationSlot&, const CombinationSlot&) = default;
};
/// Up to three slots in order of first appearance (a 2-digit key uses the first two).
using Combination = std::array<CombinationSlot, 3>;

Combination DigitCombination(std::string_view key);
/// True when both keys hold the same digits with the same multiplicities.
bool SameCombination(std::string_view a, std::string_view b);

/// The three digits in ascending order as one number (312 → 123, 700 → 7): two 3-digit keys
/// hold the same combination exactly when these agree, with no key texts to build or compare.
constexpr int SortedDigits(int a, int b, int c) {
  if (a > b) std::swap(a, b);
  if (b > c) std::swap(b, c);
  if (a > b) std::swap(a, b);
  return a * 100 + b * 10 + c;
}
constexpr int SortedDigits(const Pattern3& p) { return SortedDigits(p.hundreds, p.tens, p.ones); }

enum class NumberKind { All, Double, Single };
/// "オール" / "ダブル" / "シングル" of a 3-digit key; a 2-digit key is Double or Single.
NumberKind NumberClass(std::string_view key);

/// The winning rule of one pattern key against the 3-character winning number.
HitCode JudgePattern(int32_t bet, std::string_view key, std::string_view winning);

/// (tens, ones) of every pattern, first occurrence only, in order of first appearance.
PatternList2 DeriveMiniList(const PatternList3& patterns);

/// Prize limit of a kind in yen (400000000, 150000000, 400000000, 400000000, 4000000).
int64_t PrizeLimit(PrizeKind kind);

struct ParsedPrize {
  int64_t value = 0;
  bool valid = false;
};
/// Commas removed; valid when only digits remain (empty = 0) and the value is within the limit.
ParsedPrize ParsePrize(std::string_view text, PrizeKind kind);

/// Decimal text with "," every three digits from the right; 64-bit so money never overflows.
std::string FormatAmount(int64_t value);

/// "%05d:   [ 123 ]" — the number, a colon, two blanks, then the bracketed digits (no line end).
std::string FormatPatternLine(int64_t number, const Pattern3& p);
std::string FormatPatternLine(int64_t number, const Pattern2& p);

/// Amounts (prize × hits per kind) and their total, already passed through FormatAmount.
struct Amounts {
  std::array<std::string, kPrizeKinds> amounts;
  std::string total;
};
/// The amount arithmetic: invalid prize texts count as 0 here (the caller reports them).
Amounts ComputeAmounts(const std::array<std::string, kPrizeKinds>& prizes,
                       const std::array<int32_t, kPrizeKinds>& hits);

}  // namespace plimora
