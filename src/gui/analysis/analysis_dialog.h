#pragma once
// The modeless window "データ分析": loads the draw database, runs the digit analysis from a
// chosen start draw on the window's job runner, shows the statistics in four lists and the draws
// in a fifth, sorts the hundreds list by a clicked column, opens the frequency table and writes
// the two exports. Each analysis goes to the application's AnalysisSession, which keeps it for
// the predictions and the backtest; closing the window hands over whether it is complete.

#include <QDialog>
#include <functional>
#include <memory>

#include "core/analysis/analysed_history.h"
#include "core/analysis/analysis_export.h"
#include "core/analysis/draw_history.h"
#include "core/common/error.h"
#include "core/common/worker.h"

class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableView;

namespace plimora::gui {

class AnalysisChartsDialog;
class AnalysisSession;
class DrawsModel;
class FileDialogs;
class FrequencyTableDialog;
class JobRunner;
class ListRowsModel;
class MessageBoxes;

class AnalysisDialog : public QDialog {
  Q_OBJECT
 public:
  /// Analyses go to `session`, which outlives the window.
  AnalysisDialog(AnalysisSession& session, MessageBoxes& boxes, FileDialogs& dialogs,
                 QWidget* parent = nullptr);
  ~AnalysisDialog() override;

  /// Opens the window on the database of `databaseDir`, showing the session's analysis when it
  /// is available. An open window is only raised.
  void openWindow(const QString& databaseDir);

  /// The draws as read when the window last opened (what the lists and the frequency table
  /// show, and what the next analysis reads).
  const DrawHistory& draws() const { return draws_; }
  /// Complete statistics are held.
  bool analysisDone() const { return analysisDone_; }
  /// The analysis runs; the window cannot be closed meanwhile.
  bool running() const;
  /// The texts the four result lists show (hundreds, tens, ones, mini).
  const AnalysisLists& shownLists() const { return shown_; }
  FrequencyTableDialog* frequencyTable() const { return frequency_; }
  /// The charts window, once "グラフ" has opened it.
  AnalysisChartsDialog* chartsWindow() const { return charts_; }


  /// Escape, Enter, the close box and "終了" all end here; refused while the worker runs.
  void reject() override;

 signals:
  /// The window closed, having handed `analysisDone` to the session.
  void closed(bool analysisDone);
  /// An analysis finished and its results are shown.
  void analysisFinished();

 private:
  void buildWidgets();
  void loadDatabase(const QString& databaseDir);
  void showLists();
  void fitColumns();
  void updateSpinRange();
  void onAnalyse();
  void onAnalysisFinished(plimora::Expected<AnalysedHistory> analysed);
  void onHundredsHeaderClicked(int column);
  void onFrequencyTable();
  void onCharts();
  void exportFile(const std::string& utf8, const char* filter);

  AnalysisSession& session_;
  MessageBoxes& boxes_;
  FileDialogs& dialogs_;
  DrawHistory draws_;
  AnalysisLists shown_;
  bool analysisDone_ = false;
  int startDrawNumber_ = 1;
  // One direction for every column click, alternating from ascending, kept for the whole run.
  bool sortDescending_ = false;

  JobRunner* runner_ = nullptr;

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
