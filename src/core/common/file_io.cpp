#include "core/common/file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <tuple>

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

bool AllDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The target of the symbolic link `current`, relative targets made relative to its folder;
// nothing when `current` is no link (or does not exist). `path` names the file in errors.
std::optional<std::string> FollowOneLink(const std::string& current, const std::string& path) {
  struct stat st {};
  if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return std::nullopt;
  std::string target(static_cast<size_t>(st.st_size > 0 ? st.st_size : PATH_MAX), '\0');
  const ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
  if (n < 0) Fail(path, "リンク先を読めません", errno);
  target.resize(static_cast<size_t>(n));
  if (!target.starts_with('/')) {
    const size_t slash = current.rfind('/');
    if (slash != std::string::npos) target.insert(0, current, 0, slash + 1);
  }
  return target;
}

// The kernel's own limit on links followed in one lookup.
constexpr int kMaxLinkHops = 40;

// An entry of a process's descriptor folder (/proc/PID/fd/N, also reached as /proc/self/fd/N,
// /proc/thread-self/fd/N or /dev/fd/N): the process and the descriptor. Such an entry looks like
// a link to the file, but the file was opened by someone else, possibly for appending.
struct DescriptorEntry {
  long pid;
  int fd;
};

std::optional<DescriptorEntry> DescriptorEntryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (!AllDigits(name) || name.size() > 9) return std::nullopt;
  char real[PATH_MAX];
  if (::realpath(DirectoryOf(path).c_str(), real) == nullptr) return std::nullopt;
  std::string_view dir(real);
  constexpr std::string_view kProc = "/proc/", kFd = "/fd";
  if (!dir.starts_with(kProc) || !dir.ends_with(kFd)) return std::nullopt;
  dir = dir.substr(kProc.size(), dir.size() - kProc.size() - kFd.size());  // PID or PID/task/TID
  const std::string_view pid = dir.substr(0, dir.find('/'));
  const std::string_view task = dir.substr(pid.size());
  constexpr std::string_view kTask = "/task/";
  if (!AllDigits(pid) ||
      (!task.empty() && !(task.starts_with(kTask) && AllDigits(task.substr(kTask.size()))))) {
    return std::nullopt;
  }
  return DescriptorEntry{std::stol(std::string(pid)), std::stoi(name)};
}

void OpenAndWrite(const std::string& path, const std::string& name, int flags, const void* data,
                  size_t size) {
  const int fd = ::open(name.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | flags);
  if (fd < 0) Fail(path, "ファイルを開けません", errno);
  const bool ok = WriteAll(fd, data, size);
  const int err = errno;
  if (::close(fd) != 0 || !ok) Fail(path, "ファイルに書き込めません", ok ? errno : err);
}

// Writes the bytes as a stream when the path is no regular file of its own (see WriteFileAtomic)
// and says whether it did.
bool WriteAsStream(const std::string& path, const void* data, size_t size) {
  int own = -1;
  if (path == "-") {
    own = STDOUT_FILENO;
  } else {
    std::string current = path;
    for (int hops = 0;; ++hops) {
      if (hops == kMaxLinkHops) Fail(path, "リンク先を読めません", ELOOP);
      if (const std::optional<DescriptorEntry> entry = DescriptorEntryOf(current)) {
        if (entry->pid == ::getpid()) {
          own = entry->fd;
          break;
        }
        // Another process's descriptor cannot be shared: append, so what it wrote stays.
        OpenAndWrite(path, current, O_APPEND, data, size);
        return true;
      }
      std::optional<std::string> next = FollowOneLink(current, path);
      if (!next) break;
      current = std::move(*next);
    }
  }
  if (own < 0) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 ||
        !(S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode))) {
      return false;
    }
    OpenAndWrite(path, path, 0, data, size);
    return true;
  }
  if (::fcntl(own, F_GETFL) < 0) Fail(path, "ファイルに書き込めません", errno);
  // What the program printed before comes first.
  if (own == STDOUT_FILENO) std::fflush(stdout);
  if (own == STDERR_FILENO) std::fflush(stderr);
  if (!WriteAll(own, data, size)) Fail(path, "ファイルに書き込めません", errno);
  return true;
}

