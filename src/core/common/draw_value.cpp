/*
 * Parses a leading integer by hand, holding its magnitude in a wider type and applying sign and
 * range at the end.
 */
#include "core/common/draw_value.h"

#include <climits>

namespace plimora {

int DrawValue(std::string_view text) {
  size_t i = 0;
  auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (i < text.size() && isSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // Accumulate as a negative number so INT_MIN is reachable; clamp instead of overflowing.
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // The cap is 2147483648, the magnitude of INT_MIN; applying it per digit keeps the next
    // multiplication from overflowing. "-9999999999" gives -2147483648 and "9999999999" gives
    // 2147483647.
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) return static_cast<int>(-value);
  return static_cast<int>(std::min<long long>(value, INT_MAX));
}

}  // namespace plimora
