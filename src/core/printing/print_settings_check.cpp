/*
 * Looks up a print setting by key text, scanning in dialog order, and words its range error from
 * that entry's limits.
 */
#include "core/printing/print_settings_check.h"

#include <cstdio>
#include <cstring>

#include "core/printing/messages.h"

namespace plimora {

const PrintField* FindPrintField(const char* key) {
  for (const PrintField* f : kPrintFields) {
    if (std::strcmp(f->key, key) == 0) return f;
  }
  return nullptr;
}

std::string PrintRangeMessage(const PrintField& field) {
  // Two full-length ints still fit: the UTF-8 text needs at most 77 bytes.
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, msg::kIntegerRangeFmt, field.min, field.max);
  return buffer;
}

}  // namespace plimora
