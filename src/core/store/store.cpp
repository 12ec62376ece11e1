#include "core/store/store.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string_view>

#include "core/common/calendar_date.h"
#include "core/common/file_io.h"
#include "core/common/message_format.h"
#include "core/database/draw_database.h"
#include "core/store/messages.h"

namespace plimora {
namespace {

namespace m = msg::store;

// Migration N brings a file of schema N to schema N+1; a file is never changed but by these,
// in order, each in its own transaction with the version it reaches.
constexpr std::string_view kMigrations[] = {
    // 0 → 1: draw dates, and per draw its payout (winning number) with the five prize kinds.
    R"sql(
      CREATE TABLE draw_dates (
        draw INTEGER PRIMARY KEY CHECK (draw BETWEEN 1 AND 999999999),
        date TEXT NOT NULL CHECK (date GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]'));
      CREATE TABLE payouts (
        draw INTEGER PRIMARY KEY CHECK (draw BETWEEN 1 AND 999999999),
        winning_number TEXT NOT NULL
          CHECK (length(winning_number) = 3 AND winning_number GLOB '[0-9][0-9][0-9]'));
      CREATE TABLE prizes (
        draw INTEGER NOT NULL REFERENCES payouts (draw) ON DELETE CASCADE,
        kind INTEGER NOT NULL CHECK (typeof(kind) = 'integer' AND kind BETWEEN 0 AND 4),
        winners INTEGER CHECK (winners IS NULL OR  -- NULL: not given
                               (typeof(winners) = 'integer' AND winners BETWEEN 0 AND 999999999)),
        -- The import's limits: box 150,000,000, mini 4,000,000, the others 400,000,000 yen.
        prize INTEGER NOT NULL CHECK (typeof(prize) = 'integer' AND prize BETWEEN 0 AND
                                      CASE kind WHEN 1 THEN 150000000 WHEN 4 THEN 4000000
                                      ELSE 400000000 END),
        PRIMARY KEY (draw, kind));
    )sql",
    // 1 → 2: the ledger (purchases and sealed forecasts, their per-draw results) and settings.
    R"sql(
      CREATE TABLE ledger_entries (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        kind INTEGER NOT NULL CHECK (typeof(kind) = 'integer' AND kind IN (0, 1)),  -- 0 purchase, 1 sealed forecast
        bought TEXT NOT NULL CHECK (bought GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]'),
        first_draw INTEGER NOT NULL
          CHECK (typeof(first_draw) = 'integer' AND first_draw BETWEEN 1 AND 99999),
        draws INTEGER NOT NULL CHECK (typeof(draws) = 'integer' AND draws BETWEEN 1 AND 20),
        bet_type INTEGER NOT NULL CHECK (typeof(bet_type) = 'integer' AND bet_type BETWEEN 0 AND 3),
        units INTEGER NOT NULL CHECK (typeof(units) = 'integer' AND units BETWEEN 1 AND 10),
        -- the keys, space-separated, in order
        patterns TEXT NOT NULL CHECK (patterns GLOB '[0-9]*[0-9]' AND patterns NOT GLOB '*[^0-9 ]*'
                                      AND patterns NOT GLOB '*  *'),
        note TEXT NOT NULL DEFAULT '',
        sealed_at TEXT NOT NULL DEFAULT '',
        previous_hash TEXT NOT NULL DEFAULT '',
        hash TEXT NOT NULL DEFAULT '',
        CHECK (first_draw + draws - 1 <= 99999),
        -- keys of 3 digits (2 under mini) and one space between them
        CHECK ((length(patterns) + 1) % (CASE bet_type WHEN 3 THEN 3 ELSE 4 END) = 0));
      CREATE TABLE ledger_results (
        entry INTEGER NOT NULL REFERENCES ledger_entries (id) ON DELETE CASCADE,
        draw INTEGER NOT NULL CHECK (typeof(draw) = 'integer' AND draw BETWEEN 1 AND 99999),
        winning_number TEXT NOT NULL
          CHECK (length(winning_number) = 3 AND winning_number GLOB '[0-9][0-9][0-9]'),
        hits_straight INTEGER NOT NULL CHECK (hits_straight BETWEEN 0 AND 1000000),
        hits_box INTEGER NOT NULL CHECK (hits_box BETWEEN 0 AND 1000000),
        hits_set_straight INTEGER NOT NULL CHECK (hits_set_straight BETWEEN 0 AND 1000000),
        hits_set_box INTEGER NOT NULL CHECK (hits_set_box BETWEEN 0 AND 1000000),
        hits_mini INTEGER NOT NULL CHECK (hits_mini BETWEEN 0 AND 1000000),
        -- NULL: the prize is not stored yet
        won INTEGER CHECK (won IS NULL OR (typeof(won) = 'integer' AND won BETWEEN 0 AND 72057594037927936)),
        claimed INTEGER NOT NULL DEFAULT 0 CHECK (claimed IN (0, 1)),
        PRIMARY KEY (entry, draw)) WITHOUT ROWID;
      CREATE TABLE settings (key TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID;
    )sql",
    // 2 → 3: condition sets sealed in the chain of sealed forecasts. A rule follows the ledger
    // entry that was last when it was sealed (entries never reuse an id), which places it
    // among the forecasts.
    R"sql(
      CREATE TABLE sealed_rules (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        after_entry INTEGER NOT NULL CHECK (typeof(after_entry) = 'integer' AND after_entry >= 0),
        conditions TEXT NOT NULL CHECK (conditions GLOB '--*'),  -- as the command line takes them
        sealed_at TEXT NOT NULL,
        previous_hash TEXT NOT NULL,
        hash TEXT NOT NULL);
    )sql",
};
static_assert(std::size(kMigrations) == Store::kSchemaVersion);

/// The journal modes in which a kill during a write leaves the last commit whole.
bool IsAtomicJournal(const std::string& mode) {
  return mode == "wal" || mode == "delete" || mode == "truncate" || mode == "persist";
}

bool IsBusy(const SQLite::Exception& e) {
  const int code = e.getErrorCode();
  return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

// Refuses what cannot be a store before SQLite touches it: a folder (SQLite would read it as
// an empty database), a device (writing /dev/null would create /dev/null-journal) and a link
// whose target is missing (opening it would create the target somewhere else).
void CheckStoreFile(const std::string& path) {
  struct stat link {};
  if (::lstat(path.c_str(), &link) != 0) return;  // missing: created (or refused) by the caller
  struct stat target {};
  if (::stat(path.c_str(), &target) != 0) {
    if (S_ISLNK(link.st_mode)) throw StoreError(FillMessage(m::kDanglingLinkFmt, {path}));
    return;
  }
  if (!S_ISREG(target.st_mode)) throw StoreError(FillMessage(m::kNotAFileFmt, {path}));
}

// A player's purchases are their own: the file is made readable by its owner only, whatever
// the umask; SQLite gives its -wal and -shm files the same permissions.
void CreateOwnerOnly(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    if (errno == EEXIST) return;
    throw StoreError(FillMessage(m::kCannotOpenFmt, {path, SystemErrorText(errno)}));
  }
  const bool ok = ::fchmod(fd, 0600) == 0;
  const int err = errno;
  ::close(fd);
  if (!ok) throw StoreError(FillMessage(m::kCannotOpenFmt, {path, SystemErrorText(err)}));
}

// A URI naming the file as immutable: what a reader uses when the folder lets it create no
// -shm file (SQLite then reads the file as it is, which nobody can change there either).
std::string ImmutableUri(const std::string& path) {
  std::string uri = "file:";
  for (const unsigned char c : path) {
    if (c == '?' || c == '#' || c == '%' || c < 0x20 || c == 0x7F) {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      uri += hex;
    } else {
      uri += static_cast<char>(c);
    }
  }
  return uri + "?immutable=1";
}

}  // namespace

