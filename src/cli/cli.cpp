#include "cli/cli.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <iostream>
#include <memory>
#include <vector>

#include "cli/arguments.h"
#include "cli/cli_errors.h"
#include "cli/cli_texts.h"
#include "cli/commands.h"
#include "cli/output.h"
#include "core/analysis/messages.h"
#include "core/common/message_format.h"
#include "core/common/version.h"
#include "core/database/draw_database.h"
#include "core/database/messages.h"
#include "core/store/output_target.h"
#include "core/store/store.h"

namespace plimora::cli {

namespace {
// The files the running command uses (store, draw database, settings): no output lands on them.
std::vector<std::string> filesInUse;
}  // namespace
namespace {

namespace fs = std::filesystem;

constexpr const char* kTopHelp =
    "usage: plimora-cli [--db FILE] [--store FILE] [--settings FILE] [--host HOST[:PORT]]\n"
    "                   [--seed N] COMMAND [ARGS] [OPTIONS]\n"
    "\n"
    "Does from a shell what the Plimora workbench does from its windows, on the same files.\n"
    "Exit status: 0 success, 1 refused (the application's message on standard error),\n"
    "2 bad usage, 3 file or network error. Every command takes -h/--help, and\n"
    "\"plimora-cli help COMMAND\" prints the same.\n"
    "Any output file (-o, --csv, --text, --pdf, db export) may be - for standard output.\n"
    "\n"
    "Global options:\n"
    "  --db FILE          the draw database (default Numbers3DB.dat in the current directory)\n"
    "  --store FILE       the store of dates and prizes (default plimora.sqlite beside the\n"
    "                     database)\n"
    "  --settings FILE    another settings file than the application's plimorasys.ini\n"
    "  --host HOST[:PORT] the results server, overriding the settings\n"
    "  --seed N           make every random choice reproducible (64-bit unsigned)\n"
    "  -V, --version      print the version and exit\n"
    "\n"
    "The full reference with examples: docs/cli.md in the Plimora sources\n"
    "(installed as share/doc/plimora/cli.md).\n"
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
         CommandList(AnalysisCommands(), "  ") + CommandList(FairnessCommands(), "  ") +
         CommandList(PopularityCommands(), "  ") +
         "  db        the draw database: list, add, change, delete, download, update, import,\n"
         "            export\n"
         "  predict   the predictions: digits, patterns, extract\n"
         "  backtest  replay a prediction over past draws against chance: digits, patterns\n"
         "  ledger    the record of purchases and sealed forecasts: add, list, judge, summary,\n"
         "            claim, remove, budget, seal, verify, forecasts, export\n";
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

constexpr const char* kLedgerHelp =
    "usage: plimora-cli ledger SUBCOMMAND [OPTIONS] [--db FILE] [--store FILE]\n"
    "\n"
    "The record of what was bought, what it won and which wins are not collected yet, and the\n"
    "forecasts sealed before their draws. Kept in the store (plimora.sqlite beside the\n"
    "database, or --store FILE).\n"
    "\n"
    "Subcommands:\n";
std::string LedgerHelp() { return kLedgerHelp + CommandList(LedgerCommands(), "  "); }

/// Command words that take a subcommand.
struct CommandGroup {
  const char* word;
  std::string (*help)();
  std::span<const Command> (*commands)();
};
constexpr CommandGroup kGroups[] = {{"db", DbHelp, DatabaseCommands},
                                    {"predict", PredictHelp, PredictionCommands},
                                    {"backtest", BacktestHelp, BacktestCommands},
                                    {"ledger", LedgerHelp, LedgerCommands}};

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

/// The commands whose word stands alone (not under a group).
constexpr std::span<const Command> (*kTopLevel[])() = {
    WorkbenchCommands, PrintingCommands, AnalysisCommands, FairnessCommands, PopularityCommands};

const Command* FindTopCommand(const std::string& word) {
  for (const auto commands : kTopLevel) {
    if (const Command* c = FindCommand(commands(), word)) return c;
  }
  return nullptr;
}

std::string WithSuggestion(std::string message, const std::string& word,
                           const std::vector<std::string>& candidates) {
  if (const auto near = NearestName(word, candidates)) message += "; did you mean " + *near + "?";
  return message;
}

std::vector<std::string> CommandWords() {
  std::vector<std::string> words = {"help"};
  for (const auto commands : kTopLevel) {
    for (const Command& c : commands()) words.emplace_back(c.name);
  }
  for (const CommandGroup& g : kGroups) words.emplace_back(g.word);
  return words;
}

std::vector<std::string> SubcommandWords(const CommandGroup& group) {
  std::vector<std::string> words;
  for (const Command& c : group.commands()) words.emplace_back(c.name);
  return words;
}

/// The command or group a line names, as far as its words go.
struct CommandPath {
  const CommandGroup* group = nullptr;
  const Command* command = nullptr;
};

/// Follows `words` (the command word, then a group's subcommand); an unknown word is a usage
/// error with the nearest known one.
CommandPath Resolve(std::span<const std::string> words) {
  CommandPath path;
  if (words.empty()) return path;
  if ((path.group = FindGroup(words[0])) != nullptr) {
    if (words.size() < 2) return path;
    path.command = FindCommand(path.group->commands(), words[1]);
    if (path.command == nullptr) {
      throw UsageError(WithSuggestion("unknown " + words[0] + " subcommand '" + words[1] + "'",
                                      words[1], SubcommandWords(*path.group)));
    }
    return path;
  }
  path.command = FindTopCommand(words[0]);
  if (path.command == nullptr) {
    throw UsageError(
        WithSuggestion("unknown command '" + words[0] + "'", words[0], CommandWords()));
  }
  return path;
}

std::string HelpOf(const CommandPath& path) {
  if (path.command != nullptr) return path.command->help;
  if (path.group != nullptr) return path.group->help();
  return TopHelp();
}

bool IsGlobalWithValue(const std::string& arg) {
  for (const OptionDef& def : GlobalOptions()) {
    if (arg == def.name) return def.takesValue;
  }
  return false;
}

/// -h or --help anywhere before "--", or the word help first, wins over every other problem of
/// the line: the help of the command its words name is printed.
std::optional<std::string> HelpRequest(std::span<const std::string> args) {
  const auto end = std::find(args.begin(), args.end(), "--");
  const bool asked = std::any_of(args.begin(), end,
                                 [](const std::string& a) { return a == "-h" || a == "--help"; });
  std::vector<std::string> words;
  for (auto it = args.begin(); it != end && words.size() < 3; ++it) {
    if (it->starts_with("-")) {
      if (IsGlobalWithValue(*it) && it + 1 != end) ++it;
      continue;
    }
    words.push_back(*it);
  }
  // "help COMMAND" prints what "COMMAND --help" prints.
  const bool helpWord = !words.empty() && words[0] == "help";
  if (helpWord) words.erase(words.begin());
  if (!asked && !helpWord) return std::nullopt;
  // Only a group's word takes a second one; the rest are the command's arguments.
  words.resize(std::min<size_t>(words.size(), !words.empty() && FindGroup(words[0]) ? 2 : 1));
  return HelpOf(Resolve(words));
}

/// A value the option's type must parse as, checked while the line is read, with the same
/// message as the commands' own number parses.
CLI::Validator NumberValidator(const OptionDef& def) {
  const bool wide = def.type == ValueType::UInt64;
  return CLI::Validator(
      [wide, name = std::string(def.name)](std::string& value) -> std::string {
        try {
          if (wide) {
            ParseUInt64(value, name);
          } else {
            ParseInt32(value, name);
          }
        } catch (const UsageError&) {
          return "not a valid number: '" + value + "'";
        }
        return {};
      },
      wide ? "UINT64" : "INT");
}

using BoundOptions = std::vector<std::pair<const OptionDef*, CLI::Option*>>;

void AddOptions(CLI::App& app, std::span<const OptionDef> defs, BoundOptions& bound) {
  for (const OptionDef& def : defs) {
    CLI::Option* option = nullptr;
    if (def.takesValue) {
      option = app.add_option(def.name);
      option->multi_option_policy(def.repeatable ? CLI::MultiOptionPolicy::TakeAll
                                                 : CLI::MultiOptionPolicy::Throw);
      if (def.type != ValueType::Text) option->check(NumberValidator(def));
    } else {
      option = app.add_flag(def.name);
    }
    bound.emplace_back(&def, option);
  }
}

/// Moves what CLI11 read for `bound` into `parsed`; an option given on two levels (a global one
/// before and after the command word) counts as given twice.
void Collect(const BoundOptions& bound, ParsedArgs& parsed) {
  for (const auto& [def, option] : bound) {
    if (option->count() == 0) continue;
    auto& values = parsed.options[def->name];
    if (!values.empty() && def->takesValue && !def->repeatable) {
      throw UsageError(std::string("option ") + def->name + " given twice");
    }
    if (def->takesValue) {
      for (const std::string& value : option->results()) values.push_back(value);
    } else {
      values.resize(values.size() + option->count());
    }
  }
}

/// One command of the line as CLI11 sees it.
struct CommandApp {
  const Command* command;
  const CommandGroup* group;
  CLI::App* app;
  BoundOptions options;
  std::vector<std::string> positionals;
};

/// Turns CLI11's "not expected" into what a person can act on: the unknown option, command or
/// subcommand, and the nearest known one.
[[noreturn]] void ReportExtra(const std::string& extra, const CommandApp* chosen,
                              const CommandGroup* group) {
  if (extra.starts_with("-")) {
    const std::string name = extra.substr(0, extra.find('='));
    std::vector<std::string> names = {"--help", "-h"};
    if (chosen != nullptr) {
      for (const auto& entry : chosen->options) names.emplace_back(entry.first->name);
    } else {
      names.insert(names.end(), {"--version", "-V"});
    }
    for (const OptionDef& def : GlobalOptions()) names.emplace_back(def.name);
    throw UsageError(WithSuggestion("unknown option " + name, name, names));
  }
  if (chosen != nullptr) throw UsageError("unexpected argument '" + extra + "'");
  std::vector<std::string> words = {extra};
  if (group != nullptr) words.insert(words.begin(), group->word);
  Resolve(words);
  throw UsageError("unexpected argument '" + extra + "'");
}

int Run(std::span<const std::string> args) {
  if (const auto help = HelpRequest(args)) {
    std::cout << *help;
    return kExitOk;
  }

  CLI::App app("plimora-cli");
  app.set_help_flag();
  app.set_version_flag("-V,--version", std::string("plimora-cli ") + kVersion);
  // One command per line; a word after it is its argument, never a second command.
  app.require_subcommand(0, 1);
  BoundOptions globals;
  AddOptions(app, GlobalOptions(), globals);

  std::vector<std::unique_ptr<CommandApp>> commands;
  std::vector<std::pair<const CommandGroup*, CLI::App*>> groups;
  const auto addCommand = [&](CLI::App& parent, const Command& c, const CommandGroup* group) {
    auto entry = std::make_unique<CommandApp>();
    entry->command = &c;
    entry->group = group;
    entry->app = parent.add_subcommand(c.name, c.summary);
    entry->app->set_help_flag();
    AddOptions(*entry->app, c.options, entry->options);
    AddOptions(*entry->app, GlobalOptions(), entry->options);
    entry->app->add_option("args", entry->positionals);
    commands.push_back(std::move(entry));
  };
  for (const auto list : kTopLevel) {
    for (const Command& c : list()) addCommand(app, c, nullptr);
  }
  for (const CommandGroup& g : kGroups) {
    CLI::App* sub = app.add_subcommand(g.word, "");
    sub->set_help_flag();
    sub->require_subcommand(0, 1);
    groups.emplace_back(&g, sub);
    for (const Command& c : g.commands()) addCommand(*sub, c, &g);
  }

  const auto chosenCommand = [&]() -> const CommandApp* {
    for (const auto& c : commands) {
      if (c->app->parsed()) return c.get();
    }
    return nullptr;
  };
  const auto chosenGroup = [&]() -> const CommandGroup* {
    for (const auto& [group, sub] : groups) {
      if (sub->parsed()) return group;
    }
    return nullptr;
  };

  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::CallForVersion& e) {
    std::cout << e.what() << "\n";
    return kExitOk;
  } catch (const CLI::ExtrasError&) {
    const std::vector<std::string> extras = app.remaining(true);
    ReportExtra(extras.empty() ? std::string() : extras.front(), chosenCommand(), chosenGroup());
  } catch (const CLI::ArgumentMismatch& e) {
    // CLI11 says "NAME: …" for an option left without its value or given twice.
    const std::string what = e.what();
    const std::string name = what.substr(0, what.find(':'));
    throw UsageError(
        "option " + name +
        (what.find("missing") != std::string::npos ? " needs a value" : " given twice"));
  } catch (const CLI::ParseError& e) {
    throw UsageError(e.what());
  }

