#include "core/workbench/judgement.h"

#include <algorithm>

#include "core/workbench/messages.h"

namespace plimora {
namespace {

bool IsDigit(int32_t d) { return d >= 0 && d <= 9; }
bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }

// The digits of a key in ascending order as one number: two keys have the same combination
// exactly when these agree, which spares building and comparing key texts per pattern.
int SortedSignature(int a, int b, int c) {
  if (a > b) std::swap(a, b);
  if (b > c) std::swap(b, c);
  if (a > b) std::swap(a, b);
  return a * 100 + b * 10 + c;
}

// Digits outside 0-9 (damaged files) make a key that is not three characters long, so such a
// pattern can never win; the string rules are used for it to keep that exact.
HitCode JudgeOne3(int32_t bet, const Pattern3& p, int winningKey, int winningSignature,
                  std::string_view winning) {
  if (!IsDigit(p.hundreds) || !IsDigit(p.tens) || !IsDigit(p.ones)) {
    return JudgePattern(bet, PatternKey(p), winning);
  }
  const int key = p.hundreds * 100 + p.tens * 10 + p.ones;
  switch (bet) {
    case BET_STRAIGHT:
      return key == winningKey ? HIT_STRAIGHT : HIT_NONE;
    case BET_BOX:
      return SortedSignature(p.hundreds, p.tens, p.ones) == winningSignature ? HIT_BOX : HIT_NONE;
    case BET_SET:
      if (key == winningKey) return HIT_SET_STRAIGHT;
      return SortedSignature(p.hundreds, p.tens, p.ones) == winningSignature ? HIT_SET_BOX
                                                                             : HIT_NONE;
    default:
      return HIT_NONE;
  }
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
    const std::string_view w2 = w.empty() ? std::string_view() : std::string_view(w).substr(1);
    const int winningPair = winningValid ? (w[1] - '0') * 10 + (w[2] - '0') : -1;
    for (size_t i = 0; i < input.miniPatterns.size(); ++i) {
      const Pattern2& p = input.miniPatterns[i];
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
  int winningKey = -1;
  int winningSignature = -1;
  if (winningValid) {
    winningKey = std::stoi(w);
    winningSignature = SortedSignature(w[0] - '0', w[1] - '0', w[2] - '0');
  }
  for (size_t i = 0; i < input.patterns.size(); ++i) {
    const Pattern3& p = input.patterns[i];
    const HitCode code = winningValid ? JudgeOne3(input.betType, p, winningKey, winningSignature, w)
                                      : JudgePattern(input.betType, PatternKey(p), w);
    if (code == HIT_NONE) continue;
    result.hitList[i] = code;
    ++result.hits[PrizeOf(code)];
  }
  return result;
}

std::string BuildResultText(int32_t betType, const PatternList3& patterns,
                            const PatternList2& miniPatterns, const std::vector<int32_t>& hitList) {
  std::string text;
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