constexpr std::string_view kTemporaryPrefix = ".plm-";
constexpr size_t kTemporaryRandom = 6;  // as mkstemp's XXXXXX

bool IsTemporaryName(std::string_view name) {
  return name.size() == kTemporaryPrefix.size() + kTemporaryRandom &&
         name.starts_with(kTemporaryPrefix) &&
         std::all_of(name.begin() + kTemporaryPrefix.size(), name.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
         });
}

std::string RandomTemporaryName() {
  static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char random[kTemporaryRandom] = {};
  if (::getrandom(random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random)) {
    const auto clock =
        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    for (size_t i = 0; i < sizeof random; ++i) {
      random[i] = static_cast<unsigned char>(clock >> (8 * i));
    }
  }
  std::string name(kTemporaryPrefix);
  for (unsigned char r : random) name += kChars[r % (sizeof kChars - 1)];
  return name;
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

TemporaryFile::TemporaryFile(const std::string& directory)
    : directory_(directory.empty() ? std::string(".") : directory) {
  // An unnamed file is given its name by linking /proc/self/fd/N, so it is used only where that
  // exists. The name is short, so a target whose own name is near the system's limit can still
  // be saved.
  if (::access("/proc/self/fd", X_OK) == 0) {
    fd_ = ::open(directory_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  }
  if (fd_ < 0) {
    path_ = directory_ + "/" + std::string(kTemporaryPrefix) + "XXXXXX";
    fd_ = ::mkostemp(path_.data(), O_CLOEXEC);
    if (fd_ < 0) Fail(directory, "一時ファイルを作成できません", errno);
    Register();
  }
  ::flock(fd_, LOCK_EX | LOCK_NB);  // new: nobody else can hold it
}

TemporaryFile::~TemporaryFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!kept_ && !path_.empty()) ::unlink(path_.c_str());
  Release();
}

const std::string& TemporaryFile::Name() {
  if (!path_.empty()) return path_;
  const std::string self = "/proc/self/fd/" + std::to_string(fd_);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = directory_ + "/" + RandomTemporaryName();
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      path_ = std::move(name);
      Register();
      return path_;
    }
    if (errno != EEXIST) break;
  }
  Fail(directory_, "一時ファイルを作成できません", errno);
}

void TemporaryFile::Register() {
  if (path_.size() >= PATH_MAX) return;
  for (PendingSlot& slot : g_pending) {
    int expected = 0;
    if (!slot.state.compare_exchange_strong(expected, 1)) continue;
    std::memcpy(slot.path, path_.c_str(), path_.size() + 1);
    slot.state.store(2);
    slot_ = static_cast<int>(&slot - g_pending);
    break;
  }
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

// A temporary file is stale when no process holds it locked (each holds its own while writing,
// and a killed one's lock went with it) and nothing wrote to it for a minute. The lock alone
// would leave a gap: a named file exists for an instant between its creation and its lock, and
// a saving process closes it just before the rename. The age alone would remove the file of a
// live save that is stopped or waits on a slow disk. Together they remove only abandoned files.
void RemoveStaleTemporaryFiles(const std::string& directory) {
  constexpr time_t kStaleSeconds = 60;
  DIR* dir = ::opendir(directory.c_str());
  if (dir == nullptr) return;
  const int dirFd = ::dirfd(dir);
  const time_t now = std::time(nullptr);
  while (const dirent* entry = ::readdir(dir)) {
    if (!IsTemporaryName(entry->d_name)) continue;
    const int fd =
        ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
        now - st.st_mtime >= kStaleSeconds && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      ::unlinkat(dirFd, entry->d_name, 0);
    }
    ::close(fd);
  }
  ::closedir(dir);
}

void RemoveTemporaryFilesOnSignals() {
  struct sigaction action {};
  action.sa_handler = RemovePendingAndReraise;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signal, &action, nullptr);
}

