// The draw-database commands: the database dialog's buttons on the file named by --db.

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "cli/cli_errors.h"
#include "cli/commands.h"
#include "cli/output.h"
#include "core/backtest/payouts.h"
#include "core/common/calendar_date.h"
#include "core/common/csv_reader.h"
#include "core/common/draw_value.h"
#include "core/common/file_io.h"
#include "core/common/message_format.h"
#include "core/common/messages.h"
#include "core/database/auto_update.h"
#include "core/database/draw_csv.h"
#include "core/database/draw_database.h"
#include "core/database/messages.h"
#include "core/store/downloaded_results.h"
#include "core/store/import_extras.h"
#include "core/store/messages.h"
#include "core/store/store.h"

namespace plimora::cli {
namespace {

/// Applies the change to the file as it is now, under the database lock, and saves it; another
/// writer's draws saved meanwhile are kept.
/// The draw database is written only over a draw database (or a new file): never over the store
/// or another of our files.
void CheckDatabaseTarget(const Context& context) {
  if (const std::optional<std::string> refusal =
          OutputRefusal(context.databasePath, OutputKind::DrawDatabase,
                        {context.storePath, context.settingsPath})) {
    throw Refusal(*refusal);
  }
}

DatabaseCommit CommitDb(const Context& context, const DatabaseChange& change) {
  CheckDatabaseTarget(context);
  DatabaseCommit commit = CommitDatabaseChange(context.databasePath, change);
  if (!commit.warning.empty()) PrintError(commit.warning);
  Refuse(commit.refusal);
  return commit;
}

constexpr OptionDef kJsonOption[] = {{"--json", false}};
constexpr OptionDef kListOptions[] = {{"--json", false}, {"--last", true, false, ValueType::Int32}};

/// The latest `last` draws as stored (the list ends with them).
void KeepLast(DrawDatabase& db, const std::string& last) {
  const int32_t count = ParseInt32(last, "--last");
  if (count < 1) throw UsageError("--last: a whole number from 1 expected, got '" + last + "'");
  if (static_cast<size_t>(count) >= db.size()) return;
  const auto drop = static_cast<std::ptrdiff_t>(db.size() - static_cast<size_t>(count));
  db.drawNumbers.erase(db.drawNumbers.begin(), db.drawNumbers.begin() + drop);
  db.winningNumbers.erase(db.winningNumbers.begin(), db.winningNumbers.begin() + drop);
}

/// The dates the store holds (draw → yyyymmdd); none when there is no store, which is never
/// created here.
std::map<int, int> StoredDates(const Context& context) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(context.storePath, ec)) return {};
  try {
    return Store(context.storePath, StoreAccess::ReadOnly).DrawDates();
  } catch (const StoreError& e) {
    throw FileError(e.what());
  }
}

void List(const ParsedArgs& args, const Context& context) {
  args.ExpectPositionals(0, "");
  DrawDatabase db = LoadDrawDatabase(context);
  NoteEmptyDatabase(db);
  if (const auto last = args.Get("--last")) KeepLast(db, *last);
  const std::map<int, int> dates = db.size() > 0 ? StoredDates(context) : std::map<int, int>{};
  if (args.Has("--json")) {
    PrintJson(DrawListJson(db, dates));
  } else {
    PrintText(DrawListText(db, dates));
  }
}

/// "1", "6873": what a draw number typed here must be (the window takes any text).
bool IsWholeFromOne(const std::string& draw) {
  if (draw.empty() || draw.size() > 9 || draw[0] < '1' || draw[0] > '9') return false;
  return std::all_of(draw.begin(), draw.end(), [](char c) { return c >= '0' && c <= '9'; });
}

constexpr OptionDef kAddOptions[] = {{"--json", false}, {"--prizes", true}, {"--date", true}};

/// The five prizes of --prizes S,B,SS,SB,M: whole yen within each kind's limit, "-" or empty for
/// a kind not sold.
std::array<int64_t, kPrizeKinds> TypedPrizes(const std::string& value) {
  std::vector<std::string> fields(1);
  for (char c : value) {
    if (c == ',') {
      fields.emplace_back();
    } else {
      fields.back().push_back(c);
    }
  }
  if (fields.size() != kPrizeKinds) {
    RefuseOption(text::kPrizesFive, "--prizes", value, text::kPrizesAllowed);
  }
  std::array<int64_t, kPrizeKinds> prizes{};
  for (int kind = 0; kind < kPrizeKinds; ++kind) {
    const auto prize = TypedPrize(fields[kind], static_cast<PrizeKind>(kind));
    if (!prize) {
      RefuseOption(TypedPrizeRefusal(static_cast<PrizeKind>(kind)), "--prizes", value,
                   text::kPrizesAllowed);
    }
    prizes[kind] = *prize;
  }
  return prizes;
}

