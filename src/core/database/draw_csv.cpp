#include "core/database/draw_csv.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <deque>
#include <numeric>
#include <optional>

#include "core/common/cp932.h"
#include "core/common/csv_field.h"
#include "core/common/file_io.h"
#include "core/database/messages.h"

namespace plimora {
namespace {

namespace m = msg::db;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool AllDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), IsDigit);
}

std::string RowPrefix(size_t row) { return std::to_string(row) + m::kCsvRowSuffix; }

// Offset of the first byte that does not start or continue a well-formed UTF-8 sequence
// (overlong forms and surrogates included), or npos.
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
    if (i + len > n || p[i + 1] < lo || p[i + 1] > hi) return i;
    for (size_t k = 2; k < len; ++k) {
      if (p[i + k] < 0x80 || p[i + k] > 0xBF) return i;
    }
    i += len;
  }
  return std::string_view::npos;
}

size_t RowOfOffset(std::string_view s, size_t offset) {
  return 1 + static_cast<size_t>(std::count(s.begin(), s.begin() + offset, '\n'));
}

// The value as found, shortened for a message without cutting a UTF-8 character.
std::string Shown(std::string_view value) {
  constexpr size_t kMax = 20;
  std::string out = "「";
  if (value.size() <= kMax) {
    out += value;
  } else {
    size_t cut = kMax;
    while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80) --cut;
    out += value.substr(0, cut);
    out += "…";
  }
  return out + "」";
}

// Column names in a lenient form: ASCII letters lower-cased, spaces and punctuation dropped.
std::string NormalizedName(std::string_view name) {
  std::string out;
  for (const char c : name) {
    if (c == ' ' || c == '_' || c == '.' || c == '-' || c == '\t') continue;
    out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return out;
}

constexpr std::array<std::string_view, 9> kDrawColumnNames = {
    "no", "回号", "開催回", "回", "抽選回", "回数", "draw", "drawno", "drawnumber"};
constexpr std::array<std::string_view, 10> kWinningColumnNames = {
    "当選数字",   "当せん数字", "当選番号", "当せん番号",    "抽選数字",
    "抽せん数字", "当選",       "winning",  "winningnumber", "winningno"};

template <size_t N>
bool Known(const std::array<std::string_view, N>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Splits one line into trimmed fields (RFC 4180 quoting within the line). Returns false when a
// quote is left open or followed by anything but the delimiter.
class LineSplitter {
 public:
  explicit LineSplitter(char delimiter) : delimiter_(delimiter) {}

  bool Split(std::string_view line, std::vector<std::string_view>& fields) {
    fields.clear();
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
        if (doubled) {
          std::string& text = unescaped_.emplace_back();
          for (size_t k = 0; k < inner.size(); ++k) {
            text += inner[k];
            if (inner[k] == '"') ++k;
          }
          inner = text;
        }
        fields.push_back(UnguardedCsvField(Trim(inner)));
        i = j + 1;
        while (i < line.size() && line[i] == ' ') ++i;
        if (i == line.size()) return true;
        if (line[i] != delimiter_) return false;
        ++i;
        continue;
      }
      const size_t end = line.find(delimiter_, i);
      const std::string_view field =
          line.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i);
      if (field.find('"') != std::string_view::npos) return false;
      fields.push_back(UnguardedCsvField(Trim(field)));
      if (end == std::string_view::npos) return true;
      i = end + 1;
    }
  }

 private:
  char delimiter_;
  std::deque<std::string> unescaped_;  // a deque keeps the views into it valid while it grows
};

bool IsBlank(const std::vector<std::string_view>& fields) {
  return std::all_of(fields.begin(), fields.end(), [](std::string_view f) { return f.empty(); });
}

// "7", "07", "7.0", "07.00": what a spreadsheet makes of "007" or "070".
bool LostLeadingZero(std::string_view s) {
  const size_t dot = s.find('.');
  const std::string_view whole = s.substr(0, dot);
  if (whole.empty() || whole.size() > 2 || !AllDigits(whole)) return false;
  if (dot == std::string_view::npos) return true;
  const std::string_view fraction = s.substr(dot + 1);
  return !fraction.empty() && fraction.find_first_not_of('0') == std::string_view::npos;
}

