/*
 * Applies the rules of a three-digit lottery: it turns patterns into text keys, compares them with
 * the winning number, cuts patterns down to their two-digit endings and does the prize arithmetic.
 * Matching without regard to order rests on DigitCombination, which SameCombination and
 * NumberClass both read, while JudgePattern picks the comparison that fits the bet. Prize texts
 * pass through ParsePrize into ComputeAmounts and return to text through FormatAmount. The
 * functions share no state and can be called in any order.
 */
#include "core/workbench/lottery.h"

#include <cinttypes>
#include <cstdio>

#include "core/workbench/messages.h"

namespace plimora {

const char* BetTypeLabel(int32_t bet) {
  return bet >= BET_STRAIGHT && bet <= BET_MINI ? msg::kBetLabels[bet] : "";
}

std::string PatternKey(const Pattern3& p) {
  return std::to_string(p.hundreds) + std::to_string(p.tens) + std::to_string(p.ones);
}

std::string PatternKey(const Pattern2& p) {
  return std::to_string(p.tens) + std::to_string(p.ones);
}

Combination DigitCombination(std::string_view key) {
  Combination slots{};
  for (char c : key) {
    bool counted = false;
    for (CombinationSlot& slot : slots) {
      // An empty slot holds '\0', so the count test keeps it from matching such a character in the
      // key. For "112" the slots end as 1 twice, 2 once and one empty.
      if (slot.count > 0 && slot.digit == c) {
        ++slot.count;
        counted = true;
        break;
      }
    }
    if (counted) continue;
    // A key longer than three distinct characters has no slot left for the rest.
    for (CombinationSlot& slot : slots) {
      if (slot.count == 0) {
        slot = {c, 1};
        break;
      }
    }
  }
  return slots;
}

bool SameCombination(std::string_view a, std::string_view b) {
  // Keys of different lengths never match, even if the slot arithmetic would say so.
  if (a.size() != b.size() || a.empty()) return false;
  const Combination ca = DigitCombination(a);
  const Combination cb = DigitCombination(b);
  size_t match = 0;
  for (const CombinationSlot& sa : ca) {
    for (const CombinationSlot& sb : cb) {
      // Two empty slots also compare equal but add 0. A digit fills one slot per key, so the sum
      // reaches the key length only when all counts agree: "112" and "121" give 2 + 1 = 3, "112"
      // and "122" give 0.
      if (sa.digit == sb.digit && sa.count == sb.count) match += static_cast<size_t>(sa.count);
    }
  }
  return match == a.size();
}

NumberKind NumberClass(std::string_view key) {
  const Combination slots = DigitCombination(key);
  int doubles = 0;
  for (const CombinationSlot& slot : slots) {
    if (slot.count >= 3) return NumberKind::All;
    if (slot.count == 2) ++doubles;
  }
  return doubles == 1 ? NumberKind::Double : NumberKind::Single;
}

HitCode JudgePattern(int32_t bet, std::string_view key, std::string_view winning) {
  switch (bet) {
    case BET_STRAIGHT:
      return key == winning ? HIT_STRAIGHT : HIT_NONE;
    case BET_BOX:
      return SameCombination(key, winning) ? HIT_BOX : HIT_NONE;
    case BET_SET:
      // The exact match must come first, because it is also the same combination and would
      // otherwise be reported as a set box hit.
      if (key == winning) return HIT_SET_STRAIGHT;
      return SameCombination(key, winning) ? HIT_SET_BOX : HIT_NONE;
    case BET_MINI:
      // The ending of "345" is "45". The empty test has to stay in front, since substr(1) on an
      // empty view throws.
      return !winning.empty() && key == winning.substr(1) ? HIT_MINI : HIT_NONE;
    default:
      return HIT_NONE;
  }
}

PatternList2 DeriveMiniList(const PatternList3& patterns) {
  PatternList2 mini;
  std::array<bool, 100> seen{};
  for (const Pattern3& p : patterns) {
    const Pattern2 pair{p.tens, p.ones};
    // This test guards the index below: only digits 0-9 give an ending from 0 to 99, as (4,5)
    // gives 45.
    const bool inRange = p.tens >= 0 && p.tens <= 9 && p.ones >= 0 && p.ones <= 9;
    if (inRange) {
      const int ending = p.tens * 10 + p.ones;
      bool& flag = seen[static_cast<size_t>(ending)];
      if (flag) continue;
      flag = true;
    } else {
      // Digits outside 0-9 only come from damaged files; fall back to a plain search.
      bool found = false;
      for (const Pattern2& q : mini) found = found || q == pair;
      if (found) continue;
    }
    mini.push_back(pair);
  }
  return mini;
}

int64_t PrizeLimit(PrizeKind kind) {
  switch (kind) {
    case PRIZE_BOX:
      return 150000000;
    case PRIZE_MINI:
      return 4000000;
    default:
      return 400000000;
  }
}

ParsedPrize ParsePrize(std::string_view text, PrizeKind kind) {
  const int64_t limit = PrizeLimit(kind);
  ParsedPrize parsed;
  for (char c : text) {
    // Commas are skipped wherever they stand, so "1,000" and "10,00" both read as 1000.
    if (c == ',') continue;
    if (c < '0' || c > '9') return {};
    parsed.value = parsed.value * 10 + (c - '0');
    if (parsed.value > limit) return {};  // also keeps long digit strings from overflowing
  }
  // Empty text gets here too and is a valid 0, unlike a refusal, which returns 0 with valid false.
  parsed.valid = true;
  return parsed;
}

std::string FormatAmount(int64_t value) {
  // Work on the magnitude as unsigned so that even the most negative value keeps its digits.
  const bool negative = value < 0;
  uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  const std::string digits = std::to_string(magnitude);
  std::string out;
  out.reserve(digits.size() + digits.size() / 3 + 1);
  if (negative) out.push_back('-');
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits left are a multiple of three: 1234567 gets one before the 2
    // and one before the 5. The i > 0 test keeps 123456 from starting with one.
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
}

std::string FormatPatternLine(int64_t number, const Pattern3& p) {
  char buffer[96];
  // The number is padded to at least five digits, so 7 prints as 00007, and a longer number widens
  // the line.
  std::snprintf(buffer, sizeof buffer, "%05" PRId64 ":   [ %d%d%d ]", number, p.hundreds, p.tens,
                p.ones);
  return buffer;
}

std::string FormatPatternLine(int64_t number, const Pattern2& p) {
  char buffer[80];
  std::snprintf(buffer, sizeof buffer, "%05" PRId64 ":   [ %d%d ]", number, p.tens, p.ones);
  return buffer;
}

Amounts ComputeAmounts(const std::array<std::string, kPrizeKinds>& prizes,
                       const std::array<int32_t, kPrizeKinds>& hits) {
  Amounts result;
  int64_t total = 0;
  for (int kind = 0; kind < kPrizeKinds; ++kind) {
    // The loop index doubles as the PrizeKind that selects the limit, so both arrays must be in
    // enum order.
    const ParsedPrize prize = ParsePrize(prizes[kind], static_cast<PrizeKind>(kind));
    // Prizes are capped at 400,000,000 and hit counts are 32-bit, so products fit in 64 bits.
    const int64_t amount = (prize.valid ? prize.value : 0) * int64_t{hits[kind]};
    total += amount;
    result.amounts[kind] = FormatAmount(amount);
  }
  result.total = FormatAmount(total);
  return result;
}

}  // namespace plimora