Store::Store(const std::string& path, int busyTimeoutMs, StoreAccess access)
    : path_(path), busyTimeoutMs_(busyTimeoutMs), access_(access) {
  CheckStoreFile(path_);
  const bool readOnly = access == StoreAccess::ReadOnly;
  if (!readOnly) CreateOwnerOnly(path_);
  int version = 0;
  try {
    // A Store is used by one thread at a time: no lock around every column read.
    db_ = std::make_unique<SQLite::Database>(
        path, (readOnly ? SQLite::OPEN_READONLY : SQLite::OPEN_READWRITE) | SQLite::OPEN_NOMUTEX,
        busyTimeoutMs);
    try {
      version = db_->execAndGet("PRAGMA user_version").getInt();
    } catch (const SQLite::Exception& e) {
      // A WAL file in a folder this user may not write: read it as it stands.
      if (!readOnly || (e.getErrorCode() & 0xFF) != SQLITE_CANTOPEN) throw;
      db_ = std::make_unique<SQLite::Database>(
          ImmutableUri(path), SQLite::OPEN_READONLY | SQLite::OPEN_URI | SQLite::OPEN_NOMUTEX,
          busyTimeoutMs);
      version = db_->execAndGet("PRAGMA user_version").getInt();
    }
  } catch (const SQLite::Exception& e) {
    if (IsBusy(e)) {
      throw StoreBusy(FillMessage(m::kBusyFmt, {path_, std::to_string(busyTimeoutMs / 1000)}));
    }
    throw StoreError(FillMessage(m::kCannotOpenFmt, {path_, e.what()}));
  }
  // Refused before anything is written, the journal mode included.
  CheckSchemaVersion(version);
  if (readOnly) return;
  std::string journal;
  try {
    db_->exec("PRAGMA foreign_keys = ON");
    // A reader never blocks the writer, and a kill during a write leaves the last commit whole.
    journal = db_->execAndGet("PRAGMA journal_mode = WAL").getString();
  } catch (const SQLite::Exception& e) {
    if (IsBusy(e)) {
      throw StoreBusy(FillMessage(m::kBusyFmt, {path_, std::to_string(busyTimeoutMs / 1000)}));
    }
    throw StoreError(FillMessage(m::kCannotOpenFmt, {path_, e.what()}));
  }
  // SQLite answers with the mode it kept. A file system without shared memory keeps a rollback
  // journal, which is as safe and only lets readers wait; any other answer would not survive
  // a kill during a write.
  if (!IsAtomicJournal(journal)) {
    throw StoreError(FillMessage(m::kCannotOpenFmt, {path_, "journal_mode " + journal}));
  }
  Migrate();
}

