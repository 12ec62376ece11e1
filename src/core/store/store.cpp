#include "core/store/store.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include <string_view>

#include "core/common/calendar_date.h"
#include "core/common/message_format.h"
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
        draw INTEGER PRIMARY KEY CHECK (draw >= 1),
        date TEXT NOT NULL CHECK (date GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]'));
      CREATE TABLE payouts (
        draw INTEGER PRIMARY KEY CHECK (draw >= 1),
        winning_number TEXT NOT NULL
          CHECK (length(winning_number) = 3 AND winning_number GLOB '[0-9][0-9][0-9]'));
      CREATE TABLE prizes (
        draw INTEGER NOT NULL REFERENCES payouts (draw) ON DELETE CASCADE,
        kind INTEGER NOT NULL CHECK (kind BETWEEN 0 AND 4),
        winners INTEGER CHECK (winners IS NULL OR winners >= 0),  -- NULL: not given
        prize INTEGER NOT NULL CHECK (prize >= 0),
        PRIMARY KEY (draw, kind));
    )sql",
    // 1 → 2: the ledger (purchases and sealed forecasts, their per-draw results) and settings.
    R"sql(
      CREATE TABLE ledger_entries (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        kind INTEGER NOT NULL CHECK (kind IN (0, 1)),  -- 0 purchase, 1 sealed forecast
        bought TEXT NOT NULL CHECK (bought GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]'),
        first_draw INTEGER NOT NULL CHECK (first_draw >= 1),
        draws INTEGER NOT NULL CHECK (draws BETWEEN 1 AND 20),
        bet_type INTEGER NOT NULL CHECK (bet_type BETWEEN 0 AND 3),
        units INTEGER NOT NULL CHECK (units BETWEEN 1 AND 10),
        patterns TEXT NOT NULL CHECK (patterns <> ''),  -- the keys, space-separated, in order
        note TEXT NOT NULL DEFAULT '',
        sealed_at TEXT NOT NULL DEFAULT '',
        previous_hash TEXT NOT NULL DEFAULT '',
        hash TEXT NOT NULL DEFAULT '');
      CREATE TABLE ledger_results (
        entry INTEGER NOT NULL REFERENCES ledger_entries (id) ON DELETE CASCADE,
        draw INTEGER NOT NULL CHECK (draw >= 1),
        winning_number TEXT NOT NULL
          CHECK (length(winning_number) = 3 AND winning_number GLOB '[0-9][0-9][0-9]'),
        hits_straight INTEGER NOT NULL CHECK (hits_straight >= 0),
        hits_box INTEGER NOT NULL CHECK (hits_box >= 0),
        hits_set_straight INTEGER NOT NULL CHECK (hits_set_straight >= 0),
        hits_set_box INTEGER NOT NULL CHECK (hits_set_box >= 0),
        hits_mini INTEGER NOT NULL CHECK (hits_mini >= 0),
        won INTEGER CHECK (won IS NULL OR won >= 0),  -- NULL: the prize is not stored yet
        claimed INTEGER NOT NULL DEFAULT 0 CHECK (claimed IN (0, 1)),
        PRIMARY KEY (entry, draw)) WITHOUT ROWID;
      CREATE TABLE settings (key TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID;
    )sql",
};
static_assert(std::size(kMigrations) == Store::kSchemaVersion);

bool IsBusy(const SQLite::Exception& e) {
  const int code = e.getErrorCode();
  return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

}  // namespace

std::string StorePath(const std::string& databaseFolder) {
  return (databaseFolder.empty() ? std::string(".") : databaseFolder) + "/plimora.sqlite";
}

Store::Store(const std::string& path, int busyTimeoutMs) : path_(path) {
  try {
    db_ = std::make_unique<SQLite::Database>(path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE,
                                             busyTimeoutMs);
    db_->exec("PRAGMA foreign_keys = ON");
    // A reader never blocks the writer, and a kill during a write leaves the last commit whole.
    db_->exec("PRAGMA journal_mode = WAL");
  } catch (const SQLite::Exception& e) {
    if (IsBusy(e)) {
      throw StoreBusy(FillMessage(m::kBusyFmt, {path_, std::to_string(busyTimeoutMs / 1000)}));
    }
    throw StoreError(FillMessage(m::kCannotOpenFmt, {path_, e.what()}));
  }
  busyTimeoutMs_ = busyTimeoutMs;
  Migrate();
}

Store::~Store() = default;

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
  if (version > kSchemaVersion) {
    throw StoreError(FillMessage(m::kNewerSchemaFmt,
                                 {path_, std::to_string(version), std::to_string(kSchemaVersion)}));
  }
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
  try {
    SQLite::Statement query(*db_, "SELECT date FROM draw_dates WHERE draw = ?");
    query.bind(1, draw);
    if (!query.executeStep()) return std::nullopt;
    return query.getColumn(0).getString();
  } catch (const SQLite::Exception& e) {
    throw StoreError(FillMessage(m::kCannotReadFmt, {path_, e.what()}));
  }
}

std::map<int, int> Store::DrawDates() const {
  std::map<int, int> dates;
  try {
    SQLite::Statement query(*db_, "SELECT draw, date FROM draw_dates");
    while (query.executeStep()) {
      // The column's CHECK keeps the form YYYY-MM-DD.
      if (const std::optional<int> date = ReadCalendarDate(query.getColumn(1).getString())) {
        dates.emplace(query.getColumn(0).getInt(), *date);
      }
    }
  } catch (const SQLite::Exception& e) {
    throw StoreError(FillMessage(m::kCannotReadFmt, {path_, e.what()}));
  }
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
        if (p.winners) {
          prize.bind(3, static_cast<int64_t>((*p.winners)[kind]));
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

std::vector<StoredPayout> Store::Payouts() const {
  std::vector<StoredPayout> payouts;
  try {
    SQLite::Statement query(*db_,
                            "SELECT p.draw, p.winning_number, z.kind, z.winners, z.prize "
                            "FROM payouts p JOIN prizes z ON z.draw = p.draw "
                            "ORDER BY p.draw, z.kind");
    // The counts of a draw are given only when each of its five kinds has one (a file another
    // program edited may lack some).
    int counted = 0;  // kinds of the current draw with a count
    const auto settle = [&payouts, &counted] {
      if (!payouts.empty() && counted < kPrizeKinds) payouts.back().winners.reset();
      counted = 0;
    };
    while (query.executeStep()) {
      const int draw = query.getColumn(0).getInt();
      if (payouts.empty() || payouts.back().draw != draw) {
        settle();
        payouts.push_back(
            {draw, query.getColumn(1).getString(), {}, std::array<int64_t, kPrizeKinds>{}});
      }
      StoredPayout& payout = payouts.back();
      const int kind = query.getColumn(2).getInt();
      payout.prizes[kind] = query.getColumn(4).getInt64();
      if (!query.getColumn(3).isNull()) {
        (*payout.winners)[kind] = query.getColumn(3).getInt64();
        ++counted;
      }
    }
    settle();
  } catch (const SQLite::Exception& e) {
    throw StoreError(FillMessage(m::kCannotReadFmt, {path_, e.what()}));
  }
  return payouts;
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

}  // namespace plimora
