/*
 * Compares purchase patterns with a winning number and turns the outcome into text. JudgePatterns
 * builds a hit list parallel to the list the bet type selects, so entry i is the hit code of
 * pattern i, and tallies the hits per prize. BuildResultText needs that hit list together with the
 * same, unreordered patterns, because it pairs the two by index. No state is kept between calls.
 */
#include "core/workbench/judgement.h"

#include <algorithm>

#include "core/workbench/messages.h"

namespace plimora {
namespace {

bool IsDigit(int32_t d) { return d >= 0 && d <= 9; }
bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }

// The hit code of every 3-digit key 000-999 against one valid winning number, so the loop over
// the patterns is a table look-up.
std::array<HitCode, 1000> HitTable(int32_t bet, const std::string& winning) {
  // Needs three digits. The value is read as decimal, so "012" becomes 12, the same key that
  // digits 0, 1, 2 give.
  const int winningKey = std::stoi(winning);
  const int winningSignature = SortedDigits(winning[0] - '0', winning[1] - '0', winning[2] - '0');
  std::array<HitCode, 1000> table{};
  for (int key = 0; key < 1000; ++key) {
    const bool same = key == winningKey;
    const bool combination = SortedDigits(key / 100, key / 10 % 10, key % 10) == winningSignature;
    switch (bet) {
      case BET_STRAIGHT:
        table[key] = same ? HIT_STRAIGHT : HIT_NONE;
        break;
      case BET_BOX:
        table[key] = combination ? HIT_BOX : HIT_NONE;
        break;
      case BET_SET:
        // An exact match is also a matching combination, so it is tested first: with 123 drawn,
        // key 123 gets HIT_SET_STRAIGHT and 321 gets HIT_SET_BOX.
        table[key] = same ? HIT_SET_STRAIGHT : combination ? HIT_SET_BOX : HIT_NONE;
        break;
      default:
        table[key] = HIT_NONE;
    }
  }
  return table;
}

int PrizeOf(HitCode code) {
  switch (code) {
    case HIT_STRAIGHT:
      return PRIZE_STRAIGHT;
    case HIT_BOX:
      return PRIZE_BOX;
    case HIT_SET_STRAIGHT:
      return PRIZE_SET_STRAIGHT;
    case HIT_SET_BOX:
      return PRIZE_SET_BOX;
    case HIT_MINI:
      return PRIZE_MINI;
    default:
      // Not a usable index into the hit counts, so callers must pass a winning code.
      return -1;
  }
}

template <typename List>
void AppendLines(std::string& text, const List& list) {
  for (size_t i = 0; i < list.size(); ++i) {
    text += FormatPatternLine(static_cast<int64_t>(i) + 1, list[i]);
    text += "\r\n";
  }
}

template <typename List>
void AppendSections(std::string& text, const List& list, const std::vector<int32_t>& hitList) {
  // A hit list that does not match the list's length (a damaged file) is read only as far as
  // both reach.
  const size_t n = std::min(list.size(), hitList.size());
  // One pass over the list per code keeps each section in list order, and lines keep their 1-based
  // number from the full list.
  for (int32_t code = HIT_STRAIGHT; code <= HIT_MINI; ++code) {
    text += msg::kSectionHeaders[code - 1];
    bool any = false;
    for (size_t i = 0; i < n; ++i) {
      if (hitList[i] != code) continue;
      text += FormatPatternLine(static_cast<int64_t>(i) + 1, list[i]);
      text += "\r\n";
      any = true;
    }
    if (!any) text += msg::kNone;
  }
}

}  // namespace

std::optional<std::string> CheckWinningNumber(const std::string& winning) {
  if (winning.size() != 3 || !std::all_of(winning.begin(), winning.end(), IsDigitChar)) {
    return std::string(msg::kDigitsNotEntered);
  }
  return std::nullopt;
}

JudgementResult JudgePatterns(const JudgementInput& input) {
  JudgementResult result;
  const std::string& w = input.winningNumber;
  const bool winningValid = !CheckWinningNumber(w).has_value();

  if (input.betType == BET_MINI) {
    result.hitList.assign(input.miniPatterns.size(), HIT_NONE);
    // The guard matters because substr(1) throws on an empty view; a one-character text yields an
    // empty view.
    const std::string_view w2 = w.empty() ? std::string_view() : std::string_view(w).substr(1);
    const int winningPair = winningValid ? (w[1] - '0') * 10 + (w[2] - '0') : -1;
    for (size_t i = 0; i < input.miniPatterns.size(); ++i) {
      const Pattern2& p = input.miniPatterns[i];
      // Numbers are compared only when both digits are in 0-9. Otherwise tens 0 and ones 15 would
      // add up to 15 and match a drawn 215.
      const bool hit = winningValid && IsDigit(p.tens) && IsDigit(p.ones)
                           ? p.tens * 10 + p.ones == winningPair
                           : PatternKey(p) == w2;
      if (hit) {
        result.hitList[i] = HIT_MINI;
        ++result.hits[PRIZE_MINI];
      }
    }
    return result;
  }

  result.hitList.assign(input.patterns.size(), HIT_NONE);
  if (!winningValid) {
    for (size_t i = 0; i < input.patterns.size(); ++i) {
      result.hitList[i] = JudgePattern(input.betType, PatternKey(input.patterns[i]), w);
    }
  } else {
    const std::array<HitCode, 1000> table = HitTable(input.betType, w);
    for (size_t i = 0; i < input.patterns.size(); ++i) {
      const Pattern3& p = input.patterns[i];
      // Digits outside 0-9 (a damaged file) make a key longer than three characters: no win.
      if (IsDigit(p.hundreds) && IsDigit(p.tens) && IsDigit(p.ones)) {
        // The digit check keeps the key within the table's 0-999. Entries that fail it keep the
        // HIT_NONE assigned above.
        const int key = p.hundreds * 100 + p.tens * 10 + p.ones;
        result.hitList[i] = table[static_cast<size_t>(key)];
      }
    }
  }
  std::array<int32_t, HIT_MINI + 1> perCode{};
  for (int32_t code : result.hitList) ++perCode[static_cast<size_t>(code)];
  // Starting at HIT_STRAIGHT leaves the HIT_NONE tally out, as it has no prize to map to.
  for (int32_t code = HIT_STRAIGHT; code <= HIT_MINI; ++code) {
    result.hits[PrizeOf(static_cast<HitCode>(code))] = perCode[static_cast<size_t>(code)];
  }
  return result;
}

std::string BuildResultText(int32_t betType, const PatternList3& patterns,
                            const PatternList2& miniPatterns, const std::vector<int32_t>& hitList) {
  std::string text;
  // With nothing judged the text stays empty, rather than listing every section as having no hits.
  if (hitList.empty()) return text;
  if (betType == BET_MINI) {
    AppendSections(text, miniPatterns, hitList);
  } else {
    AppendSections(text, patterns, hitList);
  }
  return text;
}

std::string BuildPatternText(int32_t betType, const PatternList3& patterns,
                             const PatternList2& miniPatterns) {
  std::string text;
  if (betType == BET_MINI) {
    AppendLines(text, miniPatterns);
  } else {
    AppendLines(text, patterns);
  }
  return text;
}

}  // namespace plimora
