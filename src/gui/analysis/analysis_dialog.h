#pragma once
// The modeless window "データ分析": loads the draw database, runs the digit analysis from a
// chosen start draw on a worker, shows the statistics in four lists and the draws in a fifth,
// sorts the hundreds list by a clicked column, opens the frequency table and writes the two
// exports. One object lives for the whole run, so the last analysis (the draws it read and its
// statistics) stays in it after the window closes.

#include <QDialog>
#include <QFutureWatcher>
#include <QTimer>
#include <memory>

#include "core/analysis/analysed_history.h"
#include "core/analysis/analysis_export.h"
#include "core/common/worker.h"
#include "core/database/draw_database.h"

class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableView;

namespace plimora::gui {

class AnalysisChartsDialog;
class DrawsModel;
class FileDialogs;
class FrequencyTableDialog;
class ListRowsModel;
class MessageBoxes;

class AnalysisDialog : public QDialog {
  Q_OBJECT
 public:
  AnalysisDialog(MessageBoxes& boxes, FileDialogs& dialogs, QWidget* parent = nullptr);
  ~AnalysisDialog() override;

  /// Opens the window on the database of `databaseDir`, with `analysisAvailable` as the flag
  /// that complete statistics are held. An open window is only raised.
  void openWindow(const QString& databaseDir, bool analysisAvailable);

  /// The draws as loaded when the window last opened (what the lists and the frequency table
  /// show).
  const DrawDatabase& database() const { return database_; }
  /// The last analysis (what the predictions and the backtest read), nullptr before the first.
  /// Starting an analysis replaces it with the draws and zeroed statistics until it ends.
  std::shared_ptr<const AnalysedHistory> analysis() const { return analysis_; }
  /// Complete statistics are held.
  bool analysisDone() const { return analysisDone_; }
  /// The analysis worker runs; the window cannot be closed meanwhile.
  bool running() const { return watcher_.isRunning(); }
  /// The texts the four result lists show (hundreds, tens, ones, mini).
  const AnalysisLists& shownLists() const { return shown_; }
  FrequencyTableDialog* frequencyTable() const { return frequency_; }
  /// The charts window, once "グラフ" has opened it.
  AnalysisChartsDialog* chartsWindow() const { return charts_; }

  /// Escape, Enter, the close box and "終了" all end here; refused while the worker runs.
  void reject() override;

 signals:
  /// The window closed; the view takes `analysisDone` as its analysisAvailable.
  void closed(bool analysisDone);
  /// An analysis finished and its results are shown.
  void analysisFinished();

 private:
  void buildWidgets();
  void loadDatabase(const QString& databaseDir);
  void showLists();
  void updateSpinRange();
  void onAnalyse();
  void onAnalysisFinished();
  void onHundredsHeaderClicked(int column);
  void onFrequencyTable();
  void onCharts();
  void exportFile(const std::string& utf8, const char* filter);

  MessageBoxes& boxes_;
  FileDialogs& dialogs_;
  DrawDatabase database_;
  std::shared_ptr<const AnalysedHistory> analysis_;
  AnalysisLists shown_;
  bool analysisDone_ = false;
  int startDrawNumber_ = 1;
  // One direction for every column click, alternating from ascending, kept for the whole run.
  bool sortDescending_ = false;

  Progress progress_;
  StopFlag stop_;
  QFutureWatcher<AnalysedHistory> watcher_;
  QTimer progressTimer_;

  QTableView* lists_[4] = {};
  ListRowsModel* listModels_[4] = {};
  QTableView* drawsView_ = nullptr;
  DrawsModel* drawsModel_ = nullptr;
  QSpinBox* startDrawSpin_ = nullptr;
  QPushButton* frequencyButton_ = nullptr;
  QPushButton* analyseButton_ = nullptr;
  QPushButton* textButton_ = nullptr;
  QPushButton* csvButton_ = nullptr;
  QPushButton* graphButton_ = nullptr;
  QPushButton* closeButton_ = nullptr;
  QProgressBar* progressBar_ = nullptr;
  FrequencyTableDialog* frequency_ = nullptr;
  AnalysisChartsDialog* charts_ = nullptr;
};

}  // namespace plimora::gui
