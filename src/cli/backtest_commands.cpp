// The backtest commands: the number prediction or the pattern prediction replayed for each
// target draw on the draws before it, with the hits beside what chance gives.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "cli/cli_errors.h"
#include "cli/commands.h"
#include "cli/output.h"
#include "core/backtest/backtest.h"
#include "core/backtest/messages.h"
#include "core/common/file_io.h"
#include "core/database/draw_csv.h"
#include "core/popularity/messages.h"
#include "core/popularity/popularity.h"
#include "core/store/import_extras.h"
#include "core/store/store.h"

namespace plimora::cli {
namespace {
// The limits stand in three places that must change together: this message, the comparison in
// ParseAvoidIndex and the "0.05-20" it passes on.
inline constexpr const char* kBadAvoidIndex =
    "人気度の上限は 0.05 から 20 までの数にしてください。";
}  // namespace

// Reads the index with strtod and judges the number before the bet type, so "abc" with a mini bet
// gets the message about the range, not the one about mini.
double ParseAvoidIndex(const std::string& text, int32_t betType) {
  char* end = nullptr;
  const double index = std::strtod(text.c_str(), &end);
  // The range test is a negated "inside" so that NaN, which fails every comparison, is refused;
  // "index < 0.05 || index > 20" would let it through. *end catches a tail such as the x in "5x",
  // and "inf" fails the upper bound.
  if (text.empty() || *end != '\0' || !(index >= 0.05 && index <= 20.0)) {
    RefuseOption(kBadAvoidIndex, "--avoid-popular", text, "0.05-20");
  }
  if (betType == BET_MINI) {
    RefuseOption(msg::popularity::kNotForMini, "--avoid-popular", text, "straight, box, set");
  }
  return index;
}

// Reads "A-B" or a single draw: "6000-6100" gives {6000, 6100} and "6000" gives {6000, 6000}. The
// two ends are not compared here, so they come back in the order typed.
std::array<int, 2> ParseTargets(const std::string& text) {
  // Draw numbers are whole numbers from 1: a leading minus is a mistyped range, not a value.
  const auto draw = [&text](const std::string& part) {
    // The emptiness test comes first because part[0] is read after it. Nine digits at most keep
    // std::stoi inside int (999999999 is below 2147483647), and a first digit from 1 refuses "0"
    // and "007".
    const bool digits =
        !part.empty() && part.size() <= 9 && part[0] >= '1' && part[0] <= '9' &&
        std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    // The message quotes the whole option text, not just the bad half. The parameter named text
    // does not hide the namespace here, since a name before :: is looked up among namespaces and
    // types only.
    if (!digits) throw UsageError(FillMessage(text::kTargetsAllowed, {text}));
    return std::stoi(part);
  };
  // Only the first dash splits. "10-20-30" leaves "20-30" as the upper part, which fails the digit
  // test, and "-5" or "5-" leaves an empty part, which fails too. Without a dash, substr(0, npos)
  // is the whole text.
  const size_t dash = text.find('-');
  const int low = draw(text.substr(0, dash));
  const int high = dash == std::string::npos ? low : draw(text.substr(dash + 1));
  return {low, high};
}

namespace {

/// The prizes kept in the store (by db import, db update, db add --prizes), when there is one
/// holding any; a missing store is not created.
std::optional<PayoutTable> StoredPrizes(const Context& context) {
  // A store that cannot be read ends the command as a file error with the store's own message,
  // instead of passing for a store without prizes.
  try {
    return StoredPayoutTable(context.storePath);
  } catch (const StoreError& e) {
    throw FileError(e.what());
  }
}

// Fills in what both commands share and leaves kind and the size of the proposal to the caller. An
// option read here has to be listed in both option tables and in the shared help text.
BacktestRequest CommonRequest(const ParsedArgs& args, const Context& context) {
  BacktestRequest request;
  request.exclusions = ParseExclusions(args);
  if (const auto targets = args.Get("--targets")) request.targetRange = ParseTargets(*targets);
  if (const auto window = args.Get("--window")) {
    // 0 inside means "from draw 1"; a window of no draws is asked for by mistake.
    request.window = ParseInt32(*window, "--window");
    if (request.window < 1) throw Refusal(msg::backtest::kBadWindow);
  }
  if (const auto threads = args.Get("--threads")) {
    const int32_t n = ParseInt32(*threads, "--threads");
    // Checked before the cast, because -1 turned into unsigned would ask for over four billion
    // threads.
    if (n < 1) throw UsageError("--threads takes 1 or more");
    request.threads = static_cast<unsigned>(n);
  }
  // A seed drawn here goes into the request, and Run prints it from there, so a run made without
  // --seed can be repeated by passing the printed number.
  request.seed = context.seed ? *context.seed : FreshSeed();
  // A payouts file replaces the stored prizes entirely: the two are not merged. If neither source
  // gives a table, payouts stays empty, and Run takes that to mean no money figures.
  if (const auto payouts = args.Get("--payouts")) {
    try {
      request.payouts = ReadPayoutsCsvFile(*payouts);
    } catch (const CsvError& e) {
      throw Refusal(e.what());
    }
  } else {
    request.payouts = StoredPrizes(context);
  }
  return request;
}

std::string Percent(double value) { return std::isnan(value) ? "-" : Fixed(value, 1) + "%"; }

// JSON has no NaN, so an undefined figure is written as null.
Json Number(double value) { return std::isnan(value) ? Json(nullptr) : Json(value); }

// Writes the report in one of two forms. priced tells that a payout table was given, not that it
// covers a target: with a table that covers none, the money fields still appear. avoidIndex is
// read only when the summary is narrowed.
void Print(const BacktestReport& report, bool json, bool priced, uint64_t seed, double avoidIndex) {
  const BacktestSummary& s = report.summary;
  // Null keeps "no prizes known" apart from a real 0 yen.
  const auto money = [&](int64_t yen) { return priced ? Json(yen) : Json(nullptr); };
  // The name is also empty when a table was given but no target has prizes in it, hence the second
  // test.
  const auto pricedDraw = [&](const std::string& draw) {
    return priced && !draw.empty() ? Json(draw) : Json(nullptr);
  };
  if (json) {
    // Rates are held in percent, and returnRatio divides by 100: 45.0 becomes 0.45. An undefined
    // rate stays NaN through the division, so Number still turns it into null.
    Json out({{"targets", s.targets},
              {"hits", s.hits},
              {"expectedHits", s.expectedHits},
              {"ratio", Number(s.ratio)},
              {"pValue", s.pValue},
              {"cost", money(s.cost)},
              {"won", money(s.won)},
              {"net", money(s.net)},
              {"returnRate", priced ? Number(s.returnRate) : Json(nullptr)},
              {"returnRatio", priced ? Number(s.returnRate / 100.0) : Json(nullptr)},
              {"randomWon", money(s.randomWon)},
              {"randomHits", s.randomHits},
              {"pricedTargets", s.pricedTargets},
              {"firstPricedTarget", pricedDraw(s.firstPricedDraw)},
              {"lastPricedTarget", pricedDraw(s.lastPricedDraw)},
              {"firstTarget", report.targets.empty() ? "" : report.targets.front().drawNumber},
              {"lastTarget", report.targets.empty() ? "" : report.targets.back().drawNumber},
              {"seed", seed}});
    // The key is absent, not null, when nothing was narrowed, so readers have to test for it.
    if (s.narrowed) {
      out["avoidPopular"] = {
          {"maxIndex", avoidIndex},
          {"hits", s.narrowedHits},
          {"expectedHits", s.narrowedExpectedHits},
          {"cost", money(s.narrowedCost)},
          {"won", money(s.narrowedWon)},
          {"returnRate", priced ? Number(s.narrowedReturnRate) : Json(nullptr)},
          {"returnRatio", priced ? Number(s.narrowedReturnRate / 100.0) : Json(nullptr)}};
    }
    PrintJson(out);
    return;
  }
  // Labels are padded to 16 characters, the indented ones included, so that the values line up; a
  // new row needs the same width.
  std::string text = "targets         " + std::to_string(s.targets);
  // front() and back() on an empty vector are undefined behaviour, so the range is shown only when
  // there are targets.
  if (!report.targets.empty()) {
    text += " (draws " + report.targets.front().drawNumber + "-" +
            report.targets.back().drawNumber + ")";
  }
  text += "\nhits            " + std::to_string(s.hits) + "\nexpected hits   " +
          Fixed(s.expectedHits, 4) + "\nratio           " + Fixed(s.ratio, 3) +
          "\np-value         " + PValueText(s.pValue) + "\nrandom hits     " +
          std::to_string(s.randomHits) + "\nseed            " + std::to_string(seed) + "\n";
  if (priced) {
    // The money covers only the targets the payouts hold, which may be fewer than the hits.
    text += "priced targets  " + std::to_string(s.pricedTargets);
    if (s.pricedTargets > 0) text += " (draws " + s.firstPricedDraw + "-" + s.lastPricedDraw + ")";
    // The random picks are shown against the same cost as the proposals, which makes the two
    // winnings directly comparable.
    text += "\nspent           " + FormatAmount(s.cost) + " yen (" +
            std::to_string(s.pricedTargets) + " draws with prizes)\n" + "won             " +
            FormatAmount(s.won) + " yen\n" + "net             " + FormatAmount(s.net) +
            " yen\nreturn rate     " + Percent(s.returnRate) + "\nrandom won      " +
            FormatAmount(s.randomWon) + " yen (" + FormatAmount(s.cost) + " yen spent)\n";
  }
  if (s.narrowed) {
    // The same proposals with their popular numbers dropped, popularity known from the draws
    // before each target only: the chance to win shrinks with the units, the prize per win may
    // grow.
    text += "avoid popular   index above " + Fixed(avoidIndex, 2) + " dropped\n  hits          " +
            std::to_string(s.narrowedHits) + " (expected " + Fixed(s.narrowedExpectedHits, 4) +
            ")\n";
    // Hits need no prizes and are shown either way; only the money rows depend on the payouts.
    if (priced) {
      text += "  spent         " + FormatAmount(s.narrowedCost) + " yen\n  won           " +
              FormatAmount(s.narrowedWon) + " yen\n  return rate   " +
              Percent(s.narrowedReturnRate) + "\n";
    }
  }
  PrintText(text);
}

// Plans, replays, writes the CSV if asked, then prints. The default avoidIndex serves the digits
// command, which sets no narrowing and so never shows it.
void Run(const ParsedArgs& args, const Context& context, BacktestRequest request,
         double avoidIndex = 0) {
  // Has to be read before the request is moved into the plan; from then on plan.request is the one
  // to use, as for the seed below.
  const bool priced = request.payouts.has_value();
  const BacktestPlan plan =
      PlanBacktest(DrawHistory(LoadDrawDatabase(context)), std::move(request));
  // Has to follow LoadDrawDatabase, which records the path and whether the file was missing for
  // this message, and to precede RunBacktest, so that a plan with an error is not replayed.
  RefuseNamingTheFill(plan.error);
  Progress progress;
  const StopFlag stop;
  const BacktestReport report = RunBacktest(plan, progress, stop);
  if (const auto csv = args.Get("--csv")) {
    // Our own file: UTF-8 with LF, as db export writes.
    CheckOutput(*csv);
    // Written before the report is printed, so a write that throws leaves no summary on standard
    // output.
    WriteFileAtomic(*csv, BacktestCsvText(report));
  }
  Print(report, args.Has("--json"), priced, plan.request.seed, avoidIndex);
}

// Global options such as --db and --seed are not listed, as the parser adds them to each command.
// The Int32 entries are checked while the line is read; --counts stays text because it holds three
// numbers.
constexpr OptionDef kDigitsOptions[] = {{"--counts", true},
                                        {"--exclude-previous", false},
                                        {"--exclude-frequent", true},
                                        {"--exclude-rare", true},
                                        {"--targets", true},
                                        {"--window", true, false, ValueType::Int32},
                                        {"--payouts", true},
                                        {"--threads", true, false, ValueType::Int32},
                                        {"--json", false},
                                        {"--csv", true}};

// The shared options are read first, so a bad --window is reported before a missing --counts.
void Digits(const ParsedArgs& args, const Context& context) {
  args.ExpectPositionals(0, "");
  BacktestRequest request = CommonRequest(args, context);
  request.kind = BacktestKind::Digits;
  request.digitCounts = ParseTriple(args.Required("--counts"), "--counts");
  Run(args, context, std::move(request));
}

// --avoid-popular is left as text so that ParseAvoidIndex can answer a bad value with its own
// message and range.
constexpr OptionDef kPatternsOptions[] = {{"--count", true, false, ValueType::Int32},
                                          {"--bet", true},
                                          {"--exclude-previous", false},
                                          {"--exclude-frequent", true},
                                          {"--exclude-rare", true},
                                          {"--targets", true},
                                          {"--window", true, false, ValueType::Int32},
                                          {"--payouts", true},
                                          {"--threads", true, false, ValueType::Int32},
                                          {"--avoid-popular", true},
                                          {"--json", false},
                                          {"--csv", true}};

void Patterns(const ParsedArgs& args, const Context& context) {
  args.ExpectPositionals(0, "");
  BacktestRequest request = CommonRequest(args, context);
  request.kind = BacktestKind::Patterns;
  request.patternCount = ParseInt32(args.Required("--count"), "--count");
  // Set before --avoid-popular is handled, since ParseAvoidIndex needs the bet type to refuse
  // mini.
  request.betType = ParseBetType(args.Get("--bet").value_or("straight"));
  double avoidIndex = 0;
  if (const auto text = args.Get("--avoid-popular")) {
    avoidIndex = ParseAvoidIndex(*text, request.betType);
    // The draws are read only after the index has passed its checks. The same index goes to the
    // narrowing, which applies it, and to Run, which prints it.
    request.narrowing = AvoidPopularNarrowing(ReadPopularityDraws(args, context), avoidIndex);
  }
  Run(args, context, std::move(request), avoidIndex);
}

// A macro because adjacent string literals join at compile time, which a const char* constant
// could not do inside the help texts below.
#define PLIMORA_BACKTEST_COMMON                                                                \
  "  --targets A-B     the target draws (default: the latest 500)\n"                           \
  "  --window W        analyse only the W draws before each target (default: from draw 1)\n"   \
  "  --payouts FILE    prizes per draw (CSV as data/numbers3-payouts.csv): money at 200 yen\n" \
  "                    a unit, beside random picks of the same size\n"                         \
  "  --seed N          the tie-breaks and the random picks (per target draw)\n"                \
  "  --threads N       worker threads (default: one per core; the result is the same)\n"       \
  "  --json            print "                                                                 \
  "{\"targets\",\"hits\",\"expectedHits\",\"ratio\",\"pValue\",\"cost\",\n"                    \
  "                    \"won\",\"net\",\"returnRate\",\"returnRatio\",\"randomWon\",\n"        \
  "                    \"pricedTargets\",...}; returnRate in percent, returnRatio won/cost\n"  \
  "  --csv OUT.csv     one row per target draw (UTF-8, LF)\n"

constexpr Command kCommands[] = {
    {"digits", "replay the number prediction",
     "usage: plimora-cli backtest digits --counts H,T,O [--exclude-previous]\n"
     "                                   [--exclude-frequent H,T,O] [--exclude-rare H,T,O]\n"
     "                                   [OPTIONS] [--db FILE]\n"
     "\n"
     "For each target draw, analyses the earlier draws only and proposes H, T, O digits per\n"
     "position; a target is hit when every digit of its winning number was proposed at its\n"
     "position (chance H x T x O / 1000). Prints the hits, the hits expected by chance, their\n"
     "ratio and the one-sided p-value.\n"
     "\n" PLIMORA_BACKTEST_COMMON,
     kDigitsOptions, Digits},
    {"patterns", "replay the pattern prediction",
     "usage: plimora-cli backtest patterns --count K [--bet B] [exclusions as for digits]\n"
     "                                     [OPTIONS] [--db FILE]\n"
     "\n"
     "For each target draw, proposes K patterns (1-100) under bet B (straight, box, set, mini;\n"
     "default straight) from the earlier draws only; a target is hit when the proposal wins any\n"
     "prize. The chance is that of K distinct random bets of the same type.\n"
     "\n"
     "  --avoid-popular X  beside each proposal, the same with every pattern whose popularity\n"
     "                    index is above X dropped (popularity fitted on the winner counts of\n"
     "                    the draws before the target only; from --payouts or the store):\n"
     "                    its hits and money are printed beside the plain "
     "proposal's\n" PLIMORA_BACKTEST_COMMON,
     kPatternsOptions, Patterns},
};

#undef PLIMORA_BACKTEST_COMMON

}  // namespace

// The array has static storage, so the span stays valid, and the command line code can keep
// pointers to its entries while it parses and runs.
std::span<const Command> BacktestCommands() { return kCommands; }

}  // namespace plimora::cli
