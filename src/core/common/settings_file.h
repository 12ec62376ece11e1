#pragma once
// The settings file plimorasys.ini, read without Qt in the INI dialect QSettings uses: "[section]"
// headers and "key=value" lines, a leading byte-order mark skipped and a lone CR ending a line
// as QSettings reads them. The application writes the file through QSettings only and reads its
// print settings through this reader, as the command-line tool does; this writer produces the
// layout QSettings writes (sections and keys in order, comments dropped), so the file looks the
// same whoever wrote it last. Keys it is not asked about (the GUI's recent-file list) keep their
// values.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/common/print_settings.h"

namespace plimora {

class SettingsFile {
 public:
  SettingsFile() = default;

  /// Parses INI text. Never fails: a line that is neither a section, a key nor a comment is
  /// kept as it stands and otherwise ignored.
  static SettingsFile FromText(std::string_view text);
  /// Reads the file; a missing file reads as empty. Throws FileError when it exists but cannot
  /// be read.
  static SettingsFile Load(const std::string& path);

  /// The unescaped value of the last `key=` line of `section`, if any.
  std::optional<std::string> Value(std::string_view section, std::string_view key) const;
  /// The value as a 32-bit integer; nothing when missing or not an integer.
  std::optional<int32_t> IntValue(std::string_view section, std::string_view key) const;

  /// Replaces the value in place, or adds the key at the end of its section (adding the
  /// section at the end of the file when it is new).
  void SetValue(std::string_view section, std::string_view key, std::string_view value);
  void SetIntValue(std::string_view section, std::string_view key, int64_t value);

  /// The file's text as QSettings writes it: "[General]" (keys before any header) first, then
  /// the sections by name, keys by name, "key=value" lines, a blank line between sections. Values
  /// not set through this object keep their text.
  std::string ToText() const;
  /// Creates the folder if needed and writes the whole file atomically. Throws FileError.
  void Save(const std::string& path) const;

 private:
  struct Line {
    std::string text;     // the line as read or written, without its line end
    std::string section;  // the section the line stands in ("" before the first header)
    std::string key;      // non-empty for a key line
  };
  std::vector<Line> lines_;
};

/// A settings file holds a few dozen short lines; anything larger is not one.
inline constexpr uint64_t kMaxSettingsBytes = uint64_t{1} << 20;

/// The settings file as both programs start with it, and what to tell the user about it, once.
struct SettingsReading {
  SettingsFile file;
  PrintSettings print;
  /// False for a file over kMaxSettingsBytes: it is read as empty and must never be written
  /// over, so the user's file survives.
  bool writable = true;
  /// "" or the one message: the file is too large, or which print settings were reset.
  std::string notice;
};

/// Reads `path` for a program: a missing file gives the defaults; one too large gives them
/// too, with a notice, and `writable` false; unusable print settings give their defaults and a
/// notice naming them. Throws FileError when the file exists but cannot be read.
SettingsReading ReadSettings(const std::string& path);

/// $XDG_CONFIG_HOME (or $HOME/.config) + "/plimora/plimorasys.ini" — the folder the GUI's
/// QStandardPaths::AppConfigLocation gives for the application name "plimora".
std::string DefaultSettingsPath();

/// Section "PS": the print settings a new document starts with. A missing key, a value that is
/// not an integer or one outside the print settings dialog's range gives that key's default;
/// the keys that were present but unusable are added to `reset`, with their text.
PrintSettings ReadPrintSettings(const SettingsFile& settings,
                                std::vector<ResetPrintSetting>* reset = nullptr);
/// The eight "PS" keys with their values, in the order the print settings dialog's OK writes
/// them (the application hands them to QSettings).
std::vector<std::pair<std::string, int32_t>> PrintSettingsEntries(const PrintSettings& print);
/// Writes the eight "PS" keys.
void WritePrintSettings(SettingsFile& settings, const PrintSettings& print);

/// Section "DL", key "resultsHost" ("host" or "host:port"); empty when not set.
std::string ReadResultsHost(const SettingsFile& settings);

}  // namespace plimora
