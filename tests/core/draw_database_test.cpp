/*
 * Checks the draw database, which holds draw numbers and winning numbers in two parallel string
 * arrays: index i in both describes one draw, so the arrays must stay equally long. The in-memory
 * tests cover draw values, ordered insertion, merging and the bytes that pass between Serialize
 * and ParseDatabase. The DatabaseFileTest cases take the same data through loading, saving and
 * committing in a scratch directory. There a commit reads the current file, applies the caller's
 * change to what it read, and either refuses without writing or backs up damaged bytes before
 * replacing the file. Lock tests cover writers that compete for one file.
 */
#include "core/database/draw_database.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <memory>
#include <thread>

#include "core/common/file_io.h"
#include "core/database/auto_update.h"

namespace plimora {
namespace {

namespace fs = std::filesystem;

// Fills both arrays directly instead of calling InsertDraw, so order and digits go unchecked.
// Tests rely on this to build contents that InsertDraw would reject or reorder, such as the draw
// "x" or a winning number that is not three digits.
DrawDatabase MakeDatabase(std::vector<std::pair<std::string, std::string>> draws) {
  DrawDatabase db;
  for (auto& [draw, winning] : draws) {
    db.drawNumbers.push_back(draw);
    db.winningNumbers.push_back(winning);
  }
  return db;
}

std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// Matches on the default file name, so backups of databases with other names are not counted.
// rfind with position 0 can match only at the start of the name, which makes it a prefix test.
std::vector<fs::path> Backups(const fs::path& dir) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().filename().string().rfind("Numbers3DB.dat.damaged-", 0) == 0) {
      found.push_back(entry.path());
    }
  }
  return found;
}

// Gives each test its own directory, with path_ naming a database file that does not exist until
// the test or the code under test creates it.
class DatabaseFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep test processes running side by side out of each other's
    // files.
    dir_ = fs::temp_directory_path() /
           ("plimora_db_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids get reused, so a directory left by an aborted run could carry the same name; its
    // old files would spoil the checks on missing files and backup counts.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    path_ = DatabasePath(dir_.string());
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
  std::string path_;
};

// Leading blanks and a sign are accepted, parsing stops at the first other non-digit, and text
// without a number gives 0. C leaves atoi undefined for values outside int, so the clamping is
// pinned separately: "2147483648" is one above INT_MAX and must give INT_MAX.
TEST(DrawValueTest, FollowsAtoiAndSaturates) {
  const std::vector<std::pair<std::string, int>> cases = {{"1746", 1746},
                                                          {"01746", 1746},
                                                          {"", 0},
                                                          {"abc", 0},
                                                          {"12ab", 12},
                                                          {"  7", 7},
                                                          {"+5", 5},
                                                          {"-3", -3},
                                                          {"1 2", 1},
                                                          {"99999999999", INT_MAX},
                                                          {"-99999999999", INT_MIN},
                                                          {"2147483648", INT_MAX}};
  for (const auto& [text, value] : cases) EXPECT_EQ(DrawValue(text), value) << "'" << text << "'";
}

// Position follows the numeric value while the text is stored as given. Against 1745, 1746, 1760,
// the text "01746" has value 1746, so it lands at index 2, behind the equal "1746", and keeps its
// leading zero.
TEST(DrawDatabaseTest, InsertDrawKeepsOrderAndPairs) {
  struct Case {
    std::string draw;
    size_t index;
  };
  // Equal values go after the existing entry; a value-0 text goes first.
  for (const Case& c : {Case{"1750", 2}, Case{"1800", 3}, Case{"1746", 2}, Case{"1000", 0},
                        Case{"", 0}, Case{"01746", 2}}) {
    DrawDatabase db = MakeDatabase({{"1745", "111"}, {"1746", "222"}, {"1760", "333"}});
    db.InsertDraw(c.draw, "999");
    ASSERT_EQ(db.size(), 4u) << c.draw;
    ASSERT_EQ(db.winningNumbers.size(), 4u) << c.draw;
    EXPECT_EQ(db.drawNumbers[c.index], c.draw);
    EXPECT_EQ(db.winningNumbers[c.index], "999") << c.draw;
  }
  DrawDatabase empty;
  empty.InsertDraw("5", "005");
  EXPECT_EQ(empty.drawNumbers, std::vector<std::string>{"5"});
}