// The reason a row is refused, or "" for a valid row (then `out` holds it).
std::string CheckRow(std::string_view draw, std::string_view winning, CsvDraw& out) {
  const size_t firstNonZero = draw.find_first_not_of('0');
  if (!AllDigits(draw) || firstNonZero == std::string_view::npos ||
      draw.size() - firstNonZero > 9) {
    return m::kCsvBadDrawNumber + Shown(draw);
  }
  if (winning.size() != 3 || !AllDigits(winning)) {
    return (LostLeadingZero(winning) ? m::kCsvLostLeadingZero : m::kCsvBadWinningNumber) +
           Shown(winning);
  }
  out.drawNumber.assign(draw.substr(firstNonZero));
  out.value = DrawValue(out.drawNumber);
  out.winningNumber.assign(winning);
  return {};
}

// The file as UTF-8 text without a byte order mark; CP932 when it is not UTF-8.
std::string_view DecodeText(std::string_view bytes, std::string& converted) {
  if (bytes.size() > kMaxCsvBytes) throw CsvError(m::kCsvTooLarge);
  // Control bytes never occur in text of either encoding (CP932 trail bytes are >= 0x40).
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F) {
      throw CsvError(RowPrefix(RowOfOffset(bytes, i)) + m::kCsvNotText);
    }
  }
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  const size_t invalid = FirstInvalidUtf8(bytes);
  if (invalid == std::string_view::npos) return bytes;
  try {
    converted = Cp932ToUtf8(bytes);
  } catch (const EncodingError&) {
    throw CsvError(RowPrefix(RowOfOffset(bytes, invalid)) + m::kCsvBadEncoding);
  }
  return converted;
}

struct Columns {
  size_t draw = 0;
  size_t winning = 1;
};

// Decides from the first non-blank line whether it is a header. Returns true for a header
// (columns found by name) and false for data (the first two columns); throws when neither.
bool ReadHeader(const std::vector<std::string_view>& fields, size_t row, Columns& columns) {
  std::optional<size_t> draw;
  std::optional<size_t> winning;
  for (size_t i = 0; i < fields.size(); ++i) {
    const std::string name = NormalizedName(fields[i]);
    if (!draw && Known(kDrawColumnNames, name)) {
      draw = i;
    } else if (!winning && Known(kWinningColumnNames, name)) {
      winning = i;
    }
  }
  if (draw && winning) {
    columns = {*draw, *winning};
    return true;
  }
  if (!draw && !winning && AllDigits(fields.front())) return false;
  throw CsvError(RowPrefix(row) + m::kCsvNoColumns);
}

}  // namespace

DrawCsv ParseDrawCsv(std::string_view bytes, Progress* progress) {
  std::string converted;
  const std::string_view text = DecodeText(bytes, converted);

  DrawCsv csv;
  // One draw a line at most: growing the vector instead costs more than counting the lines.
  csv.draws.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
  std::vector<std::string_view> fields;
  std::optional<LineSplitter> splitter;
  std::optional<Columns> columns;
  size_t row = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(pos, end - pos);
    // LF, CRLF or a lone CR ends a line.
    pos = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
    ++row;
    if (progress && row % 8192 == 0) progress->Set(static_cast<int>(pos * 100 / text.size()));

    if (line.size() > kMaxCsvLineBytes) {
      csv.refused.push_back({row, m::kCsvLineTooLong});
      continue;
    }
    if (!splitter) {
      if (Trim(line).empty()) continue;
      // The first line decides the delimiter: a tab-separated file rarely holds commas.
      const auto tabs = std::count(line.begin(), line.end(), '\t');
      const auto commas = std::count(line.begin(), line.end(), ',');
      splitter.emplace(tabs > commas ? '\t' : ',');
    }
    if (!splitter->Split(line, fields)) {
      csv.refused.push_back({row, m::kCsvBadQuotes});
      continue;
    }
    if (IsBlank(fields)) continue;
    if (!columns) {
      columns.emplace();
      if (ReadHeader(fields, row, *columns)) continue;
    }
    if (fields.size() <= std::max(columns->draw, columns->winning)) {
      csv.refused.push_back({row, m::kCsvMissingColumn});
      continue;
    }
    CsvDraw draw;
    draw.row = row;
    std::string reason = CheckRow(fields[columns->draw], fields[columns->winning], draw);
    if (reason.empty()) {
      csv.draws.push_back(std::move(draw));
    } else {
      csv.refused.push_back({row, std::move(reason)});
    }
  }
  if (csv.draws.empty() && csv.refused.empty()) throw CsvError(m::kCsvEmpty);
  if (progress) progress->Set(100);
  return csv;
}

