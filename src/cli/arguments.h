#pragma once
// Command-line arguments as a command reads them: its options (plus the global ones every
// command takes) and its positional arguments, after CLI11 has parsed the line (cli.cpp).
// Problems are UsageErrors.

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace plimora::cli {

/// What an option's value must be for the line to parse at all (exit 2 otherwise). Ranges the
/// application checks itself stay its refusals (exit 1 with its message).
enum class ValueType { Text, Int32, UInt64 };

struct OptionDef {
  const char* name;  // "--count", "-o"
  bool takesValue;
  bool repeatable = false;
  ValueType type = ValueType::Text;
};

/// The options every command accepts: --db, --settings, --host, --seed.
std::span<const OptionDef> GlobalOptions();

class ParsedArgs {
 public:
  std::vector<std::string> positionals;
  std::map<std::string, std::vector<std::string>> options;  // flags hold one "" per use

  bool Has(const std::string& name) const { return options.contains(name); }
  std::optional<std::string> Get(const std::string& name) const;
  std::vector<std::string> All(const std::string& name) const;
  /// The value of an option the command cannot do without.
  std::string Required(const std::string& name) const;
  /// Exactly `count` positional arguments, named in the message when they are missing.
  void ExpectPositionals(size_t count, const char* names) const;
};

/// Strict decimal parses for option values; `what` names the option in the usage message.
int32_t ParseInt32(const std::string& text, const std::string& what);
uint64_t ParseUInt64(const std::string& text, const std::string& what);

/// The candidate nearest to a mistyped `word` (at most two edits, and fewer than half of its
/// letters), for "did you mean …?"; nullopt when none is that close.
std::optional<std::string> NearestName(std::string_view word,
                                       const std::vector<std::string>& candidates);

}  // namespace plimora::cli