void WriteFileAtomic(const std::string& path, const void* data, size_t size) {
  if (WriteAsStream(path, data, size)) return;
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
    // content is already safe in the temporary file; it is kept if the write fails.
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
    int err = errno;
    if (::close(fd) != 0 || !ok) {
      if (ok) err = errno;
      std::string message = Describe(path, "ファイルに書き込めません", err);
      try {
        // Named outside the temporary files' pattern, so no later save tidies it away.
        std::string kept = tmp.Name();
        if (::link(kept.c_str(), (kept + ".kept").c_str()) == 0) {
          kept += ".kept";
        } else {
          tmp.Keep();
        }
        message += "\n" + kept + kKeptNewContent;
      } catch (const FileError&) {
      }
      throw FileError(message, err);
    }
    RemoveStaleTemporaryFiles(dir);
    return;
  }
  // The temporary file is created 0600: a replaced file keeps its permissions and owner, a new
  // one gets the usual ones.
  if (exists) {
    ::fchmod(tmp.fd(), existing.st_mode & 07777);
    if (::fchown(tmp.fd(), existing.st_uid, existing.st_gid) != 0) {
      // Only root may give a file away; others keep their own files anyway.
    }
  } else {
    ::fchmod(tmp.fd(), 0666 & ~CurrentUmask());
  }
  const std::string& named = tmp.Name();
  if (tmp.CloseFd() != 0) Fail(path, "ファイルに書き込めません", errno);
  if (::rename(named.c_str(), target.c_str()) != 0) {
    Fail(path, "ファイルを保存できません", errno);
  }
  tmp.Keep();  // it is the target now
  SyncDirectory(dir);
  RemoveStaleTemporaryFiles(dir);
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
  for (int hops = 0; hops < kMaxLinkHops; ++hops) {
    std::optional<std::string> next = FollowOneLink(current, path);
    if (!next) return current;
    current = std::move(*next);
  }
  Fail(path, "リンク先を読めません", ELOOP);
}

std::string SiblingPath(const std::string& path, const std::string& suffix) {
  const size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  constexpr size_t kNameMax = 255;
  if (name.size() + suffix.size() <= kNameMax) return path + suffix;
  return dir + name.substr(0, 200) + "-" + HashHex(name.data(), name.size()) + suffix;
}

std::string FileLock::LockPathFor(const std::string& path) {
  return SiblingPath(ResolveLinks(path), ".lock");
}

namespace {

// What changes whenever a holder of the lock saves the file: a rename brings a new inode, a
// write in place a new size or time.
using FileState = std::tuple<dev_t, ino_t, off_t, time_t, long>;

FileState StateOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  return {st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
}

// "0.2 秒", "9.5 秒", "12 秒".
std::string SecondsText(std::chrono::milliseconds waited) {
  const long long tenths = (waited.count() + 50) / 100;
  if (tenths >= 100) return std::to_string((tenths + 5) / 10) + " 秒";
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " 秒";
}

}  // namespace

FileLock::FileLock(const std::string& path, std::chrono::milliseconds timeout)
    : lockPath_(LockPathFor(path)) {
  fd_ = ::open(lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd_ < 0) Fail(lockPath_, "ロックファイルを作成できません", errno);
  // Writers queued on a large file each take a while; one that sees the file change knows the
  // queue moves and waits on. Only a holder that changes nothing for `timeout` ends the wait.
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  Clock::time_point deadline = start + timeout;
  FileState seen = StateOf(path);
  while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    if (err == EINTR) continue;
    const Clock::time_point now = Clock::now();
    if (err == EWOULDBLOCK) {
      const FileState state = StateOf(path);
      if (state != seen) {
        seen = state;
        deadline = now + timeout;
      }
      if (now < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        continue;
      }
    }
    ::close(fd_);
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(now - start);
    throw FileError(path + ": " +
                    (err == EWOULDBLOCK
                         ? "ほかのプログラムが使用中です（" + SecondsText(waited) +
                               "待ちましたが、使用が終わりませんでした）"
                         : std::string("ロックできません（") + SystemErrorText(err) + "）"));
  }
}

FileLock::~FileLock() {
  // Closing the descriptor releases the lock.
  ::close(fd_);
}

}  // namespace plimora
