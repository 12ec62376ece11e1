#include "core/ledger/ledger_export.h"

#include <unistd.h>
#include <xlsxwriter.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <variant>

#include "core/common/calendar_date.h"
#include "core/common/csv_field.h"
#include "core/common/file_io.h"
#include "core/common/message_format.h"
#include "core/ledger/messages.h"

namespace plimora {
namespace {

// One cell: a text, a number, an amount of yen (a number shown with separators), a day
// ("YYYY-MM-DD": a date in a workbook, the text in a CSV) or nothing.
struct Yen {
  int64_t value = 0;
};
struct Day {
  std::string text;
};
using Cell = std::variant<std::monostate, std::string, int64_t, Yen, Day>;
using Row = std::vector<Cell>;
struct Sheet {
  Row header;
  std::vector<Row> rows;
};

Cell OptionalDay(const std::optional<std::string>& text) {
  return text ? Cell(Day{*text}) : Cell(std::monostate{});
}

enum class For { Csv, Workbook };

// The CSV keeps the columns scripts read; the workbook, read by a player, gives the patterns
// (点) and the tickets per draw (口) beside the units per pattern.
Sheet EntriesSheet(const std::vector<LedgerEntry>& entries, For target) {
  const bool book = target == For::Workbook;
  Sheet sheet{{"番号", "種類", "購入日", "開始回", "回数", "申込タイプ", "買い目"}, {}};
  if (book) {
    sheet.header.insert(sheet.header.end(), {"点数", "1点の口数", "口数（1回）"});
  } else {
    sheet.header.emplace_back("口数");
  }
  sheet.header.insert(sheet.header.end(),
                      {"購入額", "状態", "当せん額", "未受取額", "受取期限", "メモ"});
  for (const LedgerEntry& e : entries) {
    const bool forecast = e.kind == EntryKind::Forecast;
    Row row{e.id,
            std::string(forecast ? "予想" : "購入"),
            Day{e.bought},
            int64_t{e.firstDraw},
            int64_t{e.draws},
            std::string(BetTypeLabel(e.list.betType)),
            PatternKeysText(e.list)};
    const auto patterns = static_cast<int64_t>(e.list.Length());
    if (book) {
      row.insert(row.end(), {patterns, int64_t{e.list.units}, patterns * e.list.units});
    } else {
      row.emplace_back(int64_t{e.list.units});
    }
    row.insert(row.end(), {Yen{e.Cost()}, std::string(EntryStateLabel(e.State())), Yen{e.Won()},
                           Yen{e.Unclaimed()}, OptionalDay(e.UnclaimedDeadline()), e.note});
    sheet.rows.push_back(std::move(row));
  }
  return sheet;
}

Sheet PeriodsSheet(const std::vector<PeriodTotals>& periods) {
  Sheet sheet{{"期間", "購入額", "当せん額", "収支"}, {}};
  for (const PeriodTotals& p : periods) {
    sheet.rows.push_back({p.period, Yen{p.spent}, Yen{p.won}, Yen{p.won - p.spent}});
  }
  return sheet;
}

std::string Csv(const Sheet& sheet) {
  std::string out;
  const auto line = [&out](const Row& row) {
    for (size_t i = 0; i < row.size(); ++i) {
      if (i > 0) out += ',';
      if (const auto* text = std::get_if<std::string>(&row[i])) {
        AppendCsvField(out, *text);
      } else if (const auto* number = std::get_if<int64_t>(&row[i])) {
        out += std::to_string(*number);
      } else if (const auto* yen = std::get_if<Yen>(&row[i])) {
        out += std::to_string(yen->value);
      } else if (const auto* day = std::get_if<Day>(&row[i])) {
        AppendCsvField(out, day->text);
      }
    }
    out += '\n';
  };
  line(sheet.header);
  for (const Row& row : sheet.rows) line(row);
  return out;
}

// UTF-16 units of one UTF-8 character starting with `lead` (four-byte ones are pairs).
size_t Utf16Units(unsigned char lead) { return lead >= 0xF0 ? 2 : 1; }

size_t Utf16Length(const std::string& text) {
  size_t units = 0;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte & 0xC0) != 0x80) units += Utf16Units(byte);
  }
  return units;
}

// The text cut at a character boundary so that, with the mark, it fits one cell.
std::string Shortened(const std::string& text) {
  const size_t budget = kMaxCellUnits - Utf16Length(kCellCutMark);
  size_t units = 0;
  size_t cut = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if ((byte & 0xC0) == 0x80) continue;
    if (units + Utf16Units(byte) > budget) break;
    units += Utf16Units(byte);
    cut = i + 1;
    while (cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) ++cut;
  }
  return text.substr(0, cut) + kCellCutMark;
}

struct Formats {
  lxw_format* bold = nullptr;
  lxw_format* yen = nullptr;
  lxw_format* day = nullptr;
};

