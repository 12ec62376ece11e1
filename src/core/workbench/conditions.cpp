/*
 * Cuts a list of 3-digit patterns by conditions on digit features, and turns a condition set into
 * option text and back. SetCondition parses one option's value into a set, and KeptNumbers expands
 * the set into a table with one yes or no per number. CheckFilter and KeepMeeting then only look
 * patterns up in such a table, and FilterDocument joins the two to change a document.
 * ConditionsText writes a set as text; ReadConditionsText parses through SetCondition and accepts
 * only what ConditionsText would write back.
 */
#include "core/workbench/conditions.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "core/workbench/messages.h"

namespace plimora {
namespace {

NumberDigits DigitsOf(int number) { return {number / 100, number / 10 % 10, number % 10}; }

// The pattern's index in a KeptTable: digits 0, 4, 7 give 47. Each digit must be 0-9, since the
// look-ups do not check bounds; Document::Deserialize refuses files that break this.
size_t NumberOf(const Pattern3& p) {
  return static_cast<size_t>(p.hundreds * 100 + p.tens * 10 + p.ones);
}

bool InRange(const DigitRange& range, int value) {
  return range.low <= value && value <= range.high;
}

// The shift binds tighter than the &, so this tests bit `index`: mask 0x5 holds indexes 0 and 2
// but not 1.
bool InSet(uint32_t mask, int index) { return (mask >> index & 1U) != 0; }

// Empty items are kept: "a,,b" gives three items and "" gives one empty item, so a stray comma
// reaches ParseSet as a name to match.
std::vector<std::string> SplitCommas(const std::string& text) {
  std::vector<std::string> items(1);
  for (const char c : text) {
    if (c == ',') {
      items.emplace_back();
    } else {
      items.back() += c;
    }
  }
  return items;
}

// Takes one or two plain digits, so the value stays within 0-99 and cannot overflow. Signs, spaces
// and empty text are refused; "07" reads as 7.
std::optional<int> SmallNumber(const std::string& text) {
  if (text.empty() || text.size() > 2) return std::nullopt;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

/// "A-B", or "A" for one value, within 0..max.
std::optional<DigitRange> ParseRange(const std::string& text, int max) {
  const size_t dash = text.find('-');
  const auto low = SmallNumber(text.substr(0, dash));
  // Without a dash, the substr above took the whole text, so "5" becomes 5-5. "5-" fails on its
  // empty second half, and "1-2-3" on the dash left in "2-3".
  const auto high = dash == std::string::npos ? low : SmallNumber(text.substr(dash + 1));
  // Checking only the high end against max is enough, because low is no greater than high and
  // SmallNumber never gives a negative.
  if (!low || !high || *low > *high || *high > max) return std::nullopt;
  return DigitRange{*low, *high};
}

/// A comma list of category names of the feature → its mask; letters in either case.
std::optional<uint32_t> ParseSet(const std::string& text, NumberFeature feature) {
  const std::vector<std::string> categories = FeatureCategories(feature);
  uint32_t mask = 0;
  for (std::string item : SplitCommas(text)) {
    if (feature == NumberFeature::OddEven || feature == NumberFeature::HighLow) {
      // The cast to unsigned char matters: toupper is undefined for the negative values a plain
      // char can hold for non-ASCII bytes.
      for (char& c : item) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    } else if (feature == NumberFeature::Kind) {
      for (char& c : item) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    size_t index = 0;
    while (index < categories.size() && categories[index] != item) ++index;
    // One unknown name refuses the whole list, so no partial mask gets out.
    if (index == categories.size()) return std::nullopt;
    // OR makes order and repeats irrelevant: "double,single,double" gives the same mask as
    // "single,double".
    mask |= 1U << index;
  }
  return mask;
}

}  // namespace

bool Conditions::KeepsEverything() const { return *this == Conditions{}; }

bool MeetsConditions(const Conditions& c, const NumberDigits& d) {
  return InRange(c.sum, DigitSum(d)) && InSet(c.rootSums, RootSum(d)) &&
         InSet(c.oddEven, FeatureCategory(NumberFeature::OddEven, d)) &&
         InSet(c.highLow, FeatureCategory(NumberFeature::HighLow, d)) &&
         InRange(c.spread, Spread(d)) && InSet(c.kinds, KindIndex(d));
}

// Runs the feature checks once for each of the 1,000 numbers, so the cost does not grow with the
// list being cut.
KeptTable KeptNumbers(const Conditions& conditions) {
  KeptTable table{};
  for (int number = 0; number < 1000; ++number) {
    table[static_cast<size_t>(number)] = MeetsConditions(conditions, DigitsOf(number));
  }
  return table;
}

int KeptCount(const KeptTable& table) {
  int count = 0;
  for (const bool kept : table) count += kept ? 1 : 0;
  return count;
}

PatternList3 KeepMeeting(const PatternList3& patterns, const Conditions& conditions) {
  // One look-up per pattern: the features are computed once per number, not per pattern.
  const KeptTable table = KeptNumbers(conditions);
  PatternList3 kept;
  kept.reserve(patterns.size());
  for (const Pattern3& p : patterns) {
    if (table[NumberOf(p)]) kept.push_back(p);
  }
  return kept;
}

const char* ConditionOptionName(ConditionOption option) {
  switch (option) {
    case ConditionOption::Sum:
      return "--sum";
    case ConditionOption::RootSum:
      return "--root-sum";
    case ConditionOption::OddEven:
      return "--odd-even";
    case ConditionOption::HighLow:
      return "--high-low";
    case ConditionOption::Spread:
      return "--spread";
    case ConditionOption::Kind:
      return "--kind";
  }
  return "";
}

const char* ConditionOptionAllowed(ConditionOption option) {
  switch (option) {
    case ConditionOption::Sum:
      return msg::kSumAllowed;
    case ConditionOption::RootSum:
      return msg::kRootSumAllowed;
    case ConditionOption::OddEven:
      return msg::kOddEvenAllowed;
    case ConditionOption::HighLow:
      return msg::kHighLowAllowed;
    case ConditionOption::Spread:
      return msg::kSpreadAllowed;
    case ConditionOption::Kind:
      return msg::kKindAllowed;
  }
  return "";
}

// Exactly one of `range` and `mask` is filled when the text parses, and neither when it does not.
// The ifs test whether the optional holds a value, not the value itself, so "0-0" is accepted.
std::optional<std::string> SetCondition(Conditions& conditions, ConditionOption option,
                                        const std::string& text) {
  std::optional<DigitRange> range;
  std::optional<uint32_t> mask;
  switch (option) {
    case ConditionOption::Sum:
      // 27 is the largest digit sum, 9+9+9.
      if ((range = ParseRange(text, 27))) conditions.sum = *range;
      break;
    case ConditionOption::Spread:
      if ((range = ParseRange(text, 9))) conditions.spread = *range;
      break;
    case ConditionOption::RootSum:
      if ((mask = ParseSet(text, NumberFeature::RootSum))) conditions.rootSums = *mask;
      break;
    case ConditionOption::OddEven:
      if ((mask = ParseSet(text, NumberFeature::OddEven))) conditions.oddEven = *mask;
      break;
    case ConditionOption::HighLow:
      if ((mask = ParseSet(text, NumberFeature::HighLow))) conditions.highLow = *mask;
      break;
    case ConditionOption::Kind:
      if ((mask = ParseSet(text, NumberFeature::Kind))) conditions.kinds = *mask;
      break;
  }
  if (range || mask) return std::nullopt;
  return std::string(msg::kConditionInvalid);
}

namespace {

std::string RangeText(const DigitRange& range) {
  return std::to_string(range.low) + "-" + std::to_string(range.high);
}

// Lists names in category order whatever order was typed; a mask without any category's bit gives
// "".
std::string SetText(uint32_t mask, NumberFeature feature) {
  const std::vector<std::string> categories = FeatureCategories(feature);
  std::string text;
  for (size_t i = 0; i < categories.size(); ++i) {
    if (!InSet(mask, static_cast<int>(i))) continue;
    if (!text.empty()) text += ',';
    text += categories[i];
  }
  return text;
}

}  // namespace

std::optional<std::string> ConditionsText(const Conditions& conditions) {
  const Conditions all;
  std::string text;
  bool empty = false;
  const auto add = [&](ConditionOption option, bool narrows, const std::string& value) {
    if (!narrows) return;
    // Reached only for a condition that narrows; RangeText is never empty, so only a set without
    // categories can raise this flag.
    empty = empty || value.empty();
    if (!text.empty()) text += ' ';
    text += std::string(ConditionOptionName(option)) + " " + value;
  };
  using O = ConditionOption;
  using F = NumberFeature;
  add(O::Sum, conditions.sum != all.sum, RangeText(conditions.sum));
  add(O::RootSum, conditions.rootSums != all.rootSums, SetText(conditions.rootSums, F::RootSum));
  add(O::OddEven, conditions.oddEven != all.oddEven, SetText(conditions.oddEven, F::OddEven));
  add(O::HighLow, conditions.highLow != all.highLow, SetText(conditions.highLow, F::HighLow));
  add(O::Spread, conditions.spread != all.spread, RangeText(conditions.spread));
  add(O::Kind, conditions.kinds != all.kinds, SetText(conditions.kinds, F::Kind));
  if (empty) return std::nullopt;
  return text;
}

std::optional<Conditions> ReadConditionsText(const std::string& text) {
  Conditions conditions;
  std::vector<std::string> words(1);
  for (const char c : text) {
    if (c == ' ') {
      words.emplace_back();
    } else {
      words.back() += c;
    }
  }
  // Splitting "" leaves one empty word; dropping it lets "" read as the default conditions.
  if (text.empty()) words.clear();
  // Words come in pairs of option and value, which also keeps words[i + 1] within bounds below.
  if (words.size() % 2 != 0) return std::nullopt;
  for (size_t i = 0; i < words.size(); i += 2) {
    const auto option =
        std::find_if(kConditionOptions.begin(), kConditionOptions.end(),
                     [&](ConditionOption o) { return words[i] == ConditionOptionName(o); });
    // A value returned by SetCondition is a refusal. The end check must come first, as `option` is
    // dereferenced after it.
    if (option == kConditionOptions.end() || SetCondition(conditions, *option, words[i + 1])) {
      return std::nullopt;
    }
  }
  // Only the one form: options in order, each once, nothing that narrows nothing.
  if (ConditionsText(conditions) != text) return std::nullopt;
  // The comparison above turns away text that parses but is written differently: "--sum 5" would
  // come back as "--sum 5-5", and "--sum 0-27" as "".
  return conditions;
}

std::optional<std::string> CheckFilter(const Document& doc, const Conditions& conditions) {
  if (doc.IsMiniActive()) return std::string(msg::kFilterNotForMini);
  if (doc.m_patterns.empty()) return std::string(msg::kCreatePatterns);
  const KeptTable table = KeptNumbers(conditions);
  for (const Pattern3& p : doc.m_patterns) {
    // The first pattern that meets the conditions settles it.
    if (table[NumberOf(p)]) return std::nullopt;
  }
  return std::string(msg::kNoPatternMeets);
}

std::optional<std::string> FilterDocument(Document& doc, const Conditions& conditions) {
  // Checked before anything is changed, so a refusal leaves the list and its judgement alone.
  if (auto error = CheckFilter(doc, conditions)) return error;
  doc.m_patterns = KeepMeeting(doc.m_patterns, conditions);
  // The hit list runs parallel to the old pattern list; kept after the cut, its length could
  // differ from the new list's, which Deserialize refuses in a saved file.
  doc.ResetJudgement();
  // Must follow the cut, since the text and m_nCountAfter are rebuilt from the list as it now
  // stands.
  doc.RefreshPatternText();
  return std::nullopt;
}

}  // namespace plimora
