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

QString recentKey(int index) { return QStringLiteral("File%1").arg(index + 1); }

}  // namespace

AppSettings::AppSettings(const QString& iniPath)
    : iniPath_(iniPath), startupDirectory_(QDir::currentPath()) {}

QString AppSettings::defaultPath() {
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
  noticeTaken_ = true;
  return QString::fromStdString(read().notice);
}

void AppSettings::refuseOversizedFile() const {
  const plimora::SettingsReading reading = read();
  if (!reading.writable) throw plimora::FileError(reading.notice);
}

plimora::PrintSettings AppSettings::printSettings() const { return read().print; }

void AppSettings::setPrintSettings(const plimora::PrintSettings& print) {
  refuseOversizedFile();
  QSettings ini(iniPath_, QSettings::IniFormat);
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
  for (int i = 0; i < kMaxRecentFiles; ++i) {
    const QString path = ini.value(recentKey(i)).toString();
    if (!path.isEmpty() && !files.contains(path)) files << path;
  }
  return files;
}

void AppSettings::addRecentFile(const QString& path) {
  const QString absolute = QFileInfo(path).absoluteFilePath();
  QStringList files = recentFiles();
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
  QSettings ini(iniPath_, QSettings::IniFormat);
  ini.beginGroup(kRecentGroup);
  for (int i = 0; i < kMaxRecentFiles; ++i) {
    if (i < files.size()) {
      ini.setValue(recentKey(i), files[i]);
    } else {
      ini.remove(recentKey(i));
    }
  }
}

QString AppSettings::databasePath() const {
  return fromNativePath(plimora::DatabasePath(nativePath(startupDirectory_)));
}

}  // namespace plimora::gui
