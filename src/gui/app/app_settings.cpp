/*
 * Reads and writes the application's settings in one INI file, opening it anew for each call, so
 * no values are cached here. Print settings and the results host are read through the core's own
 * readers and written through QSettings, so both sides must agree on the key names. Those reads
 * fall back to defaults when the file cannot be read, while their writes throw a FileError. The
 * recent files are a numbered group that is read, changed and written back as a whole.
 */
#include "gui/app/app_settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include "core/common/file_io.h"
#include "core/common/settings_file.h"
#include "core/database/draw_database.h"
#include "gui/app/native_path.h"

namespace plimora::gui {

namespace {

constexpr char kRecentGroup[] = "RecentFiles";

// Slots count from 0 in the code and from 1 in the file: index 0 is "File1".
QString recentKey(int index) { return QStringLiteral("File%1").arg(index + 1); }

}  // namespace

// The current directory is taken once, so a later change of it does not move the path that
// databasePath builds; setStartupDirectory replaces it.
AppSettings::AppSettings(const QString& iniPath)
    : iniPath_(iniPath), startupDirectory_(QDir::currentPath()) {}

QString AppSettings::defaultPath() {
  return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
         QStringLiteral("/plimorasys.ini");
}

plimora::PrintSettings AppSettings::printSettings() const {
  try {
    // The core's reader knows the keys and their ranges: a value the print settings dialog
    // would not accept never reaches a document.
    return plimora::ReadPrintSettings(plimora::SettingsFile::Load(nativePath(iniPath_)));
  } catch (const plimora::FileError&) {
    return {};  // an unreadable settings file means defaults, as a missing one does
  }
}

void AppSettings::setPrintSettings(const plimora::PrintSettings& print) {
  QSettings ini(iniPath_, QSettings::IniFormat);
  for (const auto& [key, value] : plimora::PrintSettingsEntries(print)) {
    ini.setValue(QStringLiteral("PS/") + QString::fromStdString(key), value);
  }
  syncOrThrow(ini);
}

std::string AppSettings::resultsHost() const {
  try {
    return plimora::ReadResultsHost(plimora::SettingsFile::Load(nativePath(iniPath_)));
  } catch (const plimora::FileError&) {
    // An unreadable file gives an empty host.
    return {};
  }
}

void AppSettings::setResultsHost(const std::string& host) {
  QSettings ini(iniPath_, QSettings::IniFormat);
  ini.setValue(QStringLiteral("DL/resultsHost"), QString::fromStdString(host));
  syncOrThrow(ini);
}

void AppSettings::syncOrThrow(QSettings& ini) const {
  // QSettings holds changes back and reports no error from setValue. Forcing the write here is
  // what makes a failure visible to the caller.
  ini.sync();
  if (ini.status() != QSettings::NoError) {
    throw plimora::FileError(nativePath(iniPath_) + ": 設定ファイルに書き込めません。");
  }
}

QStringList AppSettings::recentFiles() const {
  QSettings ini(iniPath_, QSettings::IniFormat);
  ini.beginGroup(kRecentGroup);
  QStringList files;
  for (int i = 0; i < kMaxRecentFiles; ++i) {
    const QString path = ini.value(recentKey(i)).toString();
    // Blank slots and repeats are skipped, so the positions in the result can differ from the slot
    // numbers in the file until the list is next written.
    if (!path.isEmpty() && !files.contains(path)) files << path;
  }
  return files;
}

void AppSettings::addRecentFile(const QString& path) {
  // The absolute path makes one file count once, however it was named. Removing it before the
  // prepend moves a known file to the front instead of listing it twice.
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
  QSettings ini(iniPath_, QSettings::IniFormat);
  ini.beginGroup(kRecentGroup);
  // Every slot is visited: those past the end of the list are removed, or old entries would come
  // back on the next read. Entries beyond kMaxRecentFiles are dropped, so adding to a full list
  // loses the oldest.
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
