#pragma once
// Command-line parsing: options of a command (plus the global ones every command takes) and its
// positional arguments. Problems are UsageErrors.

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace plimora::cli {

struct OptionDef {
  const char* name;  // "--count", "-o"
  bool takesValue;
  bool repeatable = false;
};

/// The options every command accepts: --db, --settings, --host, --seed.
std::span<const OptionDef> GlobalOptions();

class ParsedArgs {
 public:
  std::vector<std::string> positionals;
  std::map<std::string, std::vector<std::string>> options;  // flags hold one "" per use
  bool help = false;

  bool Has(const std::string& name) const { return options.contains(name); }
  std::optional<std::string> Get(const std::string& name) const;
  std::vector<std::string> All(const std::string& name) const;
  /// The value of an option the command cannot do without.
  std::string Required(const std::string& name) const;
  /// Exactly `count` positional arguments, named in the message when they are missing.
  void ExpectPositionals(size_t count, const char* names) const;
};

/// Parses `args` against the command's options and the global ones. "--name=value" and
/// "--name value" both work; "--" ends the options. "--help" anywhere sets `help` and wins over
/// every other problem.
ParsedArgs ParseArguments(std::span<const std::string> args, std::span<const OptionDef> defs);

/// Strict decimal parses for option values; `what` names the option in the usage message.
int32_t ParseInt32(const std::string& text, const std::string& what);
uint64_t ParseUInt64(const std::string& text, const std::string& what);

}  // namespace plimora::cli