void Store::CheckSchemaVersion(int version) const {
  if (version < 0) {
    throw StoreError(FillMessage(m::kUnknownSchemaFmt, {path_, std::to_string(version)}),
                     ErrorKind::Damaged);
  }
  if (version > kSchemaVersion) {
    throw StoreError(FillMessage(m::kNewerSchemaFmt,
                                 {path_, std::to_string(version), std::to_string(kSchemaVersion)}),
                     ErrorKind::Newer);
  }
}

Store::~Store() = default;

std::string StorePath(const std::string& databaseFolder) {
  return (databaseFolder.empty() ? std::string(".") : databaseFolder) + "/plimora.sqlite";
}

int Store::SchemaVersion() const {
  try {
    return db_->execAndGet("PRAGMA user_version").getInt();
  } catch (const SQLite::Exception& e) {
    throw StoreError(FillMessage(m::kCannotReadFmt, {path_, e.what()}));
  }
}

template <typename Body>
void Store::Write(const char* what, Body change) {
  try {
    // Immediate: the write lock is taken (or waited for) at the start, not halfway through.
    SQLite::Transaction transaction(*db_, SQLite::TransactionBehavior::IMMEDIATE);
    change();
    transaction.commit();
  } catch (const SQLite::Exception& e) {
    if (IsBusy(e)) {
      throw StoreBusy(FillMessage(m::kBusyFmt, {path_, std::to_string(busyTimeoutMs_ / 1000)}));
    }
    throw StoreError(FillMessage(m::kCannotWriteFmt, {path_, what, e.what()}));
  }
}

