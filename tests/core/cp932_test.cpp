/*
 * Checks conversion between UTF-8, UTF-16LE and CP932 against fixed bytes, in both directions
 * where that applies. Text or bytes that cannot be converted must raise EncodingError, not be
 * replaced silently.
 */
#include "core/common/cp932.h"

#include <gtest/gtest.h>

#include <string>

namespace plimora {
namespace {

TEST(Cp932Test, JapaneseTextRoundTripsWithWindowsBytes) {
  // Full-width tilde and circled digits are where CP932 differs from plain Shift-JIS.
  const std::string utf8 = "第1回あー～①ソ当選　ナンバーズ3";
  const std::string cp932 = Utf8ToCp932(utf8);
  // Fifteen bytes cover the text up to ソ, whose second byte is 5C; the sixteenth is the first half
  // of 当.
  EXPECT_EQ(cp932.substr(0, 16), std::string("\x91\xE6\x31\x89\xF1\x82\xA0\x81\x5B\x81\x60"
                                             "\x87\x40\x83\x5C\x93",
                                             16));
  EXPECT_EQ(Cp932ToUtf8(cp932), utf8);
}

TEST(Cp932Test, Byte5CIsABackslashEvenBetweenJapaneseCharacters) {
  EXPECT_EQ(Utf8ToCp932("C:\\データ\\a.plm").substr(0, 3), "C:\\");
  EXPECT_EQ(Cp932ToUtf8("\x83\x66\x81\x5B\x83\x5E\x5C"), "データ\\");
  EXPECT_EQ(Cp932ToUtf8("\x5C"), "\\");
  EXPECT_EQ(Utf8ToCp932("\\"), "\x5C");
}

TEST(Cp932Test, CharacterCp932CannotHoldIsAnErrorNamingIt) {
  try {
    Utf8ToCp932("当選한");
    FAIL() << "no error";
  } catch (const EncodingError& e) {
    EXPECT_NE(std::string(e.what()).find("한"), std::string::npos) << e.what();
  }
  EXPECT_THROW(Utf8ToCp932("😀"), EncodingError);
}

TEST(Cp932Test, InvalidInputBytesAreErrors) {
  EXPECT_THROW(Cp932ToUtf8("\x82"), EncodingError);      // lead byte without trail
  EXPECT_THROW(Utf8ToCp932("\xE3\x81"), EncodingError);  // cut UTF-8 sequence
  EXPECT_THROW(Utf16LeToCp932("\x41"), EncodingError);   // odd byte count
  // The explicit length keeps the zero byte, at which a plain literal would end. The units are
  // 005C and 3042, low byte first.
  EXPECT_EQ(Utf16LeToCp932(std::string("\x5C\x00\x42\x30", 4)), "\x5C\x82\xA0");
}

}  // namespace
}  // namespace plimora
