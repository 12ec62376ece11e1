#pragma once
// Whole-file reads and atomic whole-file writes (temporary file in the same folder, then rename),
// so a crash or a full disk never leaves a half-written document or database behind.

#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace plimora {

/// A file that cannot be opened, read or written; the message names the file and the cause.
class FileError : public std::runtime_error {
 public:
  explicit FileError(const std::string& message, int systemError = 0)
      : std::runtime_error(message), systemError_(systemError) {}
  /// The errno value behind the failure; 0 when there is none.
  int systemError() const { return systemError_; }

 private:
  int systemError_ = 0;
};

/// What an errno value means, in Japanese: a sentence of its own for the common causes, the
/// system's text with the number for the rest. Thread-safe, unlike std::strerror.
std::string SystemErrorText(int err);

/// The most a document or the draw database can be: far more than any real one (a database of
/// every draw ever held is about 100 KB, a document of 100,000 patterns a few MB).
inline constexpr uint64_t kMaxFileBytes = uint64_t{64} << 20;

/// Reads the whole file. Refuses what is not a regular file (a device, a fifo, a folder) and a
/// file larger than `maxBytes`, naming the bound (systemError() EFBIG). Throws FileError.
std::vector<uint8_t> ReadFileBytes(const std::string& path, uint64_t maxBytes = kMaxFileBytes);
/// Writes the bytes to a temporary file beside the target, flushes it and renames it over the
/// target, then flushes the folder. Symbolic links are followed and stay links; a file with
/// other hard links is written in place (after a complete copy reached the disk) so every name
/// keeps it. Refuses targets that are not regular files and files without write permission.
/// On failure the previous file is untouched and the temporary file removed. Throws FileError.
void WriteFileAtomic(const std::string& path, const void* data, size_t size);
inline void WriteFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes) {
  WriteFileAtomic(path, bytes.data(), bytes.size());
}
inline void WriteFileAtomic(const std::string& path, const std::string& bytes) {
  WriteFileAtomic(path, bytes.data(), bytes.size());
}

/// A temporary file ".plm-XXXXXX" in a folder, removed when destroyed unless kept, and removed by
/// the handlers RemoveTemporaryFilesOnSignals installs if the process is interrupted meanwhile.
class TemporaryFile {
 public:
  /// Throws FileError.
  explicit TemporaryFile(const std::string& directory);
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  int fd() const { return fd_; }
  const std::string& path() const { return path_; }
  /// Closes the descriptor; returns close()'s result.
  int CloseFd();
  /// The file is no longer removed (it was renamed, or holds what must not be lost).
  void Keep();

 private:
  void Release();
  std::string path_;
  int fd_ = -1;
  int slot_ = -1;
  bool kept_ = false;
};

/// Installs SIGINT, SIGTERM and SIGHUP handlers that remove the temporary files being written
/// and then end the process by the same signal (signal-safe: unlink and raise only).
void RemoveTemporaryFilesOnSignals();

/// 16 hexadecimal digits of a 64-bit FNV-1a hash of the bytes: a short name for long content.
std::string HashHex(const void* data, size_t size);

/// The file a path names once every symbolic link on its last component is followed (the path
/// itself when it is no link or does not exist). Throws FileError for a loop of links.
std::string ResolveLinks(const std::string& path);

/// An exclusive advisory lock (flock) on a lock file beside a file ("<name>.lock", never
/// removed), held until destroyed, so read-change-write sequences of several processes on that
/// file run one after another. The file's symbolic links are followed first, so every link
/// shares one lock. The file itself is not locked: an atomic save replaces it.
class FileLock {
 public:
  /// Waits up to `timeout` for the lock. Throws FileError when the lock file cannot be created
  /// or another process holds the lock for longer.
  explicit FileLock(const std::string& path,
                    std::chrono::milliseconds timeout = std::chrono::seconds(10));
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  /// The lock file's path.
  const std::string& lockPath() const { return lockPath_; }
  /// The lock file a FileLock on `path` uses.
  static std::string LockPathFor(const std::string& path);

 private:
  std::string lockPath_;
  int fd_ = -1;
};

}  // namespace plimora
