#include "core/common/file_io.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <thread>

namespace plimora {
namespace {

constexpr const char* kKeptNewContent = " に新しい内容を残しました。";

std::string Describe(const std::string& path, const char* action, int err) {
  return path + ": " + action + "（" + SystemErrorText(err) + "）";
}

[[noreturn]] void Fail(const std::string& path, const char* action, int err) {
  throw FileError(Describe(path, action, err), err);
}

// The process umask without changing it: umask(2) can only be read by setting it, which races
// with files other threads create meanwhile.
mode_t CurrentUmask() {
  if (FILE* f = std::fopen("/proc/self/status", "re")) {
    char line[256];
    while (std::fgets(line, sizeof line, f) != nullptr) {
      unsigned int mask = 0;
      if (std::sscanf(line, "Umask: %o", &mask) == 1) {
        std::fclose(f);
        return static_cast<mode_t>(mask);
      }
    }
    std::fclose(f);
  }
  return 022;
}

// Temporary files being written, for removal from a signal handler: fixed slots, no allocation.
// A slot is 0 when free, 1 while its path is being copied in, 2 when it names a file.
struct PendingSlot {
  std::atomic<int> state{0};
  char path[PATH_MAX];
};
PendingSlot g_pending[8];

void RemovePendingAndReraise(int signal) {
  for (PendingSlot& slot : g_pending) {
    if (slot.state.load() == 2) ::unlink(slot.path);
  }
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

bool WriteAll(int fd, const void* data, size_t size) {
  const auto* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

void SyncDirectory(const std::string& dir) {
  // The rename is durable only once the folder itself is on disk.
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

std::string SystemErrorText(int err) {
  struct Known {
    int err;
    const char* text;
  };
  static constexpr Known kKnown[] = {
      {ENOENT, "ファイルまたはフォルダーが見つかりません"},
      {EACCES, "アクセス権がありません"},
      {EPERM, "この操作は許可されていません"},
      {EISDIR, "ファイルではなくフォルダーです"},
      {ENOTDIR, "パスの途中にフォルダーでないものがあります"},
      {ENOSPC, "ディスクの空き容量が足りません"},
      {EDQUOT, "ディスクの使用量の上限に達しています"},
      {EROFS, "読み取り専用の場所です"},
      {ENAMETOOLONG, "ファイル名が長すぎます"},
      {EIO, "ディスクの読み書きでエラーが発生しました"},
      {ELOOP, "シンボリックリンクが多すぎるか、循環しています"},
  };
  for (const Known& known : kKnown) {
    if (known.err == err) return known.text;
  }
  return "システムエラー " + std::to_string(err) + ": " + std::generic_category().message(err);
}

TemporaryFile::TemporaryFile(const std::string& directory) {
  // A short name, so a target whose own name is near the system's limit can still be saved.
  path_ = (directory.empty() ? std::string(".") : directory) + "/.plm-XXXXXX";
  fd_ = ::mkstemp(path_.data());
  if (fd_ < 0) Fail(directory, "一時ファイルを作成できません", errno);
  if (path_.size() < PATH_MAX) {
    for (PendingSlot& slot : g_pending) {
      int expected = 0;
      if (!slot.state.compare_exchange_strong(expected, 1)) continue;
      std::memcpy(slot.path, path_.c_str(), path_.size() + 1);
      slot.state.store(2);
      slot_ = static_cast<int>(&slot - g_pending);
      break;
    }
  }
}

TemporaryFile::~TemporaryFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!kept_) ::unlink(path_.c_str());
  Release();
}

void TemporaryFile::Release() {
  if (slot_ >= 0) g_pending[slot_].state.store(0);
  slot_ = -1;
}

int TemporaryFile::CloseFd() {
  const int result = ::close(fd_);
  fd_ = -1;
  return result;
}

void TemporaryFile::Keep() {
  kept_ = true;
  Release();
}

void RemoveTemporaryFilesOnSignals() {
  struct sigaction action {};
  action.sa_handler = RemovePendingAndReraise;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signal, &action, nullptr);
}

void WriteFileAtomic(const std::string& path, const void* data, size_t size) {
  // A symbolic link stays a link: the file it names is written.
  const std::string target = ResolveLinks(path);
  struct stat existing {};
  const bool exists = ::stat(target.c_str(), &existing) == 0;
  if (!exists && errno != ENOENT) Fail(path, "ファイルを保存できません", errno);
  if (exists && !S_ISREG(existing.st_mode)) {
    throw FileError(path + ": 通常のファイルではないため保存できません");
  }
  // As an editor does: a file without write permission is not replaced, even where the folder
  // would allow it (and even for root, who passes every access check).
  if (exists && ((existing.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0)) {
    throw FileError(path + ": 書き込みが禁止されているため保存できません");
  }

  const std::string dir = DirectoryOf(target);
  TemporaryFile tmp(dir);
  if (!WriteAll(tmp.fd(), data, size) || ::fsync(tmp.fd()) != 0) {
    Fail(path, "ファイルに書き込めません", errno);
  }
  if (exists && existing.st_nlink > 1) {
    // A hard-linked file is written in place so every name keeps seeing it. The complete new
    // content is already safe in the temporary file; it stays there if the write fails.
    const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) Fail(path, "ファイルを開けません", errno);
    // Reserve the space first: a full disk then refuses before the file is touched.
    if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) != 0 &&
        errno != EOPNOTSUPP && size > 0) {
      const int err = errno;
      ::close(fd);
      Fail(path, "ファイルに書き込めません", err);
    }
    const bool ok = WriteAll(fd, data, size) && ::ftruncate(fd, static_cast<off_t>(size)) == 0 &&
                    ::fsync(fd) == 0;
    const int err = errno;
    if (::close(fd) != 0 || !ok) {
      tmp.Keep();
      throw FileError(Describe(path, "ファイルに書き込めません", ok ? errno : err) + "\n" +
                      tmp.path() + kKeptNewContent);
    }
    return;
  }
  // mkstemp creates 0600: a replaced file keeps its permissions and owner, a new one gets the
  // usual ones.
  if (exists) {
    ::fchmod(tmp.fd(), existing.st_mode & 07777);
    if (::fchown(tmp.fd(), existing.st_uid, existing.st_gid) != 0) {
      // Only root may give a file away; others keep their own files anyway.
    }
  } else {
    ::fchmod(tmp.fd(), 0666 & ~CurrentUmask());
  }
  if (tmp.CloseFd() != 0) Fail(path, "ファイルに書き込めません", errno);
  if (::rename(tmp.path().c_str(), target.c_str()) != 0) {
    Fail(path, "ファイルを保存できません", errno);
  }
  tmp.Keep();  // it is the target now
  SyncDirectory(dir);
}