TEST(DrawDatabaseTest, OnlyThreeDigitsEnterTheWinningNumbers) {
  const DrawDatabase before = MakeDatabase({{"1745", "111"}, {"1746", "222"}});
  // Several of these are exactly three characters long, so a length check alone would let them in.
  // " 12" and "+12" would also pass a number parser, which is why each character has to be a
  // digit.
  for (const char* bad : {"", "12", "1234", ">>>", " 12", "+12", "1a2", "\x82\x50\x93"}) {
    DrawDatabase db = before;
    EXPECT_THROW(db.InsertDraw("1747", bad), std::invalid_argument) << bad;
    EXPECT_THROW(db.ReplaceDraw(0, "1745", bad), std::invalid_argument) << bad;
    // A rejected call must leave both arrays as they were. If the draw number were stored before
    // the winning number was checked, the arrays would differ in length after the throw.
    EXPECT_EQ(db.drawNumbers, before.drawNumbers) << bad;
    EXPECT_EQ(db.winningNumbers, before.winningNumbers) << bad;
  }
  for (const char* good : {"000", "007", "999"}) {
    DrawDatabase db = before;
    db.InsertDraw("1747", good);
    db.ReplaceDraw(0, "1745", good);
    // 1747 sorts last, so the insert fills index 2 and the replacement fills index 0, leaving
    // "222" between them.
    EXPECT_EQ(db.winningNumbers, (std::vector<std::string>{good, "222", good})) << good;
  }
}

TEST(DrawDatabaseTest, NextDrawNumberAndLookups) {
  // The next number is the last draw's value plus one, and an empty database has none to offer,
  // hence the empty text.
  EXPECT_EQ(DrawDatabase{}.NextDrawNumber(), "");
  DrawDatabase db = MakeDatabase({{"1745", "123"}, {"1746", "908"}});
  EXPECT_EQ(db.NextDrawNumber(), "1747");
  // "x" has value 0, so the next number is 1. A value already clamped to INT_MAX stays there,
  // because adding one would overflow int.
  EXPECT_EQ(MakeDatabase({{"x", "123"}}).NextDrawNumber(), "1");
  EXPECT_EQ(MakeDatabase({{"99999999999", "123"}}).NextDrawNumber(), std::to_string(INT_MAX));

  EXPECT_EQ(db.FindDraw("1746"), 1u);
  EXPECT_EQ(db.FindDraw("01746"), std::nullopt);  // identity is the exact text
  EXPECT_EQ(db.FindDrawByValue(1746), 1u);

  // Replacing works by index and may leave the list out of order, here 1800 before 1746. Code that
  // runs after a replacement cannot assume ascending draw numbers.
  db.ReplaceDraw(0, "1800", "777");  // no re-sorting
  EXPECT_EQ(db.drawNumbers, (std::vector<std::string>{"1800", "1746"}));
  EXPECT_EQ(db.winningNumbers, (std::vector<std::string>{"777", "908"}));
  // With two draws the valid indexes are 0 and 1, so 2 is the first one out of range.
  EXPECT_THROW(db.ReplaceDraw(2, "1", "111"), std::out_of_range);
}

TEST(DrawDatabaseTest, SerializeIsByteExact) {
  const DrawDatabase db = MakeDatabase({{"1745", "123"}, {"1746", "908"}});
  // Each array is a two-byte little-endian count followed by its strings, each behind a length
  // byte: 02 00 is two entries, and 04 31 37 34 35 is "1745". All draw numbers come first, then
  // all winning numbers, so a file cut short loses winning numbers before draw numbers.
  const std::vector<uint8_t> expected = {0x02, 0x00, 0x04, 0x31, 0x37, 0x34, 0x35, 0x04,
                                         0x31, 0x37, 0x34, 0x36, 0x02, 0x00, 0x03, 0x31,
                                         0x32, 0x33, 0x03, 0x39, 0x30, 0x38};
  EXPECT_EQ(db.Serialize(), expected);
  const DatabaseParse parsed = ParseDatabase(expected);
  EXPECT_FALSE(parsed.damaged);
  EXPECT_EQ(parsed.database.drawNumbers, db.drawNumbers);
  EXPECT_EQ(parsed.database.winningNumbers, db.winningNumbers);

  // An empty database serializes to two zero counts, four bytes in all, yet input of zero bytes
  // must also parse as empty and undamaged.
  EXPECT_EQ(DrawDatabase{}.Serialize(), (std::vector<uint8_t>{0, 0, 0, 0}));
  const DatabaseParse empty = ParseDatabase(std::vector<uint8_t>{});
  EXPECT_FALSE(empty.damaged);
  EXPECT_EQ(empty.database.size(), 0u);
}

