/*
 * Two stateless helpers: one accepts a single fixed spelling of a UTC time, the other turns text
 * into a hex digest for the links of the chain.
 */
#include "core/ledger/seal_hash.h"

#include <openssl/evp.h>

#include <optional>
#include <stdexcept>
#include <tuple>

#include "core/common/calendar_date.h"

namespace plimora {

bool IsSealTime(const std::string& text) {
  // The length is tested first, so every index used below lies inside the text.
  if (text.size() != 20 || text[10] != 'T' || text[13] != ':' || text[16] != ':' ||
      text[19] != 'Z') {
    return false;
  }
  const std::string day = text.substr(0, 10);
  const std::optional<int> date = ReadCalendarDate(day);
  // Writing the date back must reproduce the same ten characters, which refuses any other spelling
  // the reader might take.
  if (!date || CalendarDateText(*date) != day) return false;
  int hour = 0, minute = 0, second = 0;
  for (const auto& [at, value, limit] :
       {std::tuple{11, &hour, 23}, std::tuple{14, &minute, 59}, std::tuple{17, &second, 60}}) {
    const char a = text[static_cast<size_t>(at)], b = text[static_cast<size_t>(at) + 1];
    if (a < '0' || a > '9' || b < '0' || b > '9') return false;
    *value = (a - '0') * 10 + (b - '0');
    if (*value > limit) return false;
  }
  return true;
}

std::string Sha256Hex(const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned length = 0;
  if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("SHA-256 failed");
  }
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(length * 2);
  for (unsigned i = 0; i < length; ++i) {
    // The high half goes first: byte 0xAF becomes "af".
    hex += kDigits[digest[i] >> 4];
    hex += kDigits[digest[i] & 0xF];
  }
  return hex;
}

}  // namespace plimora
