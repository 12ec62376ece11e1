#pragma once
// The workbench's long operations as jobs of the form's job runner. Each job copies its input
// and runs the core function off the GUI thread; the completion callback applies the result on
// the GUI thread. Progress and the stop request are the only shared state.

#include <QObject>
#include <functional>
#include <string>

#include "core/common/error.h"
#include "core/common/worker.h"
#include "core/database/result_download.h"
#include "core/workbench/extraction.h"
#include "core/workbench/generation.h"
#include "core/workbench/judgement.h"
#include "core/workbench/workbench_actions.h"

namespace plimora::gui {

class JobRunner;

class WorkbenchWorkers : public QObject {
  Q_OBJECT

 public:
  /// Going away tells a running job to stop without waiting for it; no callback runs afterwards.
  explicit WorkbenchWorkers(QObject* parent = nullptr);

  bool busy() const;
  /// The "中止" button: a running generation or download stops; the short jobs (extraction,
  /// judgement) run on to their end.
  void requestStop();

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
  /// The running job's percentage, every 100 ms.
  void progressed(int percent);
  /// A job threw instead of handing back its result; its callback does not run.
  void failed(const plimora::Error& error);

 private:
  template <typename Work, typename Result>
  void start(Work work, std::function<void(const Result&)> done, int initialPercent = 0);

  JobRunner* runner_ = nullptr;
  bool stoppable_ = false;  // the running job heeds the "中止" button
};

}  // namespace plimora::gui