// Counts up to 65534 fit the two-byte form. From 65535 on, FF FF acts as a marker and a four-byte
// little-endian count follows: 70000 is 0x11170, stored as 70 11 01 00. The closing 01 in each
// prefix is the length of the first one-digit draw, which proves that the strings start right
// after the count.
TEST(DrawDatabaseTest, LargeCountsUseTheLongForm) {
  struct Case {
    size_t count;
    std::vector<uint8_t> prefix;
  };
  for (const Case& c :
       {Case{65534, {0xFE, 0xFF, 0x01}}, Case{65535, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01}},
        Case{70000, {0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00, 0x01}}}) {
    DrawDatabase db;
    for (size_t i = 0; i < c.count; ++i) {
      db.drawNumbers.push_back(std::to_string(i % 10));
      db.winningNumbers.push_back("123");
    }
    const std::vector<uint8_t> bytes = db.Serialize();
    ASSERT_GE(bytes.size(), c.prefix.size());
    EXPECT_TRUE(std::equal(c.prefix.begin(), c.prefix.end(), bytes.begin())) << c.count;
    const DatabaseParse parsed = ParseDatabase(bytes);
    EXPECT_FALSE(parsed.damaged) << c.count;
    EXPECT_EQ(parsed.database.drawNumbers, db.drawNumbers) << c.count;
    EXPECT_EQ(parsed.database.winningNumbers, db.winningNumbers) << c.count;
  }
}

// Only draws that have both halves survive damage. With draws "1" and "2" but one winning number,
// just "1" is kept; a surplus winning number is dropped in the same way. Damage is reported
// through the flag, not by an exception.
TEST(DrawDatabaseTest, DamagedBytesKeepEqualLengths) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    std::vector<std::string> draws;
  };
  const std::vector<Case> cases = {
      {"counts far beyond the data", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x01, 0x31}, {}},
      {"second array shorter",
       {0x02, 0x00, 0x01, 0x31, 0x01, 0x32, 0x01, 0x00, 0x03, 0x31, 0x32, 0x33},
       {"1"}},
      {"second array longer",
       {0x01, 0x00, 0x01, 0x31, 0x02, 0x00, 0x03, 0x31, 0x32, 0x33, 0x01, 0x34},
       {"1"}},
      {"string length beyond the data", {0x01, 0x00, 0xFF, 0x00, 0x10, 0x31}, {}},
      {"bytes after the records", {0x00, 0x00, 0x00, 0x00, 0x00}, {}},
      {"invalid Shift-JIS text", {0x01, 0x00, 0x02, 0x81, 0x20, 0x01, 0x00, 0x01, 0x31}, {}},
  };
  for (const Case& c : cases) {
    const DatabaseParse parsed = ParseDatabase(c.bytes);
    EXPECT_TRUE(parsed.damaged) << c.what;
    EXPECT_EQ(parsed.database.drawNumbers, c.draws) << c.what;
    EXPECT_EQ(parsed.database.winningNumbers.size(), c.draws.size()) << c.what;
  }
}

TEST_F(DatabaseFileTest, MissingFileIsCreatedEmpty) {
  // Starts with a draw in memory to show that loading replaces the contents instead of adding to
  // them.
  DrawDatabase db = MakeDatabase({{"1", "111"}});
  const DatabaseLoadResult result = LoadDatabase(db, path_);
  EXPECT_TRUE(result.created);
  EXPECT_FALSE(result.damaged);
  EXPECT_EQ(db.size(), 0u);
  EXPECT_EQ(db.winningNumbers.size(), 0u);
  ASSERT_TRUE(fs::exists(path_));
  EXPECT_EQ(fs::file_size(path_), 0u);

  // The 0-byte file it made reads as empty again, without being taken for damage.
  const DatabaseLoadResult again = LoadDatabase(db, path_);
  EXPECT_FALSE(again.created);
  EXPECT_FALSE(again.damaged);
  EXPECT_TRUE(Backups(dir_).empty());
}