void Add(const ParsedArgs& args, const Context& context) {
  args.ExpectPositionals(2, "DRAW WIN");
  const std::string& draw = args.positionals[0];
  const std::string& winning = args.positionals[1];
  if (!IsWholeFromOne(draw)) {
    RefuseOption(text::kDrawNumberWhole, "DRAW", draw, text::kWholeFromOne);
  }
  if (const auto refusal = ValidateWinningNumber(winning)) {
    RefuseOption(*refusal, "WIN", winning, text::kWinningAllowed);
  }
  // Checked whole before the draw file is touched.
  std::optional<std::array<int64_t, kPrizeKinds>> prizes;
  if (const auto value = args.Get("--prizes")) prizes = TypedPrizes(*value);
  std::string date;
  if (const auto value = args.Get("--date")) {
    const std::optional<int> read = ReadCalendarDate(*value);
    if (!read) RefuseOption(text::kDateNotADate, "--date", *value, "YYYY-MM-DD");
    date = CalendarDateText(*read);
  }
  const bool extras = prizes || !date.empty();
  bool added = true;
  CommitDb(context, [&](DrawDatabase& db) -> std::optional<std::string> {
    // A draw already held with this number only gains its prizes or date.
    if (const auto index = db.FindDraw(draw);
        extras && index && db.winningNumbers[*index] == winning) {
      added = false;
      return std::nullopt;
    }
    return AddDraw(db, draw, winning);
  });
  if (const auto error = KeepTypedResults(context.storePath, DrawValue(draw), winning, prizes, date)) {
    throw FileError(*error);
  }
  if (args.Has("--json")) {
    PrintJson({{"drawNumber", draw}, {"winningNumber", winning}, {"added", added}});
  } else if (added) {
    PrintText(FillMessage(text::kDrawAdded, {draw, winning, context.databasePath}) + "\n");
  } else {
    PrintText(FillMessage(text::kDrawExtrasKept, {draw, context.storePath}) + "\n");
  }
}

void Delete(const ParsedArgs& args, const Context& context) {
  args.ExpectPositionals(1, "DRAW");
  CommitDb(context, [&](DrawDatabase& db) { return DeleteDraw(db, args.positionals[0]); });
}

void Change(const ParsedArgs& args, const Context& context) {
  args.ExpectPositionals(3, "ROW DRAW WIN");
  const int32_t row = ParseInt32(args.positionals[0], "ROW");
  CommitDb(context, [&](DrawDatabase& db) {
    // Rows are numbered from 1 as listed; row 0 or one past the end selects nothing.
    const size_t index = row >= 1 ? static_cast<size_t>(row - 1) : db.size();
    return ChangeDraw(db, index, args.positionals[1], args.positionals[2]);
  });
}

void DownloadOne(const ParsedArgs& args, const Context& context) {
  args.ExpectPositionals(1, "DRAW");
  const std::string& draw = args.positionals[0];
  if (draw.empty()) throw Refusal(msg::kEnterDrawNumber);
  const ResultRequest result = Download(DownloadVariant::Database, draw, context);
  if (!result.succeeded) throw Refusal(msg::db::kDownloadFailed);
  if (args.Has("--json")) {
    PrintJson(DownloadJson(result, false));
  } else {
    PrintText(result.winningNumber + "\n");
  }
}

