#include "gui/shell/first_start.h"

#include <QDir>
#include <QFileInfo>
#include <exception>

#include "core/common/message_format.h"
#include "core/database/draw_csv.h"
#include "core/database/draw_database.h"
#include "gui/common/message_box.h"
#include "gui/common/native_path.h"
#include "gui/shell/shell_texts.h"

namespace plimora::gui {

namespace t = text::shell;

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
  try {
    // Through the lock, as every change of the database: another program may start it too.
    const DatabaseCommit commit =
        CommitDatabaseChange(database, [&](DrawDatabase& db) -> std::optional<std::string> {
          const DrawImport import = ImportDrawsCsvFile(db, nativePath(historyFile));
          if (import.applied) return std::nullopt;
          return ImportRefusedMessage(import);
        });
    if (commit.refusal) {
      boxes.warning(parent, QString::fromStdString(*commit.refusal));
      return false;
    }
  } catch (const std::exception& e) {
    boxes.warning(parent, QString::fromStdString(e.what()));
    return false;
  }
  return true;
}

}  // namespace plimora::gui
