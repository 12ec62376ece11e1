#pragma once
// The binary archive encoding shared by the document (*.plm) and the draw database
// (Numbers3DB.dat): little-endian 32-bit integers, counts with a 16-bit short form,
// length-prefixed CP932 strings (the UTF-16 form is accepted on reading), raw record arrays.

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>
#include "core/common/error.h"

namespace plimora {

/// A file that ends early or holds a value the format cannot have.
class ArchiveError : public Failure {
 public:
  explicit ArchiveError(const std::string& message) : Failure(ErrorKind::Damaged, message) {}
};

/// Appends archive fields to a byte buffer. Texts are given in UTF-8 and stored in CP932.
class ArchiveWriter {
 public:
  void WriteInt32(int32_t value);
  void WriteUInt16(uint16_t value);
  void WriteUInt32(uint32_t value);
  /// Array count: 16 bits below 0xFFFF, else 0xFFFF and 32 bits.
  void WriteCount(uint64_t count);
  /// UTF-8 text → CP932 with the shortest length prefix. Throws EncodingError.
  void WriteString(std::string_view utf8);
  /// Bytes already in CP932, with the length prefix.
  void WriteRawString(std::string_view cp932);
  /// A count followed by the values, as an array of records of int32 fields.
  void WriteInt32Records(std::span<const int32_t> fields, size_t fields_per_record);

  const std::vector<uint8_t>& bytes() const { return bytes_; }
  std::vector<uint8_t> TakeBytes() { return std::move(bytes_); }
  void Reserve(size_t n) { bytes_.reserve(n); }

 private:
  std::vector<uint8_t> bytes_;
};

/// Reads archive fields from a byte span; every read checks the bytes left and throws
/// ArchiveError instead of reading past the end or allocating from an unchecked count.
class ArchiveReader {
 public:
  explicit ArchiveReader(std::span<const uint8_t> data) : data_(data) {}

  int32_t ReadInt32();
  uint16_t ReadUInt16();
  uint32_t ReadUInt32();
  uint8_t ReadByte();
  /// An array count, refused when the rest of the data cannot hold `min_element_size` bytes
  /// per element.
  uint32_t ReadCount(size_t min_element_size);
  /// A string converted to UTF-8 (from CP932, or from UTF-16LE via CP932).
  std::string ReadString();
  /// A string's CP932 bytes without conversion.
  std::string ReadRawString();
  /// A count followed by that many records of int32 fields.
  std::vector<int32_t> ReadInt32Records(size_t fields_per_record);

  size_t remaining() const { return data_.size() - pos_; }
  size_t position() const { return pos_; }
  bool AtEnd() const { return pos_ == data_.size(); }

 private:
  void Need(size_t n, const char* what) const;
  std::span<const uint8_t> data_;
  size_t pos_ = 0;
};

}  // namespace plimora
