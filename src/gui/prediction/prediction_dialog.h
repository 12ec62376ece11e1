#pragma once
// What the three prediction windows share: the pale yellow background, the draw-number edit
// between "第" and "回", the progress group, the start / OK / Cancel buttons, the exclusion
// options, and one job at a time on the window's job runner. While the job runs the window
// cannot be closed by the user; a window destroyed meanwhile lets its job go unawaited.

#include <QDialog>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/common/worker.h"
#include "core/prediction/digit_prediction.h"
#include "core/workbench/lottery.h"
#include "gui/common/job_runner.h"

class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QBoxLayout;

namespace plimora::gui {

class MessageBoxes;

/// The "予想オプション" group: three exclusion check boxes, each with a count per position.
class ExclusionOptionsGroup {
 public:
  /// `itemWording` picks the labels that say "もの" (pattern prediction) instead of "数字".
  ExclusionOptionsGroup(QWidget* parent, bool itemWording);
  QGroupBox* group() const { return group_; }
  /// The options and counts as the controls show them now.
  plimora::ExclusionOptions read() const;
  /// Shows `options` (counts beyond the spins' range are clamped by them).
  void show(const plimora::ExclusionOptions& options);
  /// Adds a row "label [spin] 個 [spin] 個 [spin] 個" to the group's grid (the proposal counts).
  std::array<QSpinBox*, 3> addCountRow(const char* label, int maximum, const char* objectPrefix);

 private:
  QGroupBox* group_ = nullptr;
  QCheckBox* previous_ = nullptr;
  QCheckBox* frequent_ = nullptr;
  QCheckBox* rare_ = nullptr;
  std::array<QSpinBox*, 3> frequentCounts_{};
  std::array<QSpinBox*, 3> rareCounts_{};
  int nextRow_ = 0;
};

class PredictionDialog : public QDialog {
  Q_OBJECT

 public:
  /// The draw number as typed.
  std::string drawNumberText() const;
  bool running() const { return runner_->running(); }

  // ---- test hooks ----
  /// Seeds the ranking's random engine with `seed` instead of the clock for every run.
  void setRandomSeed(uint64_t seed) { seed_ = seed; }

 signals:
  /// A run ended and its result is shown (also after a stop).
  void runFinished();

 public slots:
  void reject() override;

 protected:
  /// `history` is the analysis the predictions read: its draws and statistics, shared read-only.
  PredictionDialog(const char* caption, std::shared_ptr<const plimora::AnalysedHistory> history,
                   const QString& drawNumber, MessageBoxes& boxes, QWidget* parent);

  void closeEvent(QCloseEvent* event) override;

  /// "第 [edit] 回".
  QHBoxLayout* drawNumberRow();
  /// The "進行状況" group with the progress bar and, when given, a picture beside it.
  QGroupBox* progressGroup(QWidget* picture = nullptr);
  /// The line under the result saying what the proposal really buys (showProposal fills it).
  QLabel* proposalLine();
  /// How many distinct bets `patterns` buy under `betType` and their chance beside as many
  /// random ones; nothing for an empty list.
  void showProposal(const plimora::PatternList3& patterns, int32_t betType);
  /// [start] ... [OK] [Cancel]; `extra` stands after the start button.
  QHBoxLayout* buttonRow(const char* startText, const char* okText, QPushButton* extra = nullptr);

  /// Starts `work(progress, stop)` as the window's job with the buttons disabled; `done(result)`
  /// runs on this thread. `work` holds its own inputs (history_ is shared for that), never `this`.
  template <typename Work, typename Done>
  void run(Work work, Done done);
  /// The pattern prediction's "予想停止".
  void requestStop() { runner_->requestStop(); }

  /// A fresh engine for one run: from the clock, or from the test seed.
  plimora::RandomEngine makeRandom() const;
  void warn(const std::string& message);
  void inform(const std::string& message);
  void showError(const plimora::Error& error);

  /// The draws and statistics, shared read-only with the running job.
  const std::shared_ptr<const plimora::AnalysedHistory> history_;
  QPushButton* startButton_ = nullptr;
  QPushButton* okButton_ = nullptr;
  QPushButton* cancelButton_ = nullptr;

 private:
  void setRunning(bool running);

  MessageBoxes& boxes_;
  QLineEdit* drawNumber_ = nullptr;
  QProgressBar* progressBar_ = nullptr;
  QLabel* proposal_ = nullptr;
  JobRunner* runner_ = nullptr;
  std::optional<uint64_t> seed_;
};

template <typename Work, typename Done>
void PredictionDialog::run(Work work, Done done) {
  setRunning(true);
  runner_->start(std::move(work), [this, done = std::move(done)](const auto& result) {
    setRunning(false);
    if (result) {
      done(*result);
    } else {
      showError(result.error());
    }
    emit runFinished();
  });
}

}  // namespace plimora::gui
