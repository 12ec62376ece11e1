#pragma once
// Conversion between the program's UTF-8 texts and code page 932, the encoding of every file
// Plimora reads or writes. glibc's "CP932" maps 0x5C to a backslash, as Windows does.

#include <stdexcept>
#include <string>
#include <string_view>
#include "core/common/error.h"

namespace plimora {

/// A text that cannot be represented in the target encoding, or bytes that are not valid input.
class EncodingError : public Failure {
 public:
  explicit EncodingError(const std::string& message) : Failure(ErrorKind::Damaged, message) {}
};

/// UTF-8 → CP932. Throws EncodingError naming the first character CP932 cannot hold.
std::string Utf8ToCp932(std::string_view utf8);
/// CP932 → UTF-8. Throws EncodingError on an invalid byte sequence.
std::string Cp932ToUtf8(std::string_view cp932);
/// UTF-16LE bytes → CP932 (the wide string form of the archive). Throws EncodingError.
std::string Utf16LeToCp932(std::string_view utf16le);

}  // namespace plimora
