#pragma once
// The commands of plimora-cli. Each reproduces one button or menu command of the application
// through the core, prints its output, and throws Refusal / UsageError / a file or network error
// when it cannot finish.

#include <array>
#include <csignal>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "cli/arguments.h"
#include "core/analysis/draw_history.h"
#include "core/common/settings_file.h"
#include "core/common/worker.h"
#include "core/database/draw_database.h"
#include "core/database/result_download.h"
#include "core/popularity/popularity.h"
#include "core/prediction/digit_prediction.h"
#include "core/store/output_target.h"
#include "core/workbench/conditions.h"
#include "core/workbench/document.h"

namespace plimora::cli {

/// The global options, resolved.
struct Context {
  std::string settingsPath;         // --settings, else the application's plimorasys.ini
  std::optional<std::string> host;  // --host, overriding the settings' results host
  std::string databasePath;         // --db, else Numbers3DB.dat in the current directory
  std::string storePath;            // --store, else plimora.sqlite beside the database
  std::optional<uint64_t> seed;     // --seed

  static Context FromArgs(const ParsedArgs& args);
  /// The settings file, read once per command; what is wrong with it (too large to read, print
  /// settings reset) is said once on standard error.
  const SettingsReading& Settings() const;
  /// Seeded from --seed, else from the clock as the application does.
  RandomEngine MakeRandom() const;
  DownloadSettings MakeDownloadSettings() const;

 private:
  mutable std::optional<SettingsReading> settings_;
};

/// One command: its options, its help text and what it does.
struct Command {
  const char* name;
  const char* summary;
  const char* help;
  std::span<const OptionDef> options;
  void (*run)(const ParsedArgs& args, const Context& context);
};

std::span<const Command> WorkbenchCommands();
std::span<const Command> DatabaseCommands();
std::span<const Command> PrintingCommands();
std::span<const Command> AnalysisCommands();
std::span<const Command> PredictionCommands();
std::span<const Command> BacktestCommands();
std::span<const Command> FairnessCommands();
std::span<const Command> PopularityCommands();
/// The draws with winner counts popularity reads: --payouts FILE.csv (its date column giving
/// the weekdays), else the store, never created here (refused when there is none).
std::vector<PopularityDraw> ReadPopularityDraws(const ParsedArgs& args, const Context& context);
std::span<const Command> LedgerCommands();

/// --encoding of the exports the application defines: true for utf-8 (UTF-8 with LF), false for
/// cp932 (code page 932 with CR LF, the default); anything else is a UsageError.
bool Utf8Requested(const ParsedArgs& args);

/// "straight", "box", "set", "mini" → the bet type; anything else is a UsageError.
int32_t ParseBetType(const std::string& name);

/// "H,T,O" → three integers; the ranges are the prediction's own checks.
std::array<int32_t, 3> ParseTriple(const std::string& text, const char* option);
/// --exclude-previous, --exclude-frequent H,T,O and --exclude-rare H,T,O.
ExclusionOptions ParseExclusions(const ParsedArgs& args);

/// The CONDITIONS options, for the option lists of the commands that take them.
#define PLIMORA_CONDITION_OPTIONS                                                    \
  {"--sum", true}, {"--root-sum", true}, {"--odd-even", true}, {"--high-low", true}, \
      {"--spread", true}, {                                                          \
    "--kind", true                                                                   \
  }
/// The CONDITIONS paragraph of the help texts.
#define PLIMORA_CONDITIONS_HELP                                                    \
  "CONDITIONS, each optional, all must hold (the digits hundreds first):\n"        \
  "  --sum A-B          digit sum from A to B (0-27)\n"                            \
  "  --root-sum LIST    digits summed to one digit, e.g. 1,5,9 (0 only for 000)\n" \
  "  --odd-even LIST    O odd, E even per position, e.g. OOE,EEE (0 is even)\n"    \
  "  --high-low LIST    H for 5-9, L for 0-4 per position, e.g. HLL\n"             \
  "  --spread A-B       largest digit minus smallest, from A to B (0-9)\n"         \
  "  --kind LIST        single (all different), double, triple\n"
/// What every command that prints or changes a list says after it, in its help text.
#define PLIMORA_LIST_OUTPUT_HELP                                                                              \
  "Prints the numbered pattern lines, then the proposal line: the patterns (口) and the\n"                   \
  "distinct combinations they buy (a box list may buy one combination several times), the\n"                  \
  "chance that one of them wins in the next draw beside as many random combinations, and\n"                   \
  "the cost in yen (200 yen a unit, times the units per pattern the document prints: NKU\n"                   \
  "when BKU is 1, see print-settings), e.g.\n"                                                                \
  "  20 口 = 20 組合せ：当選確率 2.0 %（無作為の 20 組合せと同じ）、代金 4,000 円\n" \
  "With --json {\"betType\":…,\"patterns\":[\"012\",…],\"countBefore\":n,\"countAfter\":n,\n"             \
  "\"combinations\":n,\"proposal\":{\"patterns\":n,\"bets\":n,\"chance\":x,\"randomChance\":x,\n"             \
  "\"units\":n,\"cost\":n}}: countBefore and countAfter count patterns, combinations the\n"                   \
  "distinct combinations. A command that cuts the list also says it before -> after, e.g.\n"                  \
  "  62 口 = 38 組合せ → 27 口 = 15 組合せ：当選確率 17.4 % → 6.9 %、代金 12,400 円 → 5,400 円\n"
/// The CONDITIONS options given; a bad value is refused naming its option and what it takes.
Conditions ParseConditions(const ParsedArgs& args);
/// True when any CONDITIONS option was given.
bool HasConditions(const ParsedArgs& args);
/// --targets "A-B" (or "A" for one draw) → the draw values; anything else is a UsageError that
/// says what the option takes.
std::array<int, 2> ParseTargets(const std::string& text);
/// --avoid-popular X: the popularity index above which patterns are dropped (0.05-20), refused
/// under the mini bet, whose prize is not modelled.
double ParseAvoidIndex(const std::string& text, int32_t betType);

}  // namespace plimora::cli

