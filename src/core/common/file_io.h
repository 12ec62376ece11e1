#pragma once
// Whole-file reads and atomic whole-file writes (temporary file in the same folder, then rename),
// so a crash or a full disk never leaves a half-written document or database behind. What is
// not a regular file of its own (standard output, a pipe, a terminal) is written as a stream.

#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>
#include "core/common/error.h"

namespace plimora {

/// A file that cannot be opened, read or written; the message names the file and the cause.
class FileError : public Failure {
 public:
  explicit FileError(const std::string& message, int systemError = 0)
      : Failure(ErrorKind::Io, message), systemError_(systemError) {}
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
/// target, then flushes the folder and removes stale temporary files of earlier, killed saves
/// there. Symbolic links are followed and stay links; a file with other hard links is written
/// in place (after a complete copy reached the disk) so every name keeps it. Refuses folders,
/// block devices and files without write permission. On failure the previous file is untouched
/// and the temporary file removed.
/// Streams instead, never renaming: "-" is standard output; a path that is, or whose links lead
/// through, a descriptor of this process (/dev/stdout, /dev/fd/N, /proc/self/fd/N) is written
/// through that descriptor, so a file the shell opened keeps its earlier content and its
/// offset (>> appends); a terminal, pipe, socket or other character device is opened and
/// written. Throws FileError.
void WriteFileAtomic(const std::string& path, const void* data, size_t size);
inline void WriteFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes) {
  WriteFileAtomic(path, bytes.data(), bytes.size());
}
inline void WriteFileAtomic(const std::string& path, const std::string& bytes) {
  WriteFileAtomic(path, bytes.data(), bytes.size());
}

/// A temporary file in a folder. Where the file system allows it the file has no name until
/// Name() gives it one, so a process killed while writing leaves nothing behind; elsewhere it is
/// ".plm-XXXXXX" from the start. A named one is removed when destroyed unless kept, and by the
/// handlers RemoveTemporaryFilesOnSignals installs if the process is interrupted meanwhile.
/// It is locked (flock) while open, which tells RemoveStaleTemporaryFiles it is in use.
class TemporaryFile {
 public:
  /// Throws FileError.
  explicit TemporaryFile(const std::string& directory);
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  int fd() const { return fd_; }
  /// The file's name; empty while it has none.
  const std::string& path() const { return path_; }
  /// Gives an unnamed file its ".plm-XXXXXX" name in the folder (nothing for a named one) and
  /// returns it. Throws FileError.
  const std::string& Name();
  /// Closes the descriptor; returns close()'s result.
  int CloseFd();
  /// The file is no longer removed (it was renamed, or holds what must not be lost).
  void Keep();

 private:
  void Register();
  void Release();
  std::string directory_;
  std::string path_;
  int fd_ = -1;
  int slot_ = -1;
  bool kept_ = false;
};

/// Removes the ".plm-XXXXXX" files in a folder that a killed save left: only regular files of
/// this user that no process holds locked and that nothing wrote to for a minute. Errors are
/// ignored (it is tidying, not saving).
void RemoveStaleTemporaryFiles(const std::string& directory);

/// Installs SIGINT, SIGTERM and SIGHUP handlers that remove the temporary files being written
/// and then end the process by the same signal (signal-safe: unlink and raise only).
void RemoveTemporaryFilesOnSignals();

/// 16 hexadecimal digits of a 64-bit FNV-1a hash of the bytes: a short name for long content.
std::string HashHex(const void* data, size_t size);

/// The file a path names once every symbolic link on its last component is followed (the path
/// itself when it is no link or does not exist). Throws FileError for a loop of links.
std::string ResolveLinks(const std::string& path);

/// The path with `suffix` added to its file name ("<name><suffix>" beside it); a name too long
/// for that keeps its first 200 bytes and adds a hash of the whole name, so distinct files still
/// get distinct names. `suffix` must be under 40 bytes.
std::string SiblingPath(const std::string& path, const std::string& suffix);

/// An exclusive advisory lock (flock) on a lock file beside a file ("<name>.lock", never
/// removed), held until destroyed, so read-change-write sequences of several processes on that
/// file run one after another. The file's symbolic links are followed first, so every link
/// shares one lock. The file itself is not locked: an atomic save replaces it.
class FileLock {
 public:
  /// Waits for the lock as long as the holders make progress: until `timeout` has passed
  /// without the file changing (each holder replaces it when done, so a queue of writers on a
  /// large file may take much longer in all). Throws FileError when the lock file cannot be
  /// created or no progress was seen for `timeout`; the message says how long it waited.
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
