#pragma once
// Draw histories as CSV: reading a published history (UTF-8 or CP932, comma or tab separated,
// with a header naming the columns or with the draw and the winning number as the first two
// columns), merging it into the draw database, and writing the database back as CSV.
//
// Typical use:
//   DrawDatabase db;
//   DrawImport import = ImportDrawsCsvFile(db, "data/numbers3-history.csv");
//   // import.applied: db now holds the draws; import.added / skipped / conflicts / refused
//
// Every value is checked before it is stored: a draw number is a positive decimal number, a
// winning number exactly three digits '0'-'9'. A number a spreadsheet shortened ("7", "7.0" for
// "007") is refused with its row, never padded.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/csv_reader.h"
#include "core/common/worker.h"
#include "core/database/draw_database.h"

namespace plimora {

/// One valid data row. `row` is the line number in the file (1-based, the header counts).
struct CsvDraw {
  size_t row = 0;
  int value = 0;              // DrawValue of drawNumber
  std::string drawNumber;     // decimal, without leading zeros
  std::string winningNumber;  // three digits
  int date = 0;               // yyyymmdd from a date column (ReadCalendarDate); 0 without one
};

/// A row that cannot be stored, and why (UTF-8, without the row number).
struct CsvRefusedRow {
  size_t row = 0;
  std::string reason;
};

/// What a CSV file holds: its valid rows in file order and its refused rows.
struct DrawCsv {
  std::vector<CsvDraw> draws;
  std::vector<CsvRefusedRow> refused;
  bool stopped = false;  // the read was stopped before its end: nothing else is held
};

/// Parses CSV bytes. Blank lines are ignored. A date column (抽選日, 日付, date, draw_date) gives
/// each row its date when it reads as a calendar date; a date that does not is left out and
/// the row kept. Any other column is ignored. Throws CsvError when the whole file is refused.
DrawCsv ParseDrawCsv(std::string_view bytes);
/// The same as a job: `progress` goes from 0 to 100, and `stop` is tested every few thousand
/// rows; a stopped parse returns a DrawCsv holding nothing but `stopped`.
DrawCsv ParseDrawCsv(std::string_view bytes, Progress& progress, const StopFlag& stop);
/// Reads and parses a file; a file over kMaxCsvBytes is refused (CsvError) before it is read, and
/// so is anything but a regular file (FileError: a fifo, a device, a folder). Throws FileError
/// when the file cannot be read, CsvError as above.
DrawCsv ReadDrawCsvFile(const std::string& path);
/// The same as a job, stopped as ParseDrawCsv is (also between reading and parsing).
DrawCsv ReadDrawCsvFile(const std::string& path, Progress& progress, const StopFlag& stop);

/// True for the names a draw-number / winning-number column goes by (NormalizedColumnName):
/// the payouts of the backtest name theirs alike.
bool IsDrawColumnName(const std::string& normalized);
bool IsWinningColumnName(const std::string& normalized);

/// A draw the database holds with another winning number than the file.
struct DrawConflict {
  std::string drawNumber;  // as held
  std::string held;        // the database's winning number
  std::string file;        // the file's winning number
  size_t row = 0;          // the file's row
  size_t index = 0;        // the database index
};

struct ImportOptions {
  bool replaceConflicts = false;  // store the file's winning number for every conflict
  bool validRowsOnly = false;     // import the valid rows even when some rows are refused
};

/// What an import does (or did) to a database. It refers to the rows of the DrawCsv it was
/// planned from, which ApplyDrawImport takes again, so the parsed rows are never copied.
struct DrawImport {
  std::vector<size_t> additions;        // new draws: indexes into the file's draws, ascending
                                        // by draw value
  size_t skipped = 0;                   // rows already held (or repeated in the file) unchanged
  std::vector<DrawConflict> conflicts;  // ascending by row
  std::vector<CsvRefusedRow> refused;   // ascending by row
  bool conflictsReplaced = false;       // the conflicts were overwritten by the file's values
  bool applied = false;                 // the database was changed

  size_t added() const { return additions.size(); }
  /// True when a refused row keeps the import from changing anything under `options`.
  bool Blocked(const ImportOptions& options) const {
    return !refused.empty() && !options.validRowsOnly;
  }
};

/// Compares the file's rows with the database without changing it. A draw is matched by its
/// value. A later row repeating a draw of the file is skipped when its winning number is the
/// same and refused when it differs.
DrawImport PlanDrawImport(const DrawDatabase& db, const DrawCsv& csv);
/// Carries out the plan made from `csv` on this same database: inserts the additions as
/// repeated InsertDraw calls would, and overwrites the conflicts when asked. Does nothing when
/// the plan is blocked. Sets and returns `plan.applied`.
bool ApplyDrawImport(DrawDatabase& db, const DrawCsv& csv, DrawImport& plan,
                     const ImportOptions& options);

/// Parse, plan and apply in one step. Throws CsvError / FileError; `db` is unchanged then.
DrawImport ImportDrawsCsv(DrawDatabase& db, std::string_view csvBytes,
                          const ImportOptions& options = {});
DrawImport ImportDrawsCsvFile(DrawDatabase& db, const std::string& path,
                              const ImportOptions& options = {});

/// "N 行目：reason" for one refused row.
std::string RefusedRowMessage(const CsvRefusedRow& refused);
/// The refusal of an import stopped by refused rows: their count and the first of them.
std::string ImportRefusedMessage(const DrawImport& import);
/// The counts of an import, one per line (added, skipped, conflicts, refused), then one line
/// per conflict. Shown before an import is confirmed and after it.
std::string ImportSummary(const DrawImport& import);

/// The database as CSV: "No,当選数字" then one "draw,winning" line per draw, UTF-8, LF, each
/// field written by AppendCsvField (a draw text a spreadsheet would run as a formula gets a
/// leading "'", which the import removes again).
std::string DrawsCsvText(const DrawDatabase& db);
/// Writes DrawsCsvText atomically. Throws FileError.
void ExportDrawsCsv(const DrawDatabase& db, const std::string& path);

}  // namespace plimora
