/*
 * Reads draw results from CSV text, compares them with the draws a database holds and merges in
 * the new ones; it also writes a database out as CSV. Parse turns the bytes into valid draws and
 * refused rows with their reasons. PlanDrawImport sorts the draws into additions, skipped rows,
 * conflicts and refusals without touching the database, and ApplyDrawImport then carries the plan
 * out. The plan holds indices into both the database and the parsed draws, so neither may change
 * between those two calls.
 */
#include "core/database/draw_csv.h"

#include <algorithm>
#include <array>
#include <climits>
#include <numeric>
#include <optional>

#include "core/common/calendar_date.h"
#include "core/common/csv_field.h"
#include "core/common/file_io.h"
#include "core/common/message_format.h"
#include "core/database/messages.h"

namespace plimora {
namespace {

namespace m = msg::db;

// Unlike std::isdigit, this is defined for the negative char values that UTF-8 bytes can have, and
// it does not depend on the locale.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool AllDigits(std::string_view s) {
  // The emptiness test is needed because std::all_of is true for an empty range.
  return !s.empty() && std::all_of(s.begin(), s.end(), IsDigit);
}

// These are compared with what NormalizedColumnName returns, so an entry must be spelled in that
// normalized form or it never matches.
constexpr std::array<std::string_view, 9> kDrawColumnNames = {
    "no", "回号", "開催回", "回", "抽選回", "回数", "draw", "drawno", "drawnumber"};
constexpr std::array<std::string_view, 10> kWinningColumnNames = {
    "当選数字",   "当せん数字", "当選番号", "当せん番号",    "抽選数字",
    "抽せん数字", "当選",       "winning",  "winningnumber", "winningno"};

constexpr std::array<std::string_view, 5> kDateColumnNames = {"抽選日", "抽せん日", "日付", "date",
                                                              "drawdate"};

template <size_t N>
bool Known(const std::array<std::string_view, N>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// True for a row of separators only, and also for a row with no fields at all.
bool IsBlank(const std::vector<std::string_view>& fields) {
  return std::all_of(fields.begin(), fields.end(), [](std::string_view f) { return f.empty(); });
}

// "7", "07", "7.0", "07.00": what a spreadsheet makes of "007" or "070".
bool LostLeadingZero(std::string_view s) {
  const size_t dot = s.find('.');
  const std::string_view whole = s.substr(0, dot);
  // Three digits before the dot mean that no zero was lost, so "123.0" does not count here.
  if (whole.empty() || whole.size() > 2 || !AllDigits(whole)) return false;
  if (dot == std::string_view::npos) return true;
  const std::string_view fraction = s.substr(dot + 1);
  return !fraction.empty() && fraction.find_first_not_of('0') == std::string_view::npos;
}

// The reason a row is refused, or "" for a valid row (then `out` holds it).
std::string CheckRow(std::string_view draw, std::string_view winning, CsvDraw& out) {
  // Leading zeros are neither counted nor stored: "0001030" becomes "1030", and a number made only
  // of zeros is refused. The limit of nine remaining digits keeps the value inside a 32-bit int.
  const size_t firstNonZero = draw.find_first_not_of('0');
  if (!AllDigits(draw) || firstNonZero == std::string_view::npos ||
      draw.size() - firstNonZero > 9) {
    return m::kCsvBadDrawNumber + CsvShownValue(draw);
  }
  if (winning.size() != 3 || !AllDigits(winning)) {
    // A winning number shortened by a spreadsheet gets its own message, so the user learns where
    // the zero went.
    return (LostLeadingZero(winning) ? m::kCsvLostLeadingZero : m::kCsvBadWinningNumber) +
           CsvShownValue(winning);
  }
  out.drawNumber.assign(draw.substr(firstNonZero));
  out.value = DrawValue(out.drawNumber);
  out.winningNumber.assign(winning);
  return {};
}

// No field index reaches this value, so the single test against fields.size() in Parse covers both
// a file without a date column and a row too short to have one.
constexpr size_t kNoDateColumn = SIZE_MAX;

struct Columns {
  size_t draw = 0;
  size_t winning = 1;
  size_t date = kNoDateColumn;
};

// Decides from the first non-blank line whether it is a header. Returns true for a header
// (columns found by name) and false for data (the first two columns); throws when neither.
bool ReadHeader(const std::vector<std::string_view>& fields, size_t row, Columns& columns) {
  std::optional<size_t> draw;
  std::optional<size_t> winning;
  std::optional<size_t> date;
  for (size_t i = 0; i < fields.size(); ++i) {
    const std::string name = NormalizedColumnName(fields[i]);
    // The first column that matches each kind is taken; a later one of the same kind is ignored.
    if (!draw && Known(kDrawColumnNames, name)) {
      draw = i;
    } else if (!winning && Known(kWinningColumnNames, name)) {
      winning = i;
    } else if (!date && Known(kDateColumnNames, name)) {
      date = i;
    }
  }
  if (draw && winning) {
    columns = {*draw, *winning, date.value_or(kNoDateColumn)};
    return true;
  }
  // A line such as 1030,123 is data and leaves the default columns 0 and 1 in place. A line that
  // names only one of the two needed columns is an error rather than a guess. Calling front()
  // relies on Parse having skipped blank rows, which include rows without fields.
  if (!draw && !winning && AllDigits(fields.front())) return false;
  throw CsvError(CsvRowPrefix(row) + m::kCsvNoColumns);
}

// Rows between two looks at the stop flag and two progress updates.
constexpr size_t kRowsPerCheck = 4096;

// Draws parsed before the stop are dropped, so a partial file cannot be taken for a whole one.
DrawCsv Stopped() {
  DrawCsv csv;
  csv.stopped = true;
  return csv;
}

// The one parser behind all the public readers. Either pointer may be null, for a caller that
// wants no progress or never stops. A bad row is refused and reading goes on; only a file without
// usable columns or without any data row throws here.
DrawCsv Parse(std::string_view bytes, Progress* progress, const StopFlag* stop) {
  std::string converted;
  const std::string_view text = DecodeCsvText(bytes, converted);

  DrawCsv csv;
  // One draw a line at most: growing the vector instead costs more than counting the lines.
  csv.draws.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
  std::vector<std::string_view> fields;
  std::optional<CsvLineSplitter> splitter;
  std::optional<Columns> columns;
  CsvLines lines(text);
  for (std::string_view line; lines.Next(line);) {
    const size_t row = lines.row();
    if (row % kRowsPerCheck == 0) {
      if (stop && stop->Requested()) return Stopped();
      if (progress) progress->Set(static_cast<int>(lines.offset() * 100 / text.size()));
    }

    // Checked before splitting, so an overlong line also has no part in choosing the delimiter or
    // the header.
    if (line.size() > kMaxCsvLineBytes) {
      csv.refused.push_back({row, msg::kCsvLineTooLong});
      continue;
    }
    if (!splitter) {
      if (IsBlankCsvLine(line)) continue;
      // The first non-blank line settles the delimiter for the whole file.
      splitter.emplace(CsvDelimiterOf(line));
    }
    if (!splitter->Split(line, fields)) {
      csv.refused.push_back({row, msg::kCsvBadQuotes});
      continue;
    }
    if (IsBlank(fields)) continue;
    if (!columns) {
      columns.emplace();
      // Runs once, on the first row that is not blank. When it returns false, that row is itself a
      // draw and falls through to the checks below.
      if (ReadHeader(fields, row, *columns)) continue;
    }
    // Only the two needed columns must be present; a row that ends before the date column is still
    // valid.
    if (fields.size() <= std::max(columns->draw, columns->winning)) {
      csv.refused.push_back({row, m::kCsvMissingColumn});
      continue;
    }
    CsvDraw draw;
    draw.row = row;
    std::string reason = CheckRow(fields[columns->draw], fields[columns->winning], draw);
    if (reason.empty()) {
      if (columns->date < fields.size()) {
        // A date that cannot be read becomes 0 and does not refuse the row.
        draw.date = ReadCalendarDate(fields[columns->date]).value_or(0);
      }
      csv.draws.push_back(std::move(draw));
    } else {
      csv.refused.push_back({row, std::move(reason)});
    }
  }
  // A file with only a header ends here. One whose rows were all refused returns normally, so that
  // the reasons can be shown.
  if (csv.draws.empty() && csv.refused.empty()) throw CsvError(m::kCsvEmpty);
  if (progress) progress->Set(100);
  return csv;
}

}  // namespace

DrawCsv ParseDrawCsv(std::string_view bytes) { return Parse(bytes, nullptr, nullptr); }

DrawCsv ParseDrawCsv(std::string_view bytes, Progress& progress, const StopFlag& stop) {
  return Parse(bytes, &progress, &stop);
}

DrawCsv ReadDrawCsvFile(const std::string& path) {
  return Parse(CsvBytesView(ReadCsvFileBytes(path)), nullptr, nullptr);
}

DrawCsv ReadDrawCsvFile(const std::string& path, Progress& progress, const StopFlag& stop) {
  const std::vector<uint8_t> bytes = ReadCsvFileBytes(path);
  // Reading the file does not look at the flag, so a stop requested meanwhile is honoured here,
  // before parsing starts.
  if (stop.Requested()) return Stopped();
  return Parse(CsvBytesView(bytes), &progress, &stop);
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
  // Sorting indices leaves csv untouched and gives plan.additions in ascending value, which
  // ApplyDrawImport needs.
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
    // With 1030,123 in row 2, 1030,123 in row 5 and 1030,456 in row 7, row 5 is skipped and row 7
    // is refused with a pointer to row 2. Only the first row of a value is compared with the
    // database.
    if (groupFirst && groupFirst->value == draw.value) {
      if (groupFirst->winningNumber == draw.winningNumber) {
        ++plan.skipped;
      } else {
        plan.refused.push_back(
            {draw.row, FillMessage(m::kCsvRepeatedDrawFmt,
                                   {draw.drawNumber, std::to_string(groupFirst->row)})});
      }
      continue;
    }
    groupFirst = &draw;
    // Pairs compare the value first and the index second, so searching with index 0 lands on the
    // lowest index that holds this value.
    const auto found = std::lower_bound(held.begin(), held.end(), std::pair{draw.value, size_t{0}});
    if (found == held.end() || found->first != draw.value) {
      plan.additions.push_back(k);
    } else if (db.winningNumbers[found->second] == draw.winningNumber) {
      ++plan.skipped;
    } else {
      // Draws match by value, so the conflict keeps the number as the database writes it, together
      // with the index that ApplyDrawImport overwrites.
      plan.conflicts.push_back({db.drawNumbers[found->second], db.winningNumbers[found->second],
                                draw.winningNumber, draw.row, found->second});
    }
  }
  // The loop went through the draws by value; conflicts and refusals are put back into file order
  // for display.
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
  // Nothing in db has been changed at this point, so a blocked plan leaves it as it was.
  if (plan.Blocked(options)) return false;
  // Conflicts must be replaced before the merge below, because inserting additions shifts the rows
  // that their indices refer to.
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
    // Held values 5, 9, 7, 12 give the maxima 5, 9, 9, 12. An addition of 8 then goes in at index
    // 1, before the 9, which is the first greater entry.
    runningMax[i] = std::max(DrawValue(db.drawNumbers[i]), i > 0 ? runningMax[i - 1] : INT_MIN);
  }
  DrawDatabase merged;
  merged.drawNumbers.reserve(held + plan.additions.size());
  merged.winningNumbers.reserve(held + plan.additions.size());
  size_t next = 0;
  // Moves the held rows from next up to until. The additions ascend, so until never decreases and
  // one pass over the rows is enough; an equal until moves nothing.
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
  // The strings of db have been moved out by now, so it has to be replaced as a whole.
  db = std::move(merged);
  plan.applied = true;
  return true;
}

