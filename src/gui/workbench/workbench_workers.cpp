#include "gui/workbench/workbench_workers.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

namespace plimora::gui {

WorkbenchWorkers::WorkbenchWorkers(QObject* parent) : QObject(parent) {}

WorkbenchWorkers::~WorkbenchWorkers() {
  stop_.Request();
  cancel_.Request();
  for (QFutureWatcherBase* watcher : running_) {
    watcher->disconnect(this);
    watcher->waitForFinished();
  }
}

template <typename Result>
void WorkbenchWorkers::start(std::function<Result()> work,
                             std::function<void(const Result&)> done) {
  auto* watcher = new QFutureWatcher<Result>(this);
  connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, done] {
    // The callback may start the next job (a judgement after a download): leave this one in
    // the running list until then so busy() does not flicker.
    done(watcher->result());
    running_.removeOne(watcher);
    watcher->deleteLater();
    if (running_.isEmpty()) emit busyChanged(false);
  });
  const bool wasIdle = running_.isEmpty();
  running_.append(watcher);
  watcher->setFuture(QtConcurrent::run([gate = gate_, work = std::move(work)] {
    if (gate) gate();
    return work();
  }));
  if (wasIdle) emit busyChanged(true);
}

void WorkbenchWorkers::runGeneration(plimora::GenerationInput input, uint64_t seed,
                                     std::function<void(const plimora::GenerationResult&)> done) {
  stop_.Reset();
  start<plimora::GenerationResult>(
      [this, input, seed] {
        plimora::RandomEngine random(seed);
        return plimora::GeneratePatterns(input, random, progress_, stop_);
      },
      std::move(done));
}

void WorkbenchWorkers::runExtraction(plimora::ExtractionInput input, uint64_t seed,
                                     std::function<void(const plimora::PatternList3&)> done) {
  start<plimora::PatternList3>(
      [this, input = std::move(input), seed] {
        plimora::RandomEngine random(seed);
        return plimora::ExtractPatterns(input, random, progress_);
      },
      std::move(done));
}

void WorkbenchWorkers::runJudgement(plimora::JudgementInput input,
                                    std::function<void(const plimora::JudgementResult&)> done) {
  start<plimora::JudgementResult>(
      [input = std::move(input)] { return plimora::JudgePatterns(input); }, std::move(done));
}

void WorkbenchWorkers::runDownload(std::string drawNumber, plimora::DownloadSettings settings,
                                   plimora::LocalDate today,
                                   std::function<void(const plimora::ResultRequest&)> done) {
  cancel_.Reset();
  start<plimora::ResultRequest>(
      [this, drawNumber = std::move(drawNumber), settings = std::move(settings), today] {
        return plimora::DownloadDrawResult(plimora::DownloadVariant::Workbench, drawNumber,
                                           settings, today, cancel_);
      },
      std::move(done));
}

void WorkbenchWorkers::runDownloadJudge(
    plimora::DownloadJudgeJob job, plimora::DownloadSettings settings, plimora::LocalDate today,
    std::function<void(const plimora::DownloadJudgeOutcome<plimora::ResultRequest>&)> done) {
  cancel_.Reset();
  start<plimora::DownloadJudgeOutcome<plimora::ResultRequest>>(
      [this, job = std::move(job), settings = std::move(settings), today] {
        return plimora::DownloadAndJudge(job, [&](const std::string& drawNumber) {
          return plimora::DownloadDrawResult(plimora::DownloadVariant::Workbench, drawNumber,
                                             settings, today, cancel_);
        });
      },
      std::move(done));
}

}  // namespace plimora::gui