void Store::Migrate() {
  const int version = SchemaVersion();
  CheckSchemaVersion(version);
  for (int from = version; from < kSchemaVersion; ++from) {
    Write(m::kWhatSchema, [&] {
      // Read again inside the transaction: another program may have migrated meanwhile.
      if (db_->execAndGet("PRAGMA user_version").getInt() != from) return;
      db_->exec(std::string(kMigrations[from]));
      db_->exec("PRAGMA user_version = " + std::to_string(from + 1));
    });
  }
}

void Store::SaveDrawDates(const std::vector<std::pair<int, std::string>>& dates) {
  Write(m::kWhatDrawDates, [&] {
    SQLite::Statement insert(*db_, "INSERT OR REPLACE INTO draw_dates (draw, date) VALUES (?, ?)");
    for (const auto& [draw, date] : dates) {
      insert.bind(1, draw);
      insert.bind(2, date);
      insert.exec();
      insert.reset();
    }
  });
}

std::optional<std::string> Store::DrawDate(int draw) const {
  if (SchemaVersion() < 1) return std::nullopt;
  std::optional<std::string> date;
  Read([&](const SQLite::Database& db) {
    SQLite::Statement query(db, "SELECT date FROM draw_dates WHERE draw = ?");
    query.bind(1, draw);
    if (!query.executeStep()) return;
    date = StoredText(query.getColumn(0));
    if (!date || !ReadCalendarDate(*date) || CalendarDateText(*ReadCalendarDate(*date)) != *date) {
      Damaged("draw_dates", std::to_string(draw), m::kBadDate);
    }
  });
  return date;
}

std::map<int, int> Store::DrawDates() const {
  std::map<int, int> dates;
  if (SchemaVersion() < 1) return dates;
  Read([&](const SQLite::Database& db) {
    SQLite::Statement query(db, "SELECT rowid, draw, date FROM draw_dates");
    while (query.executeStep()) {
      const std::optional<int64_t> draw = StoredInteger(query.getColumn(1), 1, kMaxStoredDraw);
      if (!draw) Damaged("draw_dates", query.getColumn(0).getString(), m::kBadDraw);
      const std::optional<std::string> text = StoredText(query.getColumn(2));
      const std::optional<int> date = text ? ReadCalendarDate(*text) : std::nullopt;
      if (!date || CalendarDateText(*date) != *text) {
        Damaged("draw_dates", std::to_string(*draw), m::kBadDate);
      }
      dates.emplace(static_cast<int>(*draw), *date);
    }
  });
  return dates;
}

void Store::SavePayouts(const std::vector<StoredPayout>& payouts) {
  Write(m::kWhatPayouts, [&] {
    SQLite::Statement payout(
        *db_,
        "INSERT INTO payouts (draw, winning_number) VALUES (?, ?) "
        "ON CONFLICT (draw) DO UPDATE SET winning_number = excluded.winning_number");
    SQLite::Statement prize(
        *db_, "INSERT OR REPLACE INTO prizes (draw, kind, winners, prize) VALUES (?, ?, ?, ?)");
    for (const StoredPayout& p : payouts) {
      payout.bind(1, p.draw);
      payout.bind(2, p.winningNumber);
      payout.exec();
      payout.reset();
      for (int kind = 0; kind < kPrizeKinds; ++kind) {
        prize.bind(1, p.draw);
        prize.bind(2, kind);
        if (p.winners[kind]) {
          prize.bind(3, static_cast<int64_t>(*p.winners[kind]));
        } else {
          prize.bind(3);  // NULL
        }
        prize.bind(4, static_cast<int64_t>(p.prizes[kind]));
        prize.exec();
        prize.reset();
      }
    }
  });
}