TEST_F(DatabaseFileTest, SaveThenLoadRoundTrips) {
  DrawDatabase db = MakeDatabase({{"1745", "123"}, {"1746", "908"}});
  SaveDatabase(db, path_);
  EXPECT_EQ(ReadBytes(path_), db.Serialize());
  DrawDatabase loaded;
  const DatabaseLoadResult result = LoadDatabase(loaded, path_);
  EXPECT_FALSE(result.created);
  EXPECT_FALSE(result.damaged);
  EXPECT_EQ(loaded.drawNumbers, db.drawNumbers);
  EXPECT_EQ(loaded.winningNumbers, db.winningNumbers);
}

// The full data is 31 bytes: 2 + 3 * 5 for the draws and 2 + 3 * 4 for the winning numbers. The
// loop tries lengths 1 to 30 and skips 0, since an empty file is valid. The first winning number
// ends at byte 23, so any shorter cut cannot yield a complete pair.
TEST_F(DatabaseFileTest, EveryTruncationLoadsAPrefixAndIsBackedUpOnlyBeforeAWrite) {
  const DrawDatabase full = MakeDatabase({{"1744", "045"}, {"1745", "123"}, {"1746", "908"}});
  const std::vector<uint8_t> bytes = full.Serialize();
  for (size_t length = 1; length < bytes.size(); ++length) {
    const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(length));
    WriteBytes(path_, cut);
    DrawDatabase db;
    const DatabaseLoadResult result = LoadDatabase(db, path_);
    ASSERT_TRUE(result.damaged) << length;
    ASSERT_EQ(db.drawNumbers.size(), db.winningNumbers.size()) << length;
    for (size_t i = 0; i < db.size(); ++i) {
      EXPECT_EQ(db.drawNumbers[i], full.drawNumbers[i]) << length;
      EXPECT_EQ(db.winningNumbers[i], full.winningNumbers[i]) << length;
    }
    EXPECT_EQ(ReadBytes(path_), cut) << "loading must not rewrite the damaged file";
    EXPECT_TRUE(Backups(dir_).empty()) << "reading alone writes no backup";
    EXPECT_FALSE(result.warning.empty());

    // The first write keeps the original bytes, then replaces the file with what was read.
    const DatabaseCommit commit =
        CommitDatabaseChange(path_, [](DrawDatabase&) { return std::nullopt; });
    ASSERT_TRUE(commit.damaged && commit.backupCreated) << length;
    EXPECT_EQ(ReadBytes(commit.backupPath), cut) << length;
    EXPECT_EQ(ReadBytes(path_), db.Serialize()) << length;
    EXPECT_NE(commit.warning.find(commit.backupPath), std::string::npos) << commit.warning;
    // Without this removal the next round's check that loading leaves no backup would find this
    // one.
    fs::remove(commit.backupPath);
  }
}

TEST_F(DatabaseFileTest, OneBackupPerDistinctDamagedContent) {
  const std::vector<uint8_t> first{0x05, 0x00, 0x01};
  const std::vector<uint8_t> second{0x07, 0x00};
  // Each call puts the damaged bytes back, because the commit before it has replaced them with a
  // readable file.
  auto commitOver = [&](const std::vector<uint8_t>& damaged) {
    WriteBytes(path_, damaged);
    DrawDatabase db;
    LoadDatabase(db, path_);  // reading, as `db list` and opening the dialog do
    LoadDatabase(db, path_);
    return CommitDatabaseChange(path_, [](DrawDatabase&) { return std::nullopt; });
  };
  const DatabaseCommit a = commitOver(first);
  const DatabaseCommit again = commitOver(first);
  const DatabaseCommit b = commitOver(second);
  EXPECT_TRUE(a.backupCreated);
  EXPECT_FALSE(again.backupCreated);
  // Damaged content that was already saved is recognised, and the existing backup's path is
  // reported, so the caller can still name it although nothing new was created.
  EXPECT_EQ(again.backupPath, a.backupPath);
  EXPECT_TRUE(b.backupCreated);
  EXPECT_NE(b.backupPath, a.backupPath);
  EXPECT_EQ(ReadBytes(a.backupPath), first);
  EXPECT_EQ(ReadBytes(b.backupPath), second);
  EXPECT_EQ(Backups(dir_).size(), 2u);

  // A refused change writes nothing, not even a backup.
  WriteBytes(path_, {0x09});
  const DatabaseCommit refused =
      CommitDatabaseChange(path_, [](DrawDatabase&) { return std::optional<std::string>("no"); });
  EXPECT_EQ(refused.refusal, "no");
  EXPECT_TRUE(refused.backupPath.empty());
  EXPECT_EQ(Backups(dir_).size(), 2u);
  EXPECT_EQ(ReadBytes(path_), (std::vector<uint8_t>{0x09}));
}