namespace {

// Through the checked reader the documents use: a fifo, a device or a folder is refused before
// anything is read, and a file over the limit by its size.
std::vector<uint8_t> ReadCsvBytes(const std::string& path) {
  try {
    return ReadFileBytes(path, kMaxCsvBytes);
  } catch (const FileError& e) {
    if (e.systemError() == EFBIG) throw CsvError(m::kCsvTooLarge);
    throw;
  }
}

std::string_view AsText(const std::vector<uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

DrawCsv ReadDrawCsvFile(const std::string& path, Progress* progress) {
  return ParseDrawCsv(AsText(ReadCsvBytes(path)), progress);
}

DrawImport PlanDrawImport(const DrawDatabase& db, const DrawCsv& csv) {
  DrawImport plan;
  plan.refused = csv.refused;

  // The database's draws by value; the first index of a value is the one matched.
  std::vector<std::pair<int, size_t>> held(db.size());
  for (size_t i = 0; i < db.size(); ++i) held[i] = {DrawValue(db.drawNumbers[i]), i};
  std::sort(held.begin(), held.end());

  // The file's draws by value, file order kept among equal values. A file in draw order (the
  // usual case) needs no sorting.
  std::vector<size_t> order(csv.draws.size());
  std::iota(order.begin(), order.end(), size_t{0});
  const auto byValue = [&](size_t a, size_t b) { return csv.draws[a].value < csv.draws[b].value; };
  if (!std::is_sorted(order.begin(), order.end(), byValue)) {
    std::stable_sort(order.begin(), order.end(), byValue);
  }
  plan.additions.reserve(csv.draws.size());

  // The earliest row of the current draw value: later rows repeat it or contradict it.
  const CsvDraw* groupFirst = nullptr;
  for (const size_t k : order) {
    const CsvDraw& draw = csv.draws[k];
    if (groupFirst && groupFirst->value == draw.value) {
      if (groupFirst->winningNumber == draw.winningNumber) {
        ++plan.skipped;
      } else {
        plan.refused.push_back(
            {draw.row, m::kCsvRepeatedDrawPrefix + draw.drawNumber + m::kCsvRepeatedDrawMiddle +
                           std::to_string(groupFirst->row) + m::kCsvRepeatedDrawSuffix});
      }
      continue;
    }
    groupFirst = &draw;
    const auto found = std::lower_bound(held.begin(), held.end(), std::pair{draw.value, size_t{0}});
    if (found == held.end() || found->first != draw.value) {
      plan.additions.push_back(k);
    } else if (db.winningNumbers[found->second] == draw.winningNumber) {
      ++plan.skipped;
    } else {
      plan.conflicts.push_back({db.drawNumbers[found->second], db.winningNumbers[found->second],
                                draw.winningNumber, draw.row, found->second});
    }
  }
  std::sort(plan.conflicts.begin(), plan.conflicts.end(),
            [](const DrawConflict& a, const DrawConflict& b) { return a.row < b.row; });
  std::stable_sort(plan.refused.begin(), plan.refused.end(),
                   [](const CsvRefusedRow& a, const CsvRefusedRow& b) { return a.row < b.row; });
  return plan;
}

bool ApplyDrawImport(DrawDatabase& db, const DrawCsv& csv, DrawImport& plan,
                     const ImportOptions& options) {
  plan.applied = false;
  plan.conflictsReplaced = false;
  if (plan.Blocked(options)) return false;
  if (options.replaceConflicts && !plan.conflicts.empty()) {
    for (const DrawConflict& c : plan.conflicts) db.winningNumbers.at(c.index) = c.file;
    plan.conflictsReplaced = true;
    plan.applied = true;
  }
  if (plan.additions.empty()) return plan.applied;

  // InsertDraw puts a draw before the first entry of greater value. The running maximum of the
  // held values finds that entry by binary search even when a change left the list unsorted,
  // and the additions, ascending, never come before one another out of order.
  const size_t held = db.size();
  std::vector<int> runningMax(held);
  for (size_t i = 0; i < held; ++i) {
    runningMax[i] = std::max(DrawValue(db.drawNumbers[i]), i > 0 ? runningMax[i - 1] : INT_MIN);
  }
  DrawDatabase merged;
  merged.drawNumbers.reserve(held + plan.additions.size());
  merged.winningNumbers.reserve(held + plan.additions.size());
  size_t next = 0;
  auto takeHeld = [&](size_t until) {
    for (; next < until; ++next) {
      merged.drawNumbers.push_back(std::move(db.drawNumbers[next]));
      merged.winningNumbers.push_back(std::move(db.winningNumbers[next]));
    }
  };
  for (const size_t k : plan.additions) {
    const CsvDraw& draw = csv.draws.at(k);
    const auto at = std::upper_bound(runningMax.begin(), runningMax.end(), draw.value);
    takeHeld(static_cast<size_t>(at - runningMax.begin()));
    merged.drawNumbers.push_back(draw.drawNumber);
    merged.winningNumbers.push_back(draw.winningNumber);
  }
  takeHeld(held);
  db = std::move(merged);
  plan.applied = true;
  return true;
}

DrawImport ImportDrawsCsv(DrawDatabase& db, std::string_view csvBytes,
                          const ImportOptions& options) {
  const DrawCsv csv = ParseDrawCsv(csvBytes);
  DrawImport plan = PlanDrawImport(db, csv);
  ApplyDrawImport(db, csv, plan, options);
  return plan;
}

DrawImport ImportDrawsCsvFile(DrawDatabase& db, const std::string& path,
                              const ImportOptions& options) {
  const DrawCsv csv = ReadDrawCsvFile(path);
  DrawImport plan = PlanDrawImport(db, csv);
  ApplyDrawImport(db, csv, plan, options);
  return plan;
}

std::string RefusedRowMessage(const CsvRefusedRow& refused) {
  return RowPrefix(refused.row) + refused.reason;
}

std::string ImportRefusedMessage(const DrawImport& import) {
  std::string text =
      m::kCsvRefusedPrefix + std::to_string(import.refused.size()) + m::kCsvRefusedSuffix;
  if (!import.refused.empty()) text += RefusedRowMessage(import.refused.front());
  return text;
}

std::string ImportSummary(const DrawImport& import) {
  constexpr size_t kListed = 10;
  auto count = [](const char* label, size_t n) {
    return label + std::to_string(n) + m::kCsvSummaryUnit;
  };
  auto more = [](size_t total) {
    return total > kListed ? std::string(m::kCsvMorePrefix) + std::to_string(total - kListed) +
                                 m::kCsvMoreSuffix + "\n"
                           : std::string();
  };
  std::string text = count(m::kCsvSummaryAdded, import.added()) + "\n" +
                     count(m::kCsvSummarySkipped, import.skipped) + "\n" +
                     count(m::kCsvSummaryConflicts, import.conflicts.size());
  if (!import.conflicts.empty() && import.applied) {
    text += import.conflictsReplaced ? m::kCsvConflictsReplaced : m::kCsvConflictsKept;
  }
  text += "\n" + count(m::kCsvSummaryRefused, import.refused.size()) + "\n";
  for (size_t i = 0; i < std::min(kListed, import.conflicts.size()); ++i) {
    const DrawConflict& c = import.conflicts[i];
    text += m::kCsvConflictPrefix + c.drawNumber + m::kCsvConflictHeld + c.held +
            m::kCsvConflictFile + c.file + "\n";
  }
  text += more(import.conflicts.size());
  for (size_t i = 0; i < std::min(kListed, import.refused.size()); ++i) {
    text += RefusedRowMessage(import.refused[i]) + "\n";
  }
  text += more(import.refused.size());
  return text;
}

std::string DrawsCsvText(const DrawDatabase& db) {
  std::string out = m::kCsvHeader;
  out += '\n';
  out.reserve(out.size() + db.size() * 10);
  for (size_t i = 0; i < db.size(); ++i) {
    AppendCsvField(out, db.drawNumbers[i]);
    out += ',';
    AppendCsvField(out, db.winningNumbers[i]);
    out += '\n';
  }
  return out;
}

void ExportDrawsCsv(const DrawDatabase& db, const std::string& path) {
  WriteFileAtomic(path, DrawsCsvText(db));
}

std::string ReadCsvFileBytes(const std::string& path) {
  return std::string(AsText(ReadCsvBytes(path)));
}

std::string DecodeCsvText(std::string_view bytes) {
  std::string converted;
  const std::string_view text = DecodeText(bytes, converted);
  return converted.empty() ? std::string(text) : converted;
}

bool SplitCsvLine(std::string_view line, char delimiter, std::vector<std::string>& fields) {
  LineSplitter splitter(delimiter);
  std::vector<std::string_view> views;
  if (!splitter.Split(line, views)) return false;
  fields.assign(views.begin(), views.end());
  return true;
}

std::string NormalizedColumnName(std::string_view name) { return NormalizedName(name); }
bool IsDrawColumnName(const std::string& normalized) { return Known(kDrawColumnNames, normalized); }
bool IsWinningColumnName(const std::string& normalized) {
  return Known(kWinningColumnNames, normalized);
}
std::string CsvRowPrefix(size_t row) { return RowPrefix(row); }
std::string CsvShownValue(std::string_view value) { return Shown(value); }

}  // namespace plimora
