#include "gui/common/job_runner.h"

#include <QPointer>
#include <QThreadPool>
#include <QTimer>
#include <vector>

#include "gui/common/job_gate.h"

namespace plimora::gui {
namespace {

struct ScopedGate {
  QPointer<const QObject> scope;
  JobRunner::Gate gate;
};
// Set and read on the GUI thread only (start() is called there).
std::vector<ScopedGate>& Gates() {
  static std::vector<ScopedGate> gates;
  return gates;
}

}  // namespace

namespace test {

void SetJobGate(const QObject* scope, JobRunner::Gate gate) {
  std::vector<ScopedGate>& gates = Gates();
  std::erase_if(gates, [scope](const ScopedGate& g) { return g.scope.isNull() || g.scope == scope; });
  if (gate) gates.push_back({scope, std::move(gate)});
}

void SetJobGate(const QObject* scope, std::function<void()> gate) {
  SetJobGate(scope, gate ? JobRunner::Gate([gate](const plimora::StopFlag&) { gate(); })
                         : JobRunner::Gate());
}

}  // namespace test

JobRunner::Gate JobRunner::gate() const {
  for (const QObject* o = this; o != nullptr; o = o->parent()) {
    for (const ScopedGate& g : Gates()) {
      if (g.scope == o) return g.gate;
    }
  }
  return {};
}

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
