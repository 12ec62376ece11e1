// The job runner every window starts its long jobs with: progress and the result reach the GUI
// thread, the stop request reaches the job, and an owner that goes away while its job runs
// neither waits for the job nor hears from it again.
#include "gui/common/job_runner.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <atomic>
#include <memory>
#include <new>
#include <stdexcept>

#include "helpers/held_job.h"

using plimora::Progress;
using plimora::StopFlag;
using plimora::gui::JobRunner;
using Held = plimora::gui::test::HeldJob;

namespace {

struct Outcome {
  int value = 0;
  bool onGuiThread = false;
};

}  // namespace

class JobRunnerTest : public QObject {
  Q_OBJECT

 private slots:
  void progressAndResultReachTheGuiThread();
  void stopReachesTheJob();
  void doneMayStartTheNextJob();
  void ownerGoneWhileTheJobRunsIsNotWaitedFor();
  void abandonedJobIsForgotten();
  void aJobThatThrowsHandsOverItsError();
};

void JobRunnerTest::progressAndResultReachTheGuiThread() {
  QObject owner;
  auto* runner = new JobRunner(&owner);
  auto held = std::make_shared<Held>();
  QSignalSpy running(runner, &JobRunner::runningChanged);
  QSignalSpy progressed(runner, &JobRunner::progressed);
  std::optional<Outcome> outcome;
  QThread* progressThread = nullptr;
  connect(runner, &JobRunner::progressed, runner,
          [&progressThread] { progressThread = QThread::currentThread(); });
  runner->start(
      [held](Progress& progress, StopFlag& stop) {
        progress.Set(40);
        held->hold(&stop);
        return 7;
      },
      [&outcome](const plimora::Expected<int>& value) {
        outcome = Outcome{*value, QThread::currentThread() == qApp->thread()};
      },
      5);
  QVERIFY(runner->running());
  QCOMPARE(running.size(), 1);
  QVERIFY(running.first().first().toBool());
  QTRY_VERIFY(!progressed.isEmpty() && progressed.last().first().toInt() == 40);
  QCOMPARE(progressThread, qApp->thread());
  QVERIFY(!outcome);

  held->release.release();
  QTRY_VERIFY(outcome.has_value());
  QCOMPARE(outcome->value, 7);
  QVERIFY(outcome->onGuiThread);
  QVERIFY(!runner->running());
  QCOMPARE(runner->progress(), 40);
  QCOMPARE(running.size(), 2);
  QVERIFY(!running.last().first().toBool());
}

void JobRunnerTest::stopReachesTheJob() {
  QObject owner;
  auto* runner = new JobRunner(&owner);
  std::optional<bool> stopped;
  runner->start(
      [](Progress&, StopFlag& stop) {
        while (!stop.Requested()) QThread::yieldCurrentThread();
        return true;
      },
      [&stopped](const plimora::Expected<bool>& s) { stopped = *s; });
  QVERIFY(!runner->stopRequested());
  runner->requestStop();
  QVERIFY(runner->stopRequested());
  QTRY_VERIFY(stopped.has_value());
  QVERIFY(*stopped);

  // The next job starts with a fresh flag.
  std::optional<bool> sawStop;
  runner->start([](Progress&, StopFlag& stop) { return stop.Requested(); },
                [&sawStop](const plimora::Expected<bool>& s) { sawStop = *s; });
  QVERIFY(!runner->stopRequested());
  QTRY_VERIFY(sawStop.has_value());
  QVERIFY(!*sawStop);
}

void JobRunnerTest::doneMayStartTheNextJob() {
  // A chain (one download after another) stays running from its first job to its last.
  QObject owner;
  auto* runner = new JobRunner(&owner);
  QSignalSpy running(runner, &JobRunner::runningChanged);
  std::vector<int> results;
  std::function<void(const plimora::Expected<int>&)> next = [&](const plimora::Expected<int>& r) {
    const int value = *r;
    results.push_back(value);
    if (value < 3) {
      QVERIFY(!runner->running());
      runner->start([value](Progress&, StopFlag&) { return value + 1; }, next);
    }
  };
  runner->start([](Progress&, StopFlag&) { return 1; }, next);
  QTRY_COMPARE(results.size(), size_t{3});
  QCOMPARE(results, (std::vector<int>{1, 2, 3}));
  QCOMPARE(running.size(), 2);
  QVERIFY(!runner->running());
}