  const CommandApp* chosen = chosenCommand();
  if (chosen == nullptr) {
    const CommandGroup* group = chosenGroup();
    std::cerr << (group != nullptr ? group->help() : TopHelp());
    return kExitUsage;
  }
  ParsedArgs parsed;
  Collect(globals, parsed);
  Collect(chosen->options, parsed);
  parsed.positionals = chosen->positionals;
  const Context context = Context::FromArgs(parsed);
  filesInUse = {context.storePath, context.databasePath, context.settingsPath};
  chosen->command->run(parsed, context);
  return kExitOk;
}

}  // namespace

Context Context::FromArgs(const ParsedArgs& args) {
  Context c;
  c.settingsPath = args.Get("--settings").value_or(DefaultSettingsPath());
  // Only the application's own settings folder is made when missing; a folder named here that
  // is not there is a mistyped path, never created.
  if (args.Has("--settings")) {
    const fs::path folder = fs::path(c.settingsPath).parent_path();
    std::error_code ec;
    if (!folder.empty() && !fs::is_directory(folder, ec)) {
      throw FileError(FillMessage(text::kSettingsFolderMissing, {c.settingsPath}));
    }
  }
  c.host = args.Get("--host");
  // Checked on every command, so that a mistyped host is said at once, not at the next download.
  if (c.host) c.MakeDownloadSettings();
  c.databasePath = args.Get("--db").value_or(DatabasePath(""));
  c.storePath =
      args.Get("--store").value_or(StorePath(fs::path(c.databasePath).parent_path().string()));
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

RandomEngine Context::MakeRandom() const { return MakeRandomEngine(seed); }

DownloadSettings Context::MakeDownloadSettings() const {
  DownloadSettings settings;
  if (host) {
    // The settings file's host is checked by the download, whose message names the file.
    if (auto problem = ResultsHostProblem(*host)) {
      throw Refusal(FillMessage(msg::db::kBadHostOptionFmt, {*host, *problem}));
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

namespace {

// What the last database load looked at, for the messages that say how to fill it (one command
// runs per process).
std::string databaseLookedAt;
bool databaseMissing = false;

std::string DatabaseShortageNotice() {
  const std::string shown = fs::absolute(databaseLookedAt).lexically_normal().string();
  return FillMessage(databaseMissing ? text::kDatabaseMissing : text::kDatabaseEmpty, {shown}) +
         "\n" + text::kHowToFill;
}

}  // namespace

DrawDatabase LoadDrawDatabase(const Context& context) {
  DrawDatabase db;
  databaseLookedAt = context.databasePath;
  // Reading never creates the file: a command run from the wrong folder must not leave an
  // empty database behind. A folder that is not there is a mistyped path.
  std::error_code ec;
  const fs::path path(context.databasePath);
  databaseMissing = !fs::exists(path, ec) && !fs::is_symlink(path, ec);
  if (databaseMissing) {
    const fs::path folder = path.parent_path();
    if (!folder.empty() && !fs::is_directory(folder, ec)) {
      throw FileError(FillMessage(text::kDatabaseFolderMissing, {context.databasePath}));
    }
    return db;
  }
  const DatabaseLoadResult load = LoadDatabase(db, context.databasePath);
  if (load.damaged) PrintError(load.warning);
  return db;
}

void NoteEmptyDatabase(const DrawDatabase& db) {
  if (db.empty()) PrintError(DatabaseShortageNotice());
}

void RefuseNamingTheFill(const std::optional<std::string>& error) {
  if (error == msg::analysis::kDatabaseEmpty) {
    // The window's message names its buttons; a shell user learns which file was read and
    // fills it with commands.
    throw Refusal(*error + "\n" + DatabaseShortageNotice());
  }
  Refuse(error);
}

namespace {

/// Why `path` could not be read as a document, naming it; a draw database says what it is.
std::string DocumentReadError(const std::string& path, const std::string& error) {
  try {
    const DatabaseParse parsed = ParseDatabase(ReadFileBytes(path, kMaxDatabaseBytes));
    if (!parsed.damaged && !parsed.database.empty()) {
      return FillMessage(text::kDatabaseNotDocument,
                         {path, std::to_string(parsed.database.size())});
    }
  } catch (const std::exception&) {
    // Not readable at all: the document's own error says why.
  }
  return error.find(path) == std::string::npos ? path + ": " + error : error;
}

}  // namespace

Document LoadDocument(const std::string& path) {
  Document doc;
  std::vector<ResetPrintSetting> reset;
  try {
    reset = doc.LoadFile(path);
  } catch (const std::exception& e) {
    throw FileError(DocumentReadError(path, e.what()));
  }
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
  if (result.error == msg::db::kNoResultsHost) {
    throw NetworkError(result.error + "\n" +
                       FillMessage(text::kHowToSetHost, {context.settingsPath}));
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
  } catch (const Failure& e) {
    // Refusals, damaged or busy files, I/O and network errors: the core's own sentence.
    PrintError(e.what());
    return ExitCodeOf(e.kind());
  } catch (const Interrupted& e) {
    PrintError(e.what());
    return 128 + e.signal();
  } catch (const UsageError& e) {
    PrintError(std::string("plimora-cli: ") + e.what() + " (see --help)");
    return kExitUsage;
  } catch (const std::exception& e) {
    // Nothing the core throws on purpose: a fault of this program (or memory exhausted).
    PrintError(FillMessage(text::kInternalError, {e.what()}));
    return kExitInternal;
  }
}

void CheckOutput(const std::string& path, OutputKind writing,
                 const std::vector<std::string>& documents) {
  std::vector<std::string> inUse = filesInUse;
  inUse.insert(inUse.end(), documents.begin(), documents.end());
  if (const std::optional<std::string> refusal = OutputRefusal(path, writing, inUse)) {
    throw Refusal(*refusal);
  }
}

}  // namespace plimora::cli