void WriteSheet(lxw_workbook* book, const char* name, const Sheet& sheet, const Formats& formats,
                std::vector<std::string>* shortened) {
  lxw_worksheet* ws = workbook_add_worksheet(book, name);
  const auto cell = [&](lxw_row_t r, lxw_col_t c, const Cell& value, lxw_format* format) {
    if (const auto* text = std::get_if<std::string>(&value)) {
      // Written as a string cell: a spreadsheet never runs it as a formula. A text longer than
      // a cell holds would be dropped by the library without a word: it is shortened, visibly.
      const size_t length = Utf16Length(*text);
      if (length > kMaxCellUnits) {
        if (shortened != nullptr) {
          const auto* column = std::get_if<std::string>(&sheet.header[c]);
          shortened->push_back(
              FillMessage(msg::ledger::kCellShortenedFmt,
                          {name, std::to_string(r + 1), column ? *column : std::string(),
                           std::to_string(length), std::to_string(kMaxCellUnits), kCellCutMark}));
        }
        worksheet_write_string(ws, r, c, Shortened(*text).c_str(), format);
      } else {
        worksheet_write_string(ws, r, c, text->c_str(), format);
      }
    } else if (const auto* number = std::get_if<int64_t>(&value)) {
      worksheet_write_number(ws, r, c, static_cast<double>(*number), format);
    } else if (const auto* amount = std::get_if<Yen>(&value)) {
      worksheet_write_number(ws, r, c, static_cast<double>(amount->value), formats.yen);
    } else if (const auto* day = std::get_if<Day>(&value)) {
      // A date cell, so that a spreadsheet sorts and filters it as a date.
      const std::optional<int> date = ReadCalendarDate(day->text);
      if (date) {
        lxw_datetime when{*date / 10000, *date / 100 % 100, *date % 100, 0, 0, 0};
        worksheet_write_datetime(ws, r, c, &when, formats.day);
      } else {
        worksheet_write_string(ws, r, c, day->text.c_str(), format);
      }
    }
  };
  for (size_t c = 0; c < sheet.header.size(); ++c) {
    cell(0, static_cast<lxw_col_t>(c), sheet.header[c], formats.bold);
  }
  for (size_t r = 0; r < sheet.rows.size(); ++r) {
    for (size_t c = 0; c < sheet.rows[r].size(); ++c) {
      cell(static_cast<lxw_row_t>(r + 1), static_cast<lxw_col_t>(c), sheet.rows[r][c], nullptr);
    }
  }
  worksheet_freeze_panes(ws, 1, 0);
}

}  // namespace

std::string LedgerEntriesCsv(const std::vector<LedgerEntry>& entries) {
  return Csv(EntriesSheet(entries, For::Csv));
}

std::string WithByteOrderMark(const std::string& csv) {
  return std::string(kUtf8ByteOrderMark) + csv;
}

std::string PeriodTotalsCsv(const std::vector<PeriodTotals>& periods) {
  return Csv(PeriodsSheet(periods));
}

std::vector<uint8_t> LedgerXlsx(const std::vector<LedgerEntry>& entries,
                                const std::vector<PeriodTotals>& periods, SummaryPeriod by,
                                std::vector<std::string>* shortened) {
  // The library writes only to a named file: a private one, read back and removed, so that the
  // caller writes the export whole wherever it goes.
  std::string temp = (std::filesystem::temp_directory_path() / "plimora-xlsx-XXXXXX").string();
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) throw FileError(temp + ": 一時ファイルを作れません。", errno);
  ::close(fd);
  struct Remove {
    const std::string& path;
    ~Remove() {
      std::error_code ignored;  // a destructor must not throw; the file is in the temp folder
      std::filesystem::remove(path, ignored);
    }
  } remove{temp};

  lxw_workbook* book = workbook_new(temp.c_str());
  if (book == nullptr) throw FileError(temp + ": Excel ファイルを作れません。");
  Formats formats;
  formats.bold = workbook_add_format(book);
  format_set_bold(formats.bold);
  formats.yen = workbook_add_format(book);
  format_set_num_format(formats.yen, "#,##0");
  formats.day = workbook_add_format(book);
  format_set_num_format(formats.day, "yyyy-mm-dd");
  WriteSheet(book, "購入記録", EntriesSheet(entries, For::Workbook), formats, shortened);
  WriteSheet(book, by == SummaryPeriod::Month ? "月別集計" : "年別集計", PeriodsSheet(periods),
             formats, shortened);
  const lxw_error error = workbook_close(book);
  if (error != LXW_NO_ERROR) {
    throw FileError(temp + ": Excel ファイルを書けません（" + lxw_strerror(error) + "）。");
  }
  return ReadFileBytes(temp);
}

}  // namespace plimora
