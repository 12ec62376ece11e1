/*
 * Pins down the byte layout that ArchiveWriter produces and ArchiveReader accepts: strings with a
 * length prefix, counts, and 32-bit integers alone or in records. The writing tests compare exact
 * bytes, and most then read them back and check AtEnd, so a reader that takes too few bytes fails
 * even if the value is right. The UTF-16 string form and the broken inputs are built by hand and
 * only read. Malformed input must raise ArchiveError.
 */
#include "core/common/archive.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/common/cp932.h"

namespace plimora {
namespace {

using Bytes = std::vector<uint8_t>;

// Needs n to be at most bytes.size(); the caller asserts the full size first, and a failed
// assertion leaves the test before this runs.
Bytes Prefix(const Bytes& bytes, size_t n) { return Bytes(bytes.begin(), bytes.begin() + n); }

// Writes the low byte first, as the UTF-16 string form requires.
void AppendUtf16(Bytes& out, const std::u16string& text) {
  for (char16_t c : text) {
    out.push_back(static_cast<uint8_t>(c & 0xFF));
    out.push_back(static_cast<uint8_t>(c >> 8));
  }
}

struct PrefixCase {
  size_t length;
  Bytes prefix;
};

TEST(ArchiveStringTest, LengthPrefixChangesFormAtEachThreshold) {
  // One byte holds lengths up to 254, since 0xFF announces a 16-bit length. That form stops at
  // 65533: 65534 would be written FF FE FF, which is the UTF-16 marker, and 0xFFFF announces the
  // 32-bit form. So 70000, or 0x00011170, becomes seven bytes ending 70 11 01 00.
  const std::vector<PrefixCase> cases = {
      {0, {0x00}},
      {254, {0xFE}},
      {255, {0xFF, 0xFF, 0x00}},
      {65533, {0xFF, 0xFD, 0xFF}},
      {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
      {65535, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
      {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    // An x is one byte in CP932, so the character count equals the stored byte length.
    const std::string text(c.length, 'x');
    ArchiveWriter w;
    w.WriteString(text);
    ASSERT_EQ(w.bytes().size(), c.prefix.size() + c.length);
    EXPECT_EQ(Prefix(w.bytes(), c.prefix.size()), c.prefix);

    ArchiveReader r(w.bytes());
    EXPECT_EQ(r.ReadString(), text);
    EXPECT_TRUE(r.AtEnd());
  }
}

TEST(ArchiveStringTest, JapaneseTextIsStoredAsCp932WithByteLength) {
  ArchiveWriter w;
  w.WriteString("第1回");
  // The length is 2 + 1 + 2 = 5 CP932 bytes; the same text in UTF-8 would take 7.
  EXPECT_EQ(w.bytes(), (Bytes{0x05, 0x91, 0xE6, 0x31, 0x89, 0xF1}));
  ArchiveReader r(w.bytes());
  EXPECT_EQ(r.ReadString(), "第1回");
}

TEST(ArchiveStringTest, ReadsTheUtf16FormWithEachPrefix) {
  // The 0xFF 0xFFFE marker, then a prefix counting 16-bit characters.
  const std::u16string shortText = u"当選";
  const std::u16string mediumText(300, u'回');
  const std::u16string longText(70000, u'a');
  struct Utf16Case {
    Bytes lengthPrefix;
    std::u16string text;
    std::string expected;
  };
  // The prefix counts characters, not bytes: the first text has prefix 2 but occupies 4 bytes. The
  // sizes 2, 300 and 70000 call for the 8-, 16- and 32-bit prefixes in turn.
  const std::vector<Utf16Case> cases = {
      {{0x02}, shortText, "当選"},
      {{0xFF, 0x2C, 0x01},
       mediumText,
       [] {
         // The string constructor can repeat only a single char, and this character takes three
         // bytes in UTF-8, so it is appended in a loop.
         std::string s;
         for (int i = 0; i < 300; ++i) s += "回";
         return s;
       }()},
      {{0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}, longText, std::string(70000, 'a')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.size());
    // Sized up front: inserting into a 3-byte vector trips false bounds warnings in g++ 12.
    Bytes data(3 + c.lengthPrefix.size());
    data[0] = 0xFF;
    data[1] = 0xFE;
    data[2] = 0xFF;
    std::copy(c.lengthPrefix.begin(), c.lengthPrefix.end(), data.begin() + 3);
    AppendUtf16(data, c.text);
    data.push_back(0x2A);  // the next field must start right after the characters
    ArchiveReader r(data);
    EXPECT_EQ(r.ReadString(), c.expected);
    EXPECT_EQ(r.ReadByte(), 0x2A);
    EXPECT_TRUE(r.AtEnd());
  }
}

// Text that cannot be converted counts as broken data here, so reading it raises ArchiveError just
// as a truncated string does.
TEST(ArchiveStringTest, RefusesBrokenStrings) {
  const std::vector<Bytes> broken = {
      {},                                          // no prefix
      {0x05, 'a', 'b', 'c', 'd'},                  // one byte short
      {0xFF, 0x2C},                                // 16-bit prefix cut
      {0xFF, 0xFF, 0xFF, 0x01, 0x00},              // 32-bit prefix cut
      {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F},  // 2 GB announced in a 7-byte file
      {0xFF, 0xFE, 0xFF, 0x02, 0x41, 0x00, 0x42},  // UTF-16 text one byte short
      {0xFF, 0xFE, 0xFF, 0xFF, 0xFE, 0xFF, 0x00},  // a second marker instead of a length
      {0xFF, 0xFE, 0xFF, 0x01, 0x3D, 0xD8},        // lone surrogate
      {0xFF, 0xFE, 0xFF, 0x01, 0x5C, 0xD5},        // U+D55C (Hangul) has no CP932 form
      {0x01, 0x82},                                // CP932 lead byte without trail byte
  };
  for (size_t i = 0; i < broken.size(); ++i) {
    SCOPED_TRACE(i);
    ArchiveReader r(broken[i]);
    EXPECT_THROW(r.ReadString(), ArchiveError);
  }
}

TEST(ArchiveCountTest, ShortFormBelow0xFFFFThenEscapedThirtyTwoBits) {
  // Only 0xFFFF is reserved as the escape, so 65534 still fits the short form, unlike in a string
  // length. 65535 equals the escape itself and must be written in the long form.
  const std::vector<std::pair<uint64_t, Bytes>> cases = {
      {0, {0x00, 0x00}},
      {1000, {0xE8, 0x03}},
      {65534, {0xFE, 0xFF}},
      {65535, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
      {65536, {0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00}},
  };
  for (const auto& [count, expected] : cases) {
    SCOPED_TRACE(count);
    ArchiveWriter w;
    w.WriteCount(count);
    EXPECT_EQ(w.bytes(), expected);
    ArchiveReader r(w.bytes());
    // With the argument 0, even a count of 65536 is accepted with no data after it.
    EXPECT_EQ(r.ReadCount(0), count);
    EXPECT_TRUE(r.AtEnd());
  }
}

TEST(ArchiveRecordsTest, RecordsAreRawLittleEndianAfterTheCount) {
  // Six values at three per record make two records, so the stored count is 2, not 6. The values
  // -1 and 0x01020304 show the sign and the byte order.
  const std::vector<int32_t> fields = {1, 2, 3, -1, 0x01020304, 9};
  ArchiveWriter w;
  w.WriteInt32Records(fields, 3);
  const Bytes expected = {0x02, 0x00,  // two records
                          1,    0,    0,    0,    2,    0,    0,    0,    3, 0, 0, 0,
                          0xFF, 0xFF, 0xFF, 0xFF, 0x04, 0x03, 0x02, 0x01, 9, 0, 0, 0};
  EXPECT_EQ(w.bytes(), expected);
  ArchiveReader r(w.bytes());
  EXPECT_EQ(r.ReadInt32Records(3), fields);
  EXPECT_TRUE(r.AtEnd());
}

TEST(ArchiveRecordsTest, CountLargerThanTheRestOfTheDataIsRefused) {
  // A record is 3 * 4 = 12 bytes, and the announced total must be checked against the remaining
  // bytes before anything is allocated. For 2^30 records the total is 3 * 2^32, which wraps to 0
  // in 32-bit arithmetic, so the check needs a wider type or a division.
  const std::vector<Bytes> broken = {
      {0x02, 0x00, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0,
       0,    4,    0, 0, 0, 5, 0, 0, 0, 6, 0, 0},  // 23 of 24
      {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},        // the largest 32-bit count, no records
      {0xFF, 0xFF, 0x00, 0x00, 0x00, 0x40},        // 2^30 records: 12 GB if allocated unchecked
      {0xFF, 0xFF, 0x00, 0x00},                    // escaped count cut short
      {0x01},                                      // 16-bit count cut short
  };
  for (size_t i = 0; i < broken.size(); ++i) {
    SCOPED_TRACE(i);
    ArchiveReader r(broken[i]);
    EXPECT_THROW(r.ReadInt32Records(3), ArchiveError);
  }
}

TEST(ArchiveIntegerTest, LittleEndianAndTruncation) {
  ArchiveWriter w;
  w.WriteInt32(-2);
  w.WriteInt32(0x12345678);
  EXPECT_EQ(w.bytes(), (Bytes{0xFE, 0xFF, 0xFF, 0xFF, 0x78, 0x56, 0x34, 0x12}));
  ArchiveReader r(w.bytes());
  EXPECT_EQ(r.ReadInt32(), -2);
  EXPECT_EQ(r.ReadInt32(), 0x12345678);
  // Both integers are consumed by now, so even one more byte must be refused.
  EXPECT_THROW(r.ReadByte(), ArchiveError);

  // A partly available integer is an error, not a value filled up with zeros.
  const Bytes three = {1, 2, 3};
  ArchiveReader shortReader(three);
  EXPECT_THROW(shortReader.ReadInt32(), ArchiveError);
}

// Writing must fail rather than store a substitute character. The error type differs from reading,
// where the same kind of text raises ArchiveError.
TEST(ArchiveStringTest, TextCp932CannotHoldIsAnEncodingErrorOnWriting) {
  ArchiveWriter w;
  EXPECT_THROW(w.WriteString("한국"), EncodingError);
}

}  // namespace
}  // namespace plimora
