/*
 * Parses INI text into a flat list of lines, each tagged with its section and key, and answers
 * lookups and edits on that list. Values stay escaped inside the lines: Value unescapes on the way
 * out, SetValue escapes on the way in, and ToText copies the escaped text. Reading, editing and
 * writing agree that the last line of a repeated key wins. On top of this, ReadSettings loads a
 * path, checks the print settings against kPrintKeys and words a notice when something could not
 * be used.
 */
#include "core/common/settings_file.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <system_error>

#include "core/common/file_io.h"
#include "core/common/message_format.h"
#include "core/common/messages.h"

namespace plimora {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Only spaces and tabs count as blank. The result is a view into the argument, so it must not
// outlive the text behind it.
std::string_view Trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t");
  return s.substr(first, last - first + 1);
}

// The -1 for any other character is what ends the digit loop of the \x escape in UnescapeValue.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Three bytes are enough because the caller reads at most four hex digits, so cp never exceeds
// 0xFFFF. For example, 0x3042 gives E3 81 82.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// QSettings' value syntax: double quotes group text (and are dropped), backslash escapes
// C-style characters and \xHHHH code points. A leading "@@" stands for a literal "@".
std::string UnescapeValue(std::string_view raw) {
  std::string out;
  // Trimming comes before the quotes are dropped, so blanks inside quotes survive while those
  // around them go.
  const std::string_view v = Trim(raw);
  for (size_t i = 0; i < v.size(); ++i) {
    const char c = v[i];
    if (c == '"') continue;
    // A backslash at the very end has nothing to escape and is kept as a plain character.
    if (c != '\\' || i + 1 == v.size()) {
      out += c;
      continue;
    }
    const char e = v[++i];
    switch (e) {
      case 'a':
        out += '\a';
        break;
      case 'b':
        out += '\b';
        break;
      case 'f':
        out += '\f';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      case 'v':
        out += '\v';
        break;
      case 'x': {
        uint32_t cp = 0;
        int digits = 0;
        // Stops after four digits or at the first non-hex character, so \x41G gives "A" followed
        // by "G".
        while (i + 1 < v.size() && digits < 4 && HexValue(v[i + 1]) >= 0) {
          cp = cp * 16 + static_cast<uint32_t>(HexValue(v[++i]));
          ++digits;
        }
        AppendUtf8(out, cp);
        break;
      }
      default:
        out += e;
        break;  // \\, \", \', \? and anything unknown stand for themselves
    }
  }
  if (out.starts_with("@@")) out.erase(0, 1);
  return out;
}

// Produces text that UnescapeValue turns back into the value. Quotes go around the whole of it
// when it holds a separator character or has a blank at either end, because Trim would drop such a
// blank on reading: a=b becomes "a=b" in quotes.
std::string EscapeValue(std::string_view value) {
  bool quote = !value.empty() && (value.front() == ' ' || value.back() == ' ' ||
                                  value.front() == '\t' || value.back() == '\t');
  std::string body;
  // UnescapeValue drops one of two leading "@", so a value that starts with one gets a second
  // here.
  if (value.starts_with("@")) body += '@';
  for (const char c : value) {
    switch (c) {
      case '\\':
        body += "\\\\";
        break;
      case '"':
        body += "\\\"";
        break;
      // FromText ends a line at LF and at CR, so either one written raw would cut the entry in
      // two.
      case '\n':
        body += "\\n";
        break;
      case '\r':
        body += "\\r";
        break;
      case '\t':
        body += "\\t";
        break;
      case ';':
      case ',':
      case '=':
        quote = true;
        body += c;
        break;
      default:
        body += c;
        break;
    }
  }
  return quote ? "\"" + body + "\"" : body;
}

// An empty HOME counts as unset. The password database comes next, and "/" is the last resort, so
// the result is never empty because of a missing variable.
std::string HomeDirectory() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  // The reentrant form: the settings path may be worked out on any thread.
  passwd entry{};
  passwd* found = nullptr;
  // getpwuid_r stores the strings of the entry here and pw_dir points into it, so the path is
  // copied into the returned string before the buffer goes.
  std::vector<char> buffer(16384);
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
      found != nullptr && found->pw_dir != nullptr) {
    return found->pw_dir;
  }
  return "/";
}

}  // namespace

