#include "core/database/draw_database.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <tuple>

#include "core/common/archive.h"
#include "core/common/cp932.h"
#include "core/common/file_io.h"
#include "core/common/message_format.h"
#include "core/database/messages.h"

namespace plimora {

std::string DrawNumberAfter(int value) {
  return std::to_string(value == INT_MAX ? value : value + 1);
}

bool IsWinningNumber(std::string_view text) {
  return text.size() == 3 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

namespace {

// The last guard before a winning number is stored: the statistics index tables with its
// digits, so nothing else may reach the arrays, whichever caller forgot to check.
void RequireWinningNumber(const std::string& winning) {
  if (!IsWinningNumber(winning)) {
    throw std::invalid_argument(msg::kDigitsNotEntered);
  }
}

}  // namespace

void DrawDatabase::InsertDraw(const std::string& draw, const std::string& winning) {
  RequireWinningNumber(winning);
  const int value = DrawValue(draw);
  auto at = std::find_if(drawNumbers.begin(), drawNumbers.end(),
                         [value](const std::string& d) { return DrawValue(d) > value; });
  const auto index = at - drawNumbers.begin();
  drawNumbers.insert(at, draw);
  winningNumbers.insert(winningNumbers.begin() + index, winning);
}

void DrawDatabase::ReplaceDraw(size_t index, const std::string& draw, const std::string& winning) {
  if (index >= size()) throw std::out_of_range("DrawDatabase::ReplaceDraw: no such row");
  RequireWinningNumber(winning);
  drawNumbers[index] = draw;
  winningNumbers[index] = winning;
}

std::string DrawDatabase::NextDrawNumber() const {
  if (drawNumbers.empty()) return {};
  return DrawNumberAfter(DrawValue(drawNumbers.back()));
}

std::optional<size_t> DrawDatabase::FindDraw(std::string_view draw) const {
  for (size_t i = 0; i < drawNumbers.size(); ++i) {
    if (drawNumbers[i] == draw) return i;
  }
  return std::nullopt;
}

std::optional<size_t> DrawDatabase::FindDrawByValue(int value) const {
  for (size_t i = 0; i < drawNumbers.size(); ++i) {
    if (DrawValue(drawNumbers[i]) == value) return i;
  }
  return std::nullopt;
}

std::vector<uint8_t> DrawDatabase::Serialize() const {
  ArchiveWriter writer;
  size_t total = 8;
  for (const auto& s : drawNumbers) total += s.size() + 1;
  for (const auto& s : winningNumbers) total += s.size() + 1;
  writer.Reserve(total);
  for (const auto* array : {&drawNumbers, &winningNumbers}) {
    writer.WriteCount(array->size());
    for (const auto& text : *array) writer.WriteString(text);
  }
  return writer.TakeBytes();
}

namespace {

// Reads one string array and keeps every string read whole, even when the array ends early.
// Returns false when the data ended or was invalid before the announced count was reached.
bool ReadStringArray(ArchiveReader& reader, std::vector<std::string>& out) {
  try {
    uint64_t count = reader.ReadUInt16();
    if (count == 0xFFFF) count = reader.ReadUInt32();
    // Every string takes at least its one-byte prefix: never reserve from an unchecked count.
    out.reserve(static_cast<size_t>(std::min<uint64_t>(count, reader.remaining())));
    for (uint64_t i = 0; i < count; ++i) out.push_back(reader.ReadString());
    return true;
  } catch (const ArchiveError&) {
    return false;
  }
}

// Keeps the bytes in "<path>.damaged-<hash>" unless an equal copy is there already; O_EXCL so a
// different earlier backup is never overwritten. The backup has the database's permissions, so
// it shows no one what the database hides. Returns the backup's path and whether it was written
// now.
std::pair<std::string, bool> WriteBackup(const std::string& path,
                                         const std::vector<uint8_t>& bytes) {
  struct stat original {};
  const mode_t mode = ::stat(path.c_str(), &original) == 0 ? original.st_mode & 0777 : 0600;
  // Named by the content: the same damage always maps to the same backup, so meeting it again
  // never piles up copies. A name too long for the suffix is shortened as the lock file's is.
  const std::string suffix = ".damaged-" + HashHex(bytes.data(), bytes.size());
  const std::string base = SiblingPath(path, suffix);
  for (int attempt = 1; attempt < 100; ++attempt) {
    const std::string name =
        attempt == 1 ? base : SiblingPath(path, suffix + "-" + std::to_string(attempt));
    // Created private, then given the database's own mode, whatever the umask.
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) ::fchmod(fd, mode);
    if (fd < 0) {
      if (errno != EEXIST) {
        throw FileError(name + ": バックアップを作成できません（" + SystemErrorText(errno) + "）");
      }
      try {
        if (ReadFileBytes(name) == bytes) return {name, false};
      } catch (const FileError&) {
      }
      continue;  // another content under the same hash, or unreadable: try the next name
    }
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) break;
      done += static_cast<size_t>(n);
    }
    const int err = errno;
    const bool ok = done == bytes.size() && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !ok) {
      ::unlink(name.c_str());
      throw FileError(name + ": バックアップを書き込めません（" +
                      SystemErrorText(ok ? errno : err) + "）");
    }
    return {name, true};
  }
  throw FileError(base + ": バックアップを作成できません");
}

