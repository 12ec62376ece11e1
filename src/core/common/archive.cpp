/*
 * Writes and reads a little-endian binary format in which short lengths take few bytes and longer
 * ones follow an escape value. ArchiveWriter appends to one growing buffer; ArchiveReader moves a
 * position through its data, so values must be read in the order and with the types they were
 * written. Strings are held as CP932 and converted to or from UTF-8 by the outer string methods.
 * Truncated input ends in an ArchiveError.
 */
#include "core/common/archive.h"

#include <cstring>

#include "core/common/cp932.h"

namespace plimora {

void ArchiveWriter::WriteUInt16(uint16_t value) {
  bytes_.push_back(static_cast<uint8_t>(value & 0xFF));
  bytes_.push_back(static_cast<uint8_t>(value >> 8));
}

void ArchiveWriter::WriteUInt32(uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8)
    bytes_.push_back(static_cast<uint8_t>(value >> shift));
}

void ArchiveWriter::WriteInt32(int32_t value) { WriteUInt32(static_cast<uint32_t>(value)); }

void ArchiveWriter::WriteCount(uint64_t count) {
  // 0xFFFFFFFF after the escape announces a 64-bit count, which readers refuse.
  if (count >= 0xFFFFFFFFull) throw ArchiveError("配列が大きすぎて保存できません。");
  // 0xFFFF is the escape, so 65,535 itself needs the long form: 65,534 is stored as FE FF, 65,535
  // as FF FF FF FF 00 00.
  if (count < 0xFFFF) {
    WriteUInt16(static_cast<uint16_t>(count));
  } else {
    WriteUInt16(0xFFFF);
    WriteUInt32(static_cast<uint32_t>(count));
  }
}

void ArchiveWriter::WriteRawString(std::string_view cp932) {
  const size_t len = cp932.size();
  if (len > 0xFFFFFFFEull) throw ArchiveError("文字列が長すぎて保存できません。");
  // The length is in bytes and no terminator follows. 254 is stored as FE and 255 as FF FF 00. The
  // middle form stops before 0xFFFE because readers take that value as the marker for 16-bit
  // characters.
  if (len < 0xFF) {
    bytes_.push_back(static_cast<uint8_t>(len));
  } else if (len < 0xFFFE) {
    bytes_.push_back(0xFF);
    WriteUInt16(static_cast<uint16_t>(len));
  } else {
    bytes_.push_back(0xFF);
    WriteUInt16(0xFFFF);
    WriteUInt32(static_cast<uint32_t>(len));
  }
  bytes_.insert(bytes_.end(), cp932.begin(), cp932.end());
}

// The conversion runs before anything is appended, so if it throws, the buffer is unchanged.
void ArchiveWriter::WriteString(std::string_view utf8) { WriteRawString(Utf8ToCp932(utf8)); }

void ArchiveWriter::WriteInt32Records(std::span<const int32_t> fields, size_t fields_per_record) {
  // The count is in records, not values: six values at three per record store 2, then 24 bytes.
  // fields_per_record must be above zero and divide the size evenly, or the count would not match
  // the bytes that follow.
  WriteCount(fields.size() / fields_per_record);
  const size_t start = bytes_.size();
  bytes_.resize(start + fields.size() * 4);
  // Taken after the resize, which may move the buffer.
  uint8_t* out = bytes_.data() + start;
  for (int32_t v : fields) {
    const auto u = static_cast<uint32_t>(v);
    out[0] = static_cast<uint8_t>(u);
    out[1] = static_cast<uint8_t>(u >> 8);
    out[2] = static_cast<uint8_t>(u >> 16);
    out[3] = static_cast<uint8_t>(u >> 24);
    out += 4;
  }
}

void ArchiveReader::Need(size_t n, const char* what) const {
  // Throws before the position moves, so the message names the byte where the failed read began.
  if (remaining() < n) {
    throw ArchiveError(std::string("ファイルが途中で終わっています（") + what + "の読み込み中、" +
                       std::to_string(pos_) + "バイト目）。");
  }
}

uint8_t ArchiveReader::ReadByte() {
  Need(1, "バイト");
  return data_[pos_++];
}

uint16_t ArchiveReader::ReadUInt16() {
  Need(2, "整数");
  const uint16_t v = static_cast<uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
  pos_ += 2;
  return v;
}

