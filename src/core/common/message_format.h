#pragma once
// Messages with values in them are one format string each, with %1 … %9 where the values go,
// so that a sentence reads whole where it is defined.

#include <initializer_list>
#include <string>
#include <string_view>

namespace plimora {

/// `format` with each %N replaced by the N-th value (1-based), in one pass: a value that holds
/// "%2" itself stays as it is. A % not followed by a digit naming a value is kept.
std::string FillMessage(std::string_view format, std::initializer_list<std::string_view> values);

}  // namespace plimora