// A file over the read limit would lock the draws away for good: every later read refuses it.
TEST_F(DatabaseFileTest, NoWriteMakesAFileLargerThanTheReadLimit) {
  const DrawDatabase held = MakeDatabase({{"1745", "123"}});
  SaveDatabase(held, path_);
  const std::vector<uint8_t> before = ReadBytes(path_);
  const auto addTwo = [](DrawDatabase& db) {
    db.InsertDraw("1746", "908");
    db.InsertDraw("1747", "555");
    return std::optional<std::string>();
  };
  // The held file is 2 + 5 + 2 + 4 = 13 bytes. Each added draw costs 4 + 1 for its number and 3 +
  // 1 for its winning number, length bytes included, giving 13 + 18 = 31. The counts stay two
  // bytes wide and add nothing.
  const size_t needed = before.size() + 2 * (4 + 1 + 3 + 1);  // two draws of "174x" and "xxx"

  const DatabaseCommit refused = CommitDatabaseChange(path_, addTwo, needed - 1);
  ASSERT_TRUE(refused.refusal);
  EXPECT_EQ(*refused.refusal, "当選データが多すぎるため保存できません（保存すると " +
                                  std::to_string(needed) + " バイト、読み込める上限は " +
                                  std::to_string(needed - 1) +
                                  " バイト）。データベースファイルは変更していません。");
  // The final size is known only after the change has been applied, so the result must go back to
  // the file's contents; otherwise a caller would show two draws that were never saved.
  EXPECT_EQ(refused.database.drawNumbers, held.drawNumbers);  // as the file still holds them
  EXPECT_EQ(ReadBytes(path_), before);
  // Two draws of one digit each take 2 + 4 + 2 + 8 = 16 bytes, over the limit of 13. A plain save
  // has no refusal to return, so it throws.
  EXPECT_THROW(SaveDatabase(MakeDatabase({{"1", "111"}, {"2", "222"}}), path_, before.size()),
               FileError);
  EXPECT_EQ(ReadBytes(path_), before);

  // A damaged file is not backed up for a write that is refused anyway.
  std::vector<uint8_t> damaged = before;
  damaged.push_back(0);  // bytes after the arrays: damaged, every draw kept
  WriteBytes(path_, damaged);
  EXPECT_TRUE(CommitDatabaseChange(path_, addTwo, needed - 1).refusal);
  EXPECT_TRUE(Backups(dir_).empty());
  EXPECT_EQ(ReadBytes(path_), damaged);

  // Exactly at the limit is written, and read back under the same limit.
  WriteBytes(path_, before);
  EXPECT_FALSE(CommitDatabaseChange(path_, addTwo, needed).refusal);
  EXPECT_EQ(ReadBytes(path_).size(), needed);
  const DatabaseCommit reread = CommitDatabaseChange(
      path_, [](DrawDatabase&) { return std::optional<std::string>(""); }, needed);
  EXPECT_EQ(reread.database.size(), 3u);

  EXPECT_EQ(DatabaseSizeRefusal(kMaxDatabaseBytes), std::nullopt);
  // 71,000,000 bytes is about 67.7 units of 1,048,576, shown as 68 MB. Sizes this large are worded
  // in MB, while the small ones above are given in bytes.
  EXPECT_EQ(DatabaseSizeRefusal(71 * 1000 * 1000),
            "当選データが多すぎるため保存できません（保存すると 68 MB、読み込める上限は 64 "
            "MB）。データベースファイルは変更していません。");
}

