#include "cli/arguments.h"

#include <algorithm>
#include <charconv>

#include "cli/cli_errors.h"

namespace plimora::cli {
namespace {

constexpr OptionDef kGlobalOptions[] = {{"--db", true},
                                        {"--settings", true},
                                        {"--host", true},
                                        {"--store", true},
                                        {"--seed", true, false, ValueType::UInt64}};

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

size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1] ? 1 : 0)});
      diagonal = above;
    }
  }
  return row[b.size()];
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

int32_t ParseInt32(const std::string& text, const std::string& what) {
  return ParseNumber<int32_t>(text, what);
}

uint64_t ParseUInt64(const std::string& text, const std::string& what) {
  return ParseNumber<uint64_t>(text, what);
}

std::optional<std::string> NearestName(std::string_view word,
                                       const std::vector<std::string>& candidates) {
  std::optional<std::string> best;
  size_t bestDistance = 3;
  for (const std::string& candidate : candidates) {
    const size_t d = EditDistance(word, candidate);
    if (d < bestDistance && 2 * d < std::max(candidate.size(), word.size())) {
      bestDistance = d;
      best = candidate;
    }
  }
  return best;
}

}  // namespace plimora::cli
