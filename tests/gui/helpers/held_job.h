#pragma once
// Holds a job on its worker thread until the test lets it go, and records what the job saw.
// Shared (std::shared_ptr) with the job, so a job that outlives its window, or its test case,
// touches nothing freed.

#include <QSemaphore>
#include <atomic>

#include "core/common/worker.h"

namespace plimora::gui::test {

struct HeldJob {
  QSemaphore release;
  std::atomic<bool> ended{false};
  std::atomic<bool> sawStop{false};

  /// Waits for the release, ignoring any stop request as a job that cannot stop does. The wait
  /// ends on its own after half a minute, so a window that waited for its job shows up as a job
  /// that ended before the test let it go, not as a hang.
  void hold(const plimora::StopFlag* stop = nullptr) {
    release.tryAcquire(1, 30000);
    sawStop = stop != nullptr && stop->Requested();
    ended = true;
  }
};

}  // namespace plimora::gui::test
