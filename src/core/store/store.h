#pragma once
// plimora.sqlite: what Plimora knows beyond the draw database's own file, beside it in the same
// folder. A schema version with a migration per release, WAL mode, foreign keys on, every
// change in one transaction; a second program writing at the same time waits up to the busy
// timeout, then gets StoreBusy, and the file stays whole either way.
//
// Typical use:
//   Store store(StorePath(databaseFolder));            // created and migrated on first use
//   store.SavePayouts(payouts);                          // one transaction
//   const std::vector<StoredPayout> all = store.Payouts();

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/workbench/lottery.h"
#include "core/common/error.h"

namespace SQLite {
class Column;
class Database;
}

namespace plimora {

/// The store's file in the folder of the draw database.
std::string StorePath(const std::string& databaseFolder);

/// The highest draw number the store keeps dates and prizes of (the draw database's own
/// bound: nine digits).
inline constexpr int kMaxStoredDraw = 999999999;
/// The most winning units of one prize kind the store keeps (nine digits, as the payouts file).
inline constexpr int64_t kMaxStoredWinners = 999999999;

/// The store cannot be opened, read or written (the message names the file and the reason).
/// The kind says whether it is damaged, busy, newer than this program, or an I/O failure.
class StoreError : public Failure {
 public:
  explicit StoreError(const std::string& message, ErrorKind kind = ErrorKind::Io)
      : Failure(kind, message) {}
};
/// Another program kept the store locked for longer than the busy timeout.
class StoreBusy : public StoreError {
 public:
  explicit StoreBusy(const std::string& message) : StoreError(message, ErrorKind::Busy) {}
};

/// What a payouts file says of one draw: its winning number, and per prize kind (index
/// PrizeKind) the prize per unit in yen and, where the file gives them, the winning units.
struct StoredPayout {
  int draw = 0;
  std::string winningNumber;
  std::array<int64_t, kPrizeKinds> prizes{};
  WinnerCounts winners{};
  bool operator==(const StoredPayout&) const = default;
};

/// How a Store is opened.
enum class StoreAccess {
  ReadWrite,  // created (owner-only, 0600) when missing, migrated, in WAL mode
  ReadOnly,   // never created, migrated or switched to another journal mode
};

/// A draw whose payout the store held already and a download brought differently: the held
/// one stays.
struct PayoutDisagreement {
  StoredPayout held;
  StoredPayout downloaded;
};

class Store {
 public:
  /// The schema this program writes; a file of a later schema is refused, never changed.
  static constexpr int kSchemaVersion = 3;
  /// How long a write waits for another program's transaction before StoreBusy.
  static constexpr int kBusyTimeoutMs = 5000;

  /// Opens the store at `path`: for writing, creating it if missing and migrating it; for
  /// reading, as it is (a file of an older schema reads as holding nothing of what came
  /// later). A folder, a device or a link to nothing is refused. Throws StoreError.
  explicit Store(const std::string& path, int busyTimeoutMs = kBusyTimeoutMs,
                 StoreAccess access = StoreAccess::ReadWrite);
  Store(const std::string& path, StoreAccess access) : Store(path, kBusyTimeoutMs, access) {}
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  const std::string& path() const { return path_; }
  /// The schema version the file holds (kSchemaVersion once opened).
  int SchemaVersion() const;

  /// Stores each draw's date ("YYYY-MM-DD"), replacing a date held before. One transaction.
  void SaveDrawDates(const std::vector<std::pair<int, std::string>>& dates);
  /// The date of `draw`, when it is held.
  std::optional<std::string> DrawDate(int draw) const;
  /// Every held date as draw → yyyymmdd.
  std::map<int, int> DrawDates() const;

  /// Stores the payouts, replacing what was held for the same draws. One transaction.
  void SavePayouts(const std::vector<StoredPayout>& payouts);
  /// Every stored payout, by draw.
  std::vector<StoredPayout> Payouts() const;

  /// Stores what downloads brought: the payout of each draw the store holds none for, and the
  /// date of each draw without one. What is held stays (prizes from a payouts file are never
  /// replaced by a page's); the held payouts that differ from the downloaded ones are returned.
  /// One transaction.
  std::vector<PayoutDisagreement> KeepDownloaded(
      const std::vector<StoredPayout>& payouts,
      const std::vector<std::pair<int, std::string>>& dates);

  /// For the subsystems that keep their own tables here (the ledger). Change runs `change` in
  /// one immediate transaction as every write above (StoreBusy after the timeout, StoreError
  /// naming `what`); an exception of `change` rolls it back and passes through. Read runs
  /// `read` on one snapshot of the file.
  void Change(const char* what, const std::function<void(SQLite::Database&)>& change);
  void Read(const std::function<void(const SQLite::Database&)>& read) const;

  /// Refuses a stored row that breaks the store's own rules: throws StoreError naming the file,
  /// `table`, the row (`row`, e.g. its id) and what is wrong with it.
  [[noreturn]] void Damaged(const char* table, const std::string& row,
                            const std::string& what) const;

  /// Writes a consistent copy of the store, with what is still in its write-ahead log, to
  /// `target` (replaced atomically, owner-only). Throws StoreError.
  void Backup(const std::string& target) const;

 private:
  void Migrate();
  /// Refuses a schema this program does not know (damaged) or cannot read (newer).
  void CheckSchemaVersion(int version) const;
  /// Runs `change` in one immediate transaction, turning SQLite's errors into ours.
  template <typename Body>
  void Write(const char* what, Body change);

  std::string path_;
  int busyTimeoutMs_ = kBusyTimeoutMs;
  std::unique_ptr<SQLite::Database> db_;
  StoreAccess access_ = StoreAccess::ReadWrite;
};

/// Every stored payout, by draw, each value checked as the payouts file's import checks it
/// (draw, winning number, prize kind, prize within its limit, winner count); a row that breaks
/// them is refused through store.Damaged. For readers that hold `db` in a transaction already.
std::vector<StoredPayout> ReadStoredPayouts(const Store& store, const SQLite::Database& db);

/// A stored integer column's value when it holds an integer (not text, a real or NULL) within
/// [low, high].
std::optional<int64_t> StoredInteger(const SQLite::Column& column, int64_t low, int64_t high);
/// A stored text column's value when it holds text.
std::optional<std::string> StoredText(const SQLite::Column& column);

}  // namespace plimora