SettingsFile SettingsFile::FromText(std::string_view text) {
  SettingsFile file;
  std::string section;
  // QSettings skips a UTF-8 byte-order mark at the start of the file (and writes none), and
  // ends a line at LF, CR LF or a lone CR alike: a CR never stays inside a value.
  size_t start = text.starts_with(kUtf8Bom) ? kUtf8Bom.size() : 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    // At the end of the text the rest is empty, so the step is 1 and start passes the size, which
    // ends the loop. CR LF counts as one line end, otherwise each would add a blank line.
    start = end + (text.substr(end).starts_with("\r\n") ? 2 : 1);

    Line entry{std::string(line), section, {}};
    const std::string_view t = Trim(line);
    if (t.starts_with('[')) {
      const auto close = t.find(']');
      // A "[" line without a closing bracket opens nothing: the keys after it stay in the current
      // section.
      if (close != std::string_view::npos) section = std::string(Trim(t.substr(1, close - 1)));
      // A header belongs to the section it opens, not the one before it; SetValue relies on this
      // to find where the section starts.
      entry.section = section;
    } else if (!t.empty() && t.front() != ';' && t.front() != '#') {
      const auto eq = t.find('=');
      // A line without "=", or with nothing before it, keeps an empty key, and lookups and ToText
      // pass over it.
      if (eq != std::string_view::npos) entry.key = std::string(Trim(t.substr(0, eq)));
    }
    file.lines_.push_back(std::move(entry));
  }
  return file;
}

SettingsFile SettingsFile::Load(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return {};
  const std::vector<uint8_t> bytes = ReadFileBytes(path, kMaxSettingsBytes);
  return FromText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::optional<std::string> SettingsFile::Value(std::string_view section,
                                               std::string_view key) const {
  // Searching from the end makes the last of several equal keys win.
  for (auto it = lines_.rbegin(); it != lines_.rend(); ++it) {
    if (!it->key.empty() && it->key == key && it->section == section) {
      const auto eq = it->text.find('=');
      // A non-empty key is set only for lines that contain "=", so eq is valid here. The first "="
      // is the separator; later ones belong to the value.
      return UnescapeValue(std::string_view(it->text).substr(eq + 1));
    }
  }
  return std::nullopt;
}

std::optional<int32_t> SettingsFile::IntValue(std::string_view section,
                                              std::string_view key) const {
  const auto text = Value(section, key);
  if (!text) return std::nullopt;
  std::string_view digits = Trim(*text);
  // std::from_chars accepts a minus sign but no plus, so the plus is taken off first.
  if (digits.starts_with('+')) digits.remove_prefix(1);
  int32_t value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The whole text must be consumed: "12a" gives nothing, and so does 2147483648, which does not
  // fit in 32 bits.
  if (ec != std::errc() || end != digits.data() + digits.size() || digits.empty()) {
    return std::nullopt;
  }
  return value;
}

void SettingsFile::SetValue(std::string_view section, std::string_view key,
                            std::string_view value) {
  const std::string text = std::string(key) + "=" + EscapeValue(value);
  for (auto it = lines_.rbegin(); it != lines_.rend(); ++it) {
    if (!it->key.empty() && it->key == key && it->section == section) {
      it->text = text;
      return;
    }
  }
  // After the section's last non-blank line, so the blank line before the next header stays.
  std::optional<size_t> insertAt;
  bool headerSeen = false;
  // With the lines [PS], PPX=1, a blank one and [DL], the last non-blank line of PS has index 1,
  // so the new key goes in at index 2. A section that occurs twice gets it in its last part.
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].section != section) continue;
    const bool isHeader = Trim(lines_[i].text).starts_with('[');
    if (isHeader) headerSeen = true;
    if (headerSeen && !Trim(lines_[i].text).empty()) insertAt = i + 1;
  }
  if (!insertAt) {
    // Separates the new section from the text before it, unless that already ends in a blank line.
    if (!lines_.empty() && !Trim(lines_.back().text).empty()) lines_.push_back({"", {}, {}});
    lines_.push_back({"[" + std::string(section) + "]", std::string(section), {}});
    insertAt = lines_.size();
  }
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(*insertAt),
                Line{text, std::string(section), std::string(key)});
}

