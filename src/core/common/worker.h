#pragma once
// What a long operation shares with the window that started it: an atomic progress percentage
// the window's timer reads, and an atomic stop request the stop button sets. Inputs go in by
// value and results come back as a value, so nothing else is shared between the threads.
//
// Every long computation of the core (a job) has one shape:
//
//   Result Job(const Inputs&..., Progress& progress, const StopFlag& stop);
//
// - The inputs come first, read-only (a job that draws random numbers also takes its
//   RandomEngine&); the job touches nothing else, so it may run on any thread.
// - Progress goes up from 0 as the job advances; a window shows it, a command line ignores it.
// - The job tests the stop flag at its loop heads and between its steps. A stopped job returns
//   normally (it does not throw) with `bool stopped` set in its Result; what the result still
//   holds is said by each job (most hold nothing else, the backtest keeps the targets it
//   finished). A job that is never stopped returns the same as before stops existed.
// - Errors that are the user's (a refusal) are found before the job starts, by the check that
//   builds its inputs (PlanBacktest, Begin...Prediction, FindAnalysisStart); a job throws only
//   on what it cannot know beforehand (a file and what it holds, memory).
//
// The jobs: ParseDrawCsv and ReadDrawCsvFile, AnalyseHistory, PredictDigits, PredictPatterns,
// ExtractByPrediction, RunBacktest.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <random>

namespace plimora {

/// Progress percentage written by a worker, read by a timer on another thread.
class Progress {
 public:
  void Set(int percent) { percent_.store(percent, std::memory_order_relaxed); }
  int Get() const { return percent_.load(std::memory_order_relaxed); }

 private:
  std::atomic<int> percent_{0};
};

/// Stop request set by the window, tested by a worker at its loop heads.
class StopFlag {
 public:
  void Request() { stop_.store(true, std::memory_order_relaxed); }
  void Reset() { stop_.store(false, std::memory_order_relaxed); }
  bool Requested() const { return stop_.load(std::memory_order_relaxed); }

 private:
  std::atomic<bool> stop_{false};
};

/// The one random engine type of the program: seeded by FreshSeed in use and from --seed (or a
/// test's seed) when a run must be repeatable.
using RandomEngine = std::mt19937_64;

/// A seed for a run nobody asked to repeat: the random device's bits mixed with the clock's, so
/// two runs differ even where the device is a fixed sequence.
inline uint64_t FreshSeed() {
  std::random_device device;
  const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
  return ((uint64_t{device()} << 32) | device()) ^ static_cast<uint64_t>(ticks);
}

/// The engine of one run: from `seed` when given, else from FreshSeed.
inline RandomEngine MakeRandomEngine(std::optional<uint64_t> seed) {
  return RandomEngine(seed ? *seed : FreshSeed());
}

/// A fresh non-negative random number, used as "r mod n" by the algorithms.
inline uint64_t NextRandom(RandomEngine& engine) { return engine(); }

}  // namespace plimora