void JobRunnerTest::ownerGoneWhileTheJobRunsIsNotWaitedFor() {
  auto held = std::make_shared<Held>();
  auto done = std::make_shared<std::atomic<int>>(0);
  {
    auto owner = std::make_unique<QObject>();
    auto* runner = new JobRunner(owner.get());
    // The job ignores the stop request, as a job that cannot stop does.
    runner->start(
        [held](Progress&, StopFlag& stop) {
          held->hold(&stop);
          return 1;
        },
        [done](const plimora::Expected<int>&) { ++*done; });
    owner.reset();
  }
  // The owner went while its job was still held: nothing waited for the job.
  QVERIFY(!held->ended);
  held->release.release();
  QVERIFY(plimora::gui::JobRunner::pool().waitForDone(30000));
  QVERIFY(held->ended);
  QVERIFY(held->sawStop);
  QCoreApplication::processEvents();
  QCOMPARE(done->load(), 0);
}

void JobRunnerTest::abandonedJobIsForgotten() {
  QObject owner;
  auto* runner = new JobRunner(&owner);
  auto held = std::make_shared<Held>();
  QSignalSpy running(runner, &JobRunner::runningChanged);
  bool done = false;
  runner->start(
      [held](Progress&, StopFlag& stop) {
        held->hold(&stop);
        return 1;
      },
      [&done](const plimora::Expected<int>&) { done = true; });
  runner->abandon();
  QVERIFY(!runner->running());
  QVERIFY(!held->ended);
  held->release.release();
  QVERIFY(plimora::gui::JobRunner::pool().waitForDone(30000));
  QVERIFY(held->sawStop);
  QCoreApplication::processEvents();
  QVERIFY(!done);
  // Started, then forgotten without the "ended" the owner no longer listens to.
  QCOMPARE(running.size(), 1);

  // The runner is free for the next job.
  std::optional<int> next;
  runner->start([](Progress&, StopFlag&) { return 2; }, [&next](const plimora::Expected<int>& v) { next = *v; });
  QTRY_VERIFY(next.has_value());
  QCOMPARE(*next, 2);
}

void JobRunnerTest::aJobThatThrowsHandsOverItsError() {
  // The error reaches `done` on the GUI thread as the job's result; nothing is thrown into the
  // event loop, and the runner ends as after any job.
  using plimora::ErrorKind;
  const struct {
    std::function<int()> body;
    ErrorKind kind;
    const char* text;
  } cases[] = {
      {[]() -> int { throw plimora::Failure(ErrorKind::Damaged, "壊れた行"); }, ErrorKind::Damaged,
       "壊れた行"},
      {[]() -> int { throw std::logic_error("a fault"); }, ErrorKind::Internal, "a fault"},
      {[]() -> int { throw std::bad_alloc(); }, ErrorKind::Internal, "std::bad_alloc"},
  };
  for (const auto& c : cases) {
    QObject owner;
    auto* runner = new JobRunner(&owner);
    QSignalSpy running(runner, &JobRunner::runningChanged);
    std::optional<plimora::Error> error;
    runner->start([body = c.body](Progress&, StopFlag&) { return body(); },
                  [&error](const plimora::Expected<int>& r) {
                    QVERIFY(!r.has_value());
                    error = r.error();
                  });
    QTRY_VERIFY(error.has_value());
    QCOMPARE(error->kind, c.kind);
    QCOMPARE(QString::fromStdString(error->message), QString::fromUtf8(c.text));
    QCOMPARE(running.size(), 2);
    QVERIFY(!runner->running());
  }
}

QTEST_MAIN(JobRunnerTest)
#include "job_runner_test.moc"
