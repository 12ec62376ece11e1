#include "cli/cli.h"

#include <algorithm>
#include <atomic>
#include <iostream>
#include <vector>

#include "cli/arguments.h"
#include "cli/cli_errors.h"
#include "cli/commands.h"
#include "cli/output.h"
#include "core/common/version.h"
#include "core/database/draw_database.h"
#include "core/database/messages.h"

namespace plimora::cli {
namespace {

constexpr const char* kTopHelp =
    "usage: plimora-cli [--db FILE] [--settings FILE] [--host HOST[:PORT]] [--seed N]\n"
    "                   COMMAND [ARGS] [OPTIONS]\n"
    "\n"
    "Does from a shell what the Plimora workbench does from its windows, on the same files.\n"
    "Exit status: 0 success, 1 refused (the application's message on standard error),\n"
    "2 bad usage, 3 file or network error. Every command takes --help.\n"
    "Any output file (-o, --csv, --text, --pdf, db export) may be - for standard output.\n"
    "\n"
    "Global options:\n"
    "  --db FILE          the draw database (default Numbers3DB.dat in the current directory)\n"
    "  --settings FILE    another settings file than the application's plimorasys.ini\n"
    "  --host HOST[:PORT] the results server, overriding the settings\n"
    "  --seed N           make every random choice reproducible (64-bit unsigned)\n"
    "  --version          print the version and exit\n"
    "\n"
    "The full reference with examples: docs/cli.md in the Plimora sources\n"
    "(installed as share/doc/Plimora/cli.md).\n"
    "\n"
    "Commands:\n";

constexpr const char* kDbHelp =
    "usage: plimora-cli db SUBCOMMAND [ARGS] [--db FILE]\n"
    "\n"
    "The draw database (default Numbers3DB.dat in the current directory).\n"
    "\n"
    "Subcommands:\n";

std::string CommandList(std::span<const Command> commands, const char* indent) {
  std::string out;
  for (const Command& c : commands) {
    std::string name = c.name;
    name.resize(std::max<size_t>(name.size() + 2, 10), ' ');
    out += indent + name + c.summary + "\n";
  }
  return out;
}

std::string TopHelp() {
  return kTopHelp + CommandList(WorkbenchCommands(), "  ") + CommandList(PrintingCommands(), "  ") +
         CommandList(AnalysisCommands(), "  ") +
         "  db        the draw database: list, add, change, download, update, import, export\n"
         "  predict   the predictions: digits, patterns, extract\n"
         "  backtest  replay a prediction over past draws against chance: digits, patterns\n";
}

constexpr const char* kPredictHelp =
    "usage: plimora-cli predict SUBCOMMAND --from N --draw D [OPTIONS]\n"
    "\n"
    "Analyses the draw database from draw N, then predicts for draw D as the prediction windows\n"
    "do.\n"
    "\n"
    "Subcommands:\n";

constexpr const char* kBacktestHelp =
    "usage: plimora-cli backtest SUBCOMMAND [OPTIONS]\n"
    "\n"
    "Replays a prediction for each target draw using only the draws before it, and compares\n"
    "its hits with what random proposals of the same size get by chance.\n"
    "\n"
    "Subcommands:\n";

std::string DbHelp() { return kDbHelp + CommandList(DatabaseCommands(), "  "); }
std::string PredictHelp() { return kPredictHelp + CommandList(PredictionCommands(), "  "); }
std::string BacktestHelp() { return kBacktestHelp + CommandList(BacktestCommands(), "  "); }

/// Command words that take a subcommand.
struct CommandGroup {
  const char* word;
  std::string (*help)();
  std::span<const Command> (*commands)();
};
constexpr CommandGroup kGroups[] = {{"db", DbHelp, DatabaseCommands},
                                    {"predict", PredictHelp, PredictionCommands},
                                    {"backtest", BacktestHelp, BacktestCommands}};

const CommandGroup* FindGroup(const std::string& word) {
  for (const CommandGroup& g : kGroups) {
    if (word == g.word) return &g;
  }
  return nullptr;
}

const Command* FindCommand(std::span<const Command> commands, const std::string& name) {
  for (const Command& c : commands) {
    if (name == c.name) return &c;
  }
  return nullptr;
}

int Run(std::span<const std::string> args) {
  // Global options may also stand before the command word.
  std::vector<std::string> leading;
  size_t i = 0;
  while (i < args.size() && args[i].starts_with("--") && args[i] != "--help" &&
         args[i] != "--version") {
    const std::string name = args[i].substr(0, args[i].find('='));
    const auto globals = GlobalOptions();
    if (std::none_of(globals.begin(), globals.end(),
                     [&](const OptionDef& def) { return name == def.name; })) {
      throw UsageError("unknown option " + name + " before the command");
    }
    leading.push_back(args[i]);
    const bool inlineValue = args[i].find('=') != std::string::npos;
    ++i;
    if (!inlineValue && i < args.size()) leading.push_back(args[i++]);
  }
  if (i == args.size()) {
    if (!leading.empty()) ParseArguments(leading, {});  // reports a bad global option
    std::cerr << TopHelp();
    return kExitUsage;
  }
  if (args[i] == "--help" || args[i] == "-h" || args[i] == "help") {
    std::cout << TopHelp();
    return kExitOk;
  }
  if (args[i] == "--version") {
    std::cout << "plimora-cli " << kVersion << "\n";
    return kExitOk;
  }

  const std::string& word = args[i++];
  const Command* command = nullptr;
  if (const CommandGroup* group = FindGroup(word)) {
    if (i == args.size()) {
      std::cerr << group->help();
      return kExitUsage;
    }
    if (args[i] == "--help" || args[i] == "-h") {
      std::cout << group->help();
      return kExitOk;
    }
    command = FindCommand(group->commands(), args[i]);
    if (command == nullptr) {
      throw UsageError("unknown " + word + " subcommand '" + args[i] + "'");
    }
    ++i;
  } else {
    command = FindCommand(WorkbenchCommands(), word);
    if (command == nullptr) command = FindCommand(PrintingCommands(), word);
    if (command == nullptr) command = FindCommand(AnalysisCommands(), word);
  }
  if (command == nullptr) throw UsageError("unknown command '" + word + "'");

  std::vector<std::string> rest(leading);
  rest.insert(rest.end(), args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
  const ParsedArgs parsed = ParseArguments(rest, command->options);
  if (parsed.help) {
    std::cout << command->help;
    return kExitOk;
  }
  command->run(parsed, Context::FromArgs(parsed));
  return kExitOk;
}

}  // namespace

Context Context::FromArgs(const ParsedArgs& args) {
  Context c;
  c.settingsPath = args.Get("--settings").value_or(DefaultSettingsPath());
  c.host = args.Get("--host");
  c.databasePath = args.Get("--db").value_or(DatabasePath(""));
  if (const auto seed = args.Get("--seed")) c.seed = ParseUInt64(*seed, "--seed");
  return c;
}

const SettingsReading& Context::Settings() const {
  if (!settings_) {
    settings_ = ReadSettings(settingsPath);
    if (!settings_->notice.empty()) PrintError("plimora-cli: " + settings_->notice);
  }
  return *settings_;
}

RandomEngine Context::MakeRandom() const {
  return MakeRandomEngine(seed);
}

DownloadSettings Context::MakeDownloadSettings() const {
  DownloadSettings settings;
  if (host) {
    // The settings file's host is checked by the download, whose message names the file.
    if (auto problem = ResultsHostProblem(*host)) {
      throw Refusal(msg::db::kBadHostOptionPrefix + *host + msg::db::kBadHostOptionMiddle +
                    *problem);
    }
    settings.host = *host;
  } else {
    settings.host = ReadResultsHost(Settings().file);
  }
  return settings;
}

namespace {

// Written by the signal handler: a lock-free atomic store is safe there.
StopFlag interruptFlag;
std::atomic<int> interruptSignal{0};

extern "C" void OnInterrupt(int signal) {
  interruptSignal.store(signal);
  interruptFlag.Request();
}

}  // namespace

InterruptScope::InterruptScope() {
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGINT, &action, &previousInt_);
  ::sigaction(SIGTERM, &action, &previousTerm_);
}

InterruptScope::~InterruptScope() {
  ::sigaction(SIGINT, &previousInt_, nullptr);
  ::sigaction(SIGTERM, &previousTerm_, nullptr);
}

int InterruptScope::Received() { return interruptSignal.load(); }

DrawDatabase LoadDrawDatabase(const Context& context) {
  DrawDatabase db;
  const DatabaseLoadResult load = LoadDatabase(db, context.databasePath);
  if (load.damaged) PrintError(load.warning);
  return db;
}

Document LoadDocument(const std::string& path) {
  Document doc;
  const std::vector<ResetPrintSetting> reset = doc.LoadFile(path);
  if (!reset.empty()) PrintError("plimora-cli: " + PrintSettingsResetNotice(path, reset));
  return doc;
}

ResultRequest Download(DownloadVariant variant, const std::string& drawNumber,
                       const Context& context) {
  static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);
  const InterruptScope interrupts;
  ResultRequest result = DownloadDrawResult(variant, drawNumber, context.MakeDownloadSettings(),
                                            TodayLocal(), interruptFlag);
  if (const int signal = InterruptScope::Received(); signal != 0 || result.cancelled) {
    throw Interrupted("plimora-cli: interrupted; nothing was saved", signal != 0 ? signal : SIGINT);
  }
  if (!result.error.empty()) throw NetworkError(result.error);
  return result;
}

int RunCli(std::span<const std::string> args) {
  try {
    const int status = Run(args);
    // Output that never arrived (a full disk, a closed stream) is no success for a script.
    if (!(std::cout << std::flush)) {
      PrintError("plimora-cli: cannot write to standard output");
      return kExitFileOrNetwork;
    }
    return status;
  } catch (const Refusal& e) {
    PrintError(e.what());
    return kExitRefused;
  } catch (const Interrupted& e) {
    PrintError(e.what());
    return 128 + e.signal();
  } catch (const UsageError& e) {
    PrintError(std::string("plimora-cli: ") + e.what() + " (see --help)");
    return kExitUsage;
  } catch (const std::exception& e) {
    // File, archive, encoding and network errors alike.
    PrintError(e.what());
    return kExitFileOrNetwork;
  }
}

}  // namespace plimora::cli
