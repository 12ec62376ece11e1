#pragma once
// Runs a window's long job off the GUI thread, one at a time: the job is any callable
// `Result(Progress&, StopFlag&)` holding its own copy of the inputs; its progress is read every
// 100 ms and handed out as a signal, and its result comes back on the GUI thread.
//
// The job's progress, stop flag and result live in a state the job shares with the runner, not
// in the window. So a window never waits for its job: closing it (or destroying the runner, a
// child of the window) requests the stop and lets go; a job that cannot stop runs on to its end,
// touches only that shared state, and its result goes nowhere.

#include <QFutureWatcher>
#include <QObject>
#include <QtConcurrent/QtConcurrentRun>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "core/common/error.h"
#include "core/common/worker.h"

class QThreadPool;
class QTimer;

namespace plimora::gui {

class JobRunner : public QObject {
  Q_OBJECT

 public:
  /// How often the running job's progress is read.
  static constexpr int kProgressPeriodMs = 100;

  /// The threads every runner's jobs run on. Not Qt's global pool: Qt draws some images with
  /// that pool and waits for it on the GUI thread, so long jobs there would freeze the windows.
  static QThreadPool& pool();

  /// The runner lives and dies with `owner`: no result reaches an owner that is gone.
  explicit JobRunner(QObject* owner);
  /// Requests the running job to stop and lets it go, without waiting for it.
  ~JobRunner() override;

  /// Starts `work(progress, stop)` on pool(); `done(result)` runs on the GUI thread
  /// once it returns, unless the runner was destroyed or abandon() was called first. The result
  /// is a plimora::Expected: a job that threw hands over the error (a Failure's own, anything
  /// else as ErrorKind::Internal) instead of its value. The job starts at `initialPercent`. One
  /// job at a time: the caller checks running() first. `done` may start the next job.
  template <typename Work, typename Done>
  void start(Work work, Done done, int initialPercent = 0);

  /// A job was started and its result has not been handed over yet.
  bool running() const { return watcher_ != nullptr; }
  /// The progress of the running job, or of the last one once it ended.
  int progress() const { return state_ ? state_->progress.Get() : 0; }
  /// Asks the running job to stop; it ends when it next looks at its stop flag.
  void requestStop();
  /// The stop of the running (or last) job was requested.
  bool stopRequested() const { return state_ && state_->stop.Requested(); }
  /// Requests the running job to stop and forgets it: its result is dropped and
  /// runningChanged() is not emitted (the owner is closing).
  void abandon();

  /// What runs on the worker thread before a job (see job_gate.h: tests only).
  using Gate = std::function<void(const plimora::StopFlag&)>;

 signals:
  /// The running job's progress, every 100 ms.
  void progressed(int percent);
  /// A job started (true), or one ended and no other was started in its place (false).
  void runningChanged(bool running);

 private:
  /// What the job shares with the runner; it outlives both the runner and the job.
  struct State {
    plimora::Progress progress;
    plimora::StopFlag stop;
  };
  template <typename Result>
  struct StateWith : State {
    std::optional<plimora::Expected<Result>> result;
  };

  /// Makes `watcher` the running job and starts the progress poll.
  void begin(std::shared_ptr<State> state, QFutureWatcherBase* watcher);
  /// Forgets the ended job; true when it is still the one running (not abandoned).
  bool end(QFutureWatcherBase* watcher);
  /// After `done`: runningChanged(false) unless `done` started another job.
  void settle();
  /// The gate a test set for this runner's owner or one of its parents, if any.
  Gate gate() const;

  std::shared_ptr<State> state_;
  QFutureWatcherBase* watcher_ = nullptr;
  QTimer* poll_ = nullptr;
  // runningChanged(true) was emitted and its (false) not yet: a job started from `done` keeps
  // the runner running without a second announcement.
  bool announced_ = false;
};

template <typename Work, typename Done>
void JobRunner::start(Work work, Done done, int initialPercent) {
  using Result = std::invoke_result_t<Work&, plimora::Progress&, plimora::StopFlag&>;
  auto state = std::make_shared<StateWith<Result>>();
  state->progress.Set(initialPercent);
  auto* watcher = new QFutureWatcher<void>(this);
  begin(state, watcher);
  connect(watcher, &QFutureWatcherBase::finished, this,
          [this, watcher, state, done = std::move(done)]() mutable {
            if (!end(watcher)) return;
            done(std::move(*state->result));
            settle();
          });
  // The job holds the shared state and its own inputs, never the runner or the window.
  watcher->setFuture(
      QtConcurrent::run(&pool(), [state, gate = gate(), work = std::move(work)]() mutable {
        // Nothing may leave a job: a throw would reach Qt's event loop, which cannot take it.
        try {
          if (gate) gate(state->stop);
          state->result.emplace(work(state->progress, state->stop));
        } catch (const std::exception& e) {
          state->result.emplace(plimora::ErrorOf(e));
        } catch (...) {
          state->result.emplace(plimora::Error{plimora::ErrorKind::Internal, "unknown exception"});
        }
      }));
}

}  // namespace plimora::gui
