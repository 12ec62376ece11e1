/*
 * Takes a CSV file from raw bytes to trimmed fields. The bytes are checked and, when needed,
 * converted to UTF-8 as one block, then cut into lines, and each line is split on its own, so a
 * quoted field cannot span lines. Lines and most fields are views, so the byte buffer, the
 * converted text and the splitter have to outlive them. Failures of the whole file are thrown,
 * while a malformed line only makes the splitter return false.
 */
#include "core/common/csv_reader.h"

#include <algorithm>
#include <cerrno>

#include "core/common/cp932.h"
#include "core/common/csv_field.h"
#include "core/common/file_io.h"
#include "core/common/messages.h"

namespace plimora {

size_t FirstInvalidUtf8(std::string_view s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const size_t n = s.size();
  size_t i = 0;
  while (i < n) {
    const unsigned char c = p[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t len = 0;
    // Bounds for the second byte, narrowed after certain lead bytes: E0 and F0 would otherwise
    // admit overlong forms, ED surrogates, and F4 code points above U+10FFFF.
    unsigned char lo = 0x80;
    unsigned char hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    } else {
      return i;
    }
    // The length test comes first so that a sequence cut off by the end of the text is reported at
    // its lead byte without reading past the end.
    if (i + len > n || p[i + 1] < lo || p[i + 1] > hi) return i;
    for (size_t k = 2; k < len; ++k) {
      if (p[i + k] < 0x80 || p[i + k] > 0xBF) return i;
    }
    i += len;
  }
  return std::string_view::npos;
}

namespace {

size_t RowOfOffset(std::string_view s, size_t offset) {
  return 1 + static_cast<size_t>(std::count(s.begin(), s.begin() + offset, '\n'));
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

std::vector<uint8_t> ReadCsvFileBytes(const std::string& path) {
  // Through the checked reader the documents use, with the CSV limit.
  try {
    return ReadFileBytes(path, kMaxCsvBytes);
  } catch (const FileError& e) {
    if (e.systemError() == EFBIG) throw CsvError(msg::kCsvTooLarge);
    throw;
  }
}

std::string_view DecodeCsvText(std::string_view bytes, std::string& converted) {
  if (bytes.size() > kMaxCsvBytes) throw CsvError(msg::kCsvTooLarge);
  // Control bytes never occur in text of either encoding (CP932 trail bytes are >= 0x40).
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F) {
      throw CsvError(CsvRowPrefix(RowOfOffset(bytes, i)) + msg::kCsvNotText);
    }
  }
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  // UTF-8 is tried first because CP932 text with Japanese characters rarely happens to be
  // well-formed UTF-8, whereas CP932 has no such strict structure to test.
  const size_t invalid = FirstInvalidUtf8(bytes);
  if (invalid == std::string_view::npos) return bytes;
  try {
    converted = Cp932ToUtf8(bytes);
  } catch (const EncodingError&) {
    // The row named is that of the first byte that broke UTF-8, which may come before the one
    // CP932 refused.
    throw CsvError(CsvRowPrefix(RowOfOffset(bytes, invalid)) + msg::kCsvBadEncoding);
  }
  return converted;
}

bool CsvLines::Next(std::string_view& line) {
  if (pos_ >= text_.size()) return false;
  size_t end = text_.find_first_of("\r\n", pos_);
  if (end == std::string_view::npos) end = text_.size();
  line = text_.substr(pos_, end - pos_);
  // Steps over CRLF as one end. At the end of the text substr yields an empty view and min()
  // undoes the extra step. "a\n" gives one line, with no empty line after it.
  pos_ = std::min(text_.size(), end + (text_.substr(end, 2) == "\r\n" ? 2 : 1));
  ++row_;
  return true;
}

bool IsBlankCsvLine(std::string_view line) { return Trim(line).empty(); }

char CsvDelimiterOf(std::string_view line) {
  const auto tabs = std::count(line.begin(), line.end(), '\t');
  const auto commas = std::count(line.begin(), line.end(), ',');
  return tabs > commas ? '\t' : ',';
}

bool CsvLineSplitter::Split(std::string_view line, std::vector<std::string_view>& fields) {
  fields.clear();
  // Invalidates unescaped fields from the previous call, so use or copy them before splitting the
  // next line.
  unescaped_.clear();
  size_t i = 0;
  for (;;) {
    // Spaces before an opening quote are allowed, as spreadsheets tolerate them.
    size_t start = i;
    while (start < line.size() && line[start] == ' ') ++start;
    if (start < line.size() && line[start] == '"') {
      size_t j = start + 1;
      bool doubled = false;
      for (;;) {
        const size_t q = line.find('"', j);
        if (q == std::string_view::npos) return false;
        if (q + 1 < line.size() && line[q + 1] == '"') {
          doubled = true;
          j = q + 2;
          continue;
        }
        j = q;
        break;
      }
      std::string_view inner = line.substr(start + 1, j - start - 1);
      // Only a field with doubled quotes needs its own storage; the loop copies one quote of each
      // pair and skips its twin, so a""b becomes a"b.
      if (doubled) {
        std::string& text = unescaped_.emplace_back();
        for (size_t k = 0; k < inner.size(); ++k) {
          text += inner[k];
          if (inner[k] == '"') ++k;
        }
        inner = text;
      }
      // Trimming must precede removal of the guard: in a field such as '<tab>x the guard shields
      // the tab from Trim, and the tab survives.
      fields.push_back(UnguardedCsvField(Trim(inner)));
      i = j + 1;
      while (i < line.size() && line[i] == ' ') ++i;
      if (i == line.size()) return true;
      if (line[i] != delimiter_) return false;
      ++i;
      continue;
    }
    // After a trailing delimiter `i` equals the line length, so this branch adds a final empty
    // field: "a," gives two fields, and an empty line gives one.
    const size_t end = line.find(delimiter_, i);
    const std::string_view field =
        line.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i);
    if (field.find('"') != std::string_view::npos) return false;
    fields.push_back(UnguardedCsvField(Trim(field)));
    if (end == std::string_view::npos) return true;
    i = end + 1;
  }
}

bool SplitCsvLine(std::string_view line, char delimiter, std::vector<std::string>& fields) {
  CsvLineSplitter splitter(delimiter);
  std::vector<std::string_view> views;
  if (!splitter.Split(line, views)) return false;
  // Copies the views while the local splitter still owns any unescaped text. A failed split leaves
  // `fields` as it was.
  fields.assign(views.begin(), views.end());
  return true;
}

std::string NormalizedColumnName(std::string_view name) {
  std::string out;
  for (const char c : name) {
    if (c == ' ' || c == '_' || c == '.' || c == '-' || c == '\t') continue;
    out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return out;
}

std::string CsvShownValue(std::string_view value) {
  constexpr size_t kMax = 20;
  std::string out = "「";
  if (value.size() <= kMax) {
    out += value;
  } else {
    // Backs up from a continuation byte to the character's start. With three-byte characters, byte
    // 20 belongs to the seventh, so the cut falls to 18 and six are shown.
    size_t cut = kMax;
    while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80) --cut;
    out += value.substr(0, cut);
    out += "…";
  }
  return out + "」";
}

std::string CsvRowPrefix(size_t row) { return std::to_string(row) + msg::kCsvRowSuffix; }

}  // namespace plimora
