/*
 * Runs WriteFileAtomic and ReadFileBytes against real files, links, pipes and descriptors in a
 * folder of the test's own. The fixture makes that folder before each test and deletes it
 * afterwards. A test arranges files with plain streams and system calls, makes the call, then
 * compares contents and the sorted list of names, so a stray temporary file fails it as surely as
 * wrong text. Two tests fork a child that a signal ends, and the parent then inspects what the
 * child left on disk.
 */
#include "core/common/file_io.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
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

// Reads in binary, so line ends are compared byte for byte. A file that cannot be opened gives an
// empty string, because the stream iterator is at its end from the start.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Arranges files without the function under test. The stream is a temporary that closes at the end
// of the statement, so the bytes are in the file before the caller's next line.
void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

class FileIoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps parallel runs apart, and the test name keeps the tests of one process
    // apart.
    dir_ = fs::temp_directory_path() /
           ("plimora_io_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids are reused, so a crashed run may have left the same folder. Old entries would
    // upset the exact comparisons with Names().
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // Deleting entries needs write and search permission on the folder itself, so the owner's
    // rights are added back first. A read-only file inside needs no such step.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir_);
  }

  // The names in the folder, so a temporary file left behind shows.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      names.push_back(entry.path().filename().string());
    }
    // directory_iterator gives no fixed order, so the lists are compared sorted by byte value:
    // names with a leading dot come before letters.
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
  // From here on real.plm has two names, so the write through chain.plm below also reaches a file
  // with a link count of 2.
  fs::create_hard_link(dir_ / "data" / "real.plm", dir_ / "hard.plm");

  // The path resolves in two steps, chain.plm to relative.plm to data/real.plm. Renaming a new
  // file onto the given path would turn the link into a regular file, which the is_symlink checks
  // would show.
  WriteFileAtomic((dir_ / "chain.plm").string(), std::string("via links"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "chain.plm"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "relative.plm"));
  EXPECT_EQ(ReadText(dir_ / "data" / "real.plm"), "via links");

  // A hard link is written in place: both names keep one file.
  WriteFileAtomic((dir_ / "hard.plm").string(), std::string("via the second name"));
  // A rename over hard.plm would detach it from real.plm and leave a count of 1.
  EXPECT_EQ(fs::hard_link_count(dir_ / "hard.plm"), 2u);
  EXPECT_EQ(ReadText(dir_ / "data" / "real.plm"), "via the second name");
  // The text shrinks from 19 bytes to 5, so writing in place must also cut the file. Without that
  // the file would read "shorthe second name".
  WriteFileAtomic((dir_ / "hard.plm").string(), std::string("short"));
  EXPECT_EQ(ReadText(dir_ / "data" / "real.plm"), "short");

  // A link to a missing file creates that file.
  WriteFileAtomic((dir_ / "dangling.plm").string(), std::string("new"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "dangling.plm"));
  EXPECT_EQ(ReadText(dir_ / "data" / "new.plm"), "new");

  EXPECT_EQ(Names(), (std::vector<std::string>{"chain.plm", "dangling.plm", "data", "hard.plm",
                                               "relative.plm"}));
  // Names() does not descend into folders, so the folder of the links' target is listed separately
  // for temporary files.
  std::vector<std::string> data;
  for (const auto& entry : fs::directory_iterator(dir_ / "data")) {
    data.push_back(entry.path().filename().string());
  }
  std::sort(data.begin(), data.end());
  EXPECT_EQ(data, (std::vector<std::string>{"new.plm", "real.plm"}));
}

