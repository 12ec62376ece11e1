#include "core/common/file_io.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <thread>

namespace plimora {
namespace {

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
  return "システムエラー " + std::to_string(err) + ": " + std::strerror(err);
}

std::vector<uint8_t> ReadFileBytes(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) Fail(path, "ファイルを開けません", errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    const int err = S_ISDIR(st.st_mode) ? EISDIR : errno;
    ::close(fd);
    Fail(path, "ファイルを読めません", err);
  }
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
  }
  ::close(fd);
  return bytes;
}

void WriteFileAtomic(const std::string& path, const void* data, size_t size) {
  std::string tmp = path + ".XXXXXX";
  const int fd = ::mkstemp(tmp.data());
  if (fd < 0) Fail(path, "一時ファイルを作成できません", errno);
  auto fail = [&](const char* action) {
    const int err = errno;
    ::close(fd);
    ::unlink(tmp.c_str());
    Fail(path, action, err);
  };
  // mkstemp creates 0600: a replaced file keeps its permissions, a new one gets the usual ones.
  struct stat existing {};
  if (::stat(path.c_str(), &existing) == 0) {
    ::fchmod(fd, existing.st_mode & 07777);
  } else {
    ::fchmod(fd, 0666 & ~CurrentUmask());
  }
  const auto* p = static_cast<const char*>(data);
  size_t left = size;
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail("ファイルに書き込めません");
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) fail("ファイルに書き込めません");
  if (::close(fd) != 0) {
    const int err = errno;
    ::unlink(tmp.c_str());
    Fail(path, "ファイルに書き込めません", err);
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    const int err = errno;
    ::unlink(tmp.c_str());
    Fail(path, "ファイルを保存できません", err);
  }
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
    if (n < 0) throw FileError(Describe(path, "リンク先を読めません", errno));
    target.resize(static_cast<size_t>(n));
    if (!target.starts_with('/')) {
      const size_t slash = current.rfind('/');
      if (slash != std::string::npos) target = current.substr(0, slash + 1) + target;
    }
    current = std::move(target);
  }
  throw FileError(Describe(path, "リンク先を読めません", ELOOP));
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
  if (fd_ < 0) throw FileError(Describe(lockPath_, "ロックファイルを作成できません", errno));
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    if (err == EINTR) continue;
    if (err != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
      ::close(fd_);
      throw FileError(path + ": " +
                      (err == EWOULDBLOCK
                           ? std::string("ほかのプログラムが使用中です")
                           : std::string("ロックできません（") + std::strerror(err) + "）"));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

FileLock::~FileLock() {
  // Closing the descriptor releases the lock.
  ::close(fd_);
}

}  // namespace plimora
