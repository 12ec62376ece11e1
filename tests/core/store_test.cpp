// The store beside the draw file: created and migrated on first use, whole after every change,
// shared safely with a second program.

#include "core/store/store.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "store_folder.h"

namespace plimora {
namespace {

using ::testing::HasSubstr;

class StoreTest : public StoreFolderTest {
 protected:
  static StoredPayout Payout(int draw, const std::string& winning, int64_t straight) {
    return {draw, winning, {straight, 30000, 60000, 15000, 9000}, {{3, 10, 4, 20, 30}}};
  }
};

TEST_F(StoreTest, CreatedInWalModeAtTheCurrentSchemaAndReadBack) {
  {
    Store store(path_);
    EXPECT_EQ(store.SchemaVersion(), Store::kSchemaVersion);
    store.SaveDrawDates({{1, "1994-10-07"}, {2, "1994-10-14"}});
    store.SavePayouts({Payout(2, "988", 333500), Payout(1, "191", 119800)});
    // Saved again: the later values replace the earlier ones.
    store.SavePayouts({Payout(2, "988", 333000)});
    store.SaveDrawDates({{2, "1994-10-15"}});
    // A file without winner counts: the prizes only.
    StoredPayout prizesOnly = Payout(3, "194", 1);
    prizesOnly.winners = {};
    store.SavePayouts({prizesOnly});
  }
  EXPECT_EQ(path_, (dir_ / "plimora.sqlite").string());
  SQLite::Database raw(path_, SQLite::OPEN_READWRITE);
  EXPECT_EQ(raw.execAndGet("PRAGMA journal_mode").getString(), "wal");

  const Store reopened(path_);
  EXPECT_EQ(reopened.DrawDate(1), "1994-10-07");
  EXPECT_EQ(reopened.DrawDate(2), "1994-10-15");
  EXPECT_EQ(reopened.DrawDate(3), std::nullopt);
  EXPECT_EQ(reopened.DrawDates(), (std::map<int, int>{{1, 19941007}, {2, 19941015}}));
  StoredPayout prizesOnly = Payout(3, "194", 1);
  prizesOnly.winners = {};
  EXPECT_EQ(reopened.Payouts(), (std::vector<StoredPayout>{Payout(1, "191", 119800),
                                                           Payout(2, "988", 333000), prizesOnly}));

  // One kind of draw 1 without its count (unpublished, or another program's edit): that count
  // alone is unknown.
  raw.exec("UPDATE prizes SET winners = NULL WHERE draw = 1 AND kind = 2");
  const std::vector<StoredPayout> edited = reopened.Payouts();
  ASSERT_EQ(edited.size(), 3u);
  EXPECT_EQ(edited[0].winners, (WinnerCounts{3, 10, std::nullopt, 20, 30}));
  EXPECT_EQ(edited[0].prizes, Payout(1, "191", 119800).prizes);
  EXPECT_EQ(edited[1], Payout(2, "988", 333000));
}

// Either the whole change or nothing: a bad row anywhere leaves the store as it was.
TEST_F(StoreTest, ARefusedRowKeepsNothingOfItsChange) {
  Store store(path_);
  store.SavePayouts({Payout(1, "191", 119800)});
  const struct {
    const char* what;
    std::vector<StoredPayout> payouts;
  } cases[] = {
      {"winning number of two digits", {Payout(2, "988", 1), Payout(3, "12", 1)}},
      {"negative prize", {Payout(2, "988", 1), Payout(3, "123", -5)}},
      {"draw 0", {Payout(2, "988", 1), Payout(0, "123", 1)}},
  };
  for (const auto& c : cases) {
    EXPECT_THROW(store.SavePayouts(c.payouts), StoreError) << c.what;
    EXPECT_EQ(store.Payouts(), std::vector<StoredPayout>{Payout(1, "191", 119800)}) << c.what;
  }
  EXPECT_THROW(store.SaveDrawDates({{2, "1994-10-14"}, {3, "14/10/1994"}}), StoreError);
  EXPECT_EQ(store.DrawDate(2), std::nullopt);
}

TEST_F(StoreTest, AnEmptyFileIsMigratedAndALaterSchemaIsRefusedUnchanged) {
  std::ofstream(path_).close();  // an empty file, as a crash before the first write leaves it
  EXPECT_EQ(Store(path_).SchemaVersion(), Store::kSchemaVersion);

  const std::string later = (dir_ / "later.sqlite").string();
  {
    SQLite::Database raw(later, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    raw.exec("PRAGMA user_version = 99");
    raw.exec("CREATE TABLE kept (x INTEGER)");
  }
  try {
    Store store(later);
    FAIL() << "a store of a later schema was opened";
  } catch (const StoreError& e) {
    EXPECT_THAT(e.what(), HasSubstr(later));
    EXPECT_THAT(e.what(), HasSubstr("形式 99"));
    EXPECT_EQ(e.kind(), ErrorKind::Newer);
  }
  SQLite::Database raw(later);
  EXPECT_EQ(raw.execAndGet("PRAGMA user_version").getInt(), 99);
  EXPECT_FALSE(raw.tableExists("payouts"));
}

TEST_F(StoreTest, AWriterHeldUpTooLongIsToldTheStoreIsBusy) {
  Store store(path_, 200);
  SQLite::Database other(path_, SQLite::OPEN_READWRITE);
  other.exec("BEGIN IMMEDIATE");
  try {
    store.SavePayouts({Payout(1, "191", 119800)});
    FAIL() << "wrote past another program's transaction";
  } catch (const StoreBusy& e) {
    EXPECT_THAT(e.what(), HasSubstr(path_));
    EXPECT_THAT(e.what(), HasSubstr("ほかのプログラムが書き込み中"));
    EXPECT_EQ(e.kind(), ErrorKind::Busy);
  }
  other.exec("COMMIT");
  store.SavePayouts({Payout(1, "191", 119800)});
  EXPECT_EQ(store.Payouts().size(), 1u);
}

// Two programs writing at once both succeed: every change of each is kept.
TEST_F(StoreTest, TwoProcessesWritingAtOnceKeepEveryChange) {
  Store(path_).SchemaVersion();  // created before the race, as the first start does
  constexpr int kWrites = 40;
  pid_t children[2] = {};
  for (int child = 0; child < 2; ++child) {
    children[child] = ::fork();
    ASSERT_GE(children[child], 0);
    if (children[child] == 0) {
      int status = 0;
      try {
        Store store(path_, 20000);
        for (int i = 0; i < kWrites; ++i) {
          store.SavePayouts({Payout(1 + child * kWrites + i, "123", i)});
        }
      } catch (...) {
        status = 1;
      }
      ::_exit(status);
    }
  }
  for (const pid_t child : children) {
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(Store(path_).Payouts().size(), size_t{2 * kWrites});
}

std::string Bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A file of no known schema, or of one this program does not know, is refused before anything
// is written to it: not the journal mode, not a migration.
TEST_F(StoreTest, AnUnknownSchemaIsRefusedWithTheFileUntouched) {
  for (const int version : {-1, 99}) {
    const std::string file = (dir_ / ("v" + std::to_string(version) + ".sqlite")).string();
    {
      SQLite::Database raw(file, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
      raw.exec("CREATE TABLE kept (x INTEGER)");
      raw.exec("PRAGMA user_version = " + std::to_string(version));
    }
    const std::string before = Bytes(file);
    for (const StoreAccess access : {StoreAccess::ReadWrite, StoreAccess::ReadOnly}) {
      try {
        Store store(file, access);
        FAIL() << "schema " << version << " was opened";
      } catch (const StoreError& e) {
        EXPECT_THAT(e.what(), HasSubstr(file));
        EXPECT_THAT(e.what(), HasSubstr(std::to_string(version)));
        EXPECT_THAT(e.what(), HasSubstr("変更していません"));
        EXPECT_EQ(e.kind(), version < 0 ? ErrorKind::Damaged : ErrorKind::Newer);
      }
    }
    EXPECT_EQ(Bytes(file), before) << version;
    EXPECT_FALSE(std::filesystem::exists(file + "-wal")) << version;
  }
}

// A reader takes the file as it is: an empty file, a first-schema file and a store in WAL mode
// are read without a byte of them or a -wal/-journal beside them being made.
TEST_F(StoreTest, AReaderNeverCreatesMigratesOrSwitchesTheJournal) {
  std::ofstream(path_).close();
  {
    const Store empty(path_, StoreAccess::ReadOnly);
    EXPECT_EQ(empty.SchemaVersion(), 0);
    EXPECT_TRUE(empty.Payouts().empty());
    EXPECT_TRUE(empty.DrawDates().empty());
  }
  EXPECT_EQ(std::filesystem::file_size(path_), 0u);

  const std::string first = (dir_ / "first.sqlite").string();
  {
    SQLite::Database raw(first, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    raw.exec("CREATE TABLE draw_dates (draw INTEGER PRIMARY KEY, date TEXT NOT NULL)");
    raw.exec("INSERT INTO draw_dates VALUES (7, '2024-01-02')");
    raw.exec("PRAGMA user_version = 1");
  }
  const std::string before = Bytes(first);
  {
    const Store old(first, StoreAccess::ReadOnly);
    EXPECT_EQ(old.SchemaVersion(), 1);
    EXPECT_EQ(old.DrawDate(7), "2024-01-02");
  }
  EXPECT_EQ(Bytes(first), before);
  for (const char* beside : {"-wal", "-shm", "-journal"}) {
    EXPECT_FALSE(std::filesystem::exists(first + beside)) << beside;
  }
  EXPECT_THROW(Store(dir_ / "missing.sqlite", StoreAccess::ReadOnly), StoreError);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "missing.sqlite"));
}

// What cannot be a store is refused by both readers and writers, and nothing is created for it.
TEST_F(StoreTest, AFolderADeviceAndALinkToNothingAreNoStore) {
  std::filesystem::create_directory(path_);
  const std::string dangling = (dir_ / "link.sqlite").string();
  std::filesystem::create_symlink(dir_ / "nowhere" / "target.sqlite", dangling);
  std::filesystem::create_symlink(dir_ / "target.sqlite", dir_ / "link2.sqlite");
  for (const StoreAccess access : {StoreAccess::ReadWrite, StoreAccess::ReadOnly}) {
    EXPECT_THAT([&] { Store store(path_, access); },
                ::testing::ThrowsMessage<StoreError>(HasSubstr("通常のファイルではない")));
    EXPECT_THAT([&] { Store store("/dev/null", access); },
                ::testing::ThrowsMessage<StoreError>(HasSubstr("/dev/null")));
    EXPECT_THAT([&] { Store store(dangling, access); },
                ::testing::ThrowsMessage<StoreError>(HasSubstr("リンク先がありません")));
    EXPECT_THROW(Store((dir_ / "link2.sqlite").string(), access), StoreError);
  }
  EXPECT_FALSE(std::filesystem::exists(dir_ / "target.sqlite"));
  EXPECT_FALSE(std::filesystem::exists("/dev/null-journal"));
  EXPECT_FALSE(std::filesystem::exists("/dev/null-wal"));
}

// The player's record is theirs alone: 0600 for the file and its -wal and -shm, whatever the
// umask.
TEST_F(StoreTest, CreatedReadableByTheOwnerOnlyWhateverTheUmask) {
  for (const mode_t mask : {mode_t{0}, mode_t{022}, mode_t{0277}}) {
    std::filesystem::remove(path_);
    const mode_t previous = ::umask(mask);
    {
      Store store(path_);
      store.SaveDrawDates({{1, "1994-10-07"}});
      SQLite::Database reader(path_);  // keeps the -wal and -shm while checked
      reader.execAndGet("SELECT count(*) FROM draw_dates");
      for (const char* beside : {"", "-wal", "-shm"}) {
        struct stat st {};
        ASSERT_EQ(::stat((path_ + beside).c_str(), &st), 0) << beside;
        EXPECT_EQ(st.st_mode & 0777, 0600u) << beside << " umask " << mask;
      }
    }
    ::umask(previous);
  }
}

// A stored value is outside data: a row another program wrote past the rules is refused,
// naming the table and the row, never read out of bounds.
TEST_F(StoreTest, ADamagedRowIsRefusedNamingItsTable) {
  const struct {
    const char* sql;
    const char* table;
    const char* row;
  } cases[] = {
      {"INSERT INTO prizes VALUES (1, 100000, 1, 777)", "prizes", "1"},
      {"UPDATE prizes SET prize = 1900000000000000000 WHERE kind = 0", "prizes", "1"},
      {"UPDATE prizes SET prize = 'x' WHERE kind = 1", "prizes", "1"},
      {"UPDATE prizes SET winners = -3 WHERE kind = 1", "prizes", "1"},
      {"UPDATE payouts SET winning_number = '1a'", "payouts", "1"},
      {"UPDATE draw_dates SET date = '1994-02-30'", "draw_dates", "1"},
      {"UPDATE draw_dates SET draw = -4", "draw_dates", ""},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(path_);
    Store store(path_);
    store.SavePayouts({Payout(1, "191", 119800)});
    store.SaveDrawDates({{1, "1994-10-07"}});
    {
      SQLite::Database raw(path_, SQLite::OPEN_READWRITE);
      raw.exec("PRAGMA ignore_check_constraints = ON");
      raw.exec(c.sql);
    }
    try {
      store.Payouts();
      store.DrawDates();
      store.DrawDate(1);
      FAIL() << c.sql;
    } catch (const StoreError& e) {
      EXPECT_THAT(e.what(), HasSubstr(std::string("表 ") + c.table + " の行 " + c.row)) << c.sql;
      EXPECT_EQ(e.kind(), ErrorKind::Damaged) << c.sql;
    }
  }
}

// SQLite's online backup: a copy holding what is still only in the write-ahead log, usable on
// its own, written owner-only.
TEST_F(StoreTest, ABackupHoldsEveryCommitIncludingTheWriteAheadLog) {
  Store store(path_);
  SQLite::Database reader(path_);  // an open reader keeps the log from being checkpointed away
  reader.execAndGet("PRAGMA user_version");
  store.SavePayouts({Payout(1, "191", 119800), Payout(2, "988", 333000)});
  ASSERT_GT(std::filesystem::file_size(path_ + "-wal"), 0u);
  const std::string copy = (dir_ / "copy.sqlite").string();
  std::ofstream(copy) << "an older copy";
  store.Backup(copy);
  EXPECT_FALSE(std::filesystem::exists(copy + "-wal"));
  struct stat st {};
  ASSERT_EQ(::stat(copy.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(Store(copy, StoreAccess::ReadOnly).Payouts(), store.Payouts());
}

}  // namespace
}  // namespace plimora
