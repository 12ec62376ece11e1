#pragma once
// The database dialog's "CSV取込…" and "CSV出力…": choosing the file, reading it on a worker
// with a progress window, showing what the import will do and asking before anything changes.
// The dialog keeps the database; it takes a confirmed import and applies it.

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>
#include <string>

#include "core/common/worker.h"
#include "core/database/draw_csv.h"
#include "core/store/import_extras.h"

class QProgressDialog;
class QWidget;

namespace plimora::gui {

class FileDialogs;
class JobRunner;
class MessageBoxes;

class DrawCsvActions : public QObject {
  Q_OBJECT
 public:
  DrawCsvActions(QWidget* window, MessageBoxes& boxes, FileDialogs* fileDialogs);
  ~DrawCsvActions() override;

  void setFileDialogs(FileDialogs* fileDialogs) { fileDialogs_ = fileDialogs; }

  /// Asks for a CSV file and reads it on a worker; compares it with `current` (a copy is taken)
  /// and asks the user. Emits importConfirmed() when the user agreed.
  void startImport(const DrawDatabase& current, const QString& directory);
  /// A file the user agreed to import, with the answers given.
  struct ConfirmedImport {
    DrawCsv csv;
    ImportOptions options;
    /// The dates and prizes the file holds, for the store beside the database.
    ImportExtras extras;
    /// Applies it to `db`, planned again, so a database reloaded in the meantime gets the
    /// same rows. Returns whether `db` changed.
    bool applyTo(DrawDatabase& db) const;
  };
  /// The import confirmed last, handed over once after importConfirmed().
  std::shared_ptr<const ConfirmedImport> takeConfirmed() { return std::move(confirmed_); }
  /// Asks for a file name and writes `db` to it; reports the outcome in a message box.
  void exportDatabase(const DrawDatabase& db, const QString& directory);

  /// True while a file is read.
  bool running() const;
  /// Stops a running read without waiting for it and drops its result (no busyChanged: the
  /// caller is closing).
  void abandon();

 signals:
  /// A read started (true) or ended (false): the dialog disables its commands meanwhile.
  void busyChanged(bool busy);
  /// The user confirmed the import; the dialog takes it, applies it and saves.
  void importConfirmed();

 private:
  struct ReadResult {
    DrawCsv csv;
    DrawImport plan;
    ImportExtras extras;
    std::string error;  // the file was refused or unreadable
  };

  void onReadFinished(ReadResult result);
  void closeProgress();
  /// The user's answers, or none when the import was declined.
  std::optional<ImportOptions> confirm(const DrawImport& plan, const ImportExtras& extras);

  QWidget* window_;
  MessageBoxes& boxes_;
  FileDialogs* fileDialogs_;
  JobRunner* runner_ = nullptr;
  QPointer<QProgressDialog> progressDialog_;

  std::shared_ptr<const ConfirmedImport> confirmed_;
};

}  // namespace plimora::gui
