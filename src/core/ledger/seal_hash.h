#pragma once
// What every seal of the chain (a forecast, a rule) is made of: its time and a SHA-256 hash.

#include <string>

namespace plimora {

/// "YYYY-MM-DDTHH:MM:SSZ" with a real date and time (a leap second allowed).
bool IsSealTime(const std::string& text);

/// The SHA-256 of `text` as 64 lower-case hex digits.
std::string Sha256Hex(const std::string& text);

}  // namespace plimora