// The backup shows no one what the database hides, and a database name near the system's limit
// still gets one.
TEST_F(DatabaseFileTest, BackupKeepsTheModeAndFitsAnyName) {
  const struct {
    std::string name;
    fs::perms mode;
  } cases[] = {
      {"private.dat", fs::perms::owner_read | fs::perms::owner_write},
      {"shared.dat", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                         fs::perms::group_write | fs::perms::others_read},
      {std::string(240, 'n') + ".dat", fs::perms::owner_read | fs::perms::owner_write}};
  const std::vector<uint8_t> damaged{0x05, 0x00, 0x01};
  for (const auto& c : cases) {
    const fs::path path = dir_ / c.name;
    WriteBytes(path, damaged);
    // Set after writing because the mode of a new file depends on the umask. For the same reason
    // the backup needs its mode set explicitly: a umask of 022 would strip the group write bit
    // from the shared case.
    fs::permissions(path, c.mode);
    const DatabaseCommit commit =
        CommitDatabaseChange(path.string(), [](DrawDatabase&) { return std::nullopt; });
    ASSERT_TRUE(commit.backupCreated) << c.name.size();
    EXPECT_EQ(ReadBytes(commit.backupPath), damaged) << c.name.size();
    EXPECT_EQ(fs::status(commit.backupPath).permissions(), c.mode) << c.name.size();
    EXPECT_EQ(fs::path(commit.backupPath).parent_path(), dir_);
    EXPECT_LE(fs::path(commit.backupPath).filename().string().size(), 255u);
    EXPECT_NE(commit.warning.find(commit.backupPath), std::string::npos) << commit.warning;
  }
}

// The file does not exist at first, so whichever writer wins the lock starts from an empty
// database. The threads finish in any order, but sorted insertion makes the result 1000 to 1015
// every time. Return values are dropped here, so a refused addition shows up as a wrong size.
TEST_F(DatabaseFileTest, ConcurrentCommitsKeepEveryDraw) {
  // Each writer adds its own draw; without the lock, writers that read the same old file
  // replace each other's additions.
  constexpr int kWriters = 16;
  std::vector<std::thread> writers;
  for (int i = 0; i < kWriters; ++i) {
    writers.emplace_back([this, i] {
      CommitDatabaseChange(
          path_, [i](DrawDatabase& db) { return AddDraw(db, std::to_string(1000 + i), "123"); });
    });
  }
  for (auto& w : writers) w.join();
  DrawDatabase db;
  LoadDatabase(db, path_);
  ASSERT_EQ(db.size(), size_t{kWriters});
  for (int i = 0; i < kWriters; ++i) EXPECT_EQ(db.drawNumbers[i], std::to_string(1000 + i));
}

// The callback receives the draws just read from the file, never a copy held by the caller. The
// second commit therefore returns 1746 as well, although the copy loaded earlier holds only 1745.
// Callers should take their new state from commit.database.
TEST_F(DatabaseFileTest, ACommitAppliesItsChangeToTheCurrentFile) {
  SaveDatabase(MakeDatabase({{"1745", "123"}}), path_);
  DrawDatabase older;
  LoadDatabase(older, path_);  // a writer's copy, e.g. an open dialog
  CommitDatabaseChange(path_, [](DrawDatabase& db) { return AddDraw(db, "1746", "908"); });
  const DatabaseCommit commit =
      CommitDatabaseChange(path_, [](DrawDatabase& db) { return AddDraw(db, "1747", "555"); });
  const std::vector<std::string> all{"1745", "1746", "1747"};
  EXPECT_EQ(commit.database.drawNumbers, all);
  DrawDatabase file;
  LoadDatabase(file, path_);
  EXPECT_EQ(file.drawNumbers, all);
}

TEST_F(DatabaseFileTest, LockIsSharedByLinksAndWaitsOnlySoLong) {
  const std::string link = (dir_ / "link.dat").string();
  // The target has not been created yet, so the link dangles, and the lock path must still resolve
  // to the same place as for the real name. Otherwise two programs could write one database under
  // different locks.
  fs::create_symlink(path_, link);
  const FileLock held(path_);
  EXPECT_EQ(FileLock::LockPathFor(link), held.lockPath());
  try {
    // Both locks belong to one process, so the lock has to conflict within a process too, which
    // classic POSIX fcntl record locks do not do.
    FileLock second(link, std::chrono::milliseconds(50));
    ADD_FAILURE() << "a second lock was granted";
  } catch (const FileError& e) {
    // Who holds it and how long this one waited.
    EXPECT_THAT(e.what(), ::testing::ContainsRegex("ほかのプログラムが使用中です（0\\.[1-9] "
                                                   "秒待ちましたが、使用が終わりませんでした）"));
  }
}

