// The prediction commands: an analysis of the draw database from --from, then the number
// prediction, the pattern prediction or the extraction by prediction data, with the checks and
// messages of their windows.

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/cli_errors.h"
#include "cli/commands.h"
#include "cli/output.h"
#include "core/analysis/analysed_history.h"
#include "core/backtest/proposal_summary.h"
#include "core/common/message_format.h"
#include "core/common/settings_file.h"
#include "core/prediction/digit_prediction.h"
#include "core/prediction/messages.h"
#include "core/prediction/pattern_prediction.h"
#include "core/prediction/prediction_actions.h"
#include "core/workbench/document.h"
#include "core/workbench/judgement.h"

namespace plimora::cli {

// Runs three predictions from the draw history: digits per position, purchase patterns, and a cut
// of a document's pattern list. Each command parses its options first, lets AnalyseFrom load and
// analyse the draws from --from, and passes the analysis to a Begin function that returns either
// an error or a request. RefusePrediction must see that error before the request is used. The
// result is then saved where a document is involved, and printed together with its proposal
// summary. ParseTriple and ParseExclusions turn the H,T,O options into numbers but leave range
// checks to the later steps.
std::array<int32_t, 3> ParseTriple(const std::string& text, const char* option) {
  std::array<int32_t, 3> values{};
  size_t begin = 0;
  for (int p = 0; p < 3; ++p) {
    const size_t comma = text.find(',', begin);
    // The first two parts must be followed by a comma and the third must not, so both "1,2" and
    // "1,2,3,4" are refused. In "1,2" the search fails at p = 1; in "1,2,3,4" a comma is still
    // found at p = 2.
    if ((p < 2) == (comma == std::string::npos)) {
      throw UsageError(std::string(option) + ": three numbers H,T,O expected, got '" + text + "'");
    }
    // For the last part comma is npos, so the length is huge and substr takes the rest of the
    // text. begin is at most one past a comma, hence never beyond the end.
    values[p] = ParseInt32(text.substr(begin, comma - begin), option);
    // After the third part this wraps from npos to 0, which does no harm because the loop is over.
    begin = comma + 1;
  }
  return values;
}

// Giving --exclude-frequent or --exclude-rare both switches the exclusion on and sets its counts.
// Without the option the counts keep the defaults of ExclusionOptions.
ExclusionOptions ParseExclusions(const ParsedArgs& args) {
  ExclusionOptions options;
  options.excludePrevious = args.Has("--exclude-previous");
  if (const auto counts = args.Get("--exclude-frequent")) {
    options.excludeFrequent = true;
    options.frequentCounts = ParseTriple(*counts, "--exclude-frequent");
  }
  if (const auto counts = args.Get("--exclude-rare")) {
    options.excludeRare = true;
    options.rareCounts = ParseTriple(*counts, "--exclude-rare");
  }
  return options;
}

namespace {

/// The count options' ranges in the prediction windows.
constexpr int32_t kMaxDigitCount = 5;
// These limits serve to explain a refusal. Whether a request is accepted is decided by the Begin
// functions, so a change there has to be matched here or the wrong option may be named.
constexpr int32_t kMaxExclusionCount = 2;
constexpr int32_t kMaxPatternCount = 100;

/// The line after "入力されたデータは正しくありません。" names the first value outside what the
/// prediction windows allow: a digit count, an exclusion count, or the pattern count (`count`
/// with its range, when the command has one).
void RefusePrediction(const std::optional<std::string>& error, const ParsedArgs& args,
                      std::optional<std::pair<int32_t, int32_t>> countRange = std::nullopt) {
  // Only the general invalid-data message gets the extra detail; other errors go straight to
  // Refuse at the end.
  if (error && *error == msg::prediction::kInvalidData) {
    const std::pair<const char*, int32_t> triples[] = {{"--counts", kMaxDigitCount},
                                                       {"--exclude-frequent", kMaxExclusionCount},
                                                       {"--exclude-rare", kMaxExclusionCount}};
    // The options are searched in this order and the first value out of range is reported. With
    // --counts 1,6,0 the 6 at p = 1 exceeds 5, so the message names the second position and the
    // range 0 to 5.
    for (const auto& [option, max] : triples) {
      const auto value = args.Get(option);
      // An option that was not given cannot be the cause.
      if (!value) continue;
      const std::array<int32_t, 3> counts = ParseTriple(*value, option);
      for (size_t p = 0; p < counts.size(); ++p) {
        if (counts[p] < 0 || counts[p] > max) {
          RefuseOption(*error, option, *value,
                       FillMessage(text::kPositionRange,
                                   {text::kPositionNames[p], "0", std::to_string(max)}));
        }
      }
    }
    const auto count = args.Get("--count");
    // Digits passes no range, so the pattern count is examined just for the other two commands.
    if (count && countRange) {
      const int32_t n = ParseInt32(*count, "--count");
      if (n < countRange->first || n > countRange->second) {
        // An empty range means the list is too short to cut. A document with one pattern gives the
        // range 1 to 0, which no count can meet, and the message then reports the length, 0 + 1 =
        // 1, instead of a senseless range.
        RefuseOption(
            *error, "--count", *count,
            countRange->first <= countRange->second
                ? AllowedRange(countRange->first, countRange->second)
                : FillMessage(text::kNoListToCut, {std::to_string(countRange->second + 1)}));
      }
    }
  }
  // Also reached when there is no error, in which case the commands carry on after this call.
  Refuse(error);
}

/// The proposal's distinct bets and chance beside random ones, as one line or as JSON.
void PrintProposal(const ProposalSummary& summary, Json* json) {
  // With a Json object the summary is merely added to it, so the call must come before PrintJson.
  // With null the line is printed at once, so it must follow the main text.
  if (json != nullptr) {
    (*json)["proposal"] = ProposalJson(summary);
  } else {
    PrintText(FormatProposalSummary(summary) + "\n");
  }
}

/// The database analysed from draw --from, as the prediction windows receive it.
AnalysedHistory AnalyseFrom(const ParsedArgs& args, const Context& context) {
  // Parsed before the database is loaded, so a malformed number is reported without that work.
  const int32_t from = ParseInt32(args.Required("--from"), "--from");
  const DrawHistory draws(LoadDrawDatabase(context));
  // Turns the draw number into a position in the history, which is what AnalyseHistory expects.
  const size_t start = AnalysisStartIndex(draws, from);
  Progress progress;
  // A fresh flag that nothing here raises, so the analysis is not interrupted.
  const StopFlag stop;
  return AnalyseHistory(draws, start, progress, stop);
}

// ---- predict digits ----

constexpr OptionDef kDigitsOptions[] = {{"--from", true, false, ValueType::Int32},
                                        {"--draw", true},
                                        {"--counts", true},
                                        {"--exclude-previous", false},
                                        {"--exclude-frequent", true},
                                        {"--exclude-rare", true},
                                        {"--json", false}};

// Options are parsed ahead of the analysis, which is the costly part, and the random engine is
// created once the request has been accepted.
void Digits(const ParsedArgs& args, const Context& context) {
  args.ExpectPositionals(0, "");
  const std::string draw = args.Required("--draw");
  const std::array<int32_t, 3> counts = ParseTriple(args.Required("--counts"), "--counts");
  const ExclusionOptions exclusions = ParseExclusions(args);
  const AnalysedHistory analysed = AnalyseFrom(args, context);
  const DigitPredictionStart start = BeginDigitPrediction(analysed, draw, exclusions, counts);
  // Must stay ahead of the first use of start.request, which is meaningful only when no error was
  // returned.
  RefusePrediction(start.error, args);
  RandomEngine random = context.MakeRandom();
  Progress progress;
  const StopFlag stop;
  const DigitPredictionResult result =
      PredictDigits(analysed, start.request, random, progress, stop);
  // The digits are expanded into the straight patterns they form, because the summary works on
  // bets and not on single digits.
  const ProposalSummary proposal =
      SummariseProposal(StraightPatterns(result.predictedDigits), BET_STRAIGHT);
  if (args.Has("--json")) {
    Json json = {{"DigitScores", result.scores},
                 {"DigitRanking", result.ranking},
                 {"previousWinning", start.request.previousWinning},
                 {"predictedDigits", result.predictedDigits}};
    PrintProposal(proposal, &json);
    PrintJson(json);
    return;
  }
  static constexpr const char* kPositions[3] = {"hundreds", "tens", "ones"};
  // Indexed by digit first and by position second, the reverse of the loops below.
  const DigitMarkGrid marks = DigitMarks(result.predictedDigits);
  std::string text;
  // Each position gets its line even if no digit was proposed for it; the line then ends after the
  // colon.
  for (int p = 0; p < 3; ++p) {
    text += std::string(kPositions[p]) + ":";
    for (int k : result.predictedDigits) {
      // A predicted digit is stored as position * 10 + digit. The value 17 gives 17 / 10 = 1, the
      // tens, and 17 % 10 = 7, so it adds 7 and its mark to the second line.
      if (k / 10 == p) text += " " + std::to_string(k % 10) + " " + marks[k % 10][p];
    }
    text += "\n";
  }
  PrintText(text);
  PrintProposal(proposal, nullptr);
}

// ---- predict patterns ----

constexpr OptionDef kPatternsOptions[] = {{"--from", true, false, ValueType::Int32},
                                          {"--draw", true},
                                          {"--count", true, false, ValueType::Int32},
                                          {"--bet", true},
                                          {"--exclude-previous", false},
                                          {"--exclude-frequent", true},
                                          {"--exclude-rare", true},
                                          {"-o", true},
                                          {"--json", false}};

// The bet type goes into the prediction, the saved document and the summary, so the three describe
// the same purchase.
void Patterns(const ParsedArgs& args, const Context& context) {
  args.ExpectPositionals(0, "");
  const std::string draw = args.Required("--draw");
  const int32_t count = ParseInt32(args.Required("--count"), "--count");
  const int32_t bet = ParseBetType(args.Get("--bet").value_or("straight"));
  const ExclusionOptions exclusions = ParseExclusions(args);
  const AnalysedHistory analysed = AnalyseFrom(args, context);
  const PatternPredictionStart start =
      BeginPatternPrediction(analysed, draw, exclusions, count, bet);
  // The range is passed along so that a bad --count can be named with its limits, 1 to 100.
  RefusePrediction(start.error, args, std::pair{1, kMaxPatternCount});
  RandomEngine random = context.MakeRandom();
  Progress progress;
  const StopFlag stop;
  const PatternPredictionResult result =
      PredictPatterns(analysed, start.request, random, progress, stop);
  // The document is saved before anything is printed, so a failed save does not follow a printed
  // proposal.
  if (const auto out = args.Get("-o")) {
    Document doc;
    // Starts a blank document with the user's print settings; the prediction is applied on top, so
    // this has to come first.
    doc.OnNewDocument(context.Settings().print);
    ApplyPatternPrediction(doc, draw, result.predicted.patterns, bet);
    // The target is checked ahead of SaveFile, and as a document, unlike the plain CSV output of
    // the popularity command.
    CheckOutput(*out, OutputKind::Document);
    doc.SaveFile(*out);
  }
  const ProposalSummary proposal = SummariseProposal(result.predicted.patterns, bet);
  if (args.Has("--json")) {
    Json json = {{"DigitScores", result.scores},
                 {"DigitRanking", result.ranking},
                 {"previousWinning", start.request.previousWinning},
                 {"predictedPatterns", PatternKeys(result.predicted.patterns)},
                 {"patternScores", result.predicted.scores}};
    PrintProposal(proposal, &json);
    PrintJson(json);
  } else {
    // The layout argument is BET_STRAIGHT for any --bet; the chosen bet shows in the proposal line
    // that follows.
    PrintText(BuildPatternText(BET_STRAIGHT, result.predicted.patterns, {}));
    PrintProposal(proposal, nullptr);
  }
}

// ---- predict extract ----

constexpr OptionDef kExtractOptions[] = {{"--from", true, false, ValueType::Int32},
                                         {"--draw", true},
                                         {"--count", true, false, ValueType::Int32},
                                         {"-o", true},
                                         {"--json", false}};

void Extract(const ParsedArgs& args, const Context& context) {
  args.ExpectPositionals(1, "FILE.plm");
  const std::string draw = args.Required("--draw");
  const int32_t count = ParseInt32(args.Required("--count"), "--count");
  // Loaded before the analysis because the bet type and pattern list that the request needs come
  // from the document.
  Document doc = LoadDocument(args.positionals[0]);
  const AnalysedHistory analysed = AnalyseFrom(args, context);
  const PredictionExtractionStart start =
      BeginPredictionExtraction(analysed, draw, count, doc.m_nBetType, doc.m_patterns);
  // The count must leave at least one pattern out, so a list of 20 allows 1 to 19. The size is
  // cast to a signed type before 1 is subtracted; an empty list thus gives -1 instead of wrapping
  // to a huge value.
  RefusePrediction(start.error, args,
                   std::pair{1, static_cast<int32_t>(doc.m_patterns.size()) - 1});
  Progress progress;
  const StopFlag stop;
  const PredictionExtractionResult result =
      ExtractByPrediction(analysed, start.request, progress, stop);
  // Replaces the list in the loaded document, with the bet type it already has. The summary below
  // uses the kept patterns from the result, not the document.
  ApplyPredictionExtraction(doc, draw, result.kept.patterns, doc.m_nBetType);
  // Without -o the input file itself is the target and is overwritten. The same fallback is
  // repeated for SaveFile, so the path checked is the path written.
  CheckOutput(args.Get("-o").value_or(args.positionals[0]), OutputKind::Document);
  doc.SaveFile(args.Get("-o").value_or(args.positionals[0]));
  const ProposalSummary proposal = SummariseProposal(result.kept.patterns, doc.m_nBetType);
  if (args.Has("--json")) {
    // No DigitRanking here, unlike the other two commands, since patterns are scored and kept
    // without proposing digits.
    Json json = {{"DigitScores", result.scores},
                 {"previousWinning", start.request.previousWinning},
                 {"patterns", PatternKeys(result.kept.patterns)},
                 {"patternScores", result.kept.scores}};
    PrintProposal(proposal, &json);
    PrintJson(json);
  } else {
    PrintText(BuildPatternText(BET_STRAIGHT, result.kept.patterns, {}));
    PrintProposal(proposal, nullptr);
  }
}

// Ties each subcommand name to its options and handler. The limits quoted in the usage texts are
// written out by hand and must follow the constants above.
constexpr Command kCommands[] = {
    {"digits", "propose digits per position",
     "usage: plimora-cli predict digits --from N --draw D --counts H,T,O [--exclude-previous]\n"
     "                                  [--exclude-frequent H,T,O] [--exclude-rare H,T,O]\n"
     "                                  [--seed N] [--json] [--db FILE]\n"
     "\n"
     "Analyses from draw N, then proposes up to 5 digits per position for draw D (counts 0-5,\n"
     "exclusion counts 0-2). Prints the marks per position; --json prints DigitScores,\n"
     "DigitRanking (after the exclusions), previousWinning and predictedDigits.\n",
     kDigitsOptions, Digits},
    {"patterns", "propose purchase patterns",
     "usage: plimora-cli predict patterns --from N --draw D --count K [--bet B]\n"
     "                                    [exclusions as for digits] [--seed N] [-o OUT.plm]\n"
     "                                    [--json] [--db FILE]\n"
     "\n"
     "Proposes K (1-100) patterns for draw D under bet B (straight, box, set, mini; default\n"
     "straight). Prints the pattern lines; --json prints DigitScores, DigitRanking,\n"
     "previousWinning, predictedPatterns and patternScores. With -o, writes a new document\n"
     "holding the proposal as the workbench would after applying it.\n",
     kPatternsOptions, Patterns},
    {"extract", "keep the best patterns of a document",
     "usage: plimora-cli predict extract FILE.plm --from N --draw D --count K [-o OUT.plm]\n"
     "                                   [--json] [--db FILE]\n"
     "\n"
     "Keeps the K best scored patterns of the document's 3-digit list (K below its length) and\n"
     "writes the document back (or to -o). Prints the kept pattern lines; --json prints\n"
     "DigitScores, previousWinning, patterns and patternScores.\n",
     kExtractOptions, Extract},
};

}  // namespace

// The table has static storage, so the span outlives the call. It sits in an unnamed namespace, so
// other source files can use the name kCommands too.
std::span<const Command> PredictionCommands() { return kCommands; }

}  // namespace plimora::cli