std::vector<StoredPayout> ReadStoredPayouts(const Store& store, const SQLite::Database& db) {
  std::vector<StoredPayout> payouts;
  SQLite::Statement query(db,
                          "SELECT p.draw, p.winning_number, z.kind, z.winners, z.prize "
                          "FROM payouts p JOIN prizes z ON z.draw = p.draw "
                          "ORDER BY p.draw, z.kind");
  // A NULL count is unknown, kind by kind (a count left unpublished, or a file another program
  // edited).
  while (query.executeStep()) {
    const std::optional<int64_t> draw = StoredInteger(query.getColumn(0), 1, kMaxStoredDraw);
    if (!draw) store.Damaged("payouts", query.getColumn(0).getString(), m::kBadDraw);
    const std::string row = std::to_string(*draw);
    const std::optional<std::string> winning = StoredText(query.getColumn(1));
    if (!winning || !IsWinningNumber(*winning)) {
      store.Damaged("payouts", row, m::kBadWinningNumber);
    }
    const std::optional<int64_t> kind = StoredInteger(query.getColumn(2), 0, kPrizeKinds - 1);
    if (!kind) store.Damaged("prizes", row, m::kBadPrizeKind);
    const std::optional<int64_t> prize =
        StoredInteger(query.getColumn(4), 0, PrizeLimit(static_cast<PrizeKind>(*kind)));
    if (!prize) store.Damaged("prizes", row, m::kBadPrize);
    std::optional<int64_t> winners;
    if (!query.getColumn(3).isNull()) {
      winners = StoredInteger(query.getColumn(3), 0, kMaxStoredWinners);
      if (!winners) store.Damaged("prizes", row, m::kBadWinners);
    }
    if (payouts.empty() || payouts.back().draw != *draw) {
      payouts.push_back({static_cast<int>(*draw), *winning, {}, {}});
    }
    StoredPayout& payout = payouts.back();
    payout.prizes[static_cast<size_t>(*kind)] = *prize;
    if (winners) payout.winners[static_cast<size_t>(*kind)] = *winners;
  }
  return payouts;
}

std::vector<StoredPayout> Store::Payouts() const {
  std::vector<StoredPayout> payouts;
  if (SchemaVersion() < 1) return payouts;
  Read([&](const SQLite::Database& db) { payouts = ReadStoredPayouts(*this, db); });
  return payouts;
}

std::vector<PayoutDisagreement> Store::KeepDownloaded(
    const std::vector<StoredPayout>& payouts,
    const std::vector<std::pair<int, std::string>>& dates) {
  std::vector<PayoutDisagreement> disagreements;
  Write(m::kWhatPayouts, [&] {
    disagreements.clear();  // a retried transaction starts over
    SQLite::Statement held(*db_,
                           "SELECT p.winning_number, z.kind, z.prize FROM payouts p "
                           "JOIN prizes z ON z.draw = p.draw WHERE p.draw = ?");
    // A payout row without prizes (a file another program edited) takes the page's prizes.
    SQLite::Statement payout(*db_,
                             "INSERT OR IGNORE INTO payouts (draw, winning_number) VALUES (?, ?)");
    // A page gives no winner counts.
    SQLite::Statement prize(
        *db_, "INSERT OR IGNORE INTO prizes (draw, kind, winners, prize) VALUES (?, ?, NULL, ?)");
    for (const StoredPayout& p : payouts) {
      held.bind(1, p.draw);
      std::optional<StoredPayout> stored;
      while (held.executeStep()) {
        // Read as every stored row is: a kind or prize out of range is a damaged row.
        const std::string row = std::to_string(p.draw);
        const std::optional<int64_t> kind = StoredInteger(held.getColumn(1), 0, kPrizeKinds - 1);
        if (!kind) Damaged("prizes", row, m::kBadPrizeKind);
        const std::optional<int64_t> amount =
            StoredInteger(held.getColumn(2), 0, PrizeLimit(static_cast<PrizeKind>(*kind)));
        if (!amount) Damaged("prizes", row, m::kBadPrize);
        if (!stored) {
          const std::optional<std::string> winning = StoredText(held.getColumn(0));
          if (!winning || !IsWinningNumber(*winning)) {
            Damaged("payouts", row, m::kBadWinningNumber);
          }
          stored = StoredPayout{p.draw, *winning, {}, {}};
        }
        stored->prizes[static_cast<size_t>(*kind)] = *amount;
      }
      held.reset();
      if (stored) {
        if (stored->winningNumber != p.winningNumber || stored->prizes != p.prizes) {
          disagreements.push_back({*stored, p});
        }
        continue;
      }
      payout.bind(1, p.draw);
      payout.bind(2, p.winningNumber);
      payout.exec();
      payout.reset();
      for (int kind = 0; kind < kPrizeKinds; ++kind) {
        prize.bind(1, p.draw);
        prize.bind(2, kind);
        prize.bind(3, static_cast<int64_t>(p.prizes[kind]));
        prize.exec();
        prize.reset();
      }
    }
    SQLite::Statement date(*db_, "INSERT OR IGNORE INTO draw_dates (draw, date) VALUES (?, ?)");
    for (const auto& [draw, text] : dates) {
      date.bind(1, draw);
      date.bind(2, text);
      date.exec();
      date.reset();
    }
  });
  return disagreements;
}

