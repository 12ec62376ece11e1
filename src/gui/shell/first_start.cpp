#include "gui/shell/first_start.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <exception>

#include "core/backtest/payouts.h"
#include "core/common/csv_reader.h"
#include "core/common/message_format.h"
#include "core/database/draw_csv.h"
#include "core/database/draw_database.h"
#include "core/store/import_extras.h"
#include "gui/common/message_box.h"
#include "gui/common/native_path.h"
#include "gui/shell/shell_texts.h"

namespace plimora::gui {

namespace t = text::shell;

namespace {

/// Imports one shipped CSV into the database of `databaseDir` (through its lock, as every change:
/// another program may start too) and keeps its dates and prizes in the store beside it. Returns
/// nullopt, or why it could not; throws what reading the file throws.
std::optional<std::string> importShipped(const std::string& databaseDir, const QString& file) {
  const std::vector<uint8_t> bytes = ReadCsvFileBytes(nativePath(file));
  const DrawCsv csv = ParseDrawCsv(CsvBytesView(bytes));
  const ImportExtras extras = ExtrasOf(csv, ParsePayoutsIfPresent(CsvBytesView(bytes)));
  DrawImport import;
  const DatabaseCommit commit = CommitDatabaseChange(
      DatabasePath(databaseDir), [&](DrawDatabase& db) -> std::optional<std::string> {
        import = PlanDrawImport(db, csv);
        if (ApplyDrawImport(db, csv, import, {})) return std::nullopt;
        return std::string();  // nothing new (the payouts' draws are in the history)
      });
  if (commit.refusal && !commit.refusal->empty()) return commit.refusal;
  if (import.Blocked({})) return ImportRefusedMessage(import);
  if (extras.empty()) return std::nullopt;
  return SaveExtras(StorePath(databaseDir), extras);
}

}  // namespace

QString shippedHistoryFile(const QString& applicationDir) {
  const QString file =
      QDir(applicationDir)
          .absoluteFilePath(QStringLiteral("../share/plimora/numbers3-history.csv"));
  return QFileInfo(file).isFile() ? QDir::cleanPath(file) : QString();
}

bool offerShippedHistory(QWidget* parent, MessageBoxes& boxes, const QString& databaseDir,
                         const QString& historyFile) {
  const std::string database = DatabasePath(nativePath(databaseDir));
  if (historyFile.isEmpty() || QFileInfo::exists(QString::fromStdString(database))) return false;
  const QString question = QString::fromStdString(
      FillMessage(t::kAskImportShippedHistoryFmt, {historyFile.toStdString()}));
  if (boxes.question(parent, question) != MessageBoxes::Answer::Yes) return false;
  const std::string directory = nativePath(databaseDir);
  const QString payoutsFile =
      QFileInfo(historyFile).dir().filePath(QStringLiteral("numbers3-payouts.csv"));
  for (const QString& file : {historyFile, payoutsFile}) {
    if (file == payoutsFile && !QFileInfo(file).isFile()) break;
    std::optional<std::string> failure;
    try {
      failure = importShipped(directory, file);
    } catch (const std::exception& e) {
      failure = e.what();
    }
    if (failure) {
      boxes.warning(parent, QString::fromStdString(*failure));
      break;
    }
  }
  if (!QFileInfo::exists(QString::fromStdString(database))) return false;
  // Said, so the player knows the history is there and how far it reaches.
  DrawDatabase db;
  try {
    LoadDatabase(db, database);
  } catch (const std::exception&) {
    return true;  // stored all the same; the windows that read it report what is wrong
  }
  if (db.size() > 0) {
    boxes.information(parent, QString::fromUtf8(t::kShippedHistoryImportedFmt)
                                  .arg(QLocale(QLocale::English).toString(qulonglong(db.size())))
                                  .arg(QString::fromStdString(db.drawNumbers.front()))
                                  .arg(QString::fromStdString(db.drawNumbers.back())));
  }
  return true;
}

}  // namespace plimora::gui