void Update(const ParsedArgs& args, const Context& context) {
  args.ExpectPositionals(0, "");
  // Held over the whole chain, so that a signal between two downloads also ends it cleanly.
  const InterruptScope interrupts;
  DrawDatabase db = LoadDrawDatabase(context);
  // The skips compare with the rows as they were when the update began.
  AutoUpdateChain chain(db.drawNumbers);
  // The prizes and dates of the draws found since the last save, kept with them.
  std::vector<DownloadedDraw> downloaded;
  std::optional<std::string> storeError;
  // Each save reads the file again under the lock and adds the draws found since the last one,
  // so draws another writer saved during the downloads stay; the store then takes what the
  // pages said of the draws the file now holds.
  const auto save = [&] {
    const DatabaseCommit commit =
        CommitDb(context, [&](DrawDatabase& current) -> std::optional<std::string> {
          MergeFoundDraws(current, chain.Unsaved());
          return std::nullopt;
        });
    chain.MarkSaved();
    const KeptDownloads kept = KeepDownloadedResults(context.storePath, commit.database, downloaded);
    downloaded.clear();
    for (const std::string& line : kept.disagreements) PrintError(line);
    if (kept.error && !storeError) storeError = kept.error;
  };
  std::string networkError;
  try {
    while (!chain.LimitReached()) {
      const std::string draw = chain.Draw();
      const ResultRequest result = Download(DownloadVariant::Database, draw, context);
      if (!result.succeeded) break;
      chain.Found(db, result.winningNumber);
      downloaded.push_back(DownloadedDrawOf(result));
      PrintText(draw + " " + result.winningNumber + "\n");
      // A kill later loses at most the draws found since this save.
      if (chain.SaveDue()) save();
    }
  } catch (const NetworkError& e) {
    networkError = e.what();
  } catch (const Interrupted& e) {
    // Stopped by the user: the draws found since the last save are dropped, the file stays whole.
    throw Interrupted("plimora-cli: interrupted; " + std::to_string(chain.Unsaved().size()) +
                          " draws found since the last save were not saved",
                      e.signal());
  }
  // Whatever was found is saved, also when the chain ended on a network error; a chain that
  // failed before finding anything leaves the file as it was.
  if (networkError.empty() || !chain.Unsaved().empty()) save();
  if (!networkError.empty()) throw NetworkError(networkError);
  // The draws are saved; a store that could not take their prizes is said last, with exit 3.
  if (storeError) throw FileError(*storeError);
  if (chain.LimitReached()) {
    throw Refusal(AutoUpdateChain::LimitMessage());
  }
  PrintText(std::string(msg::db::kUpdateComplete) + "\n");
}

constexpr OptionDef kImportOptions[] = {
    {"--replace-conflicts", false}, {"--valid-rows-only", false}, {"--json", false}};

void Import(const ParsedArgs& args, const Context& context) {
  args.ExpectPositionals(1, "FILE.csv");
  const ImportOptions options{.replaceConflicts = args.Has("--replace-conflicts"),
                              .validRowsOnly = args.Has("--valid-rows-only")};
  DrawCsv csv;
  std::optional<PayoutTable> payouts;
  try {
    const std::vector<uint8_t> bytes = ReadCsvFileBytes(args.positionals[0]);
    csv = ParseDrawCsv(CsvBytesView(bytes));
    // A payouts file is checked whole before anything is written anywhere.
    payouts = ParsePayoutsIfPresent(CsvBytesView(bytes));
  } catch (const CsvError& e) {
    throw Refusal(e.what());
  }
  const ImportExtras extras = ExtrasOf(csv, payouts);
  // Planned and applied under the database lock against the file as it is now; an import that
  // changes nothing (or is refused) leaves the file alone.
  DrawImport import;
  CheckDatabaseTarget(context);
  const DatabaseCommit commit = CommitDatabaseChange(
      context.databasePath, [&](DrawDatabase& db) -> std::optional<std::string> {
        import = PlanDrawImport(db, csv);
        if (ApplyDrawImport(db, csv, import, options)) return std::nullopt;
        return std::string();
      });
  if (!commit.warning.empty()) PrintError(commit.warning);
  // Draws too many to be read back again are refused by the save: nothing was written.
  const bool tooLarge = commit.refusal && !commit.refusal->empty();
  if (tooLarge) import.applied = false;
  const bool blocked = import.Blocked(options);
  // A refused import prints no counts that read like draws added, except in the JSON, which
  // says "applied":false.
  // The store takes the dates and prizes only with the draws they belong to. The draws are
  // saved already: a store that fails is said after their counts, with exit 3.
  std::optional<std::string> storeError;
  if (!tooLarge && !blocked && !extras.empty()) storeError = SaveExtras(context.storePath, extras);
  const bool stored = !tooLarge && !blocked && !extras.empty() && !storeError;
  if (args.Has("--json")) {
    Json json = ImportJson(import);
    json["datesStored"] = stored ? extras.dates.size() : 0;
    json["payoutsStored"] = stored ? extras.payouts.size() : 0;
    PrintJson(json);
  } else if (!tooLarge && !blocked) {
    PrintText(ImportSummary(import));
    if (stored) {
      PrintText(FillMessage(msg::store::kStoredExtrasFmt,
                            {context.storePath, std::to_string(extras.dates.size()),
                             std::to_string(extras.payouts.size())}) +
                "\n");
    }
  }
  if (tooLarge) throw Refusal(*commit.refusal);
  if (blocked) {
    throw Refusal(ImportRefusedMessage(import) + "\n" + text::kImportValidRowsOnly);
  }
  if (storeError) throw FileError(*storeError);
}

