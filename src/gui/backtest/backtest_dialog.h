#pragma once
// "予想の検証": replays the number or the pattern prediction over past draws (each target
// predicted from the draws before it only) on a worker, with progress and a stop button, then
// shows the summary beside what chance gives and a chart of the cumulative hits against the
// expected line with its 95 % band. The window may be closed while the job runs: the job keeps
// its own copy of the inputs, is told to stop, and its result goes nowhere.

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/analysis/draw_history.h"
#include "core/backtest/backtest.h"
#include "core/common/error.h"
#include "core/workbench/conditions.h"
#include "gui/common/app_settings.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;

class QChartView;

namespace plimora::gui {

class ExclusionOptionsGroup;
class FileDialogs;
class JobRunner;
class MessageBoxes;

class BacktestDialog : public QDialog {
  Q_OBJECT

 public:
  /// `draws` are the analysed draws, shared read-only.
  BacktestDialog(plimora::DrawHistory draws, MessageBoxes& boxes, FileDialogs& files,
                 QWidget* parent = nullptr);
  ~BacktestDialog() override;

  /// Shows the choices `settings` kept from the last opening, and keeps the choices there
  /// again at every start and when the window closes.
  void rememberChoicesIn(AppSettings& settings);
  /// The choices as the controls show them now.
  BacktestChoices choices() const;

  bool running() const;
  /// The database changed since the window opened: says so, naming the last draw it still uses.
  void markOutOfDate();
  /// The report of the last finished run; none while a run is going.
  const std::optional<plimora::BacktestReport>& report() const { return report_; }

  // ---- test hooks ----
  /// Seeds the run with `seed` instead of the clock.
  void setSeed(uint64_t seed) { seed_ = seed; }
  /// The store whose winner counts the popularity of 「人気の番号を除いた予想も比べる」 reads when
  /// no payouts file is given.
  void setStorePath(std::string path) { storePath_ = std::move(path); }
  /// The conditions last chosen in 条件で絞り込み, which 「条件も同じ回で検証する」 audits over the
  /// run's targets as a strategy; none leaves that choice off.
  void setConditions(std::optional<plimora::Conditions> conditions);

 signals:
  /// A run ended and its result is shown (also after a stop).
  void runFinished();

 public slots:
  void reject() override;

 private:
  QWidget* buildSettings();
  QWidget* buildResults();
  void onStart();
  void onStop();
  void onBrowse();
  void onFinished(const plimora::Expected<plimora::BacktestReport>& outcome);
  void updateKind();
  void showChoices(const BacktestChoices& choices);
  void setRunning(bool running);
  /// Empties the summary, the chart and the report, so nothing of the last run stands beside
  /// the settings of the next.
  void clearResults();
  void showReport(const plimora::BacktestReport& report, uint64_t seed, bool priced);
  void showChart(const plimora::BacktestReport& report);
  /// The request as the controls show it, or nullopt after telling the user why not.
  std::optional<plimora::BacktestRequest> readRequest();

  const plimora::DrawHistory draws_;
  MessageBoxes& boxes_;
  FileDialogs& files_;
  std::optional<uint64_t> seed_;
  AppSettings* settings_ = nullptr;  // where the choices are kept, if anywhere
  JobRunner* runner_ = nullptr;
  /// The seed and whether payouts were given, of the run going (shown with its report).
  uint64_t runSeed_ = 0;
  bool runPriced_ = false;
  std::optional<plimora::BacktestReport> report_;

  QLabel* outOfDate_ = nullptr;
  QRadioButton* digitsKind_ = nullptr;
  QRadioButton* patternsKind_ = nullptr;
  std::array<QSpinBox*, 3> digitCounts_{};
  QSpinBox* patternCount_ = nullptr;
  QComboBox* betType_ = nullptr;
  std::unique_ptr<ExclusionOptionsGroup> exclusions_;
  QSpinBox* firstTarget_ = nullptr;
  QSpinBox* lastTarget_ = nullptr;
  QRadioButton* fromFirst_ = nullptr;
  QRadioButton* windowed_ = nullptr;
  QSpinBox* window_ = nullptr;
  QLineEdit* payouts_ = nullptr;
  QPushButton* browse_ = nullptr;
  QCheckBox* avoidPopular_ = nullptr;
  QCheckBox* auditConditions_ = nullptr;
  std::optional<plimora::Conditions> conditions_;
  QDoubleSpinBox* avoidIndex_ = nullptr;
  std::string storePath_;
  QProgressBar* progressBar_ = nullptr;
  QPushButton* start_ = nullptr;
  QPushButton* stop_ = nullptr;
  QPushButton* close_ = nullptr;
  QTableWidget* summary_ = nullptr;
  QChartView* chart_ = nullptr;
};

}  // namespace plimora::gui