void SettingsFile::SetIntValue(std::string_view section, std::string_view key, int64_t value) {
  SetValue(section, key, std::to_string(value));
}

std::string SettingsFile::ToText() const {
  // Section name → key → value text; a later line of the same key wins, as it does on reading.
  std::map<std::string, std::map<std::string, std::string>> sections;
  for (const Line& line : lines_) {
    if (line.key.empty()) continue;
    const std::string_view text = line.text;
    // The value is copied in its escaped form, without a round trip through UnescapeValue, so text
    // this reader does not interpret is not altered. Only the blanks around it are dropped.
    sections[line.section.empty() ? "General" : line.section][line.key] =
        std::string(Trim(text.substr(text.find('=') + 1)));
  }
  std::string out;
  auto write = [&out](const std::string& name, const std::map<std::string, std::string>& keys) {
    if (!out.empty()) out += '\n';
    out += "[" + name + "]\n";
    for (const auto& [key, value] : keys) out.append(key).append("=").append(value).append("\n");
  };
  if (const auto general = sections.find("General"); general != sections.end()) {
    write(general->first, general->second);
  }
  // "General" was written above and is left out here. Sections without a key line never enter the
  // map and so disappear from the output.
  for (const auto& [name, keys] : sections) {
    if (name != "General") write(name, keys);
  }
  return out;
}

void SettingsFile::Save(const std::string& path) const {
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  // A bare file name has no parent folder, so there is nothing to create.
  if (!parent.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(parent, ec);
    if (ec) throw FileError(parent.string() + ": フォルダを作成できません（" + ec.message() + "）");
  }
  WriteFileAtomic(path, ToText());
}

std::string DefaultSettingsPath() {
  std::string base;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && *xdg != '\0') {
    base = xdg;
  } else {
    base = HomeDirectory() + "/.config";
  }
  return base + "/plimora/plimorasys.ini";
}

PrintSettings ReadPrintSettings(const SettingsFile& settings,
                                std::vector<ResetPrintSetting>* reset) {
  PrintSettings print;
  for (const PrintKey& k : kPrintKeys) {
    const auto value = settings.IntValue("PS", k.key);
    if (value && *value >= k.min && *value <= k.max) {
      print.*k.field = *value;
    } else if (reset != nullptr && !value) {
      // IntValue is empty both for a missing key and for text that is no integer. This second
      // lookup tells them apart: a missing key is not reported, while PTY=abc is reported as
      // "abc".
      if (const auto text = settings.Value("PS", k.key)) reset->push_back({k.key, *text});
    } else if (reset != nullptr) {
      // An integer outside the range, such as PTY=2, is reported while the field keeps its
      // default.
      reset->push_back({k.key, std::to_string(*value)});
    }
  }
  return print;
}

SettingsReading ReadSettings(const std::string& path) {
  SettingsReading reading;
  std::error_code ec;
  // The size is asked for before loading, so that an oversized file ends in a notice instead of
  // being read. If the size cannot be had, as for a missing file, Load decides what happens.
  const auto size = std::filesystem::file_size(path, ec);
  if (!ec && size > kMaxSettingsBytes) {
    reading.writable = false;
    reading.notice =
        FillMessage(msg::kSettingsTooLargeFmt, {path, std::to_string(kMaxSettingsBytes >> 20)});
    return reading;
  }
  reading.file = SettingsFile::Load(path);
  std::vector<ResetPrintSetting> reset;
  reading.print = ReadPrintSettings(reading.file, &reset);
  if (!reset.empty()) reading.notice = PrintSettingsResetNotice(path, reset);
  return reading;
}

std::vector<std::pair<std::string, int32_t>> PrintSettingsEntries(const PrintSettings& print) {
  std::vector<std::pair<std::string, int32_t>> entries;
  for (const PrintKey& k : kPrintKeys) entries.emplace_back(k.key, print.*k.field);
  return entries;
}

void WritePrintSettings(SettingsFile& settings, const PrintSettings& print) {
  for (const auto& [key, value] : PrintSettingsEntries(print))
    settings.SetIntValue("PS", key, value);
}

std::string ReadResultsHost(const SettingsFile& settings) {
  return std::string(Trim(settings.Value("DL", "resultsHost").value_or("")));
}

}  // namespace plimora
