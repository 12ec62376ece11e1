#pragma once
// Lets go of a semaphore a test holds a worker (or a server) on when the test leaves, also when a
// check fails first, so that the worker can end before the window that waits for it does.
// Declare it after the window: it is destroyed first.

#include <QSemaphore>

namespace plimora::gui::test {

struct ReleaseOnExit {
  QSemaphore& semaphore;
  ~ReleaseOnExit() { semaphore.release(1000); }
};

}  // namespace plimora::gui::test
