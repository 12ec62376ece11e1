#include "core/common/file_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace plimora {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

class FileIoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("plimora_io_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir_);
  }

  // The names in the folder, so a temporary file left behind shows.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
};

TEST_F(FileIoTest, LinksAreFollowedAndKept) {
  fs::create_directories(dir_ / "data");
  WriteText(dir_ / "data" / "real.plm", "old");
  fs::create_symlink("data/real.plm", dir_ / "relative.plm");     // relative to the link's folder
  fs::create_symlink(dir_ / "relative.plm", dir_ / "chain.plm");  // a link to a link
  fs::create_symlink("data/new.plm", dir_ / "dangling.plm");
  fs::create_hard_link(dir_ / "data" / "real.plm", dir_ / "hard.plm");

  WriteFileAtomic((dir_ / "chain.plm").string(), std::string("via links"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "chain.plm"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "relative.plm"));
  EXPECT_EQ(ReadText(dir_ / "data" / "real.plm"), "via links");

  // A hard link is written in place: both names keep one file.
  WriteFileAtomic((dir_ / "hard.plm").string(), std::string("via the second name"));
  EXPECT_EQ(fs::hard_link_count(dir_ / "hard.plm"), 2u);
  EXPECT_EQ(ReadText(dir_ / "data" / "real.plm"), "via the second name");
  WriteFileAtomic((dir_ / "hard.plm").string(), std::string("short"));
  EXPECT_EQ(ReadText(dir_ / "data" / "real.plm"), "short");

  // A link to a missing file creates that file.
  WriteFileAtomic((dir_ / "dangling.plm").string(), std::string("new"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "dangling.plm"));
  EXPECT_EQ(ReadText(dir_ / "data" / "new.plm"), "new");

  EXPECT_EQ(Names(), (std::vector<std::string>{"chain.plm", "dangling.plm", "data", "hard.plm",
                                               "relative.plm"}));
  std::vector<std::string> data;
  for (const auto& entry : fs::directory_iterator(dir_ / "data")) {
    data.push_back(entry.path().filename().string());
  }
  std::sort(data.begin(), data.end());
  EXPECT_EQ(data, (std::vector<std::string>{"new.plm", "real.plm"}));
}

TEST_F(FileIoTest, RefusesWhatIsNoWritableRegularFile) {
  ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0666), 0);
  fs::create_directory(dir_ / "folder");
  WriteText(dir_ / "readonly.plm", "kept");
  fs::permissions(dir_ / "readonly.plm",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::create_symlink("readonly.plm", dir_ / "link-to-readonly.plm");
  struct Case {
    const char* name;
    const char* why;
  } cases[] = {{"fifo", "通常のファイルではない"},
               {"folder", "通常のファイルではない"},
               {"readonly.plm", "書き込みが禁止"},
               {"link-to-readonly.plm", "書き込みが禁止"}};
  for (const Case& c : cases) {
    try {
      WriteFileAtomic((dir_ / c.name).string(), std::string("new"));
      ADD_FAILURE() << c.name << " was written";
    } catch (const FileError& e) {
      EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << e.what();
    }
  }
  EXPECT_TRUE(fs::is_fifo(dir_ / "fifo"));
  EXPECT_TRUE(fs::is_directory(dir_ / "folder"));
  EXPECT_EQ(ReadText(dir_ / "readonly.plm"), "kept");
  EXPECT_EQ(Names(),
            (std::vector<std::string>{"fifo", "folder", "link-to-readonly.plm", "readonly.plm"}));
}

TEST_F(FileIoTest, SavesANameAtTheSystemsLimit) {
  const std::string name = std::string(250, 'a') + ".plm";  // 254 bytes
  WriteFileAtomic((dir_ / name).string(), std::string("1"));
  WriteFileAtomic((dir_ / name).string(), std::string("2"));
  EXPECT_EQ(ReadText(dir_ / name), "2");
  EXPECT_EQ(Names(), std::vector<std::string>{name});
}

TEST_F(FileIoTest, AnInterruptedWriteLeavesNoTemporaryFile) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    RemoveTemporaryFilesOnSignals();
    TemporaryFile tmp(dir_.string());  // as WriteFileAtomic holds it while writing
    ::kill(::getpid(), SIGTERM);
    ::_exit(0);  // not reached: the signal ends the process
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_TRUE(Names().empty()) << Names().front();
}

TEST_F(FileIoTest, ReadingRefusesWhatIsNoRegularFileOrTooLarge) {
  ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0666), 0);
  { std::ofstream sparse(dir_ / "huge.dat", std::ios::binary); }
  fs::resize_file(dir_ / "huge.dat", kMaxFileBytes + 1);
  WriteText(dir_ / "small.ini", std::string(1025, 'x'));
  struct Case {
    std::string path;
    uint64_t limit;
    const char* why;
  } cases[] = {{"/dev/zero", kMaxFileBytes, "通常のファイルではない"},
               {(dir_ / "fifo").string(), kMaxFileBytes, "通常のファイルではない"},
               {(dir_ / "huge.dat").string(), kMaxFileBytes, "大きすぎます（上限 64 MB）"},
               {(dir_ / "small.ini").string(), 1024, "大きすぎます"}};
  for (const Case& c : cases) {
    try {
      ReadFileBytes(c.path, c.limit);
      ADD_FAILURE() << c.path << " was read";
    } catch (const FileError& e) {
      EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(ReadFileBytes((dir_ / "small.ini").string(), 1025).size(), 1025u);
}

}  // namespace
}  // namespace plimora
