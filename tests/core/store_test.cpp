// The store beside the draw file: created and migrated on first use, whole after every change,
// shared safely with a second program.

#include "core/store/store.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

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
    prizesOnly.winners.reset();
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
  prizesOnly.winners.reset();
  EXPECT_EQ(reopened.Payouts(), (std::vector<StoredPayout>{Payout(1, "191", 119800),
                                                           Payout(2, "988", 333000), prizesOnly}));

  // Another program left one kind of draw 1 without its count: that draw's counts are unknown.
  raw.exec("UPDATE prizes SET winners = NULL WHERE draw = 1 AND kind = 2");
  const std::vector<StoredPayout> edited = reopened.Payouts();
  ASSERT_EQ(edited.size(), 3u);
  EXPECT_EQ(edited[0].winners, std::nullopt);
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

}  // namespace
}  // namespace plimora
