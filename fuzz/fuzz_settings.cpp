// Feeds arbitrary bytes to the settings reader as the text of plimorasys.ini. Reading never
// fails; what was read must write back and read again to the same values, and a value set by
// the program must read back as set while every other key keeps its value.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/common/settings_file.h"

namespace {

bool SamePrintSettings(const plimora::PrintSettings& a, const plimora::PrintSettings& b) {
  return a.PTY == b.PTY && a.PPX == b.PPX && a.PPY == b.PPY && a.BKU == b.BKU && a.BKE == b.BKE &&
         a.NKU == b.NKU && a.NKE == b.NKE && a.BIN == b.BIN;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  plimora::SettingsFile settings = plimora::SettingsFile::FromText(text);
  const plimora::PrintSettings print = plimora::ReadPrintSettings(settings);
  const std::string host = plimora::ReadResultsHost(settings);
  const auto recent = settings.Value("RecentFiles", "file1");

  // Written back untouched, the file reads the same.
  const plimora::SettingsFile reread = plimora::SettingsFile::FromText(settings.ToText());
  if (!SamePrintSettings(plimora::ReadPrintSettings(reread), print)) std::abort();
  if (plimora::ReadResultsHost(reread) != host) std::abort();
  if (reread.Value("RecentFiles", "file1") != recent) std::abort();

  // A value the program sets (the input's first bytes, escaped as needed) reads back as set.
  const std::string value(text.substr(0, 16));
  settings.SetValue("DL", "resultsHost", value);
  settings.SetIntValue("PS", "NKU", 7);
  const plimora::SettingsFile changed = plimora::SettingsFile::FromText(settings.ToText());
  if (changed.Value("DL", "resultsHost") != value) std::abort();
  if (changed.IntValue("PS", "NKU") != 7) std::abort();
  if (changed.Value("RecentFiles", "file1") != recent) std::abort();
  return 0;
}