void Export(const ParsedArgs& args, const Context& context) {
  args.ExpectPositionals(1, "FILE.csv");
  const DrawDatabase db = LoadDrawDatabase(context);
  NoteEmptyDatabase(db);
  CheckOutput(args.positionals[0]);
  ExportDrawsCsv(db, args.positionals[0]);
}

constexpr Command kCommands[] = {
    {"list", "print every draw (or the latest N)",
     "usage: plimora-cli db list [--last N] [--json] [--db FILE]\n"
     "\n"
     "Prints \"draw winning\" per line in stored order, with the draw's date where the store\n"
     "beside the database holds it (\"7105 110 2026-11-02\"), or {\"draws\":[[\"1745\",\"123\"],\n"
     "...],\"dates\":[\"2002-01-07\"|null,...]}. --last N (1 or more) prints only the last N rows. "
     "A database that is missing or empty\n"
     "is named on standard error with the commands that fill it; nothing is created.\n",
     kListOptions, List},
    {"add", "add a draw",
     "usage: plimora-cli db add DRAW WIN [--prizes S,B,SS,SB,M] [--date YYYY-MM-DD] [--json]\n"
     "                         [--db FILE]\n"
     "\n"
     "DRAW is a whole number from 1, WIN three digits (000-999, e.g. 012). --prizes keeps the\n"
     "draw's five prizes per unit in yen (straight, box, set-straight, set-box, mini; - or\n"
     "empty for a kind not sold) and --date its date in the store beside the database,\n"
     "replacing what it held; for a draw already held with WIN only these are kept. Prints the "
     "draw added (or that only\n"
     "its prizes and date were kept); --json prints {\"drawNumber\":…,\"winningNumber\":…,\n"
     "\"added\":b}.\n",
     kAddOptions, Add},
    {"delete",
     "delete a draw",
     "usage: plimora-cli db delete DRAW [--db FILE]\n"
     "\n"
     "Removes the draw whose number is DRAW, as db list prints it.\n",
     {},
     Delete},
    {"change",
     "change row ROW",
     "usage: plimora-cli db change ROW DRAW WIN [--db FILE]\n"
     "\n"
     "ROW is 1-based as db list prints the rows.\n",
     {},
     Change},
    {"download", "download one draw's winning number; stores nothing",
     "usage: plimora-cli db download DRAW [--json] [--host HOST[:PORT]] [--settings FILE]\n",
     kJsonOption, DownloadOne},
    {"update",
     "fill in the missing draws",
     "usage: plimora-cli db update [--db FILE] [--host HOST[:PORT]] [--settings FILE]\n"
     "\n"
     "Downloads the draws after the stored run, prints each draw added and a closing line.\n"
     "Saves every 100 draws found and at the end; stops after 1000 draws (exit 1, run it\n"
     "again for the rest). Ctrl-C stops it; the draws found since the last save are dropped.\n",
     {},
     Update},
    {"import", "merge a draw-history CSV into the database",
     "usage: plimora-cli db import FILE.csv [--replace-conflicts] [--valid-rows-only] [--json]\n"
     "                            [--db FILE]\n"
     "\n"
     "Reads a CSV in UTF-8 or CP932, comma or tab separated, with a header naming the draw\n"
     "number (No, 回号, 開催回, ...) and the winning number (当選数字, 当せん番号, ...), or\n"
     "with those two as the first columns. New draws go in in draw order; draws held with the\n"
     "same winning number are skipped; draws held with another one are conflicts, kept unless\n"
     "--replace-conflicts. A refused row (e.g. \"7\" for \"007\") stops the import with\n"
     "status 1 and nothing written, unless --valid-rows-only. Prints the counts, or\n"
     "{\"added\":n,\"skipped\":n,\"conflicts\":[[\"DRAW\",\"HELD\",\"FILE\"],...],"
     "\"refused\":[[ROW,\"reason\"],...],\"applied\":b}.\n",
     kImportOptions, Import},
    {"export",
     "write the database as CSV",
     "usage: plimora-cli db export FILE.csv [--db FILE]\n"
     "\n"
     "Writes \"No,当選数字\" and one line per draw (UTF-8, LF), readable by db import. A field\n"
     "that a spreadsheet would run as a formula (=, @, +, -, tab) is written behind a ', which\n"
     "db import removes again.\n",
     {},
     Export},
};

}  // namespace

std::span<const Command> DatabaseCommands() { return kCommands; }

}  // namespace plimora::cli
