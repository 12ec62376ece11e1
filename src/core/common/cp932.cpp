#include "core/common/cp932.h"

#include <iconv.h>

#include <cerrno>

namespace plimora {
namespace {

// One iconv conversion; iconv descriptors are not thread-safe, so each call opens its own.
std::string Convert(const char* to, const char* from, std::string_view input) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) {  // NOLINT(performance-no-int-to-ptr): iconv's failure
    throw EncodingError(std::string("文字コード変換を開始できません: ") + from + " → " + to);
  }
  std::string out;
  out.resize(input.size() * 2 + 16);
  char* in_ptr = const_cast<char*>(input.data());
  size_t in_left = input.size();
  size_t done = 0;
  while (in_left > 0) {
    char* out_ptr = out.data() + done;
    size_t out_left = out.size() - done;
    size_t rc = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
    done = out.size() - out_left;
    if (rc != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) {
      out.resize(out.size() * 2);
      continue;
    }
    const size_t offset = input.size() - in_left;
    iconv_close(cd);
    if (errno == EILSEQ && std::string_view(from) == "UTF-8") {
      // Name the offending character so the user can find it.
      size_t len = 1;
      const auto lead = static_cast<unsigned char>(input[offset]);
      if (lead >= 0xF0)
        len = 4;
      else if (lead >= 0xE0)
        len = 3;
      else if (lead >= 0xC0)
        len = 2;
      throw EncodingError("文字「" + std::string(input.substr(offset, len)) +
                          "」はShift-JIS(CP932)で保存できません。");
    }
    throw EncodingError("文字コードが正しくありません (" + std::string(from) + ", " +
                        std::to_string(offset) + "バイト目)。");
  }
  iconv_close(cd);
  out.resize(done);
  return out;
}

bool IsAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

}  // namespace

// ASCII is the same in both encodings (CP932 keeps 0x5C and 0x7E as ASCII); the pattern texts
// of large documents are pure ASCII, so they skip iconv.
std::string Utf8ToCp932(std::string_view utf8) {
  return IsAscii(utf8) ? std::string(utf8) : Convert("CP932", "UTF-8", utf8);
}
std::string Cp932ToUtf8(std::string_view cp932) {
  return IsAscii(cp932) ? std::string(cp932) : Convert("UTF-8", "CP932", cp932);
}
std::string Utf16LeToCp932(std::string_view utf16le) {
  return Convert("CP932", "UTF-16LE", utf16le);
}

}  // namespace plimora