// Writers queued on a large database each take a while: a waiter keeps waiting as long as the
// file keeps being replaced, however long the queue takes in all.
TEST_F(DatabaseFileTest, LockWaitsWhileTheHoldersMakeProgress) {
  SaveDatabase(MakeDatabase({{"1", "123"}}), path_);
  // Held through a pointer so that the lock can be released partway through the test.
  auto held = std::make_unique<FileLock>(path_);
  std::future<bool> waiter = std::async(std::launch::async, [this] {
    const FileLock lock(path_, std::chrono::milliseconds(500));
    return true;
  });
  // The holders' saves: each one well within the waiter's timeout, three timeouts in all.
  for (int draw = 2; draw <= 75; ++draw) {
    SaveDatabase(MakeDatabase({{std::to_string(draw), "123"}}), path_);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  held.reset();
  // get() rethrows an exception from the other thread, so a lock timeout there fails the test
  // here.
  EXPECT_TRUE(waiter.get());
}

// Unlike InsertDraw, merging skips unusable winning numbers instead of throwing, so one bad entry
// does not lose the rest. 1747 keeps its "777" and is not counted, which leaves 1746 as the single
// insertion.
TEST(DrawDatabaseTest, MergeFoundDrawsKeepsDrawsAlreadyHeldAndRefusesNonDigits) {
  DrawDatabase db = MakeDatabase({{"1745", "123"}, {"1747", "777"}});
  const size_t inserted =
      MergeFoundDraws(db, {{"1746", "908"}, {"1747", "000"}, {"1748", "1"}, {"1749", ">>>"}});
  EXPECT_EQ(inserted, 1u);
  EXPECT_EQ(db.drawNumbers, (std::vector<std::string>{"1745", "1746", "1747"}));
  EXPECT_EQ(db.winningNumbers, (std::vector<std::string>{"123", "908", "777"}));
}

TEST_F(DatabaseFileTest, FailedLoadLeavesTheDatabaseUnchanged) {
  DrawDatabase db = MakeDatabase({{"1745", "123"}});
  fs::create_directory(path_);  // a folder where the file should be
  EXPECT_THROW(LoadDatabase(db, path_), FileError);
  // A missing file is normally created, but not its parent directory, so this is an error and not
  // an empty database.
  EXPECT_THROW(LoadDatabase(db, (dir_ / "missing" / "Numbers3DB.dat").string()), FileError);
  EXPECT_EQ(db.drawNumbers, std::vector<std::string>{"1745"});
  EXPECT_EQ(db.winningNumbers, std::vector<std::string>{"123"});
}

TEST_F(DatabaseFileTest, FailedSaveKeepsThePreviousFile) {
  const DrawDatabase good = MakeDatabase({{"1745", "123"}});
  SaveDatabase(good, path_);
  // Shift-JIS has no code for this character, so encoding fails. That has to happen before the
  // target is touched, or the earlier draws would be lost.
  const DrawDatabase unencodable = MakeDatabase({{"1746", "\xF0\x9F\x98\x80"}});  // an emoji
  EXPECT_THROW(SaveDatabase(unencodable, path_), FileError);
  EXPECT_EQ(ReadBytes(path_), good.Serialize());
  EXPECT_THROW(SaveDatabase(good, (dir_ / "missing" / "Numbers3DB.dat").string()), FileError);
}

// A trailing slash is not doubled, and an empty directory gives a bare relative name; joining with
// a slash regardless would point at the file system root.
TEST(DatabasePathTest, JoinsTheFileName) {
  EXPECT_EQ(DatabasePath("/home/u/plimora"), "/home/u/plimora/Numbers3DB.dat");
  EXPECT_EQ(DatabasePath("/home/u/"), "/home/u/Numbers3DB.dat");
  EXPECT_EQ(DatabasePath(""), "Numbers3DB.dat");
}

}  // namespace
}  // namespace plimora
