#pragma once
// Conditions on a 3-digit pattern, as players state them ("sums 10 to 17", "no all-odd
// numbers", "spread at least 3"), and cutting a list by them. Every condition must hold; the
// default of each lets every number through, so an untouched set keeps the whole list.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/workbench/document.h"
#include "core/workbench/lottery.h"
#include "core/workbench/number_features.h"

namespace plimora {

struct DigitRange {
  int low = 0;
  int high = 0;
  friend bool operator==(const DigitRange&, const DigitRange&) = default;
};

/// The sets are bit masks over the feature's categories (FeatureCategories order: bit v for
/// root sum v, bit i for the i-th odd/even or high/low pattern "OOO"…"EEE", bit k for kind k).
struct Conditions {
  DigitRange sum{0, 27};
  uint32_t rootSums = 0x3FF;
  uint32_t oddEven = 0xFF;
  uint32_t highLow = 0xFF;
  DigitRange spread{0, 9};
  uint32_t kinds = 0x7;

  /// True when no condition narrows anything.
  bool KeepsEverything() const;
  friend bool operator==(const Conditions&, const Conditions&) = default;
};

bool MeetsConditions(const Conditions& conditions, const NumberDigits& digits);

/// Which of the numbers 000-999 meet the conditions, indexed by the number.
using KeptTable = std::array<bool, 1000>;
KeptTable KeptNumbers(const Conditions& conditions);
/// How many of the 1,000 numbers meet them.
int KeptCount(const KeptTable& table);

/// The patterns that meet the conditions, in their order.
PatternList3 KeepMeeting(const PatternList3& patterns, const Conditions& conditions);

/// The command-line options of the conditions, as the user types them.
enum class ConditionOption { Sum, RootSum, OddEven, HighLow, Spread, Kind };
inline constexpr std::array<ConditionOption, 6> kConditionOptions = {
    ConditionOption::Sum,     ConditionOption::RootSum, ConditionOption::OddEven,
    ConditionOption::HighLow, ConditionOption::Spread,  ConditionOption::Kind};
/// "--sum", "--root-sum", "--odd-even", "--high-low", "--spread", "--kind".
const char* ConditionOptionName(ConditionOption option);
/// What the option takes, in the application's words, for a refusal naming it.
const char* ConditionOptionAllowed(ConditionOption option);
/// Reads one option's text into `conditions`: "A-B" for a range, a comma list otherwise.
/// Returns the refusal message; `conditions` is untouched then.
std::optional<std::string> SetCondition(Conditions& conditions, ConditionOption option,
                                        const std::string& text);

/// The conditions in the one form the command line takes them: each option that narrows
/// anything, in kConditionOptions order, a range as "A-B" and a set as its categories in their
/// order ("--sum 16-17 --kind single,double"); "" when nothing is narrowed. A set that keeps no
/// category has no such form (it keeps no number) and gives nullopt.
std::optional<std::string> ConditionsText(const Conditions& conditions);
/// Reads ConditionsText's form back; nullopt for any other text, so that one condition set
/// has one text (a seal compares them).
std::optional<Conditions> ReadConditionsText(const std::string& text);

// ---- "条件で絞り込み" on the document ----

/// The checks before cutting the active list: a 3-digit list exists (refused under the mini
/// bet), and at least one of its patterns meets the conditions, so a cut never empties it.
std::optional<std::string> CheckFilter(const Document& doc, const Conditions& conditions);
/// Cuts the active 3-digit list as an extraction does: order kept, judgement reset, pattern
/// text and count after rebuilt. Returns the refusal of CheckFilter; the document is untouched
/// then.
std::optional<std::string> FilterDocument(Document& doc, const Conditions& conditions);

}  // namespace plimora
