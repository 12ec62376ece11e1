// The ledger commands: purchases recorded from a document, judged against the draw database and
// priced from the store, their totals and unclaimed wins; forecasts sealed in a hash chain;
// the ledger exported for a spreadsheet. Commands that only read never create the store.

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "cli/cli_errors.h"
#include "cli/commands.h"
#include "cli/output.h"
#include "core/common/calendar_date.h"
#include "core/common/csv_reader.h"
#include "core/common/file_io.h"
#include "core/common/message_format.h"
#include "core/database/result_download.h"
#include "core/ledger/chain_head.h"
#include "core/ledger/ledger.h"
#include "core/ledger/ledger_export.h"
#include "core/ledger/messages.h"
#include "core/ledger/sealed_rule.h"
#include "core/ledger/win_notice.h"
#include "core/store/store.h"

namespace plimora::cli {
namespace {

namespace m = msg::ledger;

// The core's refusals are the command's refusals (exit 1); the store's errors stay file errors.
template <void (*Body)(const ParsedArgs&, const Context&)>
void Guarded(const ParsedArgs& args, const Context& context) {
  // The body is a template argument, so each Guarded<Body> is a plain function with the signature
  // the command table stores. Only LedgerError is caught; usage errors, store errors and refusals
  // thrown by the body pass through unchanged.
  try {
    Body(args, context);
  } catch (const LedgerError& e) {
    throw Refusal(e.what());
  }
}

/// Whether there is a store to read: a missing file (or a link to nothing) is none, never
/// created by a reading command; anything else there is opened, and what is no store (a
/// folder, a device) is refused by Store.
bool StoreExists(const Context& context) {
  // The error_code form does not throw, so a path that cannot be found is simply no store and the
  // command goes on with nothing recorded.
  std::error_code ec;
  return std::filesystem::exists(context.storePath, ec);
}

/// The entries, or none when there is no store yet (which is then not created).
std::vector<LedgerEntry> ReadEntries(const Context& context) {
  // The check comes before the store is opened. Commands that read through this function then
  // treat a missing store like an empty ledger.
  if (!StoreExists(context)) return {};
  Store store(context.storePath, StoreAccess::ReadOnly);
  return Ledger(store).Entries();
}

// The local day, because purchases and claim deadlines are calendar days for the player; NowUtc
// serves the seals. The parts are packed into one integer, where month 3 and day 5 add 305 to the
// year times 10000. The result is compared with deadlines as text, so its form must stay the same
// as theirs.
std::string Today() {
  const LocalDate today = TodayLocal();
  return CalendarDateText(today.year * 10000 + today.month * 100 + today.day);
}

// The time written into a seal is UTC, so it does not depend on the time zone of the machine.
// gmtime_r fills the caller's own structure instead of a shared one.
std::string NowUtc() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  ::gmtime_r(&now, &utc);
  // The format gives 20 characters for a four digit year, and the terminating zero makes 21, so 32
  // leaves room.
  char text[32] = {};
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

// Takes exactly one positional. A number above INT64_MAX is cut to that limit, since the plain
// cast would make it negative; it then goes to the ledger like any other id and is looked up
// there.
int64_t ParseId(const ParsedArgs& args) {
  args.ExpectPositionals(1, "ID");
  const uint64_t id = ParseUInt64(args.positionals[0], "ID");
  return static_cast<int64_t>(std::min<uint64_t>(id, INT64_MAX));
}

// Month is the default for the summary and the export alike. Any other word is a usage error and
// not a refusal, because it is the command line that is wrong.
SummaryPeriod ParsePeriod(const ParsedArgs& args) {
  const std::string by = args.Get("--by").value_or("month");
  if (by == "month") return SummaryPeriod::Month;
  if (by == "year") return SummaryPeriod::Year;
  throw UsageError("--by takes month or year, not '" + by + "'");
}

// A missing value becomes null and not an empty text or 0. For a prize this matters: null means
// the amount is unknown, while 0 means the draw was judged and did not win.
Json OrNull(const std::optional<std::string>& text) { return text ? Json(*text) : Json(nullptr); }
Json OrNull(const std::optional<int64_t>& yen) { return yen ? Json(*yen) : Json(nullptr); }

std::string Yen(int64_t yen) { return FormatAmount(yen) + " yen"; }

// Adds one blank after the column whatever the length of the text, so an entry that is too long
// still does not touch the next one. A column of width 5 therefore takes 6 characters, which the
// headings must allow for.
std::string Padded(std::string text, size_t width) {
  if (text.size() < width) text.resize(width, ' ');
  return text + " ";
}

// The last draw is included, hence the - 1: first draw 100 with 5 draws gives "100-104". A single
// draw is printed without a range.
std::string DrawRange(const LedgerEntry& e) {
  // Wide: an entry built elsewhere may reach the int's end.
  return e.draws == 1 ? std::to_string(e.firstDraw)
                      : std::to_string(e.firstDraw) + "-" +
                            std::to_string(int64_t{e.firstDraw} + e.draws - 1);
}

/// One line per judged draw ("entry 1  draw 1034  122  won 30,000 yen"), as judge prints them.
std::string JudgedLines(const std::vector<JudgedDraw>& judged) {
  std::string text;
  for (const JudgedDraw& d : judged) {
    // The order of the tests matters: won is empty when the prize is unknown, and it may be read
    // only after that case is ruled out. An amount above 0 is a win and 0 is a loss.
    text += "entry " + std::to_string(d.entryId) + "  draw " + std::to_string(d.draw) + "  " +
            d.winningNumber + "  " +
            (!d.won       ? "prize unknown"
             : *d.won > 0 ? "won " + Yen(*d.won)
                          : "no win") +
            "\n";
  }
  return text;
}

Json JudgedJson(const std::vector<JudgedDraw>& judged) {
  Json list = Json::array();
  for (const JudgedDraw& d : judged) {
    // The draw is written as a string, as the other JSON outputs of these commands do, so scripts
    // can compare it between them. A won of null stands for the unknown prize.
    list.push_back({{"id", d.entryId},
                    {"draw", std::to_string(d.draw)},
                    {"winningNumber", d.winningNumber},
                    {"won", OrNull(d.won)}});
  }
  return list;
}

/// The notice of each win in `report` (the entry looked up among `entries`) and, once per draw,
/// what to do about a prize not stored.
struct JudgeNotes {
  std::vector<std::string> notices;
  // A set, because several entries may cover the same draw: three entries on draw 100 still give
  // one piece of advice. It also puts the advice in order of draw.
  std::set<int> unpriced;
};
// The entries should be those read after judging, as both callers do. Wins give the notices and
// the whole judged list gives the unpriced draws, since a draw without a known amount has nothing
// to announce yet.
JudgeNotes NotesOf(const LedgerJudgeReport& report, const std::vector<LedgerEntry>& entries) {
  JudgeNotes notes;
  for (const JudgedDraw& win : report.Wins()) {
    // A win whose entry is not in the list is passed over and gets no notice; its judged line is
    // printed from the report and does not depend on this lookup.
    const auto entry = std::find_if(entries.begin(), entries.end(),
                                    [&](const LedgerEntry& e) { return e.id == win.entryId; });
    if (entry != entries.end()) notes.notices.push_back(WinNotice(*entry, win));
  }
  for (const JudgedDraw& d : report.judged) {
    if (!d.won) notes.unpriced.insert(d.draw);
  }
  return notes;
}

constexpr OptionDef kAddOptions[] = {{"--draw", true, false, ValueType::Int32},
                                     {"--draws", true, false, ValueType::Int32},
                                     {"--units", true, false, ValueType::Int32},
                                     {"--date", true},
                                     {"--note", true},
                                     {"--json", false}};

// The steps fall in two halves around ledger.Add. What can refuse the purchase comes before it,
// and what only informs the player comes after it and is caught where it may fail.
void Add(const ParsedArgs& args, const Context& context) {
  args.ExpectPositionals(1, "FILE.plm");
  LedgerList list = ActiveLedgerList(LoadDocument(args.positionals[0]));
  // The units come with the document's list, and the option replaces them only when it was given.
  if (const auto units = args.Get("--units")) list.units = ParseInt32(*units, "--units");
  const int draw = ParseInt32(args.Required("--draw"), "--draw");
  const int draws = args.Get("--draws") ? ParseInt32(*args.Get("--draws"), "--draws") : 1;
  const std::string day = args.Get("--date").value_or(Today());
  // The draws to judge the entry against at once; without a readable database it stays
  // pending, for ledger judge to report.
  std::map<int, std::string> winning;
  // Unlike Seal, this command can do without the draw database, so any failure to load it is
  // swallowed. An empty map means there is nothing to judge against and the purchase is still
  // recorded.
  try {
    winning = WinningNumbersByDraw(LoadDrawDatabase(context));
  } catch (const std::exception&) {
    winning.clear();
  }
  // The store is opened for writing only after the document and the numbers on the command line
  // have been read, so a mistake in them does not touch the store.
  Store store(context.storePath);
  Ledger ledger(store);
  const int64_t id = ledger.Add(list, draw, draws, day, args.Get("--note").value_or(""));
  // Recorded: from here on nothing may make the command look failed, or a retry records the
  // purchase twice. The receipt is the entry just written, priced from what was written.
  LedgerEntry written;
  // Only the list and the number of draws are filled in, as the cost is worked out from them. At
  // the help's 200 yen a unit a draw, 3 patterns with 2 units each over 5 draws cost 3 x 2 x 5 x
  // 200 = 6,000 yen. Nothing is read back, so no read can fail at this point.
  written.list = list;
  written.draws = draws;
  const int64_t cost = written.Cost();
  // Warned, never refused: the player decides what to spend.
  try {
    // The entries are read after the purchase was added, so the sum compared with the budget
    // includes it. The day passed is the day of buying, which need not be today when --date was
    // given.
    if (const auto over = OverBudgetWarning(ledger.Entries(), ledger.MonthlyBudget(), day)) {
      PrintError("plimora-cli: " + *over);
    }
  } catch (const std::exception& e) {
    PrintError("plimora-cli: " + FillMessage(m::kBudgetNotCheckedFmt, {std::to_string(id)}) + "\n" +
               e.what());
  }
  // The warnings go to standard error, so the id on standard output stays easy for a script to
  // pick up.
  if (const std::optional<std::string> repeats = RepeatsWarning(list, draws)) {
    PrintError("plimora-cli: " + *repeats);
  }
  // Draws already in the database are judged now, not left pending until ledger judge.
  LedgerJudgeReport report;
  JudgeNotes notes;
  try {
    // Only the new entry is judged; older pending entries wait for ledger judge. The entries are
    // read again only when something was judged, because they serve the notices alone.
    report = ledger.JudgeEntry(id, winning);
    if (!report.judged.empty()) notes = NotesOf(report, ledger.Entries());
  } catch (const std::exception& e) {
    PrintError("plimora-cli: " + FillMessage(m::kNotJudgedYetFmt, {std::to_string(id)}) + "\n" +
               e.what());
  }
  if (args.Has("--json")) {
    // Judged and notices are empty lists when no draw could be judged, so the keys are there in
    // every case.
    PrintJson({{"id", id},
               {"cost", cost},
               {"judged", JudgedJson(report.judged)},
               {"notices", notes.notices}});
  } else {
    // The id stays the first line, alone, for scripts that read it.
    std::string text = std::to_string(id) + "\n" + JudgedLines(report.judged);
    for (const std::string& notice : notes.notices) text += notice + "\n";
    PrintText(text);
  }
  // Printed for the text and the JSON form alike, after the main output, once for each draw.
  for (const int unknown : notes.unpriced) PrintError(PrizeUnknownAdvice(unknown));
}

constexpr OptionDef kJsonOnly[] = {{"--json", false}};
constexpr OptionDef kListOptions[] = {{"--long", false}, {"--json", false}};

/// Whether the entry's earliest unclaimed win can no longer be claimed on `today`.
bool DeadlinePassed(const LedgerEntry& e, const std::string& today) {
  // Comparing the texts works as a comparison of days because year, month and day stand in that
  // order with fixed widths. The test is strict, so a win can still be claimed on the deadline
  // itself. Without a deadline nothing counts as passed.
  const std::optional<std::string> deadline = e.UnclaimedDeadline();
  return e.HasUnclaimedWin() && deadline && *deadline < today;
}

Json EntryJson(const LedgerEntry& e, const std::string& today) {
  // The bet type indexes a table of names with at(), which throws on a value outside it instead of
  // reading past the end. Mini patterns are held in a field of their own, so the type also decides
  // which list is written.
  return {{"id", e.id},
          {"kind", e.kind == EntryKind::Forecast ? "forecast" : "purchase"},
          {"bought", e.bought},
          {"firstDraw", std::to_string(e.firstDraw)},
          {"draws", e.draws},
          {"bet", kBetTypeNames.at(static_cast<size_t>(e.list.betType))},
          {"patterns", e.list.betType == BET_MINI ? PatternKeys(e.list.miniPatterns)
                                                  : PatternKeys(e.list.patterns)},
          {"units", e.list.units},
          {"cost", e.Cost()},
          {"state", EntryStateKey(e.State())},
          {"won", e.Won()},
          {"unclaimed", e.Unclaimed()},
          {"deadline", OrNull(e.UnclaimedDeadline())},
          {"expired", DeadlinePassed(e, today)},
          {"note", e.note}};
}

void List(const ParsedArgs& args, const Context& context) {
  args.ExpectPositionals(0, "");
  const std::vector<LedgerEntry> entries = ReadEntries(context);
  // Read once for the whole listing, so every entry is measured against the same day even if
  // midnight passes while it runs.
  const std::string today = Today();
  if (args.Has("--json")) {
    Json list = Json::array();
    for (const LedgerEntry& e : entries) list.push_back(EntryJson(e, today));
    PrintJson({{"entries", list}});
    return;
  }
  // Each heading is one character wider than the width given to Padded below, for the blank that
  // Padded adds: "id" takes 6 places for a width of 5. Change the two together.
  std::string text =
      "id    bought      draws        bet       units  cost        state          "
      "won          deadline\n";
  for (const LedgerEntry& e : entries) {
    const bool forecast = e.kind == EntryKind::Forecast;
    // A forecast was not bought, so the cost column shows the word instead of an amount. The last
    // column is empty unless a win is still unclaimed, and "?" stands for an unclaimed win whose
    // deadline is not known.
    text += Padded(std::to_string(e.id), 5) + Padded(e.bought, 11) + Padded(DrawRange(e), 12) +
            Padded(kBetTypeNames.at(static_cast<size_t>(e.list.betType)), 9) +
            Padded(std::to_string(e.list.units), 6) +
            Padded(forecast ? "forecast" : FormatAmount(e.Cost()), 11) +
            Padded(EntryStateKey(e.State()), 14) + Padded(FormatAmount(e.Won()), 12) +
            (e.HasUnclaimedWin() ? e.UnclaimedDeadline().value_or("?") +
                                       (DeadlinePassed(e, today) ? " expired" : " unclaimed")
                                 : "") +
            "\n";
    // This option affects the text only; JSON carries the patterns and the note of every entry in
    // any case. An empty note gets no line.
    if (args.Has("--long")) {
      text += "      patterns " + PatternKeysText(e.list) + "\n";
      if (!e.note.empty()) text += "      note     " + e.note + "\n";
    }
  }
  PrintText(text);
}

constexpr OptionDef kJudgeOptions[] = {{"--payouts", true}, {"--json", false}};

void Judge(const ParsedArgs& args, const Context& context) {
  args.ExpectPositionals(0, "");
  std::optional<PayoutTable> payouts;
  if (const auto file = args.Get("--payouts")) {
    // The file is read before the store is opened, so a bad CSV stops the command with nothing
    // judged. CsvError is turned into a refusal here because Guarded handles only LedgerError.
    try {
      payouts = ReadPayoutsCsvFile(*file);
    } catch (const CsvError& e) {
      throw Refusal(e.what());
    }
  }
  const DrawDatabase db = LoadDrawDatabase(context);
  NoteEmptyDatabase(db);
  LedgerJudgeReport report;
  // The lines that tell each new win (the draw, the bet, the numbers that hit and the yen),
  // and the draws newly judged whose prize is not stored, each once.
  JudgeNotes notes;
  // Without a store the report stays empty and the command still succeeds, printing "judged 0
  // draws, 0 new wins". Opening the store for writing without this check could create one just to
  // find it empty.
  if (StoreExists(context)) {  // without a store there is nothing to judge
    Store store(context.storePath);
    Ledger ledger(store);
    // The prizes come from the file when one was given and otherwise from the store; the winning
    // numbers come from the draw database in both cases.
    report = payouts ? ledger.Judge(WinningNumbersByDraw(db), *payouts)
                     : ledger.Judge(WinningNumbersByDraw(db));
    // Read after Judge, so the notices are built from the entries as they stand with the new
    // results.
    notes = NotesOf(report, ledger.Entries());
  }
  if (args.Has("--json")) {
    // The JSON form ends here without the advice about missing prizes; the draws concerned can be
    // found by their won of null.
    PrintJson({{"judged", JudgedJson(report.judged)},
               {"wins", report.Wins().size()},
               {"notices", notes.notices}});
    return;
  }
  std::string text = JudgedLines(report.judged);
  text += "judged " + std::to_string(report.judged.size()) + " draws, " +
          std::to_string(report.Wins().size()) + " new wins\n";
  for (const std::string& notice : notes.notices) text += notice + "\n";
  PrintText(text);
  for (const int draw : notes.unpriced) PrintError(PrizeUnknownAdvice(draw));
}

constexpr OptionDef kSummaryOptions[] = {{"--by", true}, {"--json", false}};

// A rate that does not exist is kept apart from a rate of zero: null in JSON and "-" in the text.
// A rate of 0.5 prints as 50.0%.
Json RateJson(const std::optional<double>& rate) { return rate ? Json(*rate) : Json(nullptr); }
std::string RateText(const std::optional<double>& rate) {
  return rate ? Fixed(*rate * 100, 1) + "%" : "-";
}

void Summary(const ParsedArgs& args, const Context& context) {
  args.ExpectPositionals(0, "");
  // These start values are the result when there is no store: no entries and a budget of 0, from
  // which the same code below prints an empty summary.
  std::vector<LedgerEntry> entries;
  int64_t monthly = 0;
  if (StoreExists(context)) {
    Store store(context.storePath, StoreAccess::ReadOnly);
    Ledger ledger(store);
    entries = ledger.Entries();
    monthly = ledger.MonthlyBudget();
  }
  const LedgerSummary s = Summarise(entries, ParsePeriod(args));
  const std::string today = Today();
  // Today picks the month, so the budget line covers the current month whatever --by says. An
  // empty result means there is no budget to report, and the text then leaves the line out.
  const std::optional<MonthBudget> budget = BudgetOfMonth(entries, monthly, today);
  if (args.Has("--json")) {
    Json unclaimed = Json::array();
    for (const UnclaimedWin& u : s.unclaimed) {
      unclaimed.push_back({{"id", u.id},
                           {"draw", std::to_string(u.draw)},
                           {"won", u.won},
                           {"deadline", OrNull(u.deadline)}});
    }
    Json periods = Json::array();
    for (const PeriodTotals& p : s.periods) {
      periods.push_back({{"period", p.period},
                         {"spent", p.spent},
                         {"won", p.won},
                         {"returnRate", RateJson(p.ReturnRate())}});
    }
    // The budget is either a whole object or null, so a script needs a single test before it reads
    // the four fields.
    PrintJson({{"entries", s.entries},
               {"spent", s.spent},
               {"won", s.won},
               {"net", s.net},
               {"returnRate", RateJson(s.returnRate)},
               {"pending", s.pending},
               {"budget", budget ? Json{{"month", budget->month},
                                        {"monthly", budget->budget},
                                        {"spent", budget->spent},
                                        {"left", budget->left}}
                                 : Json(nullptr)},
               {"unclaimed", unclaimed},
               {"periods", periods}});
    return;
  }
  std::string text = "entries      " + std::to_string(s.entries) + "\nspent        " +
                     Yen(s.spent) + "\nwon          " + Yen(s.won) + "\nnet          " +
                     Yen(s.net) + "\nreturn rate  " +
                     (s.returnRate ? RateText(s.returnRate) + " (judged entries)" : "-") +
                     "\npending      " + std::to_string(s.pending) + "\n";
  if (budget) {
    // A negative amount left means the budget was passed. The sign is turned for display, so -500
    // reads "over by 500 yen"; exactly 0 still reads as left.
    text += "budget       " + budget->month + ": " + Yen(budget->budget) + ", spent " +
            Yen(budget->spent) + ", " +
            (budget->left >= 0 ? "left " + Yen(budget->left) : "over by " + Yen(-budget->left)) +
            "\n";
  }
  for (const UnclaimedWin& u : s.unclaimed) {
    text += "unclaimed    entry " + std::to_string(u.id) + " draw " + std::to_string(u.draw) +
            ": " + Yen(u.won);
    // Follows the rule of DeadlinePassed: the day of the deadline itself is not expired. A win
    // without a known deadline is listed without this part.
    if (u.deadline) text += ", claim by " + *u.deadline + (*u.deadline < today ? " (expired)" : "");
    text += "\n";
  }
  for (const PeriodTotals& p : s.periods) {
    text += Padded(p.period, 12) + "spent " + Yen(p.spent) + ", won " + Yen(p.won) +
            ", return rate " + RateText(p.ReturnRate()) + "\n";
  }
  PrintText(text);
}

/// Claim or remove: an entry of a store that does not exist is not there either.
template <void (Ledger::*Change)(int64_t)>
void ChangeEntry(const ParsedArgs& args, const Context& context, const char* done) {
  const int64_t id = ParseId(args);
  if (!StoreExists(context)) {
    // Thrown as LedgerError with the message for an unknown entry, and Guarded makes a refusal of
    // it. It must come before the Store below, which is opened for writing and could otherwise
    // create a store for an entry that cannot exist.
    throw LedgerError(FillMessage(m::kNoEntryFmt, {std::to_string(id)}));
  }
  Store store(context.storePath);
  Ledger ledger(store);
  (ledger.*Change)(id);
  // Reached only when the change did not throw, so the message appears only for a change that was
  // made.
  PrintText(std::string(done) + " entry " + std::to_string(id) + "\n");
}

// The name passed on is a pointer to the member function of Ledger, fixed at compile time; this
// wrapper gives it the signature that Guarded takes.
void Claim(const ParsedArgs& args, const Context& context) {
  ChangeEntry<&Ledger::Claim>(args, context, "claimed");
}
void Remove(const ParsedArgs& args, const Context& context) {
  ChangeEntry<&Ledger::Remove>(args, context, "removed");
}

// The amount has no value type here, unlike the Int32 options of the other commands; the body
// parses it as a 64 bit unsigned number.
constexpr OptionDef kBudgetOptions[] = {{"--monthly", true}, {"--json", false}};

void Budget(const ParsedArgs& args, const Context& context) {
  args.ExpectPositionals(0, "");
  // A budget of 0 means none, so a missing store and a budget that was switched off print the same
  // line.
  int64_t budget = 0;
  if (const auto monthly = args.Get("--monthly")) {
    const uint64_t yen = ParseUInt64(*monthly, "--monthly");
    // Checked before the cast, since an amount above INT64_MAX would come out negative. Parsing as
    // unsigned leaves no negative amount to deal with.
    if (yen > static_cast<uint64_t>(INT64_MAX)) throw LedgerError(m::kBadBudget);
    budget = static_cast<int64_t>(yen);
    // Only setting a budget opens the store for writing. The branch that prints it opens an
    // existing store read only and skips a missing one.
    Store store(context.storePath);
    Ledger(store).SetMonthlyBudget(budget);
  } else if (StoreExists(context)) {
    Store store(context.storePath, StoreAccess::ReadOnly);
    budget = Ledger(store).MonthlyBudget();
  }
  if (args.Has("--json")) {
    PrintJson({{"monthly", budget}});
  } else {
    PrintText("monthly budget  " + (budget > 0 ? Yen(budget) : std::string("none")) + "\n");
  }
}

constexpr OptionDef kSealOptions[] = {{"--draw", true, false, ValueType::Int32}, {"--json", false}};

// The check against the draw database comes before the store is opened, so a refused forecast
// leaves no trace. A database that cannot be loaded ends the command here, where Add would carry
// on without it.
void Seal(const ParsedArgs& args, const Context& context) {
  args.ExpectPositionals(1, "FILE.plm");
  const LedgerList list = ActiveLedgerList(LoadDocument(args.positionals[0]));
  const int draw = ParseInt32(args.Required("--draw"), "--draw");
  // A forecast is worth something only when written down before the draw: without draws to
  // look at, that cannot be known.
  CheckSealable(draw, WinningNumbersByDraw(LoadDrawDatabase(context)), context.databasePath)
      .ValueOrThrow();
  Store store(context.storePath);
  Ledger ledger(store);
  // The time is taken at the moment of sealing, after the document was read and the draw was
  // checked.
  const int64_t id = ledger.Seal(list, draw, NowUtc());
  // The receipt is this entry, whatever another program sealed meanwhile.
  LedgerEntry e;
  std::vector<LedgerEntry> entries = ledger.Entries();
  for (LedgerEntry& entry : entries) {
    // Searched by id, since the last entry of the list could belong to a seal made by another
    // program in between. The fields printed are those stored, not values worked out again here.
    if (entry.id == id) e = entry;
  }
  // Forecasts and rules share one chain, so the head can be found only from both lists together.
  // It is the last seal's hash and may therefore differ from the hash of this entry when something
  // was sealed after it.
  const std::string head = ChainHead(entries, SealedRules(store));
  if (args.Has("--json")) {
    PrintJson({{"id", id},
               {"draw", std::to_string(draw)},
               {"sealedAt", e.sealedAt},
               {"previousHash", e.previousHash},
               {"hash", e.hash},
               {"head", head}});
  } else {
    // The head to keep elsewhere: only a head given to someone makes the seal prove anything.
    PrintText(std::to_string(id) + "\nsealed " + e.sealedAt + " for draw " + std::to_string(draw) +
              "\nhash " + e.hash + "\nhead " + head + "\n");
  }
}

// The macro is the one the audit command uses, which keeps the conditions accepted by the two
// commands the same.
constexpr OptionDef kSealRuleOptions[] = {{"--json", false}, PLIMORA_CONDITION_OPTIONS};

// The conditions are parsed before the store is opened, so a mistake in them leaves the store
// alone. No draw database is needed: a rule names no draw, and the audit later picks the draws by
// their dates.
void SealRuleCommand(const ParsedArgs& args, const Context& context) {
  args.ExpectPositionals(0, "");
  const Conditions conditions = ParseConditions(args);
  Store store(context.storePath);
  const int64_t id = SealRule(store, conditions, NowUtc());
  // The receipt is this rule, whatever another program sealed meanwhile.
  const std::vector<SealedRule> rules = SealedRules(store);
  SealedRule rule;
  for (const SealedRule& r : rules) {
    // The conditions printed are those stored with the rule, in the form that entered the hash,
    // and not the words typed on the command line.
    if (r.id == id) rule = r;
  }
  const std::string head = ChainHead(Ledger(store).Entries(), rules);
  if (args.Has("--json")) {
    PrintJson({{"id", id},
               {"conditions", rule.conditions},
               {"sealedAt", rule.sealedAt},
               {"previousHash", rule.previousHash},
               {"hash", rule.hash},
               {"head", head}});
  } else {
    PrintText(std::to_string(id) + "\nsealed " + rule.sealedAt + " rule " + rule.conditions +
              "\nhash " + rule.hash + "\nhead " + head + "\n");
  }
}

constexpr OptionDef kVerifyOptions[] = {{"--head", true}, {"--json", false}};

// Everything is collected first and refused at the end, so one run reports a broken chain, a
// changed result and a missing head together.
void Verify(const ParsedArgs& args, const Context& context) {
  args.ExpectPositionals(0, "");
  ChainCheck check;
  std::vector<LedgerEntry> entries;
  std::vector<SealedRule> rules;
  // Without a store both lists stay empty and check keeps its initial values, so the rest of the
  // function needs no separate path.
  if (StoreExists(context)) {
    Store store(context.storePath, StoreAccess::ReadOnly);
    Ledger ledger(store);
    // The winning numbers are passed in because the hashes cover only what was sealed. A result
    // stored later that disagrees with the draw database is reported on its own, as the first
    // mismatch.
    check = ledger.Verify(WinningNumbersByDraw(LoadDrawDatabase(context)));
    entries = ledger.Entries();
    rules = SealedRules(store);
  }
  const std::optional<ResultMismatch>& mismatch = check.firstMismatch;
  const std::string head = ChainHead(entries, rules);
  std::optional<std::string> headProblem;
  // Stays empty in two cases: no --head was given, or the kept hash was found. Only the JSON
  // output tells them apart, with null for the first and true for the second.
  if (const auto kept = args.Get("--head")) headProblem = KeptHeadProblem(entries, rules, *kept);
  if (args.Has("--json")) {
    // The JSON is printed even when the check fails, and the refusal below is thrown after it, so
    // a script gets the details as well as the failing exit code. The text form prints only on
    // full success and leaves the rest to the refusal.
    PrintJson(
        {{"intact", check.intact},
         {"forecasts", check.forecasts},
         {"rules", check.rules},
         {"firstBroken", check.firstBroken ? Json(*check.firstBroken) : Json(nullptr)},
         {"firstBrokenRule", check.firstBrokenRule ? Json(*check.firstBrokenRule) : Json(nullptr)},
         {"firstMismatch", mismatch ? Json(mismatch->id) : Json(nullptr)},
         {"head", head.empty() ? Json(nullptr) : Json(head)},
         {"headFound", args.Has("--head") ? Json(!headProblem) : Json(nullptr)}});
  } else if (check.intact && !mismatch && !headProblem) {
    PrintText("intact  " + std::to_string(check.forecasts) + " sealed forecasts" +
              (check.rules > 0 ? ", " + std::to_string(check.rules) + " sealed rules" : "") + "\n" +
              (head.empty() ? "" : "head    " + head + "\n"));
  }
  std::string refusal;
  // At most one break of the chain is named, a forecast before a rule. The two problems that
  // follow are independent of it and are added on lines of their own.
  if (check.firstBroken) {
    refusal = FillMessage(m::kChainBrokenFmt, {std::to_string(*check.firstBroken)});
  } else if (check.firstBrokenRule) {
    refusal = FillMessage(m::kRuleChainBrokenFmt, {std::to_string(*check.firstBrokenRule)});
  }
  if (mismatch) {
    if (!refusal.empty()) refusal += "\n";
    refusal += FillMessage(
        m::kResultMismatchFmt,
        {std::to_string(mismatch->id), std::to_string(mismatch->draw), mismatch->winningNumber});
  }
  if (headProblem) {
    if (!refusal.empty()) refusal += "\n";
    refusal += *headProblem;
  }
  // Thrown last, when all output is done. An empty text means no problem was found and the command
  // ends normally.
  if (!refusal.empty()) throw Refusal(refusal);
}

void Forecasts(const ParsedArgs& args, const Context& context) {
  args.ExpectPositionals(0, "");
  // Works from the stored entries alone and does not load the draw database, so a forecast stays
  // pending until ledger judge or another judging step has stored its result.
  const ForecastReport report = JudgeForecasts(ReadEntries(context));
  if (args.Has("--json")) {
    Json forecasts = Json::array();
    for (const ForecastResult& f : report.forecasts) {
      // While the winning number is missing, hit is null rather than false, so a pending forecast
      // is not mistaken for a miss.
      forecasts.push_back({{"id", f.id},
                           {"draw", std::to_string(f.draw)},
                           {"bet", kBetTypeNames.at(static_cast<size_t>(f.betType))},
                           {"patterns", f.patterns},
                           {"winningNumber", OrNull(f.winningNumber)},
                           {"hit", f.winningNumber ? Json(f.hit) : Json(nullptr)},
                           {"chance", f.chance}});
    }
    PrintJson({{"forecasts", forecasts},
               {"judged", report.judged},
               {"hits", report.hits},
               {"expectedHits", report.expectedHits},
               {"pValue", report.pValue ? Json(*report.pValue) : Json(nullptr)}});
    return;
  }
  std::string text = "id    draw    bet       bets  result   chance\n";
  for (const ForecastResult& f : report.forecasts) {
    // The winning number is tested first, because hit says nothing before the draw is known.
    const std::string result = !f.winningNumber ? "pending" : f.hit ? "hit" : "miss";
    // The chance is a fraction of one: a list that covers 6 of the 1,000 numbers has 0.006 and
    // prints as 0.60%. The mini bet is measured over 100 endings instead.
    text += Padded(std::to_string(f.id), 5) + Padded(std::to_string(f.draw), 7) +
            Padded(kBetTypeNames.at(static_cast<size_t>(f.betType)), 9) +
            Padded(std::to_string(f.patterns), 5) + Padded(result, 8) + Fixed(f.chance * 100, 2) +
            "%\n";
  }
  // The expected hits get four decimals, as single chances are small and their sum would often
  // round to nothing. The p-value is "-" when the report has none.
  text += "judged          " + std::to_string(report.judged) + "\nhits            " +
          std::to_string(report.hits) + "\nexpected hits   " + Fixed(report.expectedHits, 4) +
          "\np-value         " + (report.pValue ? PValueText(*report.pValue) : "-") + "\n";
  PrintText(text);
}

constexpr OptionDef kExportOptions[] = {{"--by", true}};

// Period, entries and totals are all worked out before the output path is checked and written, so
// a failure in any of them leaves an existing file as it was.
void Export(const ParsedArgs& args, const Context& context) {
  args.ExpectPositionals(1, "FILE.csv|FILE.xlsx");
  const std::string& path = args.positionals[0];
  const SummaryPeriod by = ParsePeriod(args);
  const std::vector<LedgerEntry> entries = ReadEntries(context);
  const std::vector<PeriodTotals> periods = Summarise(entries, by).periods;
  CheckOutput(path);
  // The ending chooses the format. Every name not matched below is written as CSV, and so is "-",
  // which has no extension.
  const std::string extension = std::filesystem::path(path).extension().string();
  const bool toFile = path != "-";
  if (extension == ".xlsx" || extension == ".XLSX") {
    std::vector<std::string> shortened;
    // The workbook writer fills shortened with a notice for each text it had to cut. They go to
    // standard error once the file is written, so the player learns that the copy is not complete.
    WriteFileAtomic(path, LedgerXlsx(entries, periods, by, &shortened));
    for (const std::string& notice : shortened) PrintError("plimora-cli: " + notice);
  } else {
    // What counts here is whether --by was given, not its value: without it the CSV holds the
    // entries, although the period still defaults to month. A CSV has room for one table, while
    // the workbook takes both.
    const std::string csv = args.Has("--by") ? PeriodTotalsCsv(periods) : LedgerEntriesCsv(entries);
    // A file is for a spreadsheet, which needs the mark to read UTF-8; a pipe is for a script.
    WriteFileAtomic(path, toFile ? WithByteOrderMark(csv) : csv);
  }
  // With "-" the CSV itself goes to standard output, and a closing message would end up inside the
  // data.
  if (toFile) {
    // The message must name what was written: periods only for a CSV with --by. A workbook is
    // counted by its entries even when --by was given, as that option only sets the period of its
    // totals.
    const bool totals = args.Has("--by") && extension != ".xlsx" && extension != ".XLSX";
    PrintText("exported " +
              (totals ? std::to_string(periods.size()) + " periods"
                      : std::to_string(entries.size()) + " entries") +
              " to " + path + "\n");
  }
}

// The refusals come first: standard output as a target, then a store that does not exist, then a
// path that CheckOutput does not accept for a store. The target is not touched until all three
// have passed.
void Backup(const ParsedArgs& args, const Context& context) {
  args.ExpectPositionals(1, "FILE");
  const std::string& target = args.positionals[0];
  if (target == "-") throw UsageError("ledger backup writes a file, not standard output");
  if (!StoreExists(context)) {
    throw Refusal(FillMessage(m::kNoStoreToBackUpFmt, {context.storePath}));
  }
  CheckOutput(target, OutputKind::Store);
  // The store is a temporary opened read only, so it is closed again at the end of this statement,
  // before success is reported.
  Store(context.storePath, StoreAccess::ReadOnly).Backup(target);
  PrintText("backed up " + context.storePath + " to " + target + "\n");
}

// Every function is wrapped in Guarded, and a new command needs the same, or the ledger's refusals
// would reach the caller as a bare LedgerError. Commands without options of their own carry an
// empty list. The help states limits and JSON fields as plain text, so it has to be changed along
// with the code.
constexpr Command kCommands[] = {
    {"add", "record buying a document's list for one or more draws",
     "usage: plimora-cli ledger add FILE.plm --draw N [--draws K] [--units U]\n"
     "                              [--date YYYY-MM-DD] [--note TEXT] [--json] [--store FILE]\n"
     "\n"
     "Records buying the document's active list (its bet type and patterns; --units U units\n"
     "per pattern, 1-10, default the mark sheet's units when the document prints them, else\n"
     "1) for draws N to N+K-1 (K 1-20, default 1), bought on --date (default today). Costs 200\n"
     "yen a unit a draw. A date after draw N's date (when the store holds it) is refused.\n"
     "Prints the entry's id; the draws already in the database are judged at once and\n"
     "printed as ledger judge prints them. --json: {\"id\":n,\"cost\":n,\"judged\":[...],\n"
     "\"notices\":[...]}. Spending past the monthly budget, and a list that buys one bet twice\n"
     "(a box list without K削減: every order of a combination is the same bet), are warned\n"
     "about on standard error, never refused.\n",
     kAddOptions, Guarded<Add>},
    {"list", "every entry with its state, winnings and claim deadline",
     "usage: plimora-cli ledger list [--long] [--json]\n"
     "\n"
     "Every entry: id, bought, draws, bet, units, cost, state (pending, prize unknown, judged),\n"
     "won and the deadline of an unclaimed win (\"expired\" once it has passed). --long adds\n"
     "each entry's patterns and note on lines of their own.\n",
     kListOptions, Guarded<List>},
    {"judge", "judge the entries whose draws are in the database",
     "usage: plimora-cli ledger judge [--payouts FILE.csv] [--json] [--db FILE] [--store FILE]\n"
     "\n"
     "Judges every draw of every entry that the database holds and that is not judged yet, as\n"
     "the workbench judges (each unit wins the prize per unit of its kind at that draw), and\n"
     "prices the wins whose prizes have been stored since. Prizes come from the store, or from\n"
     "--payouts FILE.csv. Prints what changed.\n",
     kJudgeOptions, Guarded<Judge>},
    {"summary", "spent, won, net, return rate, unclaimed wins, totals by period",
     "usage: plimora-cli ledger summary [--by month|year] [--json]\n"
     "\n"
     "The purchases' totals: spent (every entry), won, net (won - spent), return rate (won /\n"
     "spent of the judged entries), the entries pending, this month's budget with what was\n"
     "spent and what is left (when a budget is set), the unclaimed wins with their\n"
     "deadlines, and the totals per month (default) or year bought, each with its return rate\n"
     "counted as the total's.\n",
     kSummaryOptions, Guarded<Summary>},
    {"claim",
     "mark an entry's wins as collected",
     "usage: plimora-cli ledger claim ID\n\nMarks the wins of entry ID judged so far as "
     "collected.\n",
     {},
     Guarded<Claim>},
    {"remove",
     "remove a purchase",
     "usage: plimora-cli ledger remove ID\n\nRemoves entry ID (a sealed forecast cannot be "
     "removed).\n",
     {},
     Guarded<Remove>},
    {"budget", "the monthly budget",
     "usage: plimora-cli ledger budget [--monthly YEN] [--json]\n"
     "\n"
     "Sets the monthly budget (0: none), or prints it without --monthly.\n",
     kBudgetOptions, Guarded<Budget>},
    {"seal", "seal a document's list as a forecast for a future draw",
     "usage: plimora-cli ledger seal FILE.plm --draw N [--json]\n"
     "\n"
     "Seals the document's active list as a forecast for draw N, with the time (UTC) and a\n"
     "SHA-256 hash over its content and the previous forecast's hash. Refused when draw N is\n"
     "already in the database.\n",
     kSealOptions, Guarded<Seal>},
    {"seal-rule", "seal a condition set in the chain, to test it on later draws",
     "usage: plimora-cli ledger seal-rule [CONDITIONS] [--json] [--store FILE]\n"
     "\n"
     "Seals the condition set (the CONDITIONS audit takes) in the chain of sealed forecasts,\n"
     "with the time (UTC) and a SHA-256 hash over the conditions, the time and the previous\n"
     "seal's hash. Prints the rule's id, the time, the conditions, the hash and the chain's\n"
     "head, or {\"id\",\"conditions\",\"sealedAt\",\"previousHash\",\"hash\",\"head\"}. Then\n"
     "audit --sealed ID counts only the draws after the seal: an honest test of the rule.\n"
     "Refused when no condition narrows anything or no number meets them.\n"
     PLIMORA_CONDITIONS_HELP,
     kSealRuleOptions, Guarded<SealRuleCommand>},
    {"verify", "recompute the chain of sealed forecasts and rules",
     "usage: plimora-cli ledger verify [--head HASH] [--json]\n"
     "\n"
     "Recomputes the hash of every sealed forecast and sealed rule. Exit 0 when the chain is\n"
     "intact (prints its head, the last seal's hash); exit 1 naming the first forecast or rule\n"
     "whose content or order changed. --head HASH, a head kept elsewhere, must still be some\n"
     "seal's hash: exit 1 when it was removed or sealed again. JSON {\"intact\",\"forecasts\",\n"
     "\"rules\",\"firstBroken\",\"firstBrokenRule\",\"firstMismatch\",\"head\",\"headFound\"}.\n",
     kVerifyOptions, Guarded<Verify>},
    {"forecasts", "the sealed forecasts judged beside chance",
     "usage: plimora-cli ledger forecasts [--json]\n"
     "\n"
     "Each sealed forecast, judged when its draw is known (run ledger judge first), beside its\n"
     "own list's chance in a fair draw (the share of the 1,000 numbers it covers; mini: of the\n"
     "100 endings); the hits, the hits expected by chance (the sum of the chances) and the\n"
     "exact one-sided p-value (Poisson-binomial over those chances).\n",
     kJsonOnly, Guarded<Forecasts>},
    {"export", "the ledger for a spreadsheet (CSV or .xlsx)",
     "usage: plimora-cli ledger export FILE.csv|FILE.xlsx [--by month|year]\n"
     "\n"
     "FILE.xlsx: a workbook with the entries (days as dates; 点数, 1点の口数 and 口数（1回）:\n"
     "the patterns, units per pattern and tickets a draw) and the totals per month (default)\n"
     "or year. FILE.csv: the entries, or with --by the totals per period (UTF-8 with a\n"
     "byte-order mark so that a spreadsheet reads it, LF; '-' writes to standard output\n"
     "without the mark). Prints what it wrote.\n",
     kExportOptions, Guarded<Export>},
    {"backup",
     "a consistent copy of the store",
     "usage: plimora-cli ledger backup FILE [--store FILE]\n"
     "\n"
     "Copies the store with SQLite's online backup: one consistent copy, the commits still in\n"
     "its write-ahead log included, as a single file readable by its owner only. Safe while\n"
     "another program uses the store. FILE is replaced; it may not be the store, the draw\n"
     "database or another of Plimora's files of another kind.\n",
     {},
     Guarded<Backup>},
};

}  // namespace

// Returns a view of the table and no copy; the table is a namespace constant and outlives every
// caller.
std::span<const Command> LedgerCommands() { return kCommands; }

}  // namespace plimora::cli
