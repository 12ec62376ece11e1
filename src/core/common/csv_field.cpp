#include "core/common/csv_field.h"

namespace plimora {
namespace {

constexpr char kGuard = '\'';

// The first characters a spreadsheet reads as the start of a formula, and the guard itself.
bool NeedsGuard(char first) {
  return first == '=' || first == '@' || first == '+' || first == '-' || first == '\t' ||
         first == '\r' || first == kGuard;
}

}  // namespace

void AppendCsvField(std::string& out, std::string_view field) {
  const bool guarded = !field.empty() && NeedsGuard(field.front());
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
    if (guarded) out += kGuard;
    out += field;
    return;
  }
  out += '"';
  if (guarded) out += kGuard;
  for (const char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

std::string_view UnguardedCsvField(std::string_view field) {
  if (field.size() >= 2 && field.front() == kGuard && NeedsGuard(field[1])) field.remove_prefix(1);
  return field;
}

}  // namespace plimora
