#pragma once
// Runs the workbench's long operations off the GUI thread. Each job copies its input, runs the
// core function with QtConcurrent and hands the result back on the GUI thread, where the
// completion callback applies it. Progress and the stop request are the only shared state.

#include <QList>
#include <QObject>
#include <functional>
#include <string>

#include "core/common/worker.h"
#include "core/database/result_download.h"
#include "core/workbench/extraction.h"
#include "core/workbench/generation.h"
#include "core/workbench/judgement.h"
#include "core/workbench/workbench_actions.h"

class QFutureWatcherBase;

namespace plimora::gui {

class WorkbenchWorkers : public QObject {
  Q_OBJECT

 public:
  explicit WorkbenchWorkers(QObject* parent = nullptr);
  /// Requests every running job to stop and waits for it; no callback runs afterwards.
  ~WorkbenchWorkers() override;

  bool busy() const { return !running_.isEmpty(); }
  /// The percentage the running job reports.
  int progress() const { return progress_.Get(); }
  void setProgress(int percent) { progress_.Set(percent); }
  /// The generation's stop button.
  void requestStop() { stop_.Request(); }
  /// Runs on the worker thread before each job (test hook).
  void setGate(std::function<void()> gate) { gate_ = std::move(gate); }

  void runGeneration(plimora::GenerationInput input, uint64_t seed,
                     std::function<void(const plimora::GenerationResult&)> done);
  void runExtraction(plimora::ExtractionInput input, uint64_t seed,
                     std::function<void(const plimora::PatternList3&)> done);
  void runJudgement(plimora::JudgementInput input,
                    std::function<void(const plimora::JudgementResult&)> done);
  void runDownload(std::string drawNumber, plimora::DownloadSettings settings,
                   plimora::LocalDate today,
                   std::function<void(const plimora::ResultRequest&)> done);
  /// "結果判定" without a winning number: the download and the judgement as one job.
  void runDownloadJudge(
      plimora::DownloadJudgeJob job, plimora::DownloadSettings settings, plimora::LocalDate today,
      std::function<void(const plimora::DownloadJudgeOutcome<plimora::ResultRequest>&)> done);

 signals:
  /// The first job started (true) or the last one ended (false).
  void busyChanged(bool busy);

 private:
  template <typename Result>
  void start(std::function<Result()> work, std::function<void(const Result&)> done);

  plimora::Progress progress_;
  plimora::StopFlag stop_;    // generation only: the "中止" button
  plimora::StopFlag cancel_;  // download only: set when the form goes away
  std::function<void()> gate_;
  QList<QFutureWatcherBase*> running_;
};

}  // namespace plimora::gui
