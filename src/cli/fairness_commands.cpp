// Is the draw fair, and what do the players' favourite patterns show: the randomness tests of
// the winning numbers and the theory beside them, on the database named by --db (read only).

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_errors.h"
#include "cli/commands.h"
#include "cli/output.h"
#include "core/backtest/proposal_summary.h"
#include "core/common/calendar_date.h"
#include "core/fairness/audit.h"
#include "core/fairness/fairness.h"
#include "core/fairness/theory.h"
#include "core/ledger/sealed_rule.h"
#include "core/store/store.h"
#include "core/workbench/messages.h"

namespace plimora::cli {
namespace {

// Both fairness and theory use this table, so an option added here is accepted by the two of them.
// SelectRun reads --from and --to, and each command looks at --json itself.
constexpr OptionDef kOptions[] = {{"--from", true, false, ValueType::Int32},
                                  {"--to", true, false, ValueType::Int32},
                                  {"--json", false}};

/// The winning numbers of draws --from to --to; refused as the window refuses them.
WinningRun SelectRun(const ParsedArgs& args, const Context& context) {
  // Neither command takes a positional argument: the draws are chosen by options alone.
  args.ExpectPositionals(0, "");
  // An option that was not given stays nullopt instead of becoming some number, so
  // SelectWinningRun can tell an open end from a bound the user typed.
  auto bound = [&](const char* option) -> std::optional<int> {
    if (const auto value = args.Get(option)) return ParseInt32(*value, option);
    return std::nullopt;
  };
  // The DrawHistory is a temporary that is gone after this statement. From here on the selection
  // is the only thing that carries the numbers and any error.
  WinningRunSelection selection =
      SelectWinningRun(DrawHistory(LoadDrawDatabase(context)), bound("--from"), bound("--to"));
  // This has to come before the run is handed out. RangeText and the JSON output call front() and
  // back() on the run without looking whether it is empty, so a failed selection must not get past
  // this line.
  RefuseNamingTheFill(selection.error);
  // The run is a member of a local, which the language does not move by itself on return, so
  // without std::move its vectors would be copied.
  return std::move(selection.run);
}

// The report has already decided; this only gives the decision its word. The same two words go
// into the text and into the JSON fields verdict and erasVerdict, so changing them changes what
// scripts read.
const char* Verdict(bool suspicious) { return suspicious ? "suspicious" : "consistent"; }

/// "one digit at 12.4% instead of 10.0%" for each cell DetectableBias names.
std::string BiasText(const DetectableBias& bias) {
  // Each row pairs the key that a DetectableBias carries in cell with the words printed for it.
  // JSON writes the bare key, so the words can change without touching that output.
  struct Words {
    const char* cell;
    const char* what;
  };
  static constexpr Words kWords[] = {
      {"digit", "one digit"},    {"number", "one number"},
      {"allAlike", "all alike"}, {"transition", "one digit after another"},
      {"sum13", "sum 13"},       {"repeat", "a repeat"},
  };
  // The text starts as the raw key, so a cell with no row in the table is printed under its own
  // name. The loop goes on after a match, so the words of one row must not equal the key of a
  // later row, or they would be replaced a second time.
  std::string what = bias.cell;
  for (const Words& w : kWords) {
    if (what == w.cell) what = w.what;
  }
  // Probabilities are held as fractions and multiplied by 100 for display, so 0.124 is shown as
  // 12.4 percent to two decimals. An empty detectable means there is no size to print, and the
  // word "never" takes its place.
  const std::string detectable =
      bias.detectable ? Fixed(*bias.detectable * 100, 2) + "%" : std::string("never");
  return what + " at " + detectable + " instead of " + Fixed(bias.fair * 100, 2) + "%";
}

/// "chi-square", "exact" or "simulated 4999".
std::string MethodText(const ChiSquare& chiSquare) {
  // Only a simulated p-value carries a count, because its precision depends on how many histories
  // were drawn. The other methods print their key alone, and the longest simulated text of the
  // example, 14 characters, fits the 17 wide column.
  if (chiSquare.method == PValueMethod::MonteCarlo) {
    return "simulated " + std::to_string(chiSquare.simulations);
  }
  return PValueMethodKey(chiSquare.method);
}

// Fills on the right, for columns that start at the left edge. Text longer than the width is kept
// whole, so a long name pushes its row to the right instead of being cut. The argument is taken by
// value, so the caller's string is not changed.
std::string Padded(std::string text, size_t width) {
  if (text.size() < width) text.resize(width, ' ');
  return text;
}

// The counterpart of Padded for numbers: the blanks go in front, so the last digits line up. Text
// that is already as wide as the column gets no blank at all, so the widths used below must leave
// room for a gap.
std::string Aligned(const std::string& text, size_t width) {
  return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

// Needs a run with at least one draw, since front() and back() of an empty vector are undefined. A
// run of 100 numbers for draws 1 to 100 gives "100 (draws 1-100)".
std::string RangeText(const WinningRun& run) {
  return std::to_string(run.numbers.size()) + " (draws " + std::to_string(run.drawValues.front()) +
         "-" + std::to_string(run.drawValues.back()) + ")";
}

// The tests run once and both output forms read the same report, so a field added to one form can
// be added to the other without computing anything new.
void Fairness(const ParsedArgs& args, const Context& context) {
  const WinningRun run = SelectRun(args, context);
  const FairnessReport report = TestFairness(run);
  if (args.Has("--json")) {
    Json tests = Json::array();
    for (const FairnessTest& t : report.tests) {
      // In detectableBias the field detectable is null when no value exists, the case that the
      // text form prints as "never". A reader of the JSON must therefore accept null there as well
      // as a number.
      tests.push_back({{"name", t.name},
                       {"statistic", t.chiSquare.statistic},
                       {"df", t.chiSquare.df},
                       {"pValue", t.chiSquare.pValue},
                       {"method", PValueMethodKey(t.chiSquare.method)},
                       {"simulations", t.chiSquare.simulations},
                       {"adjustedPValue", t.adjustedPValue},
                       {"detectableBias",
                        {{"cell", t.bias.cell},
                         {"fair", t.bias.fair},
                         {"detectable", t.bias.detectable ? Json(*t.bias.detectable) : Json()}}}});
    }
    Json eras = Json::array();
    for (const EraTest& e : report.eras) {
      // The count is end - begin, so end is one past the era's last position: begin 100 and end
      // 200 make 100 draws. These are positions in the run, while firstDraw and lastDraw are the
      // draw numbers shown to the user.
      eras.push_back({{"firstDraw", e.firstDraw},
                      {"lastDraw", e.lastDraw},
                      {"draws", e.end - e.begin},
                      {"statistic", e.chiSquare.statistic},
                      {"df", e.chiSquare.df},
                      {"pValue", e.chiSquare.pValue},
                      {"method", PValueMethodKey(e.chiSquare.method)},
                      {"simulations", e.chiSquare.simulations},
                      {"adjustedPValue", e.adjustedPValue}});
    }
    // The arrays are moved in because they are not used again. Both verdicts are written whatever
    // the number of eras, so the set of keys does not depend on the length of the run.
    PrintJson({{"draws", report.draws},
               {"alpha", report.alpha},
               {"family", report.family},
               {"seed", report.seed},
               {"tests", std::move(tests)},
               {"verdict", Verdict(report.suspicious)},
               {"firstDraw", run.drawValues.front()},
               {"lastDraw", run.drawValues.back()},
               {"power", kDetectionPower},
               {"eras", std::move(eras)},
               {"erasVerdict", Verdict(report.erasSuspicious)}});
    // Leaving here keeps the output a single JSON document; falling through would print the table
    // after it.
    return;
  }
  // The header and the rows below are built with the same widths: 21, 11, 5, 10 and 10, then two
  // blanks and 17 for the method, so the last column starts after 76 characters. Change a width in
  // both places. The 80% is plain text here while JSON writes kDetectionPower, so the two must be
  // kept in step by hand.
  std::string text = "draws      " + RangeText(run) + "\nalpha      " + Fixed(report.alpha, 2) +
                     ", Holm's correction over " + std::to_string(report.family) + " (" +
                     std::to_string(report.tests.size()) + " tests and " +
                     std::to_string(report.eras.size()) +
                     " eras together)\np-values   chi-square where every cell expects 5 or more; "
                     "else simulated (seed " +
                     std::to_string(report.seed) + "); repeat tests exact\n\n" +
                     Padded("test", 21) + Aligned("chi-square", 11) + Aligned("df", 5) +
                     Aligned("p-value", 10) + Aligned("adjusted", 10) + "  " +
                     Padded("method", 17) + "smallest bias found with 80% power\n";
  for (const FairnessTest& t : report.tests) {
    text += Padded(t.name, 21) + Aligned(Fixed(t.chiSquare.statistic, 2), 11) +
            Aligned(std::to_string(t.chiSquare.df), 5) +
            Aligned(PValueText(t.chiSquare.pValue), 10) +
            Aligned(PValueText(t.adjustedPValue), 10) + "  " + Padded(MethodText(t.chiSquare), 17) +
            BiasText(t.bias) + "\n";
  }
  // The leading std::string is needed because Verdict returns a const char*, and two character
  // pointers cannot be added. The era table gets its heading only when there are eras; otherwise
  // one line says why there are none.
  text += std::string("verdict    ") + Verdict(report.suspicious) + "\n\n" +
          (report.eras.empty()
               ? "eras       none: an era holds at least " + std::to_string(kMinimumEraDraws) +
                     " draws and a scan needs two\n"
               : "eras (" + std::to_string(report.eras.size()) +
                     " blocks; each block's digits at the three positions, df 27; Holm with the "
                     "tests)\n" +
                     Padded("draws", 21) + Aligned("chi-square", 11) + Aligned("p-value", 15) +
                     Aligned("adjusted", 10) + "  method\n");
  // This table has no df column, as its heading gives df once for every block. The p-value is 15
  // wide instead of 10 to fill that gap (5 + 10), which keeps the columns under those of the test
  // table above.
  for (const EraTest& e : report.eras) {
    text += Padded(std::to_string(e.firstDraw) + "-" + std::to_string(e.lastDraw), 21) +
            Aligned(Fixed(e.chiSquare.statistic, 2), 11) +
            Aligned(PValueText(e.chiSquare.pValue), 15) +
            Aligned(PValueText(e.adjustedPValue), 10) + "  " + MethodText(e.chiSquare) + "\n";
  }
  // Without eras the line "none" has been printed already and a verdict would judge nothing, so it
  // is left out.
  if (!report.eras.empty()) {
    text += std::string("eras       ") + Verdict(report.erasSuspicious) + "\n";
  }
  PrintText(text);
}

// Only the numbers go into the comparison, so their draw values do not affect any count. The run
// is kept whole because RangeText needs the draw values for the first line.
void Theory(const ParsedArgs& args, const Context& context) {
  const WinningRun run = SelectRun(args, context);
  const TheoryReport report = CompareWithTheory(run.numbers);
  if (args.Has("--json")) {
    Json features = Json::array();
    for (const FeatureTheory& f : report.features) {
      Json categories = Json::array();
      for (const TheoryCategory& c : f.categories) {
        // The observed count stands beside the expected one so that a script can compare them
        // directly. The bounds of the 95% range are not among these fields; JSON gives the totals
        // outside the ranges per feature and for the whole report.
        categories.push_back({{"value", c.value},
                              {"probability", c.probability},
                              {"expected", c.expected},
                              {"observed", c.observed}});
      }
      features.push_back({{"name", FeatureName(f.feature)},
                          {"categories", std::move(categories)},
                          {"statistic", f.chiSquare.statistic},
                          {"df", f.chiSquare.df},
                          {"pValue", f.chiSquare.pValue},
                          {"method", PValueMethodKey(f.chiSquare.method)},
                          {"simulations", f.chiSquare.simulations},
                          {"adjustedPValue", f.adjustedPValue},
                          {"expectedOutside", f.expectedOutside},
                          {"observedOutside", f.observedOutside}});
    }
    PrintJson({{"draws", report.draws},
               {"categories", report.categories},
               {"expectedOutside", report.expectedOutside},
               {"observedOutside", report.observedOutside},
               {"features", std::move(features)}});
    return;
  }
  // The count outside is printed next to what a fair draw leaves outside, because with many
  // categories some fall out by chance alone and the bare number would look like evidence.
  std::string text =
      "draws      " + RangeText(run) + "\noutside    " + std::to_string(report.observedOutside) +
      " of the " + std::to_string(report.categories) + " categories lie outside their 95% range; " +
      "a fair draw leaves " + Fixed(report.expectedOutside, 1) +
      " outside on average\np-values   each feature's own, and Holm's correction over the six "
      "(adjusted); a rule picked from these counts needs new draws to be tested (audit "
      "--holdout)\n";
  for (const FeatureTheory& f : report.features) {
    // The method is named only for a simulated p-value, where the count of simulations matters, so
    // its absence means another method was used. The heading that ends this text uses the widths
    // 8, 12, 11, 10 and 14, the same as the category rows.
    text += std::string("\n") + FeatureName(f.feature) + "  chi-square " +
            Fixed(f.chiSquare.statistic, 2) + ", df " + std::to_string(f.chiSquare.df) +
            ", p-value " + PValueText(f.chiSquare.pValue) +
            (f.chiSquare.method == PValueMethod::MonteCarlo ? " (" + MethodText(f.chiSquare) + ")"
                                                            : std::string()) +
            ", adjusted " + PValueText(f.adjustedPValue) + "; outside " +
            std::to_string(f.observedOutside) + " (chance " + Fixed(f.expectedOutside, 1) + ")\n" +
            Padded("value", 8) + Aligned("probability", 12) + Aligned("expected", 11) +
            Aligned("observed", 10) + Aligned("95% range", 14) + "\n";
    for (const TheoryCategory& c : f.categories) {
      // The range is joined to one text before it is aligned, so a lower bound of 3 and an upper
      // bound of 12 stand as "3-12" at the right edge of the 14 wide column.
      text += Padded(c.value, 8) + Aligned(Fixed(c.probability, 4), 12) +
              Aligned(Fixed(c.expected, 1), 11) + Aligned(std::to_string(c.observed), 10) +
              Aligned(std::to_string(c.band.lower) + "-" + std::to_string(c.band.upper), 14) + "\n";
    }
  }
  PrintText(text);
}

// The condition options come from a macro that ledger seal-rule uses too, so a condition that can
// be sealed can also be given here and compared with the sealed one.
constexpr OptionDef kAuditOptions[] = {{"--targets", true},
                                       {"--holdout", true, false, ValueType::Int32},
                                       {"--sealed", true, false, ValueType::UInt64},
                                       {"--json", false},
                                       PLIMORA_CONDITION_OPTIONS};

/// The rule --sealed names, checked against the conditions given, with the draw dates the
/// store holds; refused (exit 1) as the core refuses it.
struct SealedAudit {
  RuleToAudit rule;
  // Copied out of the store, which is closed before the audit needs the dates. It stays empty when
  // there is no store.
  std::map<int, int> dates;
};
SealedAudit ReadSealedRule(const ParsedArgs& args, const Context& context, uint64_t id) {
  SealedAudit sealed;
  std::vector<SealedRule> rules;
  // With an error_code the check reports a failure through ec instead of throwing, so a path that
  // does not exist leads on to the lookup below and is refused there with the core's own message.
  std::error_code ec;
  if (std::filesystem::exists(context.storePath, ec)) {  // a missing store holds no rule
    const Store store(context.storePath, StoreAccess::ReadOnly);
    rules = SealedRules(store);
    sealed.dates = store.DrawDates();
  }
  try {
    // The id is cut to INT64_MAX before the cast, since a larger value would turn negative:
    // 9223372036854775808 becomes 9223372036854775807. No conditions are passed as nullopt, not as
    // an empty set, so that leaving them out does not count as differing from the sealed ones.
    sealed.rule =
        RuleForAudit(rules, static_cast<int64_t>(std::min<uint64_t>(id, INT64_MAX)),
                     HasConditions(args) ? std::optional(ParseConditions(args)) : std::nullopt);
  } catch (const LedgerError& e) {
    // Only the core's LedgerError becomes a refusal here. An error from opening or reading the
    // store is thrown outside this try and keeps its own kind.
    throw Refusal(e.what());
  }
  return sealed;
}

/// Would the conditions have kept the winners more often than chance keeps them?
void Audit(const ParsedArgs& args, const Context& context) {
  // The file is optional, so none and one both pass and the check is made only when there are
  // more.
  if (args.positionals.size() > 1) args.ExpectPositionals(1, "[FILE.plm]");
  if (args.Has("--sealed") && args.Has("--holdout")) {
    throw UsageError("--sealed and --holdout both choose the draws counted: give one");
  }
  // Whether this holds a value decides the rest of the function: where the conditions come from,
  // which draws are counted and which closing line is printed.
  std::optional<SealedAudit> sealed;
  if (const auto value = args.Get("--sealed")) {
    sealed = ReadSealedRule(args, context, ParseUInt64(*value, "--sealed"));
  }
  const Conditions conditions = sealed ? sealed->rule.conditions : ParseConditions(args);
  // The player's own list: how much of it the conditions keep, patterns and combinations.
  std::optional<Document> doc;
  if (!args.positionals.empty()) {
    doc = LoadDocument(args.positionals[0]);
    // The list counts below work on m_patterns, so a document whose mini list is active is refused
    // before any draw is loaded.
    if (doc->IsMiniActive()) throw Refusal(msg::kFilterNotForMini);
  }
  std::optional<int> from;
  std::optional<int> to;
  if (const auto targets = args.Get("--targets")) {
    const std::array<int, 2> range = ParseTargets(*targets);
    from = range[0];
    to = range[1];
  }
  // A rule chosen before draw D is tested only on the draws after it.
  std::optional<int> holdout;
  if (const auto value = args.Get("--holdout")) {
    holdout = ParseInt32(*value, "--holdout");
    // The later start wins, so --holdout can only narrow --targets: with --targets 100-200, a
    // holdout of 150 starts the count at 151, and a holdout of 50 leaves it at 100.
    if (*holdout < std::numeric_limits<int>::max()) from = std::max(from.value_or(0), *holdout + 1);
  }
  WinningRunSelection selection =
      SelectWinningRun(DrawHistory(LoadDrawDatabase(context)), from, to);
  RefuseNamingTheFill(selection.error);
  // A sealed rule counts only the draws of days after its seal.
  DrawsAfterSeal after;
  if (sealed) {
    // The seal's filter works on the run that --targets has already narrowed, so the two options
    // combine. An empty result must be refused here, because the output reads the first and last
    // draw of the run.
    after = SelectDrawsAfterSeal(selection.run, sealed->dates, sealed->rule.sealDay);
    if (after.run.numbers.empty()) {
      throw Refusal(
          NoDrawsAfterSealMessage(sealed->rule.rule.id, sealed->rule.sealDay, after.undated));
    }
  }
  // Both candidates are locals that live to the end of the function, so the reference stays valid.
  // Everything below must use run and not selection.run, or draws left out by the seal would be
  // counted again.
  const WinningRun& run = sealed ? after.run : selection.run;
  const ConditionAudit audit = AuditConditions(conditions, run.numbers);
  // With nothing kept nothing is expected, and a ratio has no value.
  const bool hasRatio = audit.expected > 0.0;
  // A default Json is null, and that is what the list field shows when no document was given. The
  // text stays empty in the same way and adds nothing to the output.
  Json listJson;
  std::string listText;
  if (doc) {
    const PatternList3 kept = KeepMeeting(doc->m_patterns, conditions);
    const size_t length = doc->m_patterns.size();
    // An empty list would divide zero by zero. The NaN only fills the variable: JSON writes null
    // and the text writes "-" for a length of 0.
    const double share =
        length == 0 ? std::nan("") : static_cast<double>(kept.size()) / static_cast<double>(length);
    // Counted before and after filtering with the same bet type, because patterns and combinations
    // can differ: in a box list every order of a combination is the same bet.
    const int combinations = DistinctBets(doc->m_patterns, doc->m_nBetType);
    const int combinationsKept = DistinctBets(kept, doc->m_nBetType);
    listJson = {
        {"file", args.positionals[0]},  {"patterns", length},
        {"kept", kept.size()},          {"share", length == 0 ? Json(nullptr) : Json(share)},
        {"combinations", combinations}, {"combinationsKept", combinationsKept}};
    listText = "your list       " + std::to_string(kept.size()) + " / " + std::to_string(length) +
               " patterns (" + (length == 0 ? std::string("-") : Fixed(share * 100, 1) + "%") +
               "), " + std::to_string(combinationsKept) + " / " + std::to_string(combinations) +
               " combinations kept\n";
  }
  if (args.Has("--json")) {
    // The sealed field is set to null first and replaced below when a rule was used, so the key is
    // present in both cases.
    Json json = {{"targets", audit.targets},
                 {"kept", audit.kept},
                 {"share", audit.share},
                 {"winnersKept", audit.winnersKept},
                 {"expectedWinnersKept", audit.expected},
                 {"ratio", hasRatio ? Json(audit.ratio) : Json()},
                 {"pValue", audit.pValue},
                 {"holdout", holdout ? Json(*holdout) : Json()},
                 {"firstDraw", run.drawValues.front()},
                 {"lastDraw", run.drawValues.back()},
                 {"list", listJson},
                 {"outOfSample", sealed.has_value()},
                 {"sealed", Json()}};
    if (sealed) {
      const SealedRule& rule = sealed->rule.rule;
      // The two left out counts let a reader see how many draws of the range did not enter the
      // count, and for which reason.
      json["sealed"] = {{"id", rule.id},
                        {"conditions", rule.conditions},
                        {"sealedAt", rule.sealedAt},
                        {"sealDay", CalendarDateText(sealed->rule.sealDay)},
                        {"hash", rule.hash},
                        {"leftOutOnSealDay", after.onSealDay},
                        {"leftOutUndated", after.undated}};
    }
    PrintJson(json);
    return;
  }
  std::string text;
  if (sealed) {
    const SealedRule& rule = sealed->rule.rule;
    text = "rule            " + std::to_string(rule.id) + " sealed " + rule.sealedAt + ": " +
           rule.conditions + "\n";
  }
  // Appended, not assigned: for a sealed rule the text already holds the line that names it.
  text += "targets         " + RangeText(run);
  if (sealed) {
    text += ", drawn on days after the seal's (" + CalendarDateText(sealed->rule.sealDay) +
            " in Japan)\nleft out        " + std::to_string(after.onSealDay) +
            " drawn on the seal's day (the dates hold no hour), " + std::to_string(after.undated) +
            " without a date in the store";
  }
  // The list line, when there is one, sits between the share of all 1,000 numbers and the winners,
  // so the two shares can be read together. A share of 0.25 prints as 25.0%.
  text += "\nkept numbers    " + std::to_string(audit.kept) + " / 1000 (" +
          Fixed(audit.share * 100, 1) + "%)\n" + listText + "winners kept    " +
          std::to_string(audit.winnersKept) + " (chance keeps " + Fixed(audit.expected, 1) +
          (sealed ? " over the same draws" : "") + ")\nratio           " +
          (hasRatio ? Fixed(audit.ratio, 3) : std::string("-")) + "\np-value         " +
          PValueText(audit.pValue) + " (P of keeping as many or more by chance)\n";
  // The p-value means something only for a rule fixed in advance. The seal shows that by itself;
  // without one the text states the condition, and with --holdout it names the draw the player
  // vouches for, so a holdout of 150 reads "chosen before draw 151".
  if (sealed) {
    text +=
        "honest          an out-of-sample count: the rule was sealed before every draw counted\n";
  } else {
    text += "valid only for a rule fixed before draw " + std::to_string(run.drawValues.front()) +
            (holdout ? std::string(" (chosen before draw ") + std::to_string(*holdout + 1) +
                           ", as --holdout says)"
                     : std::string("; a rule picked by looking at these draws (as theory shows "
                                   "them) proves nothing here: seal it (ledger seal-rule) and "
                                   "test it on the draws after the seal with --sealed ID, or on "
                                   "later draws with --holdout DRAW")) +
            "\n";
  }
  PrintText(text);
}

// Each row holds the name, the one line summary, the full help, the options accepted and the
// function to run. The help is plain text that nothing here checks against the code, so a new
// option or JSON field has to be written into it by hand.
constexpr Command kCommands[] = {
    {"fairness", "randomness tests of the winning numbers against a fair draw",
     "usage: plimora-cli fairness [--from A] [--to B] [--json] [--db FILE]\n"
     "\n"
     "Tests the winning numbers of draws A to B (default all) against the exact probabilities\n"
     "of a fair draw: digit uniformity per position, 000-999, poker, serial and repeat per\n"
     "position, the digit sum; then the history in ten blocks, each block's digits tested.\n"
     "Holm's correction over the twelve tests and the ten blocks together, and verdicts at 1%.\n"
     "Where a cell expects fewer than 5 draws the p-value is simulated from fair histories of\n"
     "the same length (seeded; the count of simulations shown); the repeat tests are exact.\n"
     "Beside each test the smallest bias it finds with 80% power. The database is only read.\n",
     kOptions, Fairness},
    {"theory", "sums, odd/even, high/low, spread, kind: observed beside a fair draw",
     "usage: plimora-cli theory [--from A] [--to B] [--json] [--db FILE]\n"
     "\n"
     "For what players count (sum, rootSum, oddEven, highLow, spread, kind), the exact\n"
     "probability of each value over the 1,000 numbers, the expected and observed counts over\n"
     "draws A to B (default all), the central 95% of the count a fair draw gives, and a\n"
     "chi-square per feature with Holm's correction over the six. How many categories lie\n"
     "outside their 95% ranges, beside how many a fair draw leaves outside on average (3.0 of\n"
     "the 67 over the whole history, fewer over short runs). The database is only read.\n",
     kOptions, Theory},
    {"audit", "would the conditions have kept the winners more often than chance?",
     "usage: plimora-cli audit [FILE.plm] [CONDITIONS] [--targets A-B]\n"
     "                         [--sealed ID | --holdout DRAW] [--json] [--db FILE]\n"
     "                         [--store FILE]\n"
     "\n"
     "How many of the 1,000 numbers the conditions keep (their share), how many winning\n"
     "numbers of draws A to B (default all) they kept, how many chance keeps with that share,\n"
     "the ratio and the exact one-sided binomial p-value P(X >= kept winners). The p-value\n"
     "holds only for a rule fixed before the draws counted: a rule picked by looking at them\n"
     "(theory shows some category outside its band by chance alone) must be tested on later\n"
     "draws. --sealed ID counts only the draws after the seal of rule ID (ledger seal-rule):\n"
     "those dated on a later day than the seal's day in Japan; a draw of the seal's own day,\n"
     "and a draw whose date the store does not hold, is left out. Without CONDITIONS the\n"
     "sealed ones are used; CONDITIONS that differ from them are refused (exit 1). --holdout\n"
     "DRAW counts only the draws after DRAW, for a rule the player says was chosen before it.\n"
     "With FILE.plm, also how much of that document's own 3-digit list the conditions keep:\n"
     "its patterns and its distinct combinations (the list's share, beside the share of all\n"
     "1,000 numbers). The database and the store are only read. JSON {\"targets\",\"kept\",\n"
     "\"share\",\"winnersKept\",\"expectedWinnersKept\",\"ratio\",\"pValue\",\"holdout\",\n"
     "\"firstDraw\",\"lastDraw\",\"list\",\"outOfSample\",\"sealed\"}; \"list\" is null without\n"
     "FILE.plm, else {\"file\",\"patterns\",\"kept\",\"share\",\"combinations\",\n"
     "\"combinationsKept\"}; \"sealed\" is null without --sealed, else {\"id\",\"conditions\",\n"
     "\"sealedAt\",\"sealDay\",\"hash\",\"leftOutOnSealDay\",\"leftOutUndated\"}."
     "\n" PLIMORA_CONDITIONS_HELP,
     kAuditOptions, Audit},
};

}  // namespace

// The span only points at the table. That is enough because kCommands is a constant at namespace
// scope and lives as long as the program.
std::span<const Command> FairnessCommands() { return kCommands; }

}  // namespace plimora::cli
