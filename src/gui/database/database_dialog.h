#pragma once
// The modal dialog "データベースの管理": the list of past draws with add, change, a single
// download (DL) and the automatic update that fetches every missing recent draw.

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/common/worker.h"
#include "core/database/auto_update.h"
#include "core/database/draw_database.h"
#include "core/database/result_download.h"
#include "core/store/downloaded_results.h"
#include "gui/common/file_dialogs.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace plimora::gui {

class MessageBoxes;
class DrawListModel;
class DrawCsvActions;
class JobRunner;

class DatabaseDialog : public QDialog {
  Q_OBJECT
 public:
  /// Loads Numbers3DB.dat from `databaseDir`; `drawNumber` and `winningNumber` are the
  /// workbench's fields (an empty draw number is replaced by the next draw number).
  DatabaseDialog(MessageBoxes& boxes, const QString& databaseDir, const QString& drawNumber,
                 const QString& winningNumber, const std::string& resultsHost,
                 QWidget* parent = nullptr);
  ~DatabaseDialog() override;

  /// True once the database was changed (by hand or by the automatic update).
  bool databaseChanged() const { return databaseChanged_; }
  /// Dates or prizes went into the store beside the database (CSV取込 of a dated or payouts file,
  /// a download's page).
  bool storeChanged() const { return storeChanged_; }
  /// Replaces the clock that gives "today" to the month walk of the downloads.
  void setClock(std::function<plimora::LocalDate()> today);

  /// True while a download (single or a step of the automatic update) runs.
  bool downloadRunning() const;
  /// Replaces the file dialogs of the CSV import and export.
  void setFileDialogs(FileDialogs& dialogs);
  /// True while the CSV import reads its file.
  bool csvImportRunning() const;
  /// Replaces how the 「賞金…」 dialog is run (exec() by default), for tests to fill it in.
  void setDialogRunner(std::function<int(QDialog&)> run);

  void done(int result) override;

 private:
  void buildWidgets();
  void loadFromFile();
  void fillDrawList();
  bool save();
  /// The pending changes applied to `db` (the file as it is now); the refusals they met.
  std::vector<std::string> replayPending(DrawDatabase& db) const;
  /// Applies and saves `change`, then selects the row of `draw` and `winning`.
  void commitChange(DatabaseChange change, const std::string& draw, const std::string& winning);
  void onSelectionChanged();
  void onAdd();
  void onChange();
  void onDelete();
  void onDownload();
  void onAutoUpdate();
  /// 「賞金…」: types the selected draw's prizes and date into the store.
  void onPrizes();
  void setCommandsEnabled(bool enabled);
  void startDownload(const std::string& drawNumber, bool autoUpdate);
  void onDownloadFinished(const ResultRequest& result);
  /// The "中止" button: the running download (or update) ends at once, keeping what it found.
  void onStopDownload();
  /// Shows the draw being fetched and the month page being searched.
  void showProgress();
  /// Ends the progress display with `text` (empty: nothing).
  void endProgress(const QString& text);
  /// Lists the draws, saves when `saveNow` (a failed save shows its own message instead of
  /// `message`), shows `message` as a warning or an information and enables the commands.
  void endAutoUpdate(const QString& message, bool warning, bool saveNow);
  /// Lets a running download go (it is told to stop) and drops its result.
  void abandonDownload();
  // Turns the draws the automatic update found since its last save into one pending change.
  void queueChainDraws();
  /// Keeps in the store the prizes and dates of the downloaded draws that `saved` (the file as
  /// saved) now holds; a downloaded draw not added yet waits for 追加.
  void keepDownloads(const DrawDatabase& saved);
  int firstSelectedRow() const;
  void onCsvImportConfirmed();

  MessageBoxes& boxes_;
  QtFileDialogs defaultFileDialogs_;
  QString databaseDir_;
  DrawDatabase database_;
  // The file's draws as last read or saved, before the pending changes.
  DrawDatabase saved_;
  std::string databasePath_;
  std::string resultsHost_;
  std::function<plimora::LocalDate()> today_;
  bool databaseChanged_ = false;
  bool storeChanged_ = false;
  // Changes made here that have not reached the file yet. Each is applied again to the file as
  // it is when saving, so draws another program saved meanwhile are kept.
  std::vector<DatabaseChange> pending_;
  // Why the file could not be read, else empty. Such a file may still hold the user's draws, so
  // the dialog never writes over it.
  std::string loadError_;
  int selectedIndex_ = -1;

  // The automatic update under way: it compares with the rows as they were when it began.
  std::optional<AutoUpdateChain> chain_;
  // What the pages said of the draws downloaded here (DL and 自動更新), until the draws are in
  // the file.
  std::vector<DownloadedDraw> downloaded_;

  JobRunner* download_ = nullptr;
  // The month page the running download searches, shared with it.
  std::shared_ptr<SearchProgress> searchProgress_;
  std::string downloadingDraw_;  // the draw the running download asks for
  LocalDate downloadToday_;      // the date its month walk starts from

  DrawListModel* model_ = nullptr;
  QTableView* list_ = nullptr;
  QLineEdit* drawNumberEdit_ = nullptr;
  QLineEdit* winningNumberEdit_ = nullptr;
  QPushButton* addButton_ = nullptr;
  QPushButton* changeButton_ = nullptr;
  QPushButton* deleteButton_ = nullptr;
  QPushButton* downloadButton_ = nullptr;
  QPushButton* autoUpdateButton_ = nullptr;
  QPushButton* closeButton_ = nullptr;
  QPushButton* csvImportButton_ = nullptr;
  QPushButton* csvExportButton_ = nullptr;
  QPushButton* stopButton_ = nullptr;
  QPushButton* prizesButton_ = nullptr;
  std::function<int(QDialog&)> runDialog_;
  QLabel* progressLabel_ = nullptr;
  DrawCsvActions* csv_ = nullptr;
};

}  // namespace plimora::gui