std::vector<uint8_t> ReadFileBytes(const std::string& path, uint64_t maxBytes) {
  // O_NONBLOCK: opening a fifo must not wait for a writer before it can be refused.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) Fail(path, "ファイルを開けません", errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int err = errno;
    const bool isDir = S_ISDIR(st.st_mode);
    const bool stated = st.st_mode != 0;
    ::close(fd);
    if (isDir) Fail(path, "ファイルを読めません", EISDIR);
    if (!stated) Fail(path, "ファイルを読めません", err);
    throw FileError(path + ": 通常のファイルではないため読めません");
  }
  auto tooLarge = [&] {
    ::close(fd);
    return FileError(
        path + ": ファイルが大きすぎます（上限 " + std::to_string(maxBytes >> 20) + " MB）", EFBIG);
  };
  if (static_cast<uint64_t>(st.st_size) > maxBytes) throw tooLarge();
  std::vector<uint8_t> bytes;
  bytes.reserve(static_cast<size_t>(st.st_size));
  uint8_t buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      Fail(path, "ファイルを読めません", err);
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), buffer, buffer + n);
    if (bytes.size() > maxBytes) throw tooLarge();  // it grew while being read
  }
  ::close(fd);
  return bytes;
}

std::string HashHex(const void* data, size_t size) {
  uint64_t hash = 1469598103934665603ULL;
  for (size_t i = 0; i < size; ++i) {
    hash = (hash ^ static_cast<const unsigned char*>(data)[i]) * 1099511628211ULL;
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return hex;
}

std::string ResolveLinks(const std::string& path) {
  std::string current = path;
  // The kernel's own limit on links followed in one lookup.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
    std::string target(static_cast<size_t>(st.st_size > 0 ? st.st_size : PATH_MAX), '\0');
    const ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
    if (n < 0) Fail(path, "リンク先を読めません", errno);
    target.resize(static_cast<size_t>(n));
    if (!target.starts_with('/')) {
      const size_t slash = current.rfind('/');
      if (slash != std::string::npos) target.insert(0, current, 0, slash + 1);
    }
    current = std::move(target);
  }
  Fail(path, "リンク先を読めません", ELOOP);
}

// "<name>.lock" beside the file; a name too long for that keeps its start and adds a hash of
// the whole name, so distinct files still get distinct locks.
std::string FileLock::LockPathFor(const std::string& path) {
  const std::string file = ResolveLinks(path);
  const size_t slash = file.rfind('/');
  const std::string dir = slash == std::string::npos ? "" : file.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
  constexpr size_t kNameMax = 255;
  if (name.size() + 5 <= kNameMax) return dir + name + ".lock";
  return dir + name.substr(0, 200) + "-" + HashHex(name.data(), name.size()) + ".lock";
}

FileLock::FileLock(const std::string& path, std::chrono::milliseconds timeout)
    : lockPath_(LockPathFor(path)) {
  fd_ = ::open(lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd_ < 0) Fail(lockPath_, "ロックファイルを作成できません", errno);
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    if (err == EINTR) continue;
    if (err != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
      ::close(fd_);
      throw FileError(path + ": " +
                      (err == EWOULDBLOCK
                           ? std::string("ほかのプログラムが使用中です")
                           : std::string("ロックできません（") + SystemErrorText(err) + "）"));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

FileLock::~FileLock() {
  // Closing the descriptor releases the lock.
  ::close(fd_);
}

}  // namespace plimora
