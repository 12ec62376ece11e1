/*
 * Turns the statistics into tables of cell texts, and those tables into a text report or a CSV.
 * ResultLists fixes the column of each value, and the row builders read the cells by the same
 * positions, so a column that moves must move in all of them and in the headers. Both exports work
 * from the cells and not from the statistics: they show values already rounded to two decimals, in
 * whatever row order the lists have at that moment. ExportFileBytes is the last step and turns
 * finished UTF-8 text into file bytes.
 */
#include "core/analysis/analysis_export.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/analysis/messages.h"
#include "core/common/cp932.h"
#include "core/common/message_format.h"
#include "core/database/draw_database.h"

namespace plimora {
namespace {

namespace m = msg::analysis;

// printf's "%d" and "%.2f" without its locale: the decimal point is always ".".
std::string Int(long long value, int width = 0) {
  // A 64-bit value takes at most 20 characters with its sign, so to_chars has room and its error
  // code is not tested.
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  std::string text(buffer, end);
  // The test keeps the unsigned subtraction from wrapping; a text longer than the width is left
  // whole.
  if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), ' ');
  return text;
}

std::string Fixed2(double value, int width = 0) {
  char buffer[400];  // wide enough for any double in fixed notation
  const auto end =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2).ptr;
  std::string text(buffer, end);
  if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), ' ');
  return text;
}

std::string Ideographic(int count) {
  std::string spaces;
  for (int i = 0; i < count; ++i) spaces += "　";
  return spaces;
}

// A column past the end, or a negative one converted to size_t, reads as an empty cell. The static
// string keeps the returned reference valid.
const std::string& Cell(const std::vector<std::string>& row, size_t column) {
  static const std::string empty;
  return column < row.size() ? row[column] : empty;
}

// A cell read back as printf arguments, the way the report re-reads the lists.
std::string IntOf(const std::vector<std::string>& row, size_t column, int width) {
  return Int(DrawValue(Cell(row, column)), width);
}
std::string NumberOf(const std::vector<std::string>& row, size_t column, int width) {
  return Fixed2(LeadingNumber(Cell(row, column)), width);
}

// "%s　%9d　%8.2f　%9.2f　%7d　%7.2f" + 10 spaces + "%6d" + 2 spaces + "%s".
std::string MainRow(const std::vector<std::string>& r) {
  const std::string s = Ideographic(1);
  // ClassRow prints cells 6-11 of the same row; cell 14 repeats the digit and is not printed.
  return Cell(r, 0) + s + IntOf(r, 1, 9) + s + NumberOf(r, 2, 8) + s + NumberOf(r, 3, 9) + s +
         IntOf(r, 4, 7) + s + NumberOf(r, 5, 7) + Ideographic(10) + IntOf(r, 12, 6) +
         Ideographic(2) + Cell(r, 13) + "\n";
}

// "%s　%9d　　　　%8.2f　　　%7d　　　　%8.2f　　　　%7d　　 　　%9.2f".
std::string ClassRow(const std::vector<std::string>& r) {
  return Cell(r, 0) + Ideographic(1) + IntOf(r, 6, 9) + Ideographic(4) + NumberOf(r, 7, 8) +
         Ideographic(3) + IntOf(r, 8, 7) + Ideographic(4) + NumberOf(r, 9, 8) + Ideographic(4) +
         IntOf(r, 10, 7) + Ideographic(2) + " " + Ideographic(2) + NumberOf(r, 11, 9) + "\n";
}

// "%s　%9d　%7.2f　%9.2f" + 8 spaces + "%6d".
std::string MiniRow(const std::vector<std::string>& r) {
  const std::string s = Ideographic(1);
  return Cell(r, 0) + s + IntOf(r, 1, 9) + s + NumberOf(r, 2, 7) + s + NumberOf(r, 3, 9) +
         Ideographic(8) + IntOf(r, 4, 6) + "\n";
}

// Cells are joined without quoting, so they must hold no comma or line break. A short row is
// filled up with empty fields.
std::string CsvRow(const std::vector<std::string>& row, size_t columns) {
  std::string line;
  for (size_t c = 0; c < columns; ++c) {
    if (c > 0) line += ',';
    line += Cell(row, c);
  }
  return line + "\n";
}

std::string DigitText(int value, bool twoDigits) {
  return twoDigits && value < 10 ? "0" + Int(value) : Int(value);
}

}  // namespace

AnalysisLists BlankLists() {
  AnalysisLists lists;
  for (auto& rows : lists.positions) {
    for (int d = 0; d < 10; ++d) {
      std::vector<std::string> row(kPositionColumns);
      row.front() = row.back() = DigitText(d, false);
      rows.push_back(std::move(row));
    }
  }
  for (int t = 0; t < kEndings; ++t) {
    std::vector<std::string> row(kMiniColumns);
    row.front() = row.back() = DigitText(t, true);
    lists.mini.push_back(std::move(row));
  }
  return lists;
}

std::string Best3Text(const TransitionBest3& best, int occurrences) {
  // The count decides, so the -1 slots stored for a digit never seen are not printed.
  if (occurrences == 0) return m::kBest3None;
  return "1:[" + Int(best.digit[0]) + "]　2:[" + Int(best.digit[1]) + "]　3:[" +
         Int(best.digit[2]) + "]";
}