// "71 MB" (a size rounded up, so it never looks within a limit it exceeds), or bytes below 1 MB.
std::string SizeText(uint64_t bytes, bool roundUp) {
  constexpr uint64_t kMiB = uint64_t{1} << 20;
  if (bytes < kMiB) return std::to_string(bytes) + " バイト";
  return std::to_string(roundUp ? (bytes + kMiB - 1) / kMiB : bytes / kMiB) + " MB";
}

// The file bytes of the draws; a text the archive cannot encode is a save failure.
std::vector<uint8_t> FileBytes(const DrawDatabase& db, const std::string& path) {
  try {
    return db.Serialize();
  } catch (const std::runtime_error& e) {  // EncodingError, ArchiveError
    throw FileError(path + ": " + e.what());
  }
}

std::string DamagedWarning(const std::string& path, size_t kept, const std::string& backup) {
  const std::string text = FillMessage(msg::db::kDatabaseDamagedFmt, {path, std::to_string(kept)});
  if (backup.empty()) return text + msg::db::kDatabaseDamagedNotYet;
  return text + FillMessage(msg::db::kDatabaseDamagedBackupFmt, {backup});
}

}  // namespace

DatabaseParse ParseDatabase(std::span<const uint8_t> bytes) {
  DatabaseParse result;
  if (bytes.empty()) return result;  // a 0-byte file is an empty database
  ArchiveReader reader(bytes);
  auto& db = result.database;
  const bool whole = ReadStringArray(reader, db.drawNumbers) &&
                     ReadStringArray(reader, db.winningNumbers) && reader.AtEnd();
  result.damaged = !whole || db.drawNumbers.size() != db.winningNumbers.size();
  const size_t common = std::min(db.drawNumbers.size(), db.winningNumbers.size());
  db.drawNumbers.resize(common);
  db.winningNumbers.resize(common);
  return result;
}

std::string DatabasePath(const std::string& directory) {
  if (directory.empty()) return "Numbers3DB.dat";
  if (directory.back() == '/') return directory + "Numbers3DB.dat";
  return directory + "/Numbers3DB.dat";
}

DatabaseLoadResult LoadDatabase(DrawDatabase& db, const std::string& path) {
  DatabaseLoadResult result;
  // Create-if-missing without truncation, as the first use of the dialog expects.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd >= 0) {
    ::close(fd);
    result.created = true;
    db.drawNumbers.clear();
    db.winningNumbers.clear();
    return result;
  }
  if (errno != EEXIST) {
    throw FileError(path + ": ファイルを作成できません（" + SystemErrorText(errno) + "）");
  }
  const std::vector<uint8_t> bytes = ReadFileBytes(path, kMaxDatabaseBytes);
  DatabaseParse parsed = ParseDatabase(bytes);
  if (parsed.damaged) {
    // Nothing is written here: the backup waits for the first write (CommitDatabaseChange).
    result.damaged = true;
    result.warning = DamagedWarning(path, parsed.database.size(), "");
  }
  db.drawNumbers = std::move(parsed.database.drawNumbers);
  db.winningNumbers = std::move(parsed.database.winningNumbers);
  return result;
}

std::optional<std::string> DatabaseSizeRefusal(size_t bytes, uint64_t maxBytes) {
  if (bytes <= maxBytes) return std::nullopt;
  return FillMessage(msg::db::kDatabaseTooLargeFmt,
                     {SizeText(bytes, true), SizeText(maxBytes, false)});
}

void SaveDatabase(const DrawDatabase& db, const std::string& path, uint64_t maxBytes) {
  const std::vector<uint8_t> bytes = FileBytes(db, path);
  if (auto refusal = DatabaseSizeRefusal(bytes.size(), maxBytes)) {
    throw FileError(path + ": " + *refusal);
  }
  WriteFileAtomic(path, bytes);
}

DatabaseCommit CommitDatabaseChange(const std::string& path, const DatabaseChange& change,
                                    uint64_t maxBytes) {
  const FileLock lock(path);
  DatabaseCommit commit;
  std::vector<uint8_t> bytes;
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 || errno != ENOENT) bytes = ReadFileBytes(path, maxBytes);
  DatabaseParse parsed = ParseDatabase(bytes);
  commit.database = std::move(parsed.database);
  commit.damaged = parsed.damaged;
  commit.refusal = change(commit.database);
  std::vector<uint8_t> saved;
  if (!commit.refusal) {
    saved = FileBytes(commit.database, path);
    commit.refusal = DatabaseSizeRefusal(saved.size(), maxBytes);
    // Refused after the change ran: the caller gets the draws as the file still holds them.
    if (commit.refusal) commit.database = ParseDatabase(bytes).database;
  }
  if (commit.refusal) {
    if (parsed.damaged) commit.warning = DamagedWarning(path, commit.database.size(), "");
    return commit;
  }
  if (parsed.damaged) {
    // The write keeps only what was read: the user's original bytes are kept first.
    std::tie(commit.backupPath, commit.backupCreated) = WriteBackup(path, bytes);
    commit.warning = DamagedWarning(path, commit.database.size(), commit.backupPath);
  }
  WriteFileAtomic(path, saved);
  return commit;
}

std::map<int, std::string> WinningNumbersByDraw(const DrawDatabase& db) {
  std::map<int, std::string> winning;
  for (size_t i = 0; i < db.size(); ++i) {
    const int draw = DrawValue(db.drawNumbers[i]);
    if (draw > 0 && IsWinningNumber(db.winningNumbers[i])) winning[draw] = db.winningNumbers[i];
  }
  return winning;
}

}  // namespace plimora
