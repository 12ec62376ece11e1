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
