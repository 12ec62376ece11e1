#pragma once
// The draw database: two parallel text arrays (draw number, winning number) kept ascending by
// draw value, and its file Numbers3DB.dat in the archive encoding.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/draw_value.h"
#include "core/common/file_io.h"

namespace plimora {

/// The draw after draw `value` as decimal text: value + 1 (value itself at the int maximum).
std::string DrawNumberAfter(int value);

/// True for exactly three ASCII digits, the only winning numbers the database stores.
bool IsWinningNumber(std::string_view text);

/// The draws of the database. Both arrays always have the same length; index i is one draw.
class DrawDatabase {
 public:
  std::vector<std::string> drawNumbers;
  std::vector<std::string> winningNumbers;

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

/// Draw value → winning number of every draw whose number reads as a draw (above 0) and whose
/// winning number is three digits: what the ledger judges purchases against.
std::map<int, std::string> WinningNumbersByDraw(const DrawDatabase& db);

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
  bool damaged = false;  // the file was damaged; only what could be read was loaded
  std::string warning;   // UTF-8 text for the user when damaged, else ""
};

/// directory + "/Numbers3DB.dat" (the directory itself when it is empty: "Numbers3DB.dat").
std::string DatabasePath(const std::string& directory);

/// Loads the file into `db`. A missing file is created empty. A damaged file is left as it is
/// (the backup is made by the first write, see CommitDatabaseChange) and what could be read is
/// loaded. Throws FileError when the file cannot be opened or created; `db` is unchanged then.
DatabaseLoadResult LoadDatabase(DrawDatabase& db, const std::string& path);

/// The largest database file written: what LoadDatabase reads back, so that no write can make a
/// file every later read refuses.
inline constexpr uint64_t kMaxDatabaseBytes = kMaxFileBytes;

/// Why draws whose file would take `bytes` cannot be saved under `maxBytes`, or nullopt.
std::optional<std::string> DatabaseSizeRefusal(size_t bytes, uint64_t maxBytes = kMaxDatabaseBytes);

/// Writes the whole file atomically, without locking. Throws FileError (previous file untouched),
/// also when the file would be larger than `maxBytes`.
void SaveDatabase(const DrawDatabase& db, const std::string& path,
                  uint64_t maxBytes = kMaxDatabaseBytes);

/// A change of the draws as they are in the file now: returns nullopt to have the result saved,
/// or a refusal message (UTF-8; empty for "nothing to write") after leaving the draws unchanged.
using DatabaseChange = std::function<std::optional<std::string>(DrawDatabase&)>;

/// What CommitDatabaseChange did.
struct DatabaseCommit {
  DrawDatabase database;               // the file's draws afterwards (as saved, or as read)
  std::optional<std::string> refusal;  // the change's refusal; the file was not written
  bool damaged = false;                // the file was damaged when it was read
  std::string backupPath;      // where a damaged file's bytes were kept before the write, else ""
  bool backupCreated = false;  // the backup was made by this commit (not an earlier one)
  std::string warning;         // UTF-8 text for the user when the file was damaged, else ""
};

/// The one way to change the database file when others may write it too: locks the file
/// (FileLock), reads it as it is now (a missing file reads empty), applies `change` and saves
/// the result, then unlocks. So a change made from an older copy is applied again to the
/// current draws and never drops a draw another writer saved. Before a damaged file is
/// replaced its bytes are backed up, once per distinct content. A result whose file would be
/// larger than `maxBytes` is refused (DatabaseSizeRefusal) with nothing written, and
/// `database` holds the draws as read. Throws FileError (nothing written).
DatabaseCommit CommitDatabaseChange(const std::string& path, const DatabaseChange& change,
                                    uint64_t maxBytes = kMaxDatabaseBytes);

}  // namespace plimora
