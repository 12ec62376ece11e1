#pragma once
// The application's settings file plimorasys.ini (INI format, per-user config folder): the
// mark-sheet print settings, the results host and the recent-files list. The start-up directory
// is recorded here too: the draw database lives there.

#include <QString>
#include <QStringList>
#include <array>
#include <string>

#include "core/common/settings_file.h"
#include "core/prediction/digit_prediction.h"
#include "core/workbench/document.h"
#include "core/workbench/lottery.h"

class QSettings;

namespace plimora::gui {

/// The choices of the backtest window ("予想の検証"), kept from one opening to the next. The
/// draws to test are not among them: they depend on the database of the day.
struct BacktestChoices {
  bool digits = false;  // the number prediction, else the pattern prediction
  std::array<int, 3> digitCounts{3, 3, 3};
  int patternCount = 20;
  int betType = plimora::BET_BOX;
  plimora::ExclusionOptions exclusions;
  bool windowed = false;  // each analysis over the `window` draws before the target only
  int window = 1000;
  QString payoutsFile;

  bool operator==(const BacktestChoices&) const = default;
};

/// Reads through the core's reader (the ranges of the print settings live there) and writes
/// through QSettings only, so the file has one writer and one layout.
class AppSettings {
 public:
  /// How many recent files the File menu keeps.
  static constexpr int kMaxRecentFiles = 4;

  /// Reads and writes `iniPath`; the start-up directory is the current directory now.
  explicit AppSettings(const QString& iniPath = defaultPath());

  /// <AppConfigLocation>/plimorasys.ini (~/.config/plimora/plimorasys.ini).
  static QString defaultPath();
  QString iniPath() const { return iniPath_; }

  /// Section "PS", keys PTY PPX PPY BKU BKE NKU NKE BIN; a missing, garbled or out-of-range
  /// key takes its default, and so does every key of a file that cannot be read or is too large.
  plimora::PrintSettings printSettings() const;
  /// Writes the eight keys, keeping every other line of the file. Throws plimora::FileError, also
  /// for a file too large to read: it is never written over.
  void setPrintSettings(const plimora::PrintSettings& print);

  /// What the file could not give (too large, unreadable, print settings reset), as one
  /// message, the first time it is asked for; empty afterwards and for a sound file.
  QString takeNotice();

  /// Section "DL", key "resultsHost" (host or host:port); empty when not set.
  std::string resultsHost() const;
  /// Throws plimora::FileError, as setPrintSettings does.
  void setResultsHost(const std::string& host);

  /// Section "Backtest"; a missing or out-of-range key takes its default.
  BacktestChoices backtestChoices() const;
  /// Not written to a file too large to read; a file that cannot be written keeps the old choices
  /// (they are a convenience, not the user's data).
  void setBacktestChoices(const BacktestChoices& choices);

  /// Absolute paths, newest first, at most kMaxRecentFiles; none from a file too large to read,
  /// and none written to it.
  QStringList recentFiles() const;
  /// Puts `path` first (moving it if already listed) and drops the oldest beyond the limit.
  void addRecentFile(const QString& path);
  void removeRecentFile(const QString& path);

  /// The process's current directory when the settings were created (the main window's
  /// start): the draw database Numbers3DB.dat lives there.
  QString startupDirectory() const { return startupDirectory_; }
  void setStartupDirectory(const QString& dir) { startupDirectory_ = dir; }
  /// startupDirectory()/Numbers3DB.dat.
  QString databasePath() const;

 private:
  /// The file through the core's reader; an unreadable file gives the defaults and a notice.
  plimora::SettingsReading read() const;
  /// Throws plimora::FileError (the notice) when the file is too large to be written over.
  void refuseOversizedFile() const;
  void writeRecentFiles(const QStringList& files);
  /// Writes pending changes; throws plimora::FileError when the file cannot be written.
  void syncOrThrow(QSettings& ini) const;

  QString iniPath_;
  QString startupDirectory_;
  bool noticeTaken_ = false;
};

}  // namespace plimora::gui
