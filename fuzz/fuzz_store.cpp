// Feeds the store reader what a damaged disk, another program or a hostile hand can leave in
// plimora.sqlite. Inputs that start as a SQLite file are read as the whole file; any other input
// edits a valid store (purchases, a sealed forecast and rule, payouts and dates) with its checks
// off: each 10-byte record picks a table, a column and a row, and a value to put there (an
// integer, a real, a text, NULL, or a copy of the row). Reading must refuse or succeed, never
// crash, read out of bounds or overflow.
#include <sqlite3.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/ledger/chain_head.h"
#include "core/ledger/ledger.h"
#include "core/ledger/sealed_rule.h"
#include "core/store/store.h"

namespace {

struct Column {
  std::string table;
  std::string name;
};

struct Base {
  std::string folder;
  std::string path;
  std::string bytes;
  std::vector<Column> columns;
};

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// A store holding one of everything, checkpointed into its main file, and its columns.
const Base& MakeBase() {
  static const Base base = [] {
    Base b;
    char folder[] = "/tmp/fuzz-store-XXXXXX";
    if (mkdtemp(folder) == nullptr) std::abort();
    b.folder = folder;
    b.path = b.folder + "/plimora.sqlite";
    {
      plimora::Store store(b.path);
      store.SavePayouts({{100, "123", {90000, 15000, 45000, 7500, 9000}, {}},
                         {101, "456", {95000, 16000, 47000, 8000, 9500}, {}}});
      store.SaveDrawDates({{100, "2024-01-05"}, {101, "2024-01-12"}});
      plimora::Ledger ledger(store);
      plimora::LedgerList list;
      list.betType = plimora::BET_BOX;
      list.patterns = {{1, 2, 3}, {4, 5, 6}};
      list.units = 2;
      ledger.Add(list, 100, 3, "2024-01-04", "note");
      ledger.Seal(list, 102, "2024-01-13T10:00:00Z");
      plimora::Conditions rule;
      rule.sum = {10, 17};
      rule.kinds = 0x3;
      plimora::SealRule(store, rule, "2024-01-13T10:00:01Z");
    }
    sqlite3* db = nullptr;
    sqlite3_open(b.path.c_str(), &db);
    sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode = DELETE", nullptr,
                 nullptr, nullptr);
    sqlite3_stmt* tables = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &tables,
                       nullptr);
    std::vector<std::string> names;
    while (sqlite3_step(tables) == SQLITE_ROW) {
      names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(tables, 0)));
    }
    sqlite3_finalize(tables);
    for (const std::string& table : names) {
      sqlite3_stmt* info = nullptr;
      sqlite3_prepare_v2(db, ("PRAGMA table_info(\"" + table + "\")").c_str(), -1, &info, nullptr);
      while (sqlite3_step(info) == SQLITE_ROW) {
        b.columns.push_back({table, reinterpret_cast<const char*>(sqlite3_column_text(info, 1))});
      }
      sqlite3_finalize(info);
    }
    sqlite3_close(db);
    b.bytes = ReadAll(b.path);
    return b;
  }();
  return base;
}

void RemoveStore(const std::string& path) {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    std::remove((path + suffix).c_str());
  }
}

// Applies the records of `data` to the store at `path` with its checks off.
void Edit(const Base& base, const std::string& path, const uint8_t* data, size_t size) {
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
    sqlite3_close(db);
    return;
  }
  sqlite3_exec(db, "PRAGMA ignore_check_constraints = ON; PRAGMA foreign_keys = OFF", nullptr,
               nullptr, nullptr);
  for (size_t at = 0; at + 10 <= size; at += 10) {
    const uint8_t* r = data + at;
    if (r[0] == 0xFF) {  // the schema version
      int32_t version = 0;
      std::memcpy(&version, r + 1, sizeof version);
      sqlite3_exec(db, ("PRAGMA user_version = " + std::to_string(version)).c_str(), nullptr,
                   nullptr, nullptr);
      continue;
    }
    const Column& column = base.columns[r[0] % base.columns.size()];
    const int row = r[1] % 4;
    int64_t value = 0;
    std::memcpy(&value, r + 2, sizeof value);
    const std::string target = "\"" + column.table + "\"";
    if (r[1] >= 0xF0) {  // a copy of the row, so that ids and draws repeat
      sqlite3_exec(db,
                   ("INSERT INTO " + target + " SELECT * FROM " + target + " LIMIT 1 OFFSET " +
                    std::to_string(row))
                       .c_str(),
                   nullptr, nullptr, nullptr);
      continue;
    }
    const std::string sql = "UPDATE " + target + " SET \"" + column.name +
                            "\" = ? WHERE rowid = (SELECT rowid FROM " + target +
                            " LIMIT 1 OFFSET " + std::to_string(row) + ")";
    sqlite3_stmt* update = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &update, nullptr) != SQLITE_OK) continue;
    switch ((r[1] >> 2) % 5) {
      case 0:
        sqlite3_bind_int64(update, 1, value);
        break;
      case 1:
        sqlite3_bind_int64(update, 1, value % 1000);
        break;
      case 2: {
        double real = 0;
        std::memcpy(&real, &value, sizeof real);
        sqlite3_bind_double(update, 1, real);
        break;
      }
      case 3:
        sqlite3_bind_text(update, 1, reinterpret_cast<const char*>(r + 2), 8, SQLITE_TRANSIENT);
        break;
      default:
        sqlite3_bind_null(update, 1);
        break;
    }
    sqlite3_step(update);
    sqlite3_finalize(update);
  }
  sqlite3_close(db);
}

void ReadEverything(const std::string& path) {
  try {
    plimora::Store store(path, plimora::StoreAccess::ReadOnly);
    (void)store.SchemaVersion();
    (void)store.Payouts();
    (void)store.DrawDates();
    plimora::Ledger ledger(store);
    const std::vector<plimora::LedgerEntry> entries = ledger.Entries();
    (void)plimora::Summarise(entries, plimora::SummaryPeriod::Month);
    (void)plimora::JudgeForecasts(entries);
    (void)ledger.Verify({{100, "123"}, {101, "456"}, {102, "789"}});
    const std::vector<plimora::SealedRule> rules = plimora::SealedRules(store);
    (void)plimora::ChainHead(entries, rules);
    for (const plimora::SealedRule& rule : rules) {
      try {
        (void)plimora::RuleForAudit(rules, rule.id, std::nullopt);
      } catch (const plimora::LedgerError&) {
        // A changed rule is refused.
      }
    }
  } catch (const std::exception&) {
    // A refusal is the right answer to a damaged store.
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Base& base = MakeBase();
  const std::string path = base.folder + "/input.sqlite";
  RemoveStore(path);
  static const char kMagic[] = "SQLite format 3";
  if (size >= sizeof kMagic && std::memcmp(data, kMagic, sizeof kMagic) == 0) {
    WriteAll(path, data, size);
  } else {
    WriteAll(path, reinterpret_cast<const uint8_t*>(base.bytes.data()), base.bytes.size());
    Edit(base, path, data, size);
  }
  ReadEverything(path);
  RemoveStore(path);
  return 0;
}
