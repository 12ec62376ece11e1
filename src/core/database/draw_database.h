#pragma once
// The draw database: two parallel text arrays (draw number, winning number) kept ascending by
// draw value, and its file Numbers3DB.dat in the archive encoding.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/analysis/digit_statistics.h"

namespace plimora {

/// What atoi gives for `text` (leading white space, an optional sign, then the leading decimal
/// digits; 0 when there are none), saturated to the int range instead of overflowing.
int DrawValue(std::string_view text);

/// True for exactly three ASCII digits, the only winning numbers the database stores.
bool IsWinningNumber(std::string_view text);

/// The draws of the database. Both arrays always have the same length; index i is one draw.
class DrawDatabase {
 public:
  std::vector<std::string> drawNumbers;
  std::vector<std::string> winningNumbers;
  /// The statistics of the last analysis of these draws; never saved, and left as they are
  /// when the draws are loaded again.
  DigitStatistics statistics;

  size_t size() const { return drawNumbers.size(); }
  bool empty() const { return drawNumbers.empty(); }

  /// Inserts before the first draw with a greater DrawValue, or appends; no duplicate test.
  /// Throws std::invalid_argument, changing nothing, when `winning` is no IsWinningNumber.
  void InsertDraw(const std::string& draw, const std::string& winning);
  /// Overwrites both entries at `index` (no re-sorting). Throws std::out_of_range, or
  /// std::invalid_argument when `winning` is no IsWinningNumber; nothing changes then.
  void ReplaceDraw(size_t index, const std::string& draw, const std::string& winning);
  /// DrawValue of the last draw plus one, as decimal text; "" for an empty database.
  std::string NextDrawNumber() const;
  /// Index of the first draw whose text equals `draw` exactly.
  std::optional<size_t> FindDraw(std::string_view draw) const;
  /// Index of the first draw whose DrawValue equals `value`.
  std::optional<size_t> FindDrawByValue(int value) const;

  /// The file bytes: count + draw strings, count + winning strings.
  std::vector<uint8_t> Serialize() const;
};

/// How a database file was read.
struct DatabaseParse {
  DrawDatabase database;
  bool damaged = false;  // the bytes did not hold two whole arrays of equal length
};

/// Reads database bytes. Never throws on damaged data: what was read whole is kept and both
/// arrays are cut to the shorter.
DatabaseParse ParseDatabase(std::span<const uint8_t> bytes);

struct DatabaseLoadResult {
  bool created = false;  // the file did not exist and was created empty
  bool damaged = false;  // the file was damaged; the original bytes were copied to `backupPath`
  std::string backupPath;
  std::string warning;  // UTF-8 text for the user when damaged, else ""
};

/// directory + "/Numbers3DB.dat" (the directory itself when it is empty: "Numbers3DB.dat").
std::string DatabasePath(const std::string& directory);

/// Loads the file into `db`. A missing file is created empty. A damaged file is copied to a new
/// backup beside it before anything else, and what could be read is loaded. Throws FileError
/// when the file cannot be opened, created or backed up; `db` is unchanged then.
DatabaseLoadResult LoadDatabase(DrawDatabase& db, const std::string& path);

/// Writes the whole file atomically. Throws FileError (previous file untouched).
void SaveDatabase(const DrawDatabase& db, const std::string& path);

}  // namespace plimora
