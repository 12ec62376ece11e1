#include "gui/common/job_runner.h"

#include <QThreadPool>
#include <QTimer>

namespace plimora::gui {

QThreadPool& JobRunner::pool() {
  // One thread per job: each window runs at most one, and a job queued behind another window's
  // long job would look as frozen as the window did. Waits for the jobs at exit, as Qt's does.
  static QThreadPool jobs;
  static const bool sized = [] {
    jobs.setMaxThreadCount(64);
    return true;
  }();
  (void)sized;
  return jobs;
}

JobRunner::JobRunner(QObject* owner) : QObject(owner) {
  poll_ = new QTimer(this);
  poll_->setInterval(kProgressPeriodMs);
  connect(poll_, &QTimer::timeout, this, [this] {
    if (state_) emit progressed(state_->progress.Get());
  });
}

JobRunner::~JobRunner() { abandon(); }

void JobRunner::begin(std::shared_ptr<State> state, QFutureWatcherBase* watcher) {
  state_ = std::move(state);
  watcher_ = watcher;
  poll_->start();
  if (!announced_) {
    announced_ = true;
    emit runningChanged(true);
  }
}

bool JobRunner::end(QFutureWatcherBase* watcher) {
  watcher->deleteLater();
  if (watcher != watcher_) return false;
  watcher_ = nullptr;
  poll_->stop();
  return true;
}

void JobRunner::settle() {
  if (running()) return;
  announced_ = false;
  emit runningChanged(false);
}

void JobRunner::requestStop() {
  if (running()) state_->stop.Request();
}

void JobRunner::abandon() {
  if (!running()) return;
  state_->stop.Request();
  // Destroying the watcher unhooks it from the job's future; the job itself runs on.
  watcher_->disconnect(this);
  delete watcher_;
  watcher_ = nullptr;
  announced_ = false;
  poll_->stop();
}

}  // namespace plimora::gui
