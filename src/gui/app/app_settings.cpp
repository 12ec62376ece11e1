#include "gui/app/app_settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace plimora::gui {

namespace {

constexpr char kPrintGroup[] = "PS";
constexpr char kDownloadGroup[] = "DL";
constexpr char kResultsHostKey[] = "resultsHost";
constexpr char kRecentGroup[] = "RecentFiles";
constexpr char kDatabaseFileName[] = "Numbers3DB.dat";

// One row per print setting: its key and where it lives in PrintSettings.
struct PrintKey {
  const char* key;
  int32_t plimora::PrintSettings::*field;
};
constexpr PrintKey kPrintKeys[] = {
    {"PTY", &plimora::PrintSettings::PTY}, {"PPX", &plimora::PrintSettings::PPX},
    {"PPY", &plimora::PrintSettings::PPY}, {"BKU", &plimora::PrintSettings::BKU},
    {"BKE", &plimora::PrintSettings::BKE}, {"NKU", &plimora::PrintSettings::NKU},
    {"NKE", &plimora::PrintSettings::NKE}, {"BIN", &plimora::PrintSettings::BIN},
};

QString RecentKey(int index) { return QStringLiteral("File%1").arg(index + 1); }

}  // namespace

AppSettings::AppSettings(const QString& iniPath)
    : iniPath_(iniPath), startupDirectory_(QDir::currentPath()) {}

QString AppSettings::DefaultPath() {
  return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
         QStringLiteral("/plimorasys.ini");
}

plimora::PrintSettings AppSettings::printSettings() const {
  QSettings ini(iniPath_, QSettings::IniFormat);
  ini.beginGroup(kPrintGroup);
  plimora::PrintSettings print;
  for (const auto& [key, field] : kPrintKeys) {
    bool ok = false;
    const int value = ini.value(key).toInt(&ok);
    // A missing or non-numeric entry keeps the default rather than becoming 0.
    if (ok) print.*field = value;
  }
  return print;
}

void AppSettings::setPrintSettings(const plimora::PrintSettings& print) {
  QSettings ini(iniPath_, QSettings::IniFormat);
  ini.beginGroup(kPrintGroup);
  for (const auto& [key, field] : kPrintKeys) ini.setValue(key, print.*field);
}

std::string AppSettings::resultsHost() const {
  QSettings ini(iniPath_, QSettings::IniFormat);
  ini.beginGroup(kDownloadGroup);
  return ini.value(kResultsHostKey).toString().trimmed().toStdString();
}

void AppSettings::setResultsHost(const std::string& host) {
  QSettings ini(iniPath_, QSettings::IniFormat);
  ini.beginGroup(kDownloadGroup);
  ini.setValue(kResultsHostKey, QString::fromStdString(host));
}

QStringList AppSettings::recentFiles() const {
  QSettings ini(iniPath_, QSettings::IniFormat);
  ini.beginGroup(kRecentGroup);
  QStringList files;
  for (int i = 0; i < kMaxRecentFiles; ++i) {
    const QString path = ini.value(RecentKey(i)).toString();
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
  QSettings ini(iniPath_, QSettings::IniFormat);
  ini.beginGroup(kRecentGroup);
  for (int i = 0; i < kMaxRecentFiles; ++i) {
    if (i < files.size()) {
      ini.setValue(RecentKey(i), files[i]);
    } else {
      ini.remove(RecentKey(i));
    }
  }
}

QString AppSettings::databasePath() const {
  return QDir(startupDirectory_).filePath(kDatabaseFileName);
}

}  // namespace plimora::gui
