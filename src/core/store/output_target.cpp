/*
 * Decides from a file's identity and content, not its extension, whether a write may replace it.
 * OutputRefusal first compares the path with the files in use, then reads what is there and lets
 * KindOf classify the bytes. The write itself is left to the caller.
 */
#include "core/store/output_target.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/common/file_io.h"
#include "core/common/message_format.h"
#include "core/database/draw_database.h"
#include "core/store/messages.h"
#include "core/workbench/document.h"

namespace plimora {
namespace {

namespace fs = std::filesystem;
namespace m = msg::store;

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  // Compares the files themselves, so a hard link under another name matches, which the path
  // comparison below would miss.
  if (fs::equivalent(a, b, ec) && !ec) return true;
  // Not both there yet: the same name once links and dots are resolved.
  const fs::path x = fs::weakly_canonical(a, ec);
  if (ec) return false;
  const fs::path y = fs::weakly_canonical(b, ec);
  return !ec && x == y;
}

// Which of our own kinds the bytes hold, if any.
std::optional<OutputKind> KindOf(const std::vector<uint8_t>& bytes) {
  static constexpr char kSqliteMagic[] = "SQLite format 3";  // with its NUL: 16 bytes
  if (bytes.size() >= sizeof kSqliteMagic &&
      std::memcmp(bytes.data(), kSqliteMagic, sizeof kSqliteMagic) == 0) {
    return OutputKind::Store;
  }
  const DatabaseParse parsed = ParseDatabase(bytes);
  // No draws counts as a draw database only if the bytes equal a serialized empty one; otherwise
  // unrelated content that parses to nothing could pass for one.
  if (!parsed.damaged && (!parsed.database.empty() || bytes == DrawDatabase{}.Serialize())) {
    return OutputKind::DrawDatabase;
  }
  try {
    Document document;
    document.Deserialize(bytes);
    return OutputKind::Document;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

const char* KindLabel(OutputKind kind) {
  switch (kind) {
    case OutputKind::Store:
      return m::kKindSqlite;
    case OutputKind::DrawDatabase:
      return m::kKindDrawDatabase;
    case OutputKind::Document:
      return m::kKindDocument;
    // KindOf never returns Export, so this case only completes the switch.
    case OutputKind::Export:
      break;
  }
  return "";
}

}  // namespace

std::optional<std::string> OutputRefusal(const std::string& path, OutputKind writing,
                                         const std::vector<std::string>& inUse) {
  if (path == "-") return std::nullopt;
  for (const std::string& used : inUse) {
    if (!used.empty() && SameFile(path, used)) {
      return FillMessage(m::kOutputInUseFmt, {path, used});
    }
  }
  std::error_code ec;
  // Comes after the in-use check, so an empty file in use is still refused.
  if (!fs::is_regular_file(path, ec) || fs::is_empty(path, ec)) return std::nullopt;
  std::vector<uint8_t> bytes;
  try {
    bytes = ReadFileBytes(path);
  } catch (const FileError&) {
    return std::nullopt;  // larger than any of ours, or unreadable: the write itself will say
  }
  const std::optional<OutputKind> held = KindOf(bytes);
  // The same kind may be replaced: a document can overwrite a document, but an Export cannot.
  if (held && *held != writing) {
    return FillMessage(m::kOutputIsOursFmt, {path, KindLabel(*held)});
  }
  return std::nullopt;
}

}  // namespace plimora
