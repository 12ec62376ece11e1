#include "cli/arguments.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "cli/cli_errors.h"

namespace plimora::cli {
namespace {

constexpr OptionDef kGlobalOptions[] = {
    {"--db", true}, {"--settings", true}, {"--host", true}, {"--seed", true}};

const OptionDef* FindOption(std::string_view name, std::span<const OptionDef> defs) {
  for (auto list : {defs, std::span<const OptionDef>(kGlobalOptions)}) {
    for (const OptionDef& def : list) {
      if (name == def.name) return &def;
    }
  }
  return nullptr;
}

template <typename T>
T ParseNumber(const std::string& text, const std::string& what) {
  T value{};
  const char* first = text.data();
  const char* last = text.data() + text.size();
  const auto [end, ec] = std::from_chars(first, last, value);
  if (text.empty() || ec != std::errc() || end != last) {
    throw UsageError(what + ": not a valid number: '" + text + "'");
  }
  return value;
}

}  // namespace

std::span<const OptionDef> GlobalOptions() { return kGlobalOptions; }

std::optional<std::string> ParsedArgs::Get(const std::string& name) const {
  const auto it = options.find(name);
  if (it == options.end()) return std::nullopt;
  return it->second.back();
}

std::vector<std::string> ParsedArgs::All(const std::string& name) const {
  const auto it = options.find(name);
  return it == options.end() ? std::vector<std::string>{} : it->second;
}

std::string ParsedArgs::Required(const std::string& name) const {
  auto value = Get(name);
  if (!value) throw UsageError("missing option " + name);
  return *value;
}

void ParsedArgs::ExpectPositionals(size_t count, const char* names) const {
  if (positionals.size() < count) throw UsageError(std::string("missing argument: ") + names);
  if (positionals.size() > count) {
    throw UsageError("unexpected argument '" + positionals[count] + "'");
  }
}

ParsedArgs ParseArguments(std::span<const std::string> args, std::span<const OptionDef> defs) {
  ParsedArgs parsed;
  const auto optionsEnd = std::find(args.begin(), args.end(), "--");
  if (std::find(args.begin(), optionsEnd, "--help") != optionsEnd) {
    parsed.help = true;
    return parsed;
  }
  for (auto it = args.begin(); it != args.end(); ++it) {
    const std::string& arg = *it;
    if (it == optionsEnd) {
      parsed.positionals.insert(parsed.positionals.end(), it + 1, args.end());
      break;
    }
    // A negative number is a value, not an option.
    if (arg.size() < 2 || arg[0] != '-' || (arg[1] >= '0' && arg[1] <= '9')) {
      parsed.positionals.push_back(arg);
      continue;
    }
    const auto eq = arg.find('=');
    const std::string name = arg.substr(0, eq);
    const OptionDef* def = FindOption(name, defs);
    if (def == nullptr) throw UsageError("unknown option " + name);
    std::string value;
    if (def->takesValue) {
      if (eq != std::string::npos) {
        value = arg.substr(eq + 1);
      } else if (it + 1 != args.end() && it + 1 != optionsEnd) {
        value = *++it;
      } else {
        throw UsageError("option " + name + " needs a value");
      }
    } else if (eq != std::string::npos) {
      throw UsageError("option " + name + " takes no value");
    }
    auto& values = parsed.options[name];
    if (!values.empty() && def->takesValue && !def->repeatable)
      throw UsageError("option " + name + " given twice");
    values.push_back(std::move(value));
  }
  return parsed;
}

int32_t ParseInt32(const std::string& text, const std::string& what) {
  return ParseNumber<int32_t>(text, what);
}

uint64_t ParseUInt64(const std::string& text, const std::string& what) {
  return ParseNumber<uint64_t>(text, what);
}

}  // namespace plimora::cli
