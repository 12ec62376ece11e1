/*
 * Measures what a list of bets really buys and puts the result into a line of text. Each usable
 * pattern becomes a number and then a class that decides which winning numbers pay it; flags per
 * number or class remove repeats, and a walk over all 1000 winning numbers turns them into a
 * chance. The random chance comes from the same walk, using the bet counts of the chance
 * functions. SummariseDocumentList picks the active list and adds units and cost, and the
 * formatting functions only read a finished summary.
 */
#include "core/backtest/proposal_summary.h"

#include <array>
#include <cstdio>

#include "core/backtest/chance.h"
#include "core/backtest/messages.h"
#include "core/backtest/payouts.h"
#include "core/common/message_format.h"
#include "core/workbench/document.h"

namespace plimora {
namespace {

constexpr int kNumbers = 1000;

// Keeps the flag arrays within bounds: callers build an index of 0 to 999 from these digits, and a
// digit outside 0 to 9 could lead past either end.
bool InRange(const Pattern3& p) {
  for (int d : {p.hundreds, p.tens, p.ones}) {
    if (d < 0 || d > 9) return false;
  }
  return true;
}

bool AllSame(int number) {
  return number / 100 == number / 10 % 10 && number / 10 % 10 == number % 10;
}

// What a winning number must share with a bet for the bet to win: the whole number under
// straight, its digit combination under box and set, its ending under mini.
int WinningClass(int32_t betType, int number) {
  // For 321 the class is 321 under straight, 123 under box and set, and 21 under mini.
  switch (betType) {
    case BET_BOX:
    case BET_SET:
      return SortedDigits(number / 100, number / 10 % 10, number % 10);
    case BET_MINI:
      return number % 100;
    default:
      return number;
  }
}

std::string Percent(double chance) {
  std::array<char, 32> buffer{};
  std::snprintf(buffer.data(), buffer.size(), "%.1f", chance * 100.0);
  return buffer.data();
}

}  // namespace

int DistinctBets(const PatternList3& patterns, int32_t betType) {
  std::array<bool, kNumbers> bought{};  // by the bet's own number (set: the key)
  int bets = 0;
  for (const Pattern3& p : patterns) {
    if (!InRange(p)) continue;  // only a damaged file holds such digits
    const int number = p.hundreds * 100 + p.tens * 10 + p.ones;
    if ((betType == BET_BOX || betType == BET_SET) && AllSame(number)) continue;
    // Under set, 123 and 321 are two bets, although they share a class; under box they are one.
    const int bet = betType == BET_SET ? number : WinningClass(betType, number);
    if (!bought[static_cast<size_t>(bet)]) {
      bought[static_cast<size_t>(bet)] = true;
      ++bets;
    }
  }
  return bets;
}

ProposalSummary SummariseProposal(const PatternList3& patterns, int32_t betType) {
  ProposalSummary summary;
  summary.betType = betType;
  summary.patterns = static_cast<int>(patterns.size());
  // An unknown type keeps its line count, but bets, chances and cost stay 0.
  if (betType < BET_STRAIGHT || betType > BET_MINI) return summary;

  summary.bets = DistinctBets(patterns, betType);
  std::array<bool, kNumbers> covered{};  // by WinningClass
  for (const Pattern3& p : patterns) {
    if (!InRange(p)) continue;  // only a damaged file holds such digits
    const int number = p.hundreds * 100 + p.tens * 10 + p.ones;
    if ((betType == BET_BOX || betType == BET_SET) && AllSame(number)) continue;
    // Flags the class, not the bet, so set bets 123 and 321 together cover the same six winning
    // numbers, a chance of 0.6 %, while `bets` is 2.
    covered[static_cast<size_t>(WinningClass(betType, number))] = true;
  }

  int winningNumbers = 0;
  double randomChance = 0.0;
  const int space = static_cast<int>(BetSpace(betType).size());
  for (int w = 0; w < kNumbers; ++w) {
    const bool sold = !((betType == BET_BOX || betType == BET_SET) && AllSame(w));
    if (sold && covered[static_cast<size_t>(WinningClass(betType, w))]) ++winningNumbers;
    const std::string key = PatternKey(Pattern3{w / 100, w / 10 % 10, w % 10});
    // Averaged over all winning numbers because the count of winning bets varies with the number:
    // under box, 777 adds 0, while any number that is not all-same adds 1/210 for one random bet,
    // which gives 990 / 210 / 1000, about 0.47 %.
    randomChance += CoverChance(space, WinningBets(betType, key), summary.bets);
  }
  summary.chance = static_cast<double>(winningNumbers) / kNumbers;
  summary.randomChance = randomChance / kNumbers;
  // Cost follows the lines, not the distinct bets, so a repeated line is paid for again.
  summary.cost = kUnitPrice * summary.patterns;
  return summary;
}

ProposalSummary SummariseDocumentList(const Document& doc) {
  ProposalSummary summary;
  if (doc.IsMiniActive()) {
    // An ending as the hundreds-less number: its class under mini is the ending itself.
    PatternList3 endings;
    endings.reserve(doc.m_miniPatterns.size());
    for (const Pattern2& p : doc.m_miniPatterns) endings.push_back({0, p.tens, p.ones});
    summary = SummariseProposal(endings, BET_MINI);
  } else {
    summary = SummariseProposal(doc.m_patterns, doc.m_nBetType);
  }
  // Set after the branches, since each replaces the whole summary. The cost is then redone with
  // the units: 20 patterns at 2 units cost 200 × 2 × 20 = 8,000 yen.
  summary.units = doc.UnitsPerPattern();
  summary.cost = kUnitPrice * summary.units * summary.patterns;
  return summary;
}

// The first holder of a combination is not counted: 123, 321, 213 gives 2. All-same numbers do
// count here, unlike in DistinctBets, so 777 listed twice gives 1.
int RepeatedCombinations(const PatternList3& patterns) {
  std::array<bool, kNumbers> seen{};
  int repeats = 0;
  for (const Pattern3& p : patterns) {
    if (!InRange(p)) continue;
    const auto combination = static_cast<size_t>(SortedDigits(p.hundreds, p.tens, p.ones));
    if (seen[combination]) {
      ++repeats;
    } else {
      seen[combination] = true;
    }
  }
  return repeats;
}

PatternList3 StraightPatterns(const std::vector<int>& predictedDigits) {
  std::array<std::vector<int>, kPositions> digits;
  for (int k : predictedDigits) {
    // Tens give the position and ones the digit: 2, 3, 14, 27 make the patterns 247 and 347. A
    // position without digits leaves the result empty, and a repeated value repeats its patterns.
    if (k >= 0 && k < kSelectionSize) digits[static_cast<size_t>(k / 10)].push_back(k % 10);
  }
  PatternList3 patterns;
  for (int h : digits[0]) {
    for (int t : digits[1]) {
      for (int o : digits[2]) patterns.push_back({h, t, o});
    }
  }
  return patterns;
}

std::string FormatProposalSummary(const ProposalSummary& summary) {
  const std::string chance = Percent(summary.chance);
  const std::string random = Percent(summary.randomChance);
  // The rounded texts are compared, not the doubles, so 0.0428 and 0.0432 both read 4.3 and count
  // as equal.
  return FillMessage(
      chance == random ? msg::backtest::kProposalSummaryAsRandom
                       : msg::backtest::kProposalSummaryBesideRandom,
      {std::to_string(summary.patterns), std::to_string(summary.bets), chance, random});
}

std::string FormatListSummary(const ProposalSummary& summary) {
  std::string line = FormatProposalSummary(summary) +
                     FillMessage(msg::backtest::kListCostFmt, {FormatAmount(summary.cost)});
  if (summary.units > 1) {
    line += FillMessage(msg::backtest::kListUnitsFmt, {std::to_string(summary.units)});
  }
  return line;
}

std::string FormatCutSummary(const ProposalSummary& before, const ProposalSummary& after) {
  return FillMessage(
      msg::backtest::kCutSummaryFmt,
      {std::to_string(before.patterns), std::to_string(before.bets), std::to_string(after.patterns),
       std::to_string(after.bets), Percent(before.chance), Percent(after.chance),
       FormatAmount(before.cost), FormatAmount(after.cost)});
}

}  // namespace plimora