DrawImport ImportDrawsCsv(DrawDatabase& db, std::string_view csvBytes,
                          const ImportOptions& options) {
  const DrawCsv csv = ParseDrawCsv(csvBytes);
  DrawImport plan = PlanDrawImport(db, csv);
  // The return value can be ignored because plan.applied holds the same answer.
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
  return CsvRowPrefix(refused.row) + refused.reason;
}

std::string ImportRefusedMessage(const DrawImport& import) {
  std::string text = FillMessage(m::kCsvRefusedFmt, {std::to_string(import.refused.size())});
  if (!import.refused.empty()) text += RefusedRowMessage(import.refused.front());
  return text;
}

std::string ImportSummary(const DrawImport& import) {
  constexpr size_t kListed = 10;
  auto count = [](const char* format, size_t n) {
    return FillMessage(format, {std::to_string(n)});
  };
  // Both lists below stop at kListed entries: 13 conflicts give ten lines and one that counts the
  // other 3.
  auto more = [&count](size_t total) {
    return total > kListed ? count(m::kCsvMoreFmt, total - kListed) + "\n" : std::string();
  };
  std::string text = count(m::kCsvSummaryAddedFmt, import.added()) + "\n" +
                     count(m::kCsvSummarySkippedFmt, import.skipped) + "\n" +
                     count(m::kCsvSummaryConflictsFmt, import.conflicts.size());
  // Whether conflicts were replaced or kept is said only for an import that changed something.
  if (!import.conflicts.empty() && import.applied) {
    text += import.conflictsReplaced ? m::kCsvConflictsReplaced : m::kCsvConflictsKept;
  }
  text += "\n" + count(m::kCsvSummaryRefusedFmt, import.refused.size()) + "\n";
  for (size_t i = 0; i < std::min(kListed, import.conflicts.size()); ++i) {
    const DrawConflict& c = import.conflicts[i];
    text += FillMessage(m::kCsvConflictFmt, {c.drawNumber, c.held, c.file}) + "\n";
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
  // A row such as 1030,123 takes 9 bytes with its line end. The figure is only a size hint; longer
  // rows make the string grow.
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

bool IsDrawColumnName(const std::string& normalized) { return Known(kDrawColumnNames, normalized); }
bool IsWinningColumnName(const std::string& normalized) {
  return Known(kWinningColumnNames, normalized);
}

}  // namespace plimora
