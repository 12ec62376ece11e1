#include "core/common/settings_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/common/file_io.h"

namespace plimora {
namespace {

namespace fs = std::filesystem;

// What QSettings(IniFormat) leaves behind after the GUI saved its recent files and the dialog
// its print settings, plus hand-made damage.
constexpr const char* kGuiFile =
    "[General]\n"
    "recentFileList=/home/u/a.plm, /home/u/b b.plm\n"
    "\n"
    "[PS]\n"
    "PPX=-150\n"
    "PPY=2500\n"
    "PTY=1\n"
    "NKU=10\n"
    "\n"
    "[DL]\n"
    "resultsHost=127.0.0.1:8080\n";

TEST(SettingsFile, ReadsPrintSettingsWithDefaultsForMissingKeys) {
  const SettingsFile file = SettingsFile::FromText(kGuiFile);
  PrintSettings expected;
  expected.PPX = -150;
  expected.PPY = 2500;
  expected.PTY = 1;
  expected.NKU = 10;
  EXPECT_EQ(ReadPrintSettings(file), expected);
  EXPECT_EQ(ReadResultsHost(file), "127.0.0.1:8080");

  // No file at all, or no section: every default, no host.
  EXPECT_EQ(ReadPrintSettings(SettingsFile{}), PrintSettings{});
  EXPECT_EQ(ReadResultsHost(SettingsFile::FromText("[PS]\nBIN=0\n")), "");
}

TEST(SettingsFile, DamagedLinesAndValuesAreIgnored) {
  const SettingsFile file = SettingsFile::FromText(
      "garbage without equals\n"
      "[PS\n"  // an unclosed header is no header: the keys below stay in no section
      "NKU=5\n"
      "[PS]\n"
      "\x01\xff\xfe=\x80\n"
      "PPX=2001\n"         // outside -2000..2000
      "PPY=-3000\n"        // at the limit
      "NKU=abc\n"          // not a number
      "NKE=1\n"            // below 2
      "BKU=99999999999\n"  // beyond 32 bits
      "BKE=+1\n"
      "BIN= 0 \n"
      "=no key\n"
      "PTY\n");
  PrintSettings expected;
  expected.PPY = -3000;
  expected.BKE = 1;
  expected.BIN = 0;
  EXPECT_EQ(ReadPrintSettings(file), expected);
}

TEST(SettingsFile, UnescapesValuesAsQSettingsWritesThem) {
  struct Case {
    const char* line;
    const char* value;
  };
  const Case cases[] = {
      {"k=plain", "plain"},
      {"k=  spaced  ", "spaced"},
      {"k=\" kept \"", " kept "},
      {"k=\"a,b;c=d\"", "a,b;c=d"},
      {"k=back\\\\slash \\\"q\\\"", "back\\slash \"q\""},
      {"k=\\x65e5\\x672c", "日本"},
      {"k=@@at", "@at"},
      {"k=", ""},
  };
  for (const Case& c : cases) {
    const SettingsFile file = SettingsFile::FromText(std::string("[S]\n") + c.line + "\n");
    EXPECT_EQ(file.Value("S", "k"), c.value) << c.line;
    // Writing the value gives text that reads back the same.
    SettingsFile written;
    written.SetValue("S", "k", c.value);
    EXPECT_EQ(SettingsFile::FromText(written.ToText()).Value("S", "k"), c.value) << c.line;
  }
}

TEST(SettingsFile, WritesTheLayoutQSettingsWrites) {
  SettingsFile file = SettingsFile::FromText(std::string("; a comment\n") + kGuiFile);
  PrintSettings print;
  print.PPX = 7;
  print.BKE = 1;
  WritePrintSettings(file, print);
  file.SetValue("Other", "name", "x");

  // [General] first, then sections and keys by name; values not set keep their text.
  const std::string expected =
      "[General]\n"
      "recentFileList=/home/u/a.plm, /home/u/b b.plm\n"
      "\n"
      "[DL]\n"
      "resultsHost=127.0.0.1:8080\n"
      "\n"
      "[Other]\n"
      "name=x\n"
      "\n"
      "[PS]\n"
      "BIN=1\n"
      "BKE=1\n"
      "BKU=0\n"
      "NKE=2\n"
      "NKU=2\n"
      "PPX=7\n"
      "PPY=0\n"
      "PTY=0\n";
  EXPECT_EQ(file.ToText(), expected);
  EXPECT_EQ(ReadPrintSettings(SettingsFile::FromText(file.ToText())), print);
  // Writing again changes nothing.
  EXPECT_EQ(SettingsFile::FromText(expected).ToText(), expected);

  // CRLF is read; lines without a key go, as QSettings drops them; a later duplicate wins.
  SettingsFile crlf = SettingsFile::FromText("[PS]\r\n??junk\r\nBIN=1\r\nNKU = 4\r\nNKU=5\r\n");
  crlf.SetIntValue("PS", "BIN", 0);
  EXPECT_EQ(crlf.ToText(), "[PS]\nBIN=0\nNKU=5\n");
}

// QSettings 6.4 skips a byte-order mark at the start of the file and ends a line at a lone CR
// as at LF; the GUI reads these same texts through QSettings in app_settings_test.
TEST(SettingsFile, ByteOrderMarkAndLoneCrAreReadAsQSettingsReadsThem) {
  const struct {
    const char* name;
    std::string text;
    const char* section;
    const char* key;
    const char* value;
    const char* written;  // the text written back after NKU=7 is set
  } cases[] = {
      {"BOM before a section", "\xEF\xBB\xBF[PS]\nPPX=5\n[DL]\nresultsHost=h\n", "PS", "PPX", "5",
       "[DL]\nresultsHost=h\n\n[PS]\nNKU=7\nPPX=5\n"},
      {"BOM before a key", "\xEF\xBB\xBFPPX=5\n", "", "PPX", "5",
       "[General]\nPPX=5\n\n[PS]\nNKU=7\n"},
      {"CR CR LF", "[RecentFiles]\nfile1=a\r\r\n", "RecentFiles", "file1", "a",
       "[PS]\nNKU=7\n\n[RecentFiles]\nfile1=a\n"},
      {"CR inside a line", "[R]\nfile1=a\rb\nfile2=c\r", "R", "file1", "a",
       "[PS]\nNKU=7\n\n[R]\nfile1=a\nfile2=c\n"},
      {"CR-only line ends", "[PS]\rPPX=5\rNKU=3\r", "PS", "PPX", "5", "[PS]\nNKU=7\nPPX=5\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsFile file = SettingsFile::FromText(c.text);
    EXPECT_EQ(file.Value(c.section, c.key), c.value);
    file.SetIntValue("PS", "NKU", 7);
    EXPECT_EQ(file.ToText(), c.written);
  }
  // A CR the program writes is escaped, and so survives the round trip.
  SettingsFile written;
  written.SetValue("RecentFiles", "file1", "a\r\rb\r");
  EXPECT_EQ(SettingsFile::FromText(written.ToText()).Value("RecentFiles", "file1"), "a\r\rb\r");
}

TEST(SettingsFile, ReadingNamesThePrintSettingsItReset) {
  const SettingsFile file = SettingsFile::FromText(
      "[PS]\nPPX=-5000\nPPY=100000000000000000000\nPTY=1\nNKU=abc\nNKE=\nBIN=0\n");
  std::vector<ResetPrintSetting> reset;
  PrintSettings expected;
  expected.PTY = 1;
  expected.BIN = 0;
  EXPECT_EQ(ReadPrintSettings(file, &reset), expected);
  const std::vector<ResetPrintSetting> named = {
      {"PPX", "-5000"}, {"PPY", "100000000000000000000"}, {"NKU", "abc"}, {"NKE", ""}};
  EXPECT_EQ(reset, named);
}

TEST(SettingsFile, ReadSettingsSaysOnceWhatItCouldNotUse) {
  const fs::path dir =
      fs::temp_directory_path() / ("settings_read_test_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string path = (dir / "plimorasys.ini").string();

  // Missing: defaults, nothing to say.
  SettingsReading reading = ReadSettings(path);
  EXPECT_EQ(reading.print, PrintSettings{});
  EXPECT_TRUE(reading.notice.empty());
  EXPECT_TRUE(reading.writable);

  // Values out of range: the defaults for those, the others kept, and the keys named.
  WriteFileAtomic(path, std::string("[PS]\nPPX=-5000\nNKU=4\n[DL]\nresultsHost=h\n"));
  reading = ReadSettings(path);
  EXPECT_EQ(reading.print.PPX, 0);
  EXPECT_EQ(reading.print.NKU, 4);
  EXPECT_EQ(ReadResultsHost(reading.file), "h");
  EXPECT_TRUE(reading.writable);
  EXPECT_EQ(reading.notice, PrintSettingsResetNotice(path, {{"PPX", "-5000"}}));

  // Over the bound: the defaults, the file never to be written over, and the bound named.
  const std::string large = "[PS]\nNKU=4\n;" + std::string(kMaxSettingsBytes, 'x') + "\n";
  WriteFileAtomic(path, large);
  reading = ReadSettings(path);
  EXPECT_EQ(reading.print, PrintSettings{});
  EXPECT_FALSE(reading.writable);
  EXPECT_NE(reading.notice.find("大きすぎます（上限 1 MB）"), std::string::npos) << reading.notice;
  EXPECT_NE(reading.notice.find(path), std::string::npos);
  EXPECT_EQ(ReadFileBytes(path, 2 * kMaxSettingsBytes).size(), large.size());

  // A sound file: nothing to say.
  WriteFileAtomic(path, std::string("[PS]\nNKU=4\n"));
  EXPECT_TRUE(ReadSettings(path).notice.empty());
  fs::remove_all(dir);
}

TEST(SettingsFile, LoadAndSaveFiles) {
  const fs::path dir =
      fs::temp_directory_path() / ("settings_file_test_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  const std::string path = (dir / "plimora" / "plimorasys.ini").string();

  // Missing: empty, and nothing created by reading.
  EXPECT_EQ(SettingsFile::Load(path).ToText(), "");
  EXPECT_FALSE(fs::exists(dir));

  SettingsFile file = SettingsFile::FromText(kGuiFile);
  file.SetValue("DL", "resultsHost", "example.test");
  file.Save(path);  // creates the folder
  const SettingsFile loaded = SettingsFile::Load(path);
  EXPECT_EQ(loaded.ToText(), file.ToText());
  EXPECT_EQ(ReadResultsHost(loaded), "example.test");

  // A folder where the file should be cannot be read.
  EXPECT_THROW(SettingsFile::Load(dir.string()), FileError);
  fs::remove_all(dir);
}

TEST(SettingsFile, DefaultPathFollowsXdgConfigHome) {
  const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
  const char* oldHome = std::getenv("HOME");
  const std::string savedXdg = oldXdg ? oldXdg : "";
  const std::string savedHome = oldHome ? oldHome : "";

  ::setenv("XDG_CONFIG_HOME", "/tmp/xdg", 1);
  EXPECT_EQ(DefaultSettingsPath(), "/tmp/xdg/plimora/plimorasys.ini");
  ::setenv("XDG_CONFIG_HOME", "", 1);
  ::setenv("HOME", "/home/someone", 1);
  EXPECT_EQ(DefaultSettingsPath(), "/home/someone/.config/plimora/plimorasys.ini");

  if (oldXdg)
    ::setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1);
  else
    ::unsetenv("XDG_CONFIG_HOME");
  if (oldHome)
    ::setenv("HOME", savedHome.c_str(), 1);
  else
    ::unsetenv("HOME");
}

}  // namespace
}  // namespace plimora