AnalysisLists ResultLists(const DigitStatistics& s) {
  AnalysisLists lists = BlankLists();
  // Two sizes stand for all tables, since ResetStatistics sizes them together and a stopped
  // analysis empties them together.
  if (s.occurrenceCounts.size() != kPositionDigits || s.miniCounts.size() != kEndings) {
    return lists;  // no analysis yet
  }
  for (int p = 0; p < 3; ++p) {
    for (int d = 0; d < 10; ++d) {
      // Tens digit 7 has p = 1 and d = 7, so its statistics are at index 17.
      const int k = 10 * p + d;
      auto& row = lists.positions[p][d];
      row[1] = Int(s.occurrenceCounts[k]);
      row[2] = Fixed2(s.occurrenceRates[k]);
      row[3] = Fixed2(s.periods[k]);
      row[4] = Int(s.consecutiveCounts[k]);
      row[5] = Fixed2(s.consecutiveRates[k]);
      row[6] = Int(s.allCounts[k]);
      row[7] = Fixed2(s.allRates[k]);
      row[8] = Int(s.doubleCounts[k]);
      row[9] = Fixed2(s.doubleRates[k]);
      row[10] = Int(s.singleCounts[k]);
      row[11] = Fixed2(s.singleRates[k]);
      row[12] = Int(s.lastDraws[k]);
      row[13] = Best3Text(s.transitionBest3[k], s.occurrenceCounts[k]);
    }
  }
  for (int t = 0; t < kEndings; ++t) {
    auto& row = lists.mini[t];
    row[1] = Int(s.miniCounts[t]);
    row[2] = Fixed2(s.miniRates[t]);
    row[3] = Fixed2(s.miniPeriods[t]);
    row[4] = Int(s.miniLastDraws[t]);
  }
  return lists;
}

double LeadingNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  // from_chars accepts a minus sign but no plus sign.
  if (i < text.size() && text[i] == '+') ++i;
  double value = 0.0;
  const auto result = std::from_chars(text.data() + i, text.data() + text.size(), value);
  // from_chars also reads inf and nan, which count as no number here. Trailing text is ignored: a
  // cell starting 1:[4] gives 1.
  return result.ec == std::errc() && std::isfinite(value) ? value : 0.0;
}

int CompareListItems(std::string_view a, std::string_view b, bool descending) {
  const double v =
      descending ? LeadingNumber(b) - LeadingNumber(a) : LeadingNumber(a) - LeadingNumber(b);
  // 12.50 against 12.00 gives 50, or -50 when descending. Both numbers are finite, so v is never
  // NaN, and a difference that overflows to infinity is caught by the clamps.
  const double scaled = std::trunc(v * 100.0);
  // The int conversion of a difference beyond the int range is clamped, not undefined.
  if (scaled >= 2147483647.0) return 2147483647;
  if (scaled <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(scaled);
}

// Closer than 0.01 is not transitive: 0.000 equals 0.006 and 0.006 equals 0.012, yet 0.000 sorts
// below 0.012, an ordering std::sort does not allow.
void SortListRows(ListRows& rows, int column, bool descending) {
  // Insertion sort: stable, and sound for the comparison's "closer than 0.01 is equal".
  for (size_t i = 1; i < rows.size(); ++i) {
    for (size_t j = i; j > 0; --j) {
      if (CompareListItems(Cell(rows[j - 1], column), Cell(rows[j], column), descending) <= 0) {
        break;
      }
      std::swap(rows[j - 1], rows[j]);
    }
  }
}

std::string BuildAnalysisText(int startDrawNumber, const AnalysisLists& lists) {
  std::string text = FillMessage(m::kTitleFmt, {Int(startDrawNumber)});
  for (int p = 0; p < 3; ++p) {
    text += m::kSections[p];
    text += m::kTextPositionColumns;
    for (const auto& row : lists.positions[p]) text += MainRow(row);
    text += m::kTextClassHeader;
    for (const auto& row : lists.positions[p]) text += ClassRow(row);
  }
  text += m::kSections[3];
  text += m::kTextMiniColumns;
  for (const auto& row : lists.mini) text += MiniRow(row);
  return text;
}

std::string BuildAnalysisCsv(const AnalysisLists& lists) {
  std::string text;
  for (int p = 0; p < 3; ++p) {
    text += m::kSections[p];
    text += m::kCsvPositionHeader;
    for (const auto& row : lists.positions[p]) text += CsvRow(row, kPositionColumns - 1);
  }
  text += m::kSections[3];
  text += m::kCsvMiniColumns;
  for (const auto& row : lists.mini) text += CsvRow(row, kMiniColumns - 1);
  return text;
}

std::string ExportFileBytes(std::string_view utf8) {
  std::string crlf;
  crlf.reserve(utf8.size() + utf8.size() / 16);
  for (char c : utf8) {
    // Input lines must end in a bare LF, as an existing CR LF would become CR CR LF. Going byte by
    // byte works because no byte of a multi-byte UTF-8 character equals LF.
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  return Utf8ToCp932(crlf);
}

}  // namespace plimora
