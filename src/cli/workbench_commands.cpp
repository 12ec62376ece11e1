// The workbench commands: each loads or creates a document, runs the same button sequence the
// form runs (core/workbench/workbench_actions.h), and writes the document back whole.

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "cli/cli_errors.h"
#include "cli/cli_texts.h"
#include "cli/commands.h"
#include "cli/output.h"
#include "core/backtest/payouts.h"
#include "core/backtest/proposal_summary.h"
#include "core/common/csv_reader.h"
#include "core/common/draw_value.h"
#include "core/common/message_format.h"
#include "core/database/auto_update.h"
#include "core/database/draw_database.h"
#include "core/database/messages.h"
#include "core/popularity/messages.h"
#include "core/popularity/popularity.h"
#include "core/store/downloaded_results.h"
#include "core/store/store.h"
#include "core/workbench/conditions.h"
#include "core/workbench/document.h"
#include "core/workbench/messages.h"
#include "core/workbench/workbench_actions.h"
#include "core/workbench/workbench_download.h"

namespace plimora::cli {
namespace {

/// A command that changes a document writes it to -o, else back to the file it read.
void SaveDocument(const Document& doc, const ParsedArgs& args, const std::string& inputPath) {
  // The output is checked before SaveFile touches it. Both lines must work out the same path,
  // otherwise the check would cover a file other than the one written.
  CheckOutput(args.Get("-o").value_or(inputPath), OutputKind::Document);
  doc.SaveFile(args.Get("-o").value_or(inputPath));
}

/// What a command says beside the list it leaves: the list before a cut, lines of its own (text
/// and JSON) and what it adds to the JSON.
struct ListNotes {
  // Left unset by commands that cut nothing, such as bet and generate; PrintList then leaves out
  // both the cut line and "proposalBefore".
  std::optional<ProposalSummary> before;
  // Printed only in text mode, so a command that puts a fact here has to put it into `json` as
  // well for --json to carry it.
  std::string lines;
  Json json = Json::object();
};

/// The pattern lines, the notes, the cut before → after and last the proposal line with what the
/// list costs; or with --json the list as JSON with the same values.
void PrintList(const Document& doc, const ParsedArgs& args, const ListNotes& notes = {}) {
  // The JSON branch returns before any text is built, so exactly one of the two forms is printed.
  if (args.Has("--json")) {
    Json json = ListJson(doc);
    if (notes.before) json["proposalBefore"] = ProposalJson(*notes.before);
    // Merged last, so a note with the same key as one of the list's own values would replace it.
    for (const auto& [key, value] : notes.json.items()) json[key] = value;
    PrintJson(json);
    return;
  }
  // Computed from the document as it stands, so PrintList has to be called after the change; the
  // earlier state can come only from notes.before.
  const ProposalSummary after = SummariseDocumentList(doc);
  std::string text = doc.m_strPatternText;
  text += notes.lines;
  if (notes.before) text += FormatCutSummary(*notes.before, after) + "\n";
  text += FormatListSummary(after) + "\n";
  PrintText(text);
}

/// "0123456789", "135" or "" for none → the ticks of one position.
void TickDigits(DigitSelection& selection, int position, const std::string& digits,
                const char* option) {
  // Position 0 is the hundreds, 1 the tens and 2 the ones. An empty text ticks nothing, and a
  // repeated digit sets the same cell again, so "11" equals "1". For position 0, "135" sets the
  // cells of 1, 3 and 5.
  for (const char c : digits) {
    // This check keeps c - '0' within 0 to 9 and with it the index below; a sign, a space or any
    // byte of a full-width digit is refused here.
    if (c < '0' || c > '9') {
      throw UsageError(std::string(option) + ": digits 0-9 expected, got '" + digits + "'");
    }
    selection[SelectionIndex(position, c - '0')] = 1;
  }
}

// ---- generate ----

constexpr OptionDef kGenerateOptions[] = {{"-o", true},
                                          {"--hundreds", true},
                                          {"--tens", true},
                                          {"--ones", true},
                                          {"--bet", true},
                                          {"--k-reduce", false},
                                          {"--exclude-all", false},
                                          {"--exclude-double", false},
                                          {"--exclude-single", false},
                                          {"--add-to", true},
                                          {"--json", false},
                                          PLIMORA_CONDITION_OPTIONS};

// Runs in the stages begin, generate, cut, apply and save. The document gets its new patterns only
// in ApplyGeneration, after the conditions have cut them, and the file is written after that, so a
// refusal in an earlier stage writes nothing.
void Generate(const ParsedArgs& args, const Context& context) {
  args.ExpectPositionals(0, "");
  const std::string out = args.Required("-o");
  // The braces zero the selection, so a position whose option is missing has no digit ticked.
  DigitSelection selection{};
  TickDigits(selection, 0, args.Get("--hundreds").value_or(""), "--hundreds");
  TickDigits(selection, 1, args.Get("--tens").value_or(""), "--tens");
  TickDigits(selection, 2, args.Get("--ones").value_or(""), "--ones");
  GenerationOptions ticked;
  ticked.betType = ParseBetType(args.Get("--bet").value_or("straight"));
  // One flag for both K boxes; the bet type forces off the one that does not apply.
  ticked.kReduceBox = ticked.kReduceSet = args.Has("--k-reduce");
  ticked.excludeAll = args.Has("--exclude-all");
  ticked.excludeDouble = args.Has("--exclude-double");
  ticked.excludeSingle = args.Has("--exclude-single");
  ticked.addMode = args.Has("--add-to");

  // Add mode continues the named document as the form continues the open one: its lists, its
  // count before reduction and its other fields.
  Document doc;
  // --add-to gives both the mode and the file to load. The loaded document is still written to -o,
  // so the named file changes only if both paths are the same.
  if (ticked.addMode) {
    doc = LoadDocument(*args.Get("--add-to"));
  } else {
    // Only a new document takes its print settings from the settings file; in add mode the loaded
    // document keeps its own.
    doc.OnNewDocument(context.Settings().print);
  }
  const Conditions conditions = ParseConditions(args);
  const bool cut = HasConditions(args);
  // Conditions and the mini bet exclude each other, and this is settled before any pattern is
  // generated. The mini bet without conditions passes.
  if (cut && ticked.betType == BET_MINI) throw Refusal(msg::kFilterNotForMini);
  // Checks the ticks and prepares the input in one call. In add mode m_nCountBefore is the count
  // of the loaded document, which is how that count carries on.
  GenerationStart start = BeginGeneration(doc, selection, ticked, doc.m_nCountBefore);
  Refuse(start.error);
  RandomEngine random = context.MakeRandom();
  Progress progress;
  StopFlag stop;
  // GeneratePatterns wants a progress object and a stop flag, but nothing in this function reads
  // the one or sets the other.
  GenerationResult result = GeneratePatterns(start.input, random, progress, stop);
  // Only the new patterns are cut; in add mode the list they join stays as it was.
  if (cut) {
    result.patterns = KeepMeeting(result.patterns, conditions);
    // Looks only at the new patterns, so in add mode the command is refused when none of them
    // meets the conditions, even though the older list is not empty.
    if (result.patterns.empty()) throw Refusal(msg::kNoPatternMeets);
  }
  ApplyGeneration(doc, start.input, result);
  CheckOutput(out, OutputKind::Document);
  doc.SaveFile(out);
  // Without K reduction a box list buys some combinations several times over.
  ListNotes notes;
  // Asks the document and not `ticked`, because the bet type and the K setting that count are
  // those in force after ApplyGeneration.
  if (doc.m_nBetType == BET_BOX && doc.m_bKReduceBox == 0) {
    const int repeats = RepeatedCombinations(doc.m_patterns);
    // The price of one unit times the units bought per pattern times the repeating patterns, so
    // the amount rises with the document's units setting.
    const int64_t cost = kUnitPrice * doc.UnitsPerPattern() * repeats;
    // The text line appears only when something repeats, while the JSON below carries "repeats"
    // even at 0, so a reader of the JSON finds the key for any box list without K reduction.
    if (repeats > 0) {
      notes.lines =
          FillMessage(text::kBoxRepeats, {std::to_string(repeats), FormatAmount(cost)}) + "\n";
    }
    notes.json["repeats"] = {{"patterns", repeats}, {"cost", cost}};
  }
  PrintList(doc, args, notes);
}

// ---- show ----

constexpr OptionDef kShowOptions[] = {{"--json", false}};

void Show(const ParsedArgs& args, const Context&) {
  args.ExpectPositionals(1, "FILE.plm");
  const Document doc = LoadDocument(args.positionals[0]);
  if (args.Has("--json")) {
    Json json = DocumentJson(doc);
    // Added here because DocumentJson is followed by a summary that is calculated from the list
    // and not stored as a member of the document.
    json["proposal"] = ProposalJson(SummariseDocumentList(doc));
    PrintJson(json);
  } else {
    PrintText(DocumentText(doc));
  }
}

// ---- extract ----

constexpr OptionDef kExtractOptions[] = {
    {"--count", true, false, ValueType::Int32}, {"--axis", true}, {"-o", true}, {"--json", false}};

// Splits at commas and keeps the parts as typed, without checking that they are digits;
// BeginAxisExtraction judges the contents. "1,2,3" gives "1", "2" and "3", and ",5," gives an
// empty text, "5" and an empty text.
std::array<std::string, 3> SplitAxisTexts(const std::string& text) {
  std::array<std::string, 3> texts;
  size_t field = 0;
  for (const char c : text) {
    if (c != ',') {
      texts[field] += c;
    } else if (++field == texts.size()) {
      break;
    }
  }
  // Exactly two commas leave field at 2. "1,2" ends at 1 and "1,2,3,4" at 3, so both are refused.
  if (field != 2) throw UsageError("--axis: three texts H,T,O expected, got '" + text + "'");
  return texts;
}

/// The count's refusals name the counts the list allows.
void RefuseCount(const std::optional<std::string>& error, const std::string& count,
                 size_t listLength) {
  // Only these two errors are about the size of the count, so only they are reported with a range.
  // Every other error, and no error at all, goes on to the plain Refuse below.
  if (error && (*error == msg::kInvalidNumber || *error == msg::kFewerUnits)) {
    const int64_t length = static_cast<int64_t>(listLength);
    // A cut has to leave fewer patterns than there were: a list of 10 allows 1-9. A list of 0 or 1
    // allows no count at all, so the message says that instead of naming an empty range.
    RefuseOption(*error, "--count", count,
                 length >= 2 ? AllowedRange(1, length - 1)
                             : FillMessage(text::kNoListToCut, {std::to_string(length)}));
  }
  Refuse(error);
}

void Extract(const ParsedArgs& args, const Context& context) {
  args.ExpectPositionals(1, "FILE.plm");
  // The text is kept beside the parsed number because the refusals quote the option as it was
  // typed.
  const std::string count = args.Required("--count");
  const int32_t wanted = ParseInt32(count, "--count");
  Document doc = LoadDocument(args.positionals[0]);
  // Measured on the list that an extraction works on, and before the cut, since the allowed counts
  // depend on the uncut length.
  const size_t listLength = ExtractionList(doc).size();
  ExtractionStart start;
  if (const auto axis = args.Get("--axis")) {
    const std::array<std::string, 3> texts = SplitAxisTexts(*axis);
    // The checks before the axis dialog opens, then those of its answer.
    RefuseCount(CheckAxisExtraction(doc, wanted), count, listLength);
    start = BeginAxisExtraction(doc, wanted, texts);
    // These two errors are about the axis texts, so they name --axis. Any other error falls
    // through to RefuseCount below, which treats the count's errors for both kinds of extraction.
    if (start.error &&
        (*start.error == msg::kSpecifyAxis || *start.error == msg::kDigitsNotEntered)) {
      RefuseOption(*start.error, "--axis", *axis, text::kAxisAllowed);
    }
  } else {
    start = BeginExtraction(doc, wanted);
  }
  RefuseCount(start.error, count, listLength);
  RandomEngine random = context.MakeRandom();
  Progress progress;
  // Has to be taken before ApplyExtraction replaces the list, or the cut line would show the same
  // values on both sides.
  const ProposalSummary before = SummariseDocumentList(doc);
  ApplyExtraction(doc, ExtractPatterns(start.input, random, progress));
  // Saved first and printed second, so the new list is shown only once it is in the file.
  SaveDocument(doc, args, args.positionals[0]);
  PrintList(doc, args, ListNotes{before, {}, Json::object()});
}

// ---- filter ----

constexpr OptionDef kFilterOptions[] = {{"-o", true},
                                        {"--json", false},
                                        {"--avoid-popular", true},
                                        {"--least-popular", true, false, ValueType::Int32},
                                        {"--payouts", true},
                                        PLIMORA_CONDITION_OPTIONS};

/// 「人気の番号を除く」 on the document's list, as the window applies it; what a yen of the list
/// returns before and after goes into `notes`.
void AvoidPopularNumbers(Document& doc, const ParsedArgs& args, const Context& context,
                         ListNotes& notes) {
  // At least one of the two options must be present: the branch below reads *countText without a
  // test whenever --avoid-popular is missing. Filter ensures this by calling only when one of them
  // was given.
  const auto indexText = args.Get("--avoid-popular");
  const auto countText = args.Get("--least-popular");
  if (indexText && countText) throw UsageError("give one of --avoid-popular and --least-popular");
  const int32_t bet = doc.m_nBetType;
  // Only one of these two is filled and the other stays 0; the mode passed to AvoidPopular tells
  // which of them applies.
  double maxIndex = 0;
  int32_t count = 0;
  if (indexText) {
    maxIndex = ParseAvoidIndex(*indexText, bet);
  } else {
    count = ParseInt32(*countText, "--least-popular");
    if (bet == BET_MINI) {
      RefuseOption(msg::popularity::kNotForMini, "--least-popular", *countText,
                   "straight, box, set");
    }
  }
  PopularityReport report;
  try {
    // The report is built from draws read afresh for this run. Only a PopularityError becomes a
    // refusal here; other errors pass through to the caller.
    report = EstimatePopularity(ReadPopularityDraws(args, context), false);
  } catch (const PopularityError& e) {
    throw Refusal(e.what());
  }
  const AvoidPopularResult result = AvoidPopular(
      report, bet, doc.m_patterns,
      indexText ? AvoidPopularMode::DropAboveIndex : AvoidPopularMode::KeepLeastPopular, count,
      maxIndex);
  // A range is named only when the fault can lie in the number: not when nothing would be left,
  // and not for a list shorter than 2, for which 1 to length - 1 would be empty. A list of 8 names
  // 1-7.
  if (result.error && countText && doc.m_patterns.size() >= 2 &&
      *result.error != msg::popularity::kNothingLeft) {
    RefuseOption(*result.error, "--least-popular", *countText,
                 AllowedRange(1, static_cast<int64_t>(doc.m_patterns.size()) - 1));
  }
  Refuse(result.error);
  // The old length and both returns are taken while doc.m_patterns still holds the uncut list.
  // After ApplyExtraction the same member gives the new length, which the text line uses.
  const size_t length = doc.m_patterns.size();
  const std::optional<double> before = ListReturn(report, bet, doc.m_patterns);
  const std::optional<double> after = ListReturn(report, bet, result.kept);
  ApplyExtraction(doc, result.kept);
  notes.lines += FillMessage(text::kAvoidedPopular,
                             {std::to_string(length), std::to_string(doc.m_patterns.size()),
                              Fixed(before.value_or(0), 3), Fixed(after.value_or(0), 3)}) +
                 "\n";
  // A return that could not be calculated is null in the JSON, whereas the text line shows it as
  // 0.000; only the JSON tells the two apart.
  notes.json["returnPerYen"] = {{"before", before ? Json(*before) : Json(nullptr)},
                                {"after", after ? Json(*after) : Json(nullptr)}};
}

void Filter(const ParsedArgs& args, const Context& context) {
  args.ExpectPositionals(1, "FILE.plm");
  // Parsed before the document is loaded, so a mistyped condition is reported even when the file
  // cannot be read.
  const Conditions conditions = ParseConditions(args);
  const bool avoid = args.Has("--avoid-popular") || args.Has("--least-popular");
  Document doc = LoadDocument(args.positionals[0]);
  // Summarised before either cut, so the cut line always starts from the list as loaded. If the
  // conditions take 100 patterns to 40 and popularity takes those to 25, the cut line starts from
  // the 100 while the popularity line says 40 to 25.
  ListNotes notes{SummariseDocumentList(doc), {}, Json::object()};
  // Popularity alone leaves the conditions out; with both, the conditions cut first.
  if (!avoid || HasConditions(args)) Refuse(FilterDocument(doc, conditions));
  if (avoid) AvoidPopularNumbers(doc, args, context, notes);
  // Both cuts work on the document in memory, so a refusal in the second one also leaves the file
  // without the first.
  SaveDocument(doc, args, args.positionals[0]);
  PrintList(doc, args, notes);
}

// ---- delete ----

constexpr OptionDef kDeleteOptions[] = {
    {"--number", true, false, ValueType::Int32}, {"-o", true}, {"--json", false}};

void Delete(const ParsedArgs& args, const Context&) {
  args.ExpectPositionals(1, "FILE.plm");
  const std::string text = args.Required("--number");
  const int32_t number = ParseInt32(text, "--number");
  Document doc = LoadDocument(args.positionals[0]);
  // Taken before the deletion, as the refusal names the numbers that the uncut list allows.
  const size_t listLength = ExtractionList(doc).size();
  const ProposalSummary before = SummariseDocumentList(doc);
  const auto error = DeleteByNumber(doc, number);
  if (error && *error == msg::kInvalidNumber) {
    // Here the upper limit is the length itself, unlike the counts of extract: in a list of 10 the
    // last pattern is number 10, and it can be deleted.
    RefuseOption(*error, "--number", text, AllowedRange(1, static_cast<int64_t>(listLength)));
  }
  Refuse(error);
  SaveDocument(doc, args, args.positionals[0]);
  PrintList(doc, args, ListNotes{before, {}, Json::object()});
}

// ---- bet ----

constexpr OptionDef kBetOptions[] = {{"-o", true}, {"--json", false}};

// No earlier summary is passed to PrintList, because a switch of the bet is not shown as a cut.
// The bet name is checked before the document is loaded.
void Bet(const ParsedArgs& args, const Context&) {
  args.ExpectPositionals(2, "FILE.plm and straight|box|set|mini");
  const int32_t bet = ParseBetType(args.positionals[1]);
  Document doc = LoadDocument(args.positionals[0]);
  SwitchBetType(doc, bet);
  SaveDocument(doc, args, args.positionals[0]);
  PrintList(doc, args);
}

// ---- judge ----

constexpr OptionDef kJudgeOptions[] = {
    {"--winning", true},     {"--draw", true}, {"--prize", true, true},
    {"--prizes-from", true}, {"-o", true},     {"--json", false}};

/// The winning number the database holds for `draw` (its exact text), if it holds a
/// three-digit one.
std::optional<std::string> StoredWinning(const Context& context, const std::string& draw) {
  const DrawDatabase db = LoadDrawDatabase(context);
  const auto index = db.FindDraw(draw);
  // A draw that is listed without a usable number counts the same as one that is missing, so Judge
  // leaves its source at "download" in both cases. The index is shared between the draws and
  // winningNumbers.
  if (!index || !IsWinningNumber(db.winningNumbers[*index])) return std::nullopt;
  return db.winningNumbers[*index];
}

/// The five prize texts of `draw` from a payouts CSV; refused when the file does not hold the
/// draw or names another winning number for it.
std::array<std::string, kPrizeKinds> PrizesFrom(const std::string& path, const std::string& draw,
                                                const std::string& winning) {
  PayoutTable payouts;
  try {
    payouts = ReadPayoutsCsvFile(path);
  } catch (const CsvError& e) {
    throw Refusal(path + ": " + e.what());
  }
  // The table is searched by the number of the draw and not by its text. An empty draw is refused
  // separately below, whatever DrawValue makes of it.
  const auto it = payouts.find(DrawValue(draw));
  if (draw.empty() || it == payouts.end()) {
    throw Refusal(FillMessage(text::kPayoutsWithoutDraw, {path, draw}));
  }
  // Compared only when a real winning number is known. Before a download there is none yet, so
  // this test passes, and Judge calls the function a second time once the number has arrived.
  if (IsWinningNumber(winning) && it->second.winningNumber != winning) {
    throw Refusal(
        FillMessage(text::kPayoutsOtherWinning, {path, draw, it->second.winningNumber, winning}));
  }
  std::array<std::string, kPrizeKinds> texts;
  // The place in the array is the PrizeKind, which Judge relies on when it casts the index back.
  for (int kind = 0; kind < kPrizeKinds; ++kind)
    texts[kind] = FormatAmount(it->second.prizes[kind]);
  return texts;
}

/// Where the judged prizes came from, in words (%1 the draw, %2 the payouts file); nullptr for
/// the document's own prizes.
const char* PrizesFromText(std::string_view from) {
  // The words must match those that Judge puts into prizesFrom. "document" is not among them, so
  // it gives nullptr and nothing is said.
  if (from == "store") return text::kPrizesFromStore;
  if (from == "download") return text::kPrizesFromDownload;
  if (from == "file") return text::kPrizesFromFile;
  return nullptr;
}

/// The prize texts the store holds for `draw` with this winning number, when it holds them.
std::optional<std::array<std::string, kPrizeKinds>> StoredPrizes(const Context& context,
                                                                 const std::string& draw,
                                                                 const std::string& winning) {
  // Looking never creates the store.
  if (draw.empty() || !std::filesystem::exists(context.storePath)) return std::nullopt;
  const int value = DrawValue(draw);
  try {
    for (const StoredPayout& p : Store(context.storePath, StoreAccess::ReadOnly).Payouts()) {
      // Both the draw and the winning number have to agree. A row for the same draw with another
      // number is passed over, so its prizes are never applied to this judgement.
      if (p.draw != value || p.winningNumber != winning) continue;
      std::array<std::string, kPrizeKinds> texts;
      for (int kind = 0; kind < kPrizeKinds; ++kind) texts[kind] = FormatAmount(p.prizes[kind]);
      return texts;
    }
  } catch (const StoreError& e) {
    // A store that exists but cannot be read ends the command as a file error and is not treated
    // like a store without the draw.
    throw FileError(e.what());
  }
  return std::nullopt;
}

/// A draw `judge --draw` downloaded goes into the database, and what its page said of it into
/// the store, as the database window's DL and 追加 would.
void KeepJudgedDownload(const Context& context, const ResultRequest& download) {
  std::string warning;
  // A warning, a disagreement or an error is only printed here and not thrown, so Judge goes on to
  // save the document even if the downloaded draw could not be kept.
  const KeptDownloads kept =
      KeepDownloadedDraw(context.databasePath, context.storePath, download, warning);
  if (!warning.empty()) PrintError(warning);
  for (const std::string& line : kept.disagreements) PrintError(line);
  if (kept.error) PrintError(*kept.error);
}

// First settles the typed prizes, the draw and the winning number, then judges either with the
// number at hand or after a download, and last sets the prizes from the best source. The document
// is changed in memory throughout and saved once near the end, so a refusal on the way leaves its
// file as it was. The two source names, winningFrom and prizesFrom, are carried along for the
// output.
void Judge(const ParsedArgs& args, const Context& context) {
  args.ExpectPositionals(1, "FILE.plm");
  // The prize texts, checked as the prize edits check them, before anything else happens.
  struct TypedPrize {
    PrizeKind kind;
    std::string text;
    // The whole option text, kept only so that a refusal can quote it.
    std::string assignment;
  };
  std::vector<TypedPrize> prizes;
  for (const std::string& assignment : args.All("--prize")) {
    const auto eq = assignment.find('=');
    const auto kind = PrizeKindFromName(assignment.substr(0, eq));
    // A missing '=' needs its own test, because substr(0, npos) is the whole text and a bare
    // "straight" would pass as a kind. Only the first '=' splits: "box=1=2" has the text "1=2".
    if (eq == std::string::npos || !kind) {
      throw UsageError(
          "--prize: KIND=TEXT expected (straight, box, set-straight, set-box, "
          "mini), got '" +
          assignment + "'");
    }
    prizes.push_back({*kind, assignment.substr(eq + 1), assignment});
  }
  Document doc = LoadDocument(args.positionals[0]);
  {
    // The typed prizes are tried on a copy that is then thrown away. They are set on the real
    // document only after the other sources, which would otherwise overwrite them.
    Document scratch = doc;
    for (const TypedPrize& prize : prizes) {
      if (const auto error = SetPrize(scratch, prize.kind, prize.text)) {
        RefuseOption(*error, "--prize", prize.assignment,
                     FillMessage(text::kPrizeAllowed, {FormatAmount(PrizeLimit(prize.kind))}));
      }
    }
  }

  // The form's fields: what the options typed, else what the document holds.
  if (const auto draw = args.Get("--draw")) doc.m_strDrawNumber = *draw;
  // A copy, so the lookups, the download and the messages below keep using the same draw text
  // whatever the judgement writes into the document.
  const std::string drawNumber = doc.m_strDrawNumber;
  const auto typedWinning = args.Get("--winning");
  // A draw the database holds is judged against its stored number; only a draw it lacks is
  // downloaded.
  const char* winningFrom = typedWinning ? "typed" : "document";
  // Without --draw the winning number in the document stands. With it the stored number belongs to
  // some earlier draw perhaps, so the database is asked, and "download" remains the source unless
  // it has an answer.
  if (!typedWinning && args.Has("--draw")) {
    winningFrom = "download";
    if (const auto stored = StoredWinning(context, drawNumber)) {
      doc.m_strWinNumber = *stored;
      winningFrom = "database";
    }
  }
  // The error is tied to --winning only if the number was typed there; the same error about a
  // number from the document is refused without naming an option.
  const auto refuseWinning = [&](const std::optional<std::string>& error) {
    if (error && typedWinning && *error == msg::kDigitsNotEntered) {
      RefuseOption(*error, "--winning", *typedWinning, text::kWinningAllowed);
    }
    Refuse(error);
  };
  if (typedWinning) {
    refuseWinning(SetWinningNumberText(doc, *typedWinning));
  } else if (std::string_view(winningFrom) == "download") {
    // Cleared so that DecideJudge does not take the number left in the document for the result of
    // the draw now asked for.
    doc.m_strWinNumber.clear();
  }
  // Read and checked before anything is downloaded or judged.
  std::optional<std::array<std::string, kPrizeKinds>> filePrizes;
  if (const auto path = args.Get("--prizes-from")) {
    // When the number was cleared just above, this call checks only that the file can be read and
    // holds the draw; the comparison of the numbers waits until after the download.
    filePrizes = PrizesFrom(*path, drawNumber, doc.m_strWinNumber);
  }

  const JudgeDecision decision = DecideJudge(doc, drawNumber, doc.m_strWinNumber);
  refuseWinning(decision.error);
  // Where the prizes come from: the store first, then the downloaded page, then the payouts
  // file; the typed ones override single kinds after all of them.
  const char* prizesFrom = "document";
  std::optional<std::array<std::string, kPrizeKinds>> storedPrizes;
  // The download runs as begin, run and apply. DownloadAndJudge works on start.job and returns an
  // outcome, and the document takes the result in ApplyDownloadAndJudge, after a failed download
  // and a refused judgement have both been ruled out.
  if (decision.needsDownload) {
    DownloadJudgeStart start = BeginDownloadJudge(doc, drawNumber);
    Refuse(start.error);
    const auto outcome = DownloadAndJudge(start.job, [&context](const std::string& draw) {
      return Download(DownloadVariant::Workbench, draw, context);
    });
    if (!outcome.download.succeeded) throw Refusal(msg::db::kStatusDownloadFailed);
    Refuse(outcome.refusal);
    ApplyDownloadAndJudge(doc, start.job, outcome);
    // Asked before the page's prizes are kept, so that "store" means held before this run.
    storedPrizes = StoredPrizes(context, drawNumber, doc.m_strWinNumber);
    KeepJudgedDownload(context, outcome.download);
    // The page counts only when the store held nothing before this run. The file is checked again
    // only if it is going to be used, so another winning number in it does not matter when the
    // store or the page supplies the prizes.
    if (!storedPrizes && PagePrizes(outcome.download.prizeAmounts, outcome.download.prizesFound)) {
      prizesFrom = "download";
    } else if (filePrizes && !storedPrizes) {
      // Checked again now that the downloaded winning number is known.
      filePrizes = PrizesFrom(*args.Get("--prizes-from"), drawNumber, doc.m_strWinNumber);
    }
  } else {
    // A copy, because the document is changed by ApplyJudgement while the number is still needed
    // for the store lookup.
    const std::string winning = doc.m_strWinNumber;
    ApplyJudgement(doc, winning, drawNumber, JudgePatterns(MakeJudgementInput(doc, winning)));
    storedPrizes = StoredPrizes(context, drawNumber, winning);
  }
  // The amounts follow the hits either way.
  if (storedPrizes) {
    prizesFrom = "store";
  } else if (filePrizes && std::string_view(prizesFrom) != "download") {
    prizesFrom = "file";
  }
  const auto setAll = [&doc](const std::array<std::string, kPrizeKinds>& texts) {
    for (int kind = 0; kind < kPrizeKinds; ++kind) {
      // The cast relies on the kinds being numbered from 0 in the order of the array, as
      // PrizesFrom and StoredPrizes fill it.
      SetPrize(doc, static_cast<PrizeKind>(kind), texts[kind]);
    }
  };
  // For "download" and "document" neither branch runs, and the document keeps the prizes it has at
  // this point.
  if (storedPrizes) {
    setAll(*storedPrizes);
  } else if (std::string_view(prizesFrom) == "file") {
    setAll(*filePrizes);
  }
  // Has to follow setAll. With --prizes-from and one --prize for box, the box prize is the typed
  // one and the other four are the file's. If a kind is typed twice, the later one stands.
  for (const TypedPrize& prize : prizes) SetPrize(doc, prize.kind, prize.text);
  SaveDocument(doc, args, args.positionals[0]);
  if (args.Has("--json")) {
    Json json = JudgementJson(doc, winningFrom);
    json["prizesFrom"] = prizesFrom;
    PrintJson(json);
    return;
  }
  // The source is reported through PrintError, apart from the result text; with --json it is the
  // key "prizesFrom" instead. The second value is empty unless --prizes-from was given, and only
  // the wording for a file needs it.
  if (const char* said = PrizesFromText(prizesFrom)) {
    PrintError(FillMessage(said, {drawNumber, args.Get("--prizes-from").value_or("")}));
  }
  PrintText(doc.m_strResultText);
  PrintText(AmountLines(doc));
}

// ---- download ----

constexpr OptionDef kDownloadOptions[] = {{"--json", false}};

void DownloadCommand(const ParsedArgs& args, const Context& context) {
  args.ExpectPositionals(1, "DRAW");
  const std::string& draw = args.positionals[0];
  // The draw text is checked before any connection is made.
  Refuse(CheckWorkbenchDownload(draw));
  // Uses the same variant as judge does, but only shows the result: this function neither changes
  // a document nor calls KeepDownloadedDraw.
  const ResultRequest result = Download(DownloadVariant::Workbench, draw, context);
  if (!result.succeeded) throw Refusal(msg::db::kStatusDownloadFailed);
  if (args.Has("--json")) {
    PrintJson(DownloadJson(result, true));
  } else {
    PrintText(DownloadText(result));
  }
}

// The shared help parts are macros placed between string literals, so they must expand to literals
// themselves for the compiler to join them. Each row's option list has to name every option its
// function reads.
constexpr Command kCommands[] = {
    {"generate", "create a document with generated patterns",
     "usage: plimora-cli generate -o OUT.plm --hundreds D --tens D --ones D\n"
     "         [--bet straight|box|set|mini] [--k-reduce] [--exclude-all] [--exclude-double]\n"
     "         [--exclude-single] [--add-to IN.plm] [CONDITIONS] [--seed N] [--settings FILE]\n"
     "         [--json]\n"
     "\n"
     "Ticks the digits D of each position (e.g. 0123456789, 135, or \"\" for none), generates the\n"
     "patterns of the bet and writes a new document to OUT.plm (print settings from the settings\n"
     "file). --k-reduce is K削減 (K reduction) of the bet: under box and set it keeps one\n"
     "ordering of each digit combination (123, 132, 213, ... are one box bet: the other\n"
     "orderings only buy it again); off under straight and mini. A box list without it says\n"
     "how many patterns repeat a combination and what they cost.\n"
     "--add-to continues IN.plm in add mode: its lists and count before reduction are kept and\n"
     "the new patterns appended. CONDITIONS (as filter's) keep only the new patterns that meet\n"
     "them.\n" PLIMORA_LIST_OUTPUT_HELP "generate's JSON adds, for a box list without K削減, "
                                        "\"repeats\":{\"patterns\":n,\"cost\":n}.\n",
     kGenerateOptions, Generate},
    {"show", "print a document",
     "usage: plimora-cli show FILE.plm [--json]\n"
     "\n"
     "Prints the document, its distinct combinations and last the proposal line (see\n"
     "generate); --json prints one JSON object with one key per document member (patterns as\n"
     "their keys such as \"012\", texts as stored with their CR LF) and \"proposal\".\n",
     kShowOptions, Show},
    {"extract", "keep N patterns, at random or by axis digits",
     "usage: plimora-cli extract FILE.plm --count N [--axis H,T,O] [--seed N] [-o OUT.plm]\n"
     "         [--json]\n"
     "\n"
     "Keeps N patterns chosen at random; with --axis, prefers the patterns holding the axis\n"
     "digits (the three texts of the axis dialog, one digit for each position, e.g. 1,2,3).\n"
     "Prints the numbered pattern lines, the cut before -> after and the proposal line\n"
     "(--json: as generate's, with \"proposalBefore\").\n",
     kExtractOptions, Extract},
    {"filter", "keep the patterns that meet every condition, or drop popular numbers",
     "usage: plimora-cli filter FILE.plm [CONDITIONS] [--avoid-popular INDEX | --least-popular N]\n"
     "         [--payouts FILE.csv] [--store FILE] [-o OUT.plm] [--json]\n"
     "\n"
     "Keeps the patterns of the 3-digit list that meet every condition, in their order; the\n"
     "judgement is cleared as an extraction clears it (refused under the mini bet, and when no\n"
     "pattern would remain).\n" PLIMORA_CONDITIONS_HELP
     "人気の番号を除く (drop popular numbers), as the window does, after the conditions:\n"
     "  --avoid-popular INDEX  drop every pattern whose popularity index is above INDEX\n"
     "                         (0.05-20; 1.0 = bought as often as the average number)\n"
     "  --least-popular N      keep the N least popular patterns (1 to the list's length - 1)\n"
     "The popularity comes from the winner counts in the store (db import of a payouts file)\n"
     "or from --payouts FILE.csv (see popularity). It never changes the chance of a number; a\n"
     "less popular number pays more when it wins: the expected prize back per yen of the list\n"
     "is said before -> after (--json: \"returnPerYen\":{\"before\":x,\"after\":x}).\n"
     "Prints the numbered pattern lines, the cut before -> after and the proposal line\n"
     "(--json: as generate's, with \"proposalBefore\").\n",
     kFilterOptions, Filter},
    {"delete", "delete pattern number M",
     "usage: plimora-cli delete FILE.plm --number M [-o OUT.plm] [--json]\n"
     "\n"
     "Prints the numbered pattern lines, the cut before -> after and the proposal line\n"
     "(--json: as generate's, with \"proposalBefore\").\n",
     kDeleteOptions, Delete},
    {"bet", "switch the bet type (mini derives the mini list)",
     "usage: plimora-cli bet FILE.plm straight|box|set|mini [-o OUT.plm] [--json]\n"
     "\n"
     "Prints the numbered pattern lines and the proposal line (--json: as generate's).\n",
     kBetOptions, Bet},
    {"judge", "judge the patterns against a draw",
     "usage: plimora-cli judge FILE.plm [--winning NNN] [--draw N] [--prize KIND=TEXT]...\n"
     "         [--prizes-from FILE.csv] [-o OUT.plm] [--json] [--host HOST[:PORT]]\n"
     "         [--settings FILE] [--db FILE]\n"
     "\n"
     "KIND is straight, box, set-straight, set-box or mini. With --draw and no --winning the\n"
     "winning number the database holds for the draw is used; a draw it does not hold is\n"
     "downloaded first (winning number and prizes). --prizes-from takes the five prizes of the\n"
     "draw from a payouts CSV (as data/numbers3-payouts.csv); --prize overrides single ones.\n"
     "Prints the result text, the five amounts and the total, or with --json\n"
     "{\"drawNumber\":…,\"winningNumber\":…,\"winningFrom\":…,\"hits\":[5],\"prizes\":[5],\n"
     "\"amounts\":[5],\"total\":…,\"resultText\":…}.\n",
     kJudgeOptions, Judge},
    {"download", "download a draw's winning number and prizes",
     "usage: plimora-cli download DRAW [--json] [--host HOST[:PORT]] [--settings FILE]\n"
     "\n"
     "Prints the winning number and the five prize texts, or with --json\n"
     "{\"drawNumber\":…, \"winningNumber\":…, \"prizeAmounts\":[…], \"succeeded\":true}.\n",
     kDownloadOptions, DownloadCommand},
};

}  // namespace

// Shared by generate and filter. An option that was not given leaves its condition at the default.
// Of several bad options, the first in the order of kConditionOptions is reported, whatever their
// order on the command line.
Conditions ParseConditions(const ParsedArgs& args) {
  Conditions conditions;
  for (const ConditionOption option : kConditionOptions) {
    const char* name = ConditionOptionName(option);
    if (const auto text = args.Get(name)) {
      if (const auto error = SetCondition(conditions, option, *text)) {
        RefuseOption(*error, name, *text, ConditionOptionAllowed(option));
      }
    }
  }
  return conditions;
}

// Tells whether a condition option was given, not whether it would remove anything. Callers need
// this because the Conditions value alone does not show them whether the user asked for a cut.
bool HasConditions(const ParsedArgs& args) {
  for (const ConditionOption option : kConditionOptions) {
    if (args.Has(ConditionOptionName(option))) return true;
  }
  return false;
}

int32_t ParseBetType(const std::string& name) {
  // Relies on the bet constants being consecutive from BET_STRAIGHT to BET_MINI and on
  // kBetTypeNames being in the same order. The match is exact, so "Box" is refused.
  for (int32_t bet = BET_STRAIGHT; bet <= BET_MINI; ++bet) {
    if (name == kBetTypeNames[static_cast<size_t>(bet)]) return bet;
  }
  throw UsageError("unknown bet type '" + name + "' (straight, box, set or mini)");
}

// The span refers to the constant table above, which lives as long as the program, so callers may
// keep it.
std::span<const Command> WorkbenchCommands() { return kCommands; }

}  // namespace plimora::cli
