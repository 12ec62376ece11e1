#pragma once
// What a proposal really buys: a list of patterns may hold one bet several times (a box
// prediction lists several orders of one digit combination), so its number of lines says little.
// The summary counts the distinct bets and sets their chance for the next draw beside that of
// as many distinct random bets of the same type. The prediction windows and `predict` show it.

#include <cstdint>
#include <string>
#include <vector>

#include "core/workbench/lottery.h"

namespace plimora {

class Document;

struct ProposalSummary {
  int32_t betType = BET_STRAIGHT;
  /// Lines of the list (口).
  int patterns = 0;
  /// Distinct bets bought: straight and set one per key, box one per digit combination, mini
  /// one per ending; under box and set an all-same number is left out, as it is not sold so.
  int bets = 0;
  /// The probability that at least one of those bets wins a prize in the next draw, every
  /// winning number 000-999 being equally likely.
  double chance = 0.0;
  /// The same for `bets` distinct bets drawn at random from every bet of the type.
  double randomChance = 0.0;
  /// Units (口) bought of each pattern, and what the list costs for one draw:
  /// kUnitPrice × units × patterns.
  int units = 1;
  int64_t cost = 0;
};

/// The summary of `patterns` bought under `betType` (BET_STRAIGHT … BET_MINI; under mini the
/// endings of the patterns, each once, as the workbench derives its mini list).
ProposalSummary SummariseProposal(const PatternList3& patterns, int32_t betType);

/// The summary of a document's active list (the mini list under mini), with the units per
/// pattern its mark sheet prints and their cost.
ProposalSummary SummariseDocumentList(const Document& doc);

/// Patterns that repeat a digit combination held earlier in the list: under box, the orderings
/// K削減 (K reduction) leaves out, which cost without adding any chance.
int RepeatedCombinations(const PatternList3& patterns);

/// The distinct bets of `patterns` under `betType`, counted as SummariseProposal counts them.
int DistinctBets(const PatternList3& patterns, int32_t betType);

/// The straight patterns a number prediction's digits make (every hundreds digit with every
/// tens and ones digit; `predictedDigits` holds 10 × position + digit, as the prediction gives).
PatternList3 StraightPatterns(const std::vector<int>& predictedDigits);

/// One line for the user: "20 口 = 9 組合せ：当選確率 4.3 %（無作為の 9 組合せと同じ）", or
/// with the random chance given when the two differ at one decimal.
std::string FormatProposalSummary(const ProposalSummary& summary);

/// The proposal line with what the list costs: "… 4.3 %（…）、代金 4,000 円", with
/// "（各 2 口）" after the cost when each pattern is bought more than once.
std::string FormatListSummary(const ProposalSummary& summary);

/// A list cut, before → after: "120 口 = 30 組合せ → 28 口 = 7 組合せ：当選確率 12.0 % → 4.2 %、
/// 代金 24,000 円 → 5,600 円".
std::string FormatCutSummary(const ProposalSummary& before, const ProposalSummary& after);

}  // namespace plimora
