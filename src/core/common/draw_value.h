#pragma once
// The value of a draw number as the files and fields hold it: text, read the way atoi reads it.

#include <string_view>

namespace plimora {

/// What atoi gives for `text` (leading white space, an optional sign, then the leading decimal
/// digits; 0 when there are none), saturated to the int range instead of overflowing.
int DrawValue(std::string_view text);

}  // namespace plimora