uint32_t ArchiveReader::ReadUInt32() {
  Need(4, "整数");
  // Widened before shifting, since a byte would otherwise be promoted to int and a shift by 24
  // could reach its sign bit.
  const uint32_t v = static_cast<uint32_t>(data_[pos_]) |
                     (static_cast<uint32_t>(data_[pos_ + 1]) << 8) |
                     (static_cast<uint32_t>(data_[pos_ + 2]) << 16) |
                     (static_cast<uint32_t>(data_[pos_ + 3]) << 24);
  pos_ += 4;
  return v;
}

int32_t ArchiveReader::ReadInt32() { return static_cast<int32_t>(ReadUInt32()); }

uint32_t ArchiveReader::ReadCount(size_t min_element_size) {
  uint32_t count = ReadUInt16();
  if (count == 0xFFFF) count = ReadUInt32();
  // Refuses a count that the rest of the data cannot hold before a caller allocates for it:
  // 1,000,000 elements of 12 bytes need 12,000,000 bytes left. The product is taken in 64 bits so
  // that it does not wrap at 32. With min_element_size 0 only the reserved value is refused.
  if (count == 0xFFFFFFFFu ||
      (min_element_size > 0 && static_cast<uint64_t>(count) * min_element_size > remaining())) {
    throw ArchiveError("配列の要素数 " + std::to_string(count) +
                       " がファイルの残りの大きさを超えています。");
  }
  return count;
}

std::string ArchiveReader::ReadRawString() {
  size_t char_size = 1;
  uint64_t len = 0;
  // The 0xFF 0xFFFE marker switches to 16-bit characters and is followed by a fresh prefix.
  for (int markers = 0;; ++markers) {
    const uint8_t b = ReadByte();
    if (b < 0xFF) {
      len = b;
      break;
    }
    const uint16_t w = ReadUInt16();
    if (w == 0xFFFE) {
      // The marker may come once; a second one is refused, which also bounds the loop.
      if (markers > 0) throw ArchiveError("文字列の長さが正しくありません。");
      char_size = 2;
      continue;
    }
    if (w < 0xFFFF) {
      len = w;
      break;
    }
    len = ReadUInt32();
    if (len == 0xFFFFFFFFu) throw ArchiveError("文字列が長すぎます。");
    break;
  }
  // The length counts characters, so five 16-bit characters take ten bytes.
  const uint64_t bytes = len * char_size;
  if (bytes > remaining()) {
    throw ArchiveError("文字列の長さ " + std::to_string(len) +
                       " がファイルの残りの大きさを超えています。");
  }
  std::string raw(reinterpret_cast<const char*>(data_.data() + pos_), static_cast<size_t>(bytes));
  // Moves on before the conversion, so the position is past the string even when converting it
  // fails.
  pos_ += static_cast<size_t>(bytes);
  if (char_size == 2) {
    try {
      return Utf16LeToCp932(raw);
    } catch (const EncodingError& e) {
      throw ArchiveError(std::string("文字列を変換できません: ") + e.what());
    }
  }
  return raw;
}

std::string ArchiveReader::ReadString() {
  std::string raw = ReadRawString();
  try {
    return Cp932ToUtf8(raw);
  } catch (const EncodingError& e) {
    throw ArchiveError(std::string("文字列を変換できません: ") + e.what());
  }
}

std::vector<int32_t> ArchiveReader::ReadInt32Records(size_t fields_per_record) {
  const uint32_t count = ReadCount(fields_per_record * 4);
  std::vector<int32_t> fields(static_cast<size_t>(count) * fields_per_record);
  // ReadCount has already checked that all records fit, so the loop reads without further tests. A
  // count of 0 gives an empty vector.
  const uint8_t* in = data_.data() + pos_;
  for (auto& v : fields) {
    v = static_cast<int32_t>(static_cast<uint32_t>(in[0]) | (static_cast<uint32_t>(in[1]) << 8) |
                             (static_cast<uint32_t>(in[2]) << 16) |
                             (static_cast<uint32_t>(in[3]) << 24));
    in += 4;
  }
  pos_ += fields.size() * 4;
  return fields;
}

}  // namespace plimora
