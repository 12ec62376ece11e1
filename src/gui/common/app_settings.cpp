/*
 * Keeps the print settings, the results host, the recent files and the backtest choices in one INI
 * file. Nothing read is cached: each getter goes back to the file, the first two through the
 * core's reader, the others through QSettings once read() reports the file writable. Saving print
 * settings or the host throws FileError when the file is refused or cannot be written, while the
 * recent files and backtest choices are skipped quietly for a refused file.
 */
#include "gui/common/app_settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include "core/common/file_io.h"
#include "core/common/messages.h"
#include "core/common/settings_file.h"
#include "core/database/draw_database.h"
#include "gui/common/native_path.h"

namespace plimora::gui {

namespace {

constexpr char kRecentGroup[] = "RecentFiles";
constexpr char kBacktestGroup[] = "Backtest";

// Keys count from 1: index 0 is File1.
QString recentKey(int index) { return QStringLiteral("File%1").arg(index + 1); }

// The number under `key` when it is one from `low` to `high`, else `fallback`.
int readNumber(const QSettings& ini, const QString& key, int low, int high, int fallback) {
  // A missing key gives an empty string, which toInt refuses, so it ends in the fallback like any
  // other text that is no number. A number out of range is replaced too, not clamped.
  bool ok = false;
  const int value = ini.value(key).toString().toInt(&ok);
  return ok && value >= low && value <= high ? value : fallback;
}

// Three numbers "a,b,c" from `low` to `high`, else `fallback`.
std::array<int, 3> readTriple(const QSettings& ini, const QString& key, int low, int high,
                              std::array<int, 3> fallback) {
  // QSettings puts text with commas in quotes when it writes it, so a triple comes back as one
  // string. Without the quotes, as in a file edited by hand, it would be read as a list, whose
  // toString() is empty here, and the fallback applies.
  const QStringList parts = ini.value(key).toString().split(QLatin1Char(','));
  if (parts.size() != 3) return fallback;
  std::array<int, 3> triple{};
  for (int p = 0; p < 3; ++p) {
    bool ok = false;
    triple[p] = parts[p].trimmed().toInt(&ok);
    // One bad part rejects the whole triple: "1,9,2" with a range of 0 to 5 gives the fallback,
    // not a mixture of both.
    if (!ok || triple[p] < low || triple[p] > high) return fallback;
  }
  return triple;
}

QString tripleText(const std::array<int, 3>& triple) {
  return QStringLiteral("%1,%2,%3").arg(triple[0]).arg(triple[1]).arg(triple[2]);
}

bool readFlag(const QSettings& ini, const QString& key, bool fallback) {
  const QString text = ini.value(key).toString();
  // Only the exact texts "1" and "0" count; "true" gives the fallback.
  if (text == QLatin1String("1")) return true;
  if (text == QLatin1String("0")) return false;
  return fallback;
}

}  // namespace

// The current directory is taken once, here, so databasePath() does not move if the process
// changes directory later.
AppSettings::AppSettings(const QString& iniPath)
    : iniPath_(iniPath), startupDirectory_(QDir::currentPath()) {}

QString AppSettings::defaultPath() {
  // The location depends on the application's name as Qt knows it, so that has to be set before
  // this is called.
  return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
         QStringLiteral("/plimorasys.ini");
}

plimora::SettingsReading AppSettings::read() const {
  try {
    // The core's reader knows the keys and their ranges, and reads the file as the command-line
    // tool does: a value the print settings dialog would not accept never reaches a document.
    return plimora::ReadSettings(nativePath(iniPath_));
  } catch (const plimora::FileError& e) {
    // An unreadable settings file means defaults, as a missing one does, but not silently.
    plimora::SettingsReading defaults;
    defaults.notice = std::string(e.what()) + "\n" + plimora::msg::kContinueWithDefaults;
    return defaults;
  }
}

QString AppSettings::takeNotice() {
  if (noticeTaken_) return {};
  // Set even when the notice turns out empty: only the first call reads the file for it.
  noticeTaken_ = true;
  return QString::fromStdString(read().notice);
}

void AppSettings::refuseOversizedFile() const {
  // Callers run this before they open QSettings for writing, so a refused file keeps its contents.
  const plimora::SettingsReading reading = read();
  if (!reading.writable) throw plimora::FileError(reading.notice);
}

plimora::PrintSettings AppSettings::printSettings() const { return read().print; }

void AppSettings::setPrintSettings(const plimora::PrintSettings& print) {
  refuseOversizedFile();
  QSettings ini(iniPath_, QSettings::IniFormat);
  // Only the keys given here are set; QSettings keeps the other entries of the file.
  for (const auto& [key, value] : plimora::PrintSettingsEntries(print)) {
    ini.setValue(QStringLiteral("PS/") + QString::fromStdString(key), value);
  }
  syncOrThrow(ini);
}

std::string AppSettings::resultsHost() const { return plimora::ReadResultsHost(read().file); }

void AppSettings::setResultsHost(const std::string& host) {
  refuseOversizedFile();
  QSettings ini(iniPath_, QSettings::IniFormat);
  ini.setValue(QStringLiteral("DL/resultsHost"), QString::fromStdString(host));
  syncOrThrow(ini);
}

void AppSettings::syncOrThrow(QSettings& ini) const {
  // Writes now, while the status can still be checked. Left to the destructor, a failed write
  // would go unreported.
  ini.sync();
  // Only AccessError means the write failed: FormatError reports a line QSettings could not
  // read (a byte-order mark gives one), and QSettings writes the file all the same.
  if (ini.status() == QSettings::AccessError) {
    throw plimora::FileError(nativePath(iniPath_) + ": 設定ファイルに書き込めません。");
  }
}

QStringList AppSettings::recentFiles() const {
  if (!read().writable) return {};  // a file too large to read holds no list
  QSettings ini(iniPath_, QSettings::IniFormat);
  ini.beginGroup(kRecentGroup);
  QStringList files;
  // An empty place does not end the list, and of equal paths the first is kept.
  for (int i = 0; i < kMaxRecentFiles; ++i) {
    const QString path = ini.value(recentKey(i)).toString();
    if (!path.isEmpty() && !files.contains(path)) files << path;
  }
  return files;
}

void AppSettings::addRecentFile(const QString& path) {
  // The absolute form makes a file opened by a relative path match its earlier entry.
  const QString absolute = QFileInfo(path).absoluteFilePath();
  QStringList files = recentFiles();
  // Removing before prepending moves a known file to the front: a, b, c with c opened again
  // becomes c, a, b. A list that grows past kMaxRecentFiles loses its oldest entry in
  // writeRecentFiles.
  files.removeAll(absolute);
  files.prepend(absolute);
  writeRecentFiles(files);
}

void AppSettings::removeRecentFile(const QString& path) {
  QStringList files = recentFiles();
  files.removeAll(QFileInfo(path).absoluteFilePath());
  writeRecentFiles(files);
}

void AppSettings::writeRecentFiles(const QStringList& files) {
  // The list is not worth writing over a file the user may still want; the notice at start
  // said the file is left as it is.
  if (!read().writable) return;
  // Saved when `ini` is destroyed, without syncOrThrow, so a failed write throws nothing.
  QSettings ini(iniPath_, QSettings::IniFormat);
  ini.beginGroup(kRecentGroup);
  for (int i = 0; i < kMaxRecentFiles; ++i) {
    if (i < files.size()) {
      ini.setValue(recentKey(i), files[i]);
    } else {
      // Clears the places past the end; after three files shrink to two, the old File3 would
      // otherwise come back at the next reading.
      ini.remove(recentKey(i));
    }
  }
}

BacktestChoices AppSettings::backtestChoices() const {
  const BacktestChoices fallback;
  if (!read().writable) return fallback;
  QSettings ini(iniPath_, QSettings::IniFormat);
  ini.beginGroup(kBacktestGroup);
  // Each value is checked by itself, so one damaged entry falls back alone and the rest are kept.
  BacktestChoices c;
  c.digits = readFlag(ini, QStringLiteral("Digits"), fallback.digits);
  c.digitCounts = readTriple(ini, QStringLiteral("DigitCounts"), 0, 5, fallback.digitCounts);
  c.patternCount = readNumber(ini, QStringLiteral("PatternCount"), 1, 100, fallback.patternCount);
  // The range relies on BET_STRAIGHT and BET_MINI being the lowest and highest bet types.
  c.betType = readNumber(ini, QStringLiteral("BetType"), BET_STRAIGHT, BET_MINI, fallback.betType);
  plimora::ExclusionOptions& x = c.exclusions;
  x.excludePrevious = readFlag(ini, QStringLiteral("ExcludePrevious"), false);
  x.excludeFrequent = readFlag(ini, QStringLiteral("ExcludeFrequent"), false);
  x.frequentCounts = readTriple(ini, QStringLiteral("FrequentCounts"), 0, 2, {});
  x.excludeRare = readFlag(ini, QStringLiteral("ExcludeRare"), false);
  x.rareCounts = readTriple(ini, QStringLiteral("RareCounts"), 0, 2, {});
  c.windowed = readFlag(ini, QStringLiteral("Windowed"), fallback.windowed);
  c.window = readNumber(ini, QStringLiteral("Window"), 1, 999999, fallback.window);
  // Taken as it stands, without a check that the file still exists; a missing key gives an empty
  // path.
  c.payoutsFile = ini.value(QStringLiteral("Payouts")).toString();
  return c;
}

// Keys and text forms must match what backtestChoices() reads, or a choice silently returns to its
// default.
void AppSettings::setBacktestChoices(const BacktestChoices& c) {
  if (!read().writable) return;
  QSettings ini(iniPath_, QSettings::IniFormat);
  ini.beginGroup(kBacktestGroup);
  // A bool handed to QSettings would be stored as "true" or "false", which readFlag does not
  // accept.
  auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
  ini.setValue(QStringLiteral("Digits"), flag(c.digits));
  ini.setValue(QStringLiteral("DigitCounts"), tripleText(c.digitCounts));
  ini.setValue(QStringLiteral("PatternCount"), c.patternCount);
  ini.setValue(QStringLiteral("BetType"), c.betType);
  ini.setValue(QStringLiteral("ExcludePrevious"), flag(c.exclusions.excludePrevious));
  ini.setValue(QStringLiteral("ExcludeFrequent"), flag(c.exclusions.excludeFrequent));
  ini.setValue(QStringLiteral("FrequentCounts"), tripleText(c.exclusions.frequentCounts));
  ini.setValue(QStringLiteral("ExcludeRare"), flag(c.exclusions.excludeRare));
  ini.setValue(QStringLiteral("RareCounts"), tripleText(c.exclusions.rareCounts));
  ini.setValue(QStringLiteral("Windowed"), flag(c.windowed));
  ini.setValue(QStringLiteral("Window"), c.window);
  ini.setValue(QStringLiteral("Payouts"), c.payoutsFile);
}

QString AppSettings::databasePath() const {
  return fromNativePath(plimora::DatabasePath(nativePath(startupDirectory_)));
}

}  // namespace plimora::gui