TEST_F(FileIoTest, RefusesWhatIsNoWritableRegularFile) {
  fs::create_directory(dir_ / "folder");
  WriteText(dir_ / "readonly.plm", "kept");
  fs::permissions(dir_ / "readonly.plm",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // The refusal must come from the target's permissions, since the link itself is not what gets
  // written.
  fs::create_symlink("readonly.plm", dir_ / "link-to-readonly.plm");
  struct Case {
    const char* name;
    const char* why;
  } cases[] = {{"folder", "通常のファイルではない"},
               {"readonly.plm", "書き込みが禁止"},
               {"link-to-readonly.plm", "書き込みが禁止"}};
  for (const Case& c : cases) {
    try {
      // The next line is reached only when nothing was thrown. An exception of another type is not
      // caught here and fails the test too.
      WriteFileAtomic((dir_ / c.name).string(), std::string("new"));
      ADD_FAILURE() << c.name << " was written";
    } catch (const FileError& e) {
      EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << e.what();
    }
  }
  EXPECT_TRUE(fs::is_directory(dir_ / "folder"));
  EXPECT_EQ(ReadText(dir_ / "readonly.plm"), "kept");
  EXPECT_EQ(Names(), (std::vector<std::string>{"folder", "link-to-readonly.plm", "readonly.plm"}));
}

// A file the shell opened (>> log.txt) reached through a descriptor's path keeps what it held
// and gets the bytes at the descriptor's offset; a pipe or fifo is written, never replaced.
TEST_F(FileIoTest, WritesThroughDescriptorsAndPipesInPlace) {
  WriteText(dir_ / "log.txt", "earlier line\n");
  // With O_APPEND each write goes to the current end of the file, whatever the offset is.
  const int append = ::open((dir_ / "log.txt").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  WriteText(dir_ / "out.txt", "");
  const int truncated = ::open((dir_ / "out.txt").c_str(), O_WRONLY | O_CLOEXEC);
  // Moves the descriptor's offset to 5. The later "tail" has to land there; a fresh open starting
  // at offset 0 would give "tail," instead of "head,tail".
  ASSERT_EQ(::write(truncated, "head,", 5), 5);
  int pipeFds[2];
  // O_NONBLOCK lets the read further down return at once even if nothing arrived, so a failure
  // does not hang the test.
  ASSERT_EQ(::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK), 0);
  ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0666), 0);
  // The reader must be open before the fifo is written: a non-blocking open for reading succeeds
  // without a writer, while an ordinary open for writing waits for a reader.
  const int fifoReader = ::open((dir_ / "fifo").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_TRUE(append >= 0 && truncated >= 0 && fifoReader >= 0);
  const auto fdPath = [](const char* folder, int fd) {
    return std::string(folder) + std::to_string(fd);
  };
  fs::create_symlink(fdPath("/dev/fd/", append), dir_ / "link-to-log");
  struct stat before {};
  // The inode number is kept because equal text alone would not tell an appended file from a
  // replacement holding the same bytes.
  ASSERT_EQ(::stat((dir_ / "log.txt").c_str(), &before), 0);

  // Three routes lead to the same descriptor: /proc/self/fd, /dev/fd and a symbolic link to the
  // latter. Each must append one line.
  WriteFileAtomic(fdPath("/proc/self/fd/", append), std::string("one\n"));
  WriteFileAtomic(fdPath("/dev/fd/", append), std::string("two\n"));
  WriteFileAtomic((dir_ / "link-to-log").string(), std::string("three\n"));
  EXPECT_EQ(ReadText(dir_ / "log.txt"), "earlier line\none\ntwo\nthree\n");
  struct stat after {};
  ASSERT_EQ(::stat((dir_ / "log.txt").c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);

  WriteFileAtomic(fdPath("/proc/self/fd/", truncated), std::string("tail"));
  EXPECT_EQ(ReadText(dir_ / "out.txt"), "head,tail");

  WriteFileAtomic(fdPath("/proc/self/fd/", pipeFds[1]), std::string("piped"));
  WriteFileAtomic((dir_ / "fifo").string(), std::string("fifo"));
  char buffer[16] = {};
  // The read is an argument, so it fills the buffer before the string copies from it, and its
  // return value sets the length.
  EXPECT_EQ(std::string(buffer, static_cast<size_t>(::read(pipeFds[0], buffer, sizeof buffer))),
            "piped");
  EXPECT_EQ(std::string(buffer, static_cast<size_t>(::read(fifoReader, buffer, sizeof buffer))),
            "fifo");
  EXPECT_TRUE(fs::is_fifo(dir_ / "fifo"));
  EXPECT_EQ(Names(), (std::vector<std::string>{"fifo", "link-to-log", "log.txt", "out.txt"}));
  for (int fd : {append, truncated, pipeFds[0], pipeFds[1], fifoReader}) ::close(fd);
}

TEST_F(FileIoTest, SavesANameAtTheSystemsLimit) {
  // Common Linux file systems allow 255 bytes, so one byte is left. A temporary name made by
  // adding a longer suffix to this name would be refused. The second save covers replacing an
  // existing file.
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
    // Installed in the child only, so the test process keeps its own signal handling.
    RemoveTemporaryFilesOnSignals();
    TemporaryFile tmp(dir_.string());  // as WriteFileAtomic holds it just before the rename
    tmp.Name();
    ::kill(::getpid(), SIGTERM);
    ::_exit(0);  // not reached: the signal ends the process
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // The child has to die of the signal itself. A handler that cleaned up and then exited normally
  // would fail here.
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(Names().empty()) << Names().front();
}

// A save killed while it writes (here by the file size limit, SIGXFSZ, which no handler
// catches) leaves nothing where the file system has unnamed files.
TEST_F(FileIoTest, AKilledSaveLeavesNoTemporaryFile) {
  // Opening with O_TMPFILE creates a file without a name, which vanishes on close. The open fails
  // where the file system lacks this, and the promise tested here does not apply there.
  const int probe = ::open(dir_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (probe < 0) GTEST_SKIP() << "no unnamed files on this file system";
  ::close(probe);
  WriteText(dir_ / "doc.plm", "old");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The limit is set after the fork and binds only the child. The save is 65536 bytes, 16 times
    // the limit, so it cannot finish.
    const rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    WriteFileAtomic((dir_ / "doc.plm").string(), std::string(65536, 'x'));
    ::_exit(0);  // not reached: the write beyond the limit ends the process
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
  // The old text survives because the new bytes were not going into doc.plm itself when the signal
  // came.
  EXPECT_EQ(ReadText(dir_ / "doc.plm"), "old");
  EXPECT_EQ(Names(), std::vector<std::string>{"doc.plm"});
}

// What killed saves of earlier runs left is removed by the next save in that folder, but only
// when it is abandoned: a file a live save holds, or one written a moment ago, stays, and so
// does every name outside the pattern.
TEST_F(FileIoTest, ASaveRemovesStaleTemporaryFiles) {
  // Only .plm-AbC123 should disappear. The second name is protected by a lock, and the last three
  // do not fit the pattern: a suffix of three characters, an extra ending, and a leading "x".
  const std::vector<std::string> old = {".plm-AbC123", ".plm-held00", ".plm-abc",
                                        ".plm-abcdef.kept", "x.plm-abcdef"};
  for (const std::string& name : old) {
    WriteText(dir_ / name, "left");
    // An hour of age rules out freshness as the reason why any of these is kept.
    fs::last_write_time(dir_ / name, fs::file_time_type::clock::now() - std::chrono::hours(1));
  }
  // Fits the pattern and is not locked, so its recent time is all that keeps it.
  WriteText(dir_ / ".plm-fresh0", "being written");
  const int held = ::open((dir_ / ".plm-held00").c_str(), O_RDONLY | O_CLOEXEC);
  // flock locks belong to the open file, not to the process, so this one also conflicts with a
  // lock tried through another open in the same process. That lets one process play both saves.
  ASSERT_EQ(::flock(held, LOCK_EX), 0);

  WriteFileAtomic((dir_ / "doc.plm").string(), std::string("saved"));
  EXPECT_EQ(Names(), (std::vector<std::string>{".plm-abc", ".plm-abcdef.kept", ".plm-fresh0",
                                               ".plm-held00", "doc.plm", "x.plm-abcdef"}));
  ::close(held);
}

TEST_F(FileIoTest, ReadingRefusesWhatIsNoRegularFileOrTooLarge) {
  ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0666), 0);
  { std::ofstream sparse(dir_ / "huge.dat", std::ios::binary); }
  // Growing an empty file leaves a hole, so one byte over the limit costs almost no disk space.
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
      // /dev/zero has no end and the fifo has no writer, so reading either in the ordinary way
      // would not return. The refusal has to come first.
      ReadFileBytes(c.path, c.limit);
      ADD_FAILURE() << c.path << " was read";
    } catch (const FileError& e) {
      EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << e.what();
    }
  }
  // The limit is inclusive: 1025 bytes pass with a limit of 1025 and were refused above with 1024.
  EXPECT_EQ(ReadFileBytes((dir_ / "small.ini").string(), 1025).size(), 1025u);
}

}  // namespace
}  // namespace plimora
