/*
 * Runs the workbench's generation, extraction, judgement and downloads as background jobs on one
 * JobRunner. Each run method moves its input into a lambda and hands it to the shared start(),
 * which passes the outcome either to the caller's callback or to failed(). The stoppable_ flag
 * records whether the current job reacts to a stop request: generation and the two downloads set
 * it, and start() clears it when a job ends.
 */
#include "gui/workbench/workbench_workers.h"

#include "gui/common/job_runner.h"

namespace plimora::gui {
namespace {

// Where the progress bar stands when a job starts, before the job reports.
constexpr int kGenerationStartPercent = 5;
constexpr int kExtractionStartPercent = 20;

}  // namespace

WorkbenchWorkers::WorkbenchWorkers(QObject* parent) : QObject(parent) {
  // Parented to this object, so Qt deletes the runner along with it.
  runner_ = new JobRunner(this);
  connect(runner_, &JobRunner::runningChanged, this, &WorkbenchWorkers::busyChanged);
  connect(runner_, &JobRunner::progressed, this, &WorkbenchWorkers::progressed);
}

bool WorkbenchWorkers::busy() const { return runner_->running(); }

void WorkbenchWorkers::requestStop() {
  // Without the flag the request is dropped here, so the runner never hears of it.
  if (stoppable_) runner_->requestStop();
}

// Result is deduced from the std::function argument, so callers must pass one and not a bare
// lambda. The definition can stay in this source file because the template is private and
// instantiated only here.
template <typename Work, typename Result>
void WorkbenchWorkers::start(Work work, std::function<void(const Result&)> done,
                             int initialPercent) {
  runner_->start(
      std::move(work),
      [this, done = std::move(done)](const plimora::Expected<Result>& result) {
        // Cleared before done runs: if done starts another stoppable job, clearing afterwards
        // would wipe that job's flag.
        stoppable_ = false;
        if (result) {
          done(*result);
        } else {
          emit failed(result.error());
        }
      },
      initialPercent);
}

void WorkbenchWorkers::runGeneration(plimora::GenerationInput input, uint64_t seed,
                                     std::function<void(const plimora::GenerationResult&)> done) {
  start(
      [input = std::move(input), seed](plimora::Progress& progress, plimora::StopFlag& stop) {
        // The engine is built inside the job from the seed, so no generator state is shared
        // between threads.
        plimora::RandomEngine random(seed);
        return plimora::GeneratePatterns(input, random, progress, stop);
      },
      std::move(done), kGenerationStartPercent);
  stoppable_ = true;
}

void WorkbenchWorkers::runExtraction(plimora::ExtractionInput input, uint64_t seed,
                                     std::function<void(const plimora::PatternList3&)> done) {
  // The stop flag is left unnamed because ExtractPatterns takes none; stoppable_ therefore stays
  // false.
  start(
      [input = std::move(input), seed](plimora::Progress& progress, plimora::StopFlag&) {
        plimora::RandomEngine random(seed);
        return plimora::ExtractPatterns(input, random, progress);
      },
      std::move(done), kExtractionStartPercent);
}

void WorkbenchWorkers::runJudgement(plimora::JudgementInput input,
                                    std::function<void(const plimora::JudgementResult&)> done) {
  start([input = std::move(input)](plimora::Progress&,
                                   plimora::StopFlag&) { return plimora::JudgePatterns(input); },
        std::move(done));
}

void WorkbenchWorkers::runDownload(std::string drawNumber, plimora::DownloadSettings settings,
                                   plimora::LocalDate today,
                                   std::function<void(const plimora::ResultRequest&)> done) {
  start(
      [drawNumber = std::move(drawNumber), settings = std::move(settings), today](
          plimora::Progress&, plimora::StopFlag& cancel) {
        return plimora::DownloadDrawResult(plimora::DownloadVariant::Workbench, drawNumber,
                                           settings, today, cancel);
      },
      std::move(done));
  stoppable_ = true;
}

void WorkbenchWorkers::runDownloadJudge(
    plimora::DownloadJudgeJob job, plimora::DownloadSettings settings, plimora::LocalDate today,
    std::function<void(const plimora::DownloadJudgeOutcome<plimora::ResultRequest>&)> done) {
  start(
      [job = std::move(job), settings = std::move(settings), today](plimora::Progress&,
                                                                    plimora::StopFlag& cancel) {
        // The lookup borrows settings, today and cancel from the enclosing job by reference, so it
        // must not outlive this call.
        return plimora::DownloadAndJudge(job, [&](const std::string& drawNumber) {
          return plimora::DownloadDrawResult(plimora::DownloadVariant::Workbench, drawNumber,
                                             settings, today, cancel);
        });
      },
      std::move(done));
  stoppable_ = true;
}

}  // namespace plimora::gui
