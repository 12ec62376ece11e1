#pragma once
// Reading CSV files the user picks (the draw history, the backtest's payouts): bounded in size,
// UTF-8 or CP932, lines ended by LF, CRLF or a lone CR, comma or tab separated, RFC 4180 quoting
// within a line. What the columns mean is the business of each reader.
//
// Typical use:
//   std::string converted;
//   const std::string_view text = DecodeCsvText(bytes, converted);
//   CsvLines lines(text);
//   for (std::string_view line; lines.Next(line);) { ... lines.row() ... }

#include <cstddef>
#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>
#include "core/common/error.h"

namespace plimora {

/// The whole file was refused (empty, not text, unknown encoding, no usable columns, too large).
/// The message (UTF-8) names the row where there is one.
class CsvError : public Failure {
 public:
  explicit CsvError(const std::string& message) : Failure(ErrorKind::Damaged, message) {}
};

/// Offset of the first byte that does not start or continue a well-formed UTF-8 sequence
/// (overlong forms and surrogates included), or npos.
size_t FirstInvalidUtf8(std::string_view s);

/// Largest CSV file read (bytes): about 100 times today's history with room to spare.
inline constexpr size_t kMaxCsvBytes = size_t{256} << 20;
/// Longest line accepted (bytes); a longer line is refused as a row.
inline constexpr size_t kMaxCsvLineBytes = 4096;

/// The bytes of a regular file of at most kMaxCsvBytes: a fifo, a device or a folder is refused
/// (FileError) before anything is read, a larger file by its size (CsvError). Throws FileError
/// when the file cannot be read.
std::vector<uint8_t> ReadCsvFileBytes(const std::string& path);
/// The bytes as characters, without a copy.
inline std::string_view CsvBytesView(const std::vector<uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

/// The bytes as UTF-8 text without a byte order mark: a view into `bytes` when they are UTF-8,
/// else into `converted`, which receives them converted from CP932. Throws CsvError when they
/// are larger than kMaxCsvBytes or hold control bytes or neither encoding.
std::string_view DecodeCsvText(std::string_view bytes, std::string& converted);

/// The lines of a text in order, each without its end (LF, CRLF or a lone CR).
class CsvLines {
 public:
  explicit CsvLines(std::string_view text) : text_(text) {}
  /// The next line; false after the last.
  bool Next(std::string_view& line);
  /// The line number of the line last given (1-based).
  size_t row() const { return row_; }
  /// The bytes of the text read so far (the line last given and its end included).
  size_t offset() const { return pos_; }

 private:
  std::string_view text_;
  size_t pos_ = 0;
  size_t row_ = 0;
};

/// True for a line of nothing but spaces and tabs.
bool IsBlankCsvLine(std::string_view line);
/// The delimiter a file uses, judged from its first non-blank line: a tab when the line holds
/// more tabs than commas (a tab-separated file rarely holds commas), else a comma.
char CsvDelimiterOf(std::string_view line);

/// Splits lines into trimmed fields (RFC 4180 quoting within the line, the formula guard of
/// AppendCsvField removed). The fields view the line, or the splitter for a field whose quotes
/// were doubled; they stay valid while both live.
class CsvLineSplitter {
 public:
  explicit CsvLineSplitter(char delimiter) : delimiter_(delimiter) {}
  /// False when a quote is left open or followed by anything but the delimiter.
  bool Split(std::string_view line, std::vector<std::string_view>& fields);

 private:
  char delimiter_;
  std::deque<std::string> unescaped_;  // a deque keeps the views into it valid while it grows
};
/// One line split into fields of their own; false as CsvLineSplitter::Split.
bool SplitCsvLine(std::string_view line, char delimiter, std::vector<std::string>& fields);

/// A column name in the lenient form header matches use (ASCII lower case, no spaces, tabs,
/// underscores, dots or hyphens).
std::string NormalizedColumnName(std::string_view name);
/// A value as a message shows it: in 「」, a long one shortened without cutting a character.
std::string CsvShownValue(std::string_view value);
/// "N 行目：" before a row's message.
std::string CsvRowPrefix(size_t row);

}  // namespace plimora
