#pragma once
// Test hook: holds the jobs of one window (any runner whose owner is `scope` or lies inside it)
// on the worker thread before they start, so that a test can press buttons while a job runs.
// No window calls it.

#include <functional>

#include "gui/common/job_runner.h"

class QObject;

namespace plimora::gui::test {

/// `gate` runs before each job started later under `scope`, until ClearJobGate(scope).
void SetJobGate(const QObject* scope, JobRunner::Gate gate);
void SetJobGate(const QObject* scope, std::function<void()> gate);
inline void ClearJobGate(const QObject* scope) { SetJobGate(scope, JobRunner::Gate()); }

}  // namespace plimora::gui::test