namespace plimora::cli {

/// While one lives, SIGINT (Ctrl-C) and SIGTERM do not end the process: they set the stop
/// flag that the downloads read, so a download ends at once and the command can finish
/// cleanly. The handlers that were installed before come back when it ends; scopes nest.
class InterruptScope {
 public:
  InterruptScope();
  ~InterruptScope();
  InterruptScope(const InterruptScope&) = delete;
  InterruptScope& operator=(const InterruptScope&) = delete;

  /// The signal that arrived while a scope was alive, else 0.
  static int Received();

 private:
  struct sigaction previousInt_ {};
  struct sigaction previousTerm_ {};
};

/// Reads the database as the windows do, without ever creating it: a missing file reads as no
/// draws (a missing folder is a file error); for a damaged one the warning is shown and what
/// could be read is used (the first write backs it up).
DrawDatabase LoadDrawDatabase(const Context& context);
/// For a command that goes on without draws: says on standard error which file held none and
/// how to fill it.
void NoteEmptyDatabase(const DrawDatabase& db);
/// Loads a document; the print settings it held outside their ranges take their defaults and
/// are named in one warning on standard error.
Document LoadDocument(const std::string& path);
/// Refuses (Refusal) an output path that is a file the command uses (the store, the draw
/// database, the settings, `documents` it reads) or that holds one of our files of another kind
/// than `writing`. Called by every writer before it writes.
void CheckOutput(const std::string& path, OutputKind writing = OutputKind::Export,
                 const std::vector<std::string>& documents = {});

/// Refuses with `error` if there is one; the empty-database message also names the file that
/// was read and the commands that fill it.
void RefuseNamingTheFill(const std::optional<std::string>& error);

/// The record an analysis from draw `from` begins at. Refused with the window's message when the
/// database is empty (naming the commands that fill it) or does not hold the draw.
size_t AnalysisStartIndex(const DrawHistory& draws, int32_t from);

/// One whole download with the context's host; a network error becomes a NetworkError, a
/// signal that stopped it an Interrupted (nothing is saved then).
ResultRequest Download(DownloadVariant variant, const std::string& drawNumber,
                       const Context& context);

}  // namespace plimora::cli