void Store::Change(const char* what, const std::function<void(SQLite::Database&)>& change) {
  Write(what, [&] { change(*db_); });
}

void Store::Read(const std::function<void(const SQLite::Database&)>& read) const {
  try {
    // One snapshot: a writer committing meanwhile is seen wholly or not at all.
    SQLite::Transaction transaction(*db_, SQLite::TransactionBehavior::DEFERRED);
    read(*db_);
  } catch (const SQLite::Exception& e) {
    if (IsBusy(e)) {
      throw StoreBusy(FillMessage(m::kBusyFmt, {path_, std::to_string(busyTimeoutMs_ / 1000)}));
    }
    throw StoreError(FillMessage(m::kCannotReadFmt, {path_, e.what()}));
  }
}

void Store::Damaged(const char* table, const std::string& row, const std::string& what) const {
  throw StoreError(FillMessage(m::kDamagedRowFmt, {path_, table, row, what}), ErrorKind::Damaged);
}

void Store::Backup(const std::string& target) const {
  // Written beside the target and renamed over it, so a failed copy leaves the old one whole.
  const std::string partial = SiblingPath(target, ".partial");
  std::remove(partial.c_str());
  try {
    CreateOwnerOnly(partial);
    {
      SQLite::Database copy(partial, SQLite::OPEN_READWRITE);
      // The source is read through one snapshot, the write-ahead log's commits included.
      sqlite3_backup* backup =
          sqlite3_backup_init(copy.getHandle(), "main", db_->getHandle(), "main");
      if (backup == nullptr) throw SQLite::Exception(copy.getHandle());
      int rc = SQLITE_OK;
      do {
        rc = sqlite3_backup_step(backup, -1);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) sqlite3_sleep(50);
      } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
      sqlite3_backup_finish(backup);
      if (rc != SQLITE_DONE) throw SQLite::Exception(sqlite3_errstr(rc), rc);
      // One file that holds everything: no -wal to carry along.
      copy.exec("PRAGMA journal_mode = DELETE");
    }
    if (std::rename(partial.c_str(), target.c_str()) != 0) {
      throw StoreError(FillMessage(m::kCannotBackUpFmt, {path_, target, SystemErrorText(errno)}));
    }
  } catch (const SQLite::Exception& e) {
    std::remove(partial.c_str());
    throw StoreError(FillMessage(m::kCannotBackUpFmt, {path_, target, e.what()}));
  } catch (...) {
    std::remove(partial.c_str());
    throw;
  }
}

std::optional<int64_t> StoredInteger(const SQLite::Column& column, int64_t low, int64_t high) {
  if (!column.isInteger()) return std::nullopt;
  const int64_t value = column.getInt64();
  if (value < low || value > high) return std::nullopt;
  return value;
}

std::optional<std::string> StoredText(const SQLite::Column& column) {
  if (!column.isText()) return std::nullopt;
  return column.getString();
}

}  // namespace plimora
