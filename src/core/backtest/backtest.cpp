#include "core/backtest/backtest.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <exception>
#include <mutex>
#include <numeric>
#include <thread>

#include "core/analysis/digit_statistics.h"
#include "core/analysis/messages.h"
#include "core/backtest/chance.h"
#include "core/backtest/messages.h"
#include "core/prediction/messages.h"
#include "core/prediction/pattern_prediction.h"
#include "core/workbench/judgement.h"

namespace plimora {
namespace {

namespace m = msg::backtest;

std::optional<std::string> CheckPrediction(const BacktestRequest& r) {
  namespace p = msg::prediction;
  if (r.kind == BacktestKind::Digits) {
    const auto& c = r.digitCounts;
    if (std::all_of(c.begin(), c.end(), [](int32_t n) { return n == 0; })) {
      return p::kDecideDigitCount;
    }
    if (std::any_of(c.begin(), c.end(), [](int32_t n) { return n < 0 || n > 5; })) {
      return p::kInvalidData;
    }
  } else {
    if (r.patternCount == 0) return p::kDecidePatternCount;
    if (r.patternCount < 0 || r.patternCount > 100 || r.betType < BET_STRAIGHT ||
        r.betType > BET_MINI) {
      return p::kInvalidData;
    }
  }
  if (!ExclusionCountsValid(r.exclusions)) return p::kInvalidData;
  return std::nullopt;
}

/// Indexes of the targets, or the refusal.
std::optional<std::string> FindTargets(const DrawDatabase& db, const BacktestRequest& r,
                                       std::vector<size_t>& targets) {
  const size_t n = db.size();
  size_t first = 0;
  size_t last = 0;  // one past
  if (r.targetRange) {
    const auto [low, high] = *r.targetRange;
    if (low > high) return m::kBadTargetRange;
    first = n;
    for (size_t i = 0; i < n; ++i) {
      const int value = DrawValue(db.drawNumbers[i]);
      if (value < low || value > high) continue;
      first = std::min(first, i);
      last = i + 1;
    }
    if (first == n) return m::kNoTargets;
    if (first == 0) return m::kTargetWithoutHistory;
  } else {
    if (n < 2) return m::kTargetWithoutHistory;
    last = n;
    first = n - std::min(kDefaultBacktestTargets, n - 1);
  }
  for (size_t i = first; i < last; ++i) {
    // A record another program stored without a valid winning number cannot be judged.
    if (IsWinningNumber(db.winningNumbers[i])) targets.push_back(i);
  }
  if (targets.empty()) return m::kNoTargets;
  return std::nullopt;
}

/// `count` distinct entries of `pool`, drawn uniformly (partial Fisher-Yates).
template <typename T>
std::vector<T> Sample(std::vector<T> pool, size_t count, RandomEngine& random) {
  count = std::min(count, pool.size());
  for (size_t j = 0; j < count; ++j) {
    const size_t r = j + NextRandom(random) % (pool.size() - j);
    std::swap(pool[j], pool[r]);
  }
  pool.resize(count);
  return pool;
}

/// What a list of bets wins against a draw, and whether it wins at all.
struct Outcome {
  bool hit = false;
  int64_t won = 0;
};
Outcome Judge(int32_t bet, const PatternList3& patterns, const PatternList2& minis,
              const std::string& winning, const DrawPayout* payout) {
  const JudgementResult judged = JudgePatterns({bet, patterns, minis, winning});
  Outcome outcome;
  for (int k = 0; k < kPrizeKinds; ++k) {
    if (judged.hits[k] == 0) continue;
    outcome.hit = true;
    if (payout) outcome.won += judged.hits[k] * payout->prizes[k];
  }
  return outcome;
}

PatternList3 StraightKeys(const std::array<std::vector<int>, 3>& digits) {
  PatternList3 keys;
  for (int h : digits[0]) {
    for (int t : digits[1]) {
      for (int o : digits[2]) keys.push_back({h, t, o});
    }
  }
  return keys;
}

PatternList2 ToMini(const PatternList3& endings) {
  PatternList2 minis;
  for (const Pattern3& p : endings) minis.push_back({p.tens, p.ones});
  return minis;
}

std::string Keys(const PatternList3& patterns, const PatternList2& minis) {
  std::string text;
  const auto add = [&text](const std::string& key) {
    if (!text.empty()) text += ' ';
    text += key;
  };
  for (const Pattern3& p : patterns) add(PatternKey(p));
  for (const Pattern2& p : minis) add(PatternKey(p));
  return text;
}

/// One target on `prefix`, which holds exactly the draws before it. Returns false when stopped.
// A box ticket wins on every order of its digits, so the proposal's orders of one combination
// (which score alike) are one bet: bought once, and counted once against chance.
PatternList3 DistinctCombinations(const PatternList3& patterns) {
  PatternList3 distinct;
  std::vector<bool> seen(1000, false);
  for (const Pattern3& p : patterns) {
    const int key = SortedDigits(p);
    if (!seen[key]) {
      seen[key] = true;
      distinct.push_back(p);
    }
  }
  return distinct;
}

bool RunTarget(DrawDatabase& prefix, const std::string& drawNumber, const std::string& winning,
               const BacktestRequest& r, const StopFlag& stop, BacktestTarget& t) {
  t.drawNumber = drawNumber;
  t.winningNumber = winning;
  Progress ignored;
  const size_t n = prefix.size();
  const auto window = static_cast<size_t>(std::max(r.window, 0));
  const size_t start = window > 0 && n > window ? n - window : 0;
  prefix.statistics =
      PredictionCopy(RunAnalysis(prefix.drawNumbers, prefix.winningNumbers, start, ignored));

  const int value = DrawValue(drawNumber);
  RandomEngine random(TargetSeed(r.seed, value, 0));
  RandomEngine picks(TargetSeed(r.seed, value, 1));
  const DrawPayout* payout = nullptr;
  if (r.payouts) {
    const auto it = r.payouts->find(value);
    if (it != r.payouts->end()) payout = &it->second;
  }

  int32_t bet = BET_STRAIGHT;
  PatternList3 bought;
  PatternList2 boughtMini;
  PatternList3 randomBought;
  PatternList2 randomMini;
  if (r.kind == BacktestKind::Digits) {
    const DigitPredictionStart begin =
        BeginDigitPrediction(prefix, drawNumber, r.exclusions, r.digitCounts);
    if (begin.error) {
      t.refusal = *begin.error;
      return true;
    }
    const DigitPredictionResult result = PredictDigits(prefix, begin.request, random, ignored);
    std::array<std::vector<int>, 3> digits;
    for (int k : result.predictedDigits) digits[k / 10].push_back(k % 10);
    std::array<std::vector<int>, 3> randomDigits;
    for (int p = 0; p < 3; ++p) {
      if (p > 0) t.proposal += '/';
      for (int d : digits[p]) t.proposal += static_cast<char>('0' + d);
      randomDigits[p] =
          Sample(std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, digits[p].size(), picks);
    }
    bought = StraightKeys(digits);
    randomBought = StraightKeys(randomDigits);
    t.chance = static_cast<double>(bought.size()) / 1000.0;
  } else {
    const PatternPredictionStart begin =
        BeginPatternPrediction(prefix, drawNumber, r.exclusions, r.patternCount, r.betType);
    if (begin.error) {
      t.refusal = *begin.error;
      return true;
    }
    const PatternPredictionResult result =
        PredictPatterns(prefix, begin.request, random, ignored, stop);
    if (result.stopped) return false;
    bet = r.betType;
    if (bet == BET_MINI) {
      boughtMini = DeriveMiniList(result.predicted.patterns);
    } else if (bet == BET_BOX) {
      bought = DistinctCombinations(result.predicted.patterns);
    } else {
      bought = result.predicted.patterns;
    }
    const size_t units = bought.size() + boughtMini.size();
    const PatternList3 randomPicks = Sample(BetSpace(bet), units, picks);
    if (bet == BET_MINI) {
      randomMini = ToMini(randomPicks);
    } else {
      randomBought = randomPicks;
    }
    t.chance = PatternChance(bet, static_cast<int>(units), winning);
    t.proposal = Keys(bought, boughtMini);
  }
  t.units = static_cast<int32_t>(bought.size() + boughtMini.size());
  const Outcome mine = Judge(bet, bought, boughtMini, winning, payout);
  const Outcome chance = Judge(bet, randomBought, randomMini, winning, payout);
  t.hit = mine.hit;
  t.randomHit = chance.hit;
  if (payout) {
    t.priced = true;
    t.cost = t.units * kUnitPrice;
    t.won = mine.won;
    t.randomWon = chance.won;
  }
  return true;
}

uint64_t Mix(uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

std::string FormatChance(double x) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.6g", x);
  return buffer;
}

}  // namespace

uint64_t TargetSeed(uint64_t seed, int drawValue, int stream) {
  return Mix(Mix(seed) + 0x9E3779B97F4A7C15ULL * (static_cast<uint64_t>(drawValue) * 2 +
                                                  static_cast<uint64_t>(stream) + 1));
}

BacktestPlan PlanBacktest(const DrawDatabase& db, BacktestRequest request) {
  BacktestPlan plan;
  if ((plan.error = CheckPrediction(request))) return plan;
  if (request.window < 0) {
    plan.error = m::kBadWindow;
    return plan;
  }
  if (db.empty()) {
    plan.error = msg::analysis::kDatabaseEmpty;
    return plan;
  }
  if ((plan.error = FindTargets(db, request, plan.targets))) return plan;
  if (request.payouts && (plan.error = CheckPayoutsAgainst(*request.payouts, db))) return plan;
  plan.request = std::move(request);
  return plan;
}

BacktestReport RunBacktest(const DrawDatabase& db, const BacktestPlan& plan, Progress& progress,
                           const StopFlag& stop) {
  const std::vector<size_t>& targets = plan.targets;
  const size_t total = targets.size();
  std::vector<std::optional<BacktestTarget>> results(total);
  std::atomic<size_t> next{0};
  std::mutex progressMutex;
  size_t done = 0;  // guarded by progressMutex
  std::mutex failureMutex;
  std::exception_ptr failure;
  progress.Set(0);

  // Every worker takes the next target in ascending order, so its own copy of the draws only
  // ever grows to the draws before the target it takes.
  const auto work = [&] {
    try {
      DrawDatabase prefix;
      for (;;) {
        if (stop.Requested()) return;
        const size_t j = next.fetch_add(1);
        if (j >= total) return;
        const size_t i = targets[j];
        for (size_t k = prefix.size(); k < i; ++k) {
          prefix.drawNumbers.push_back(db.drawNumbers[k]);
          prefix.winningNumbers.push_back(db.winningNumbers[k]);
        }
        BacktestTarget target;
        if (!RunTarget(prefix, db.drawNumbers[i], db.winningNumbers[i], plan.request, stop,
                       target)) {
          return;
        }
        results[j] = std::move(target);
        // Under the lock so that counts and stores go in step: a worker that counted 99 % must
        // not store it after another stored 100 %, leaving a finished run at 99 %.
        const std::lock_guard lock(progressMutex);
        progress.Set(static_cast<int>(++done * 100 / total));
      }
    } catch (...) {
      const std::lock_guard lock(failureMutex);
      if (!failure) failure = std::current_exception();
    }
  };
  unsigned threads = plan.request.threads;
  // More workers than cores only costs memory: each keeps its own copy of the draws.
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  if (threads == 0 || threads > cores) threads = cores;
  threads = static_cast<unsigned>(std::min<size_t>(threads, std::max<size_t>(total, 1)));
  if (threads <= 1) {
    work();
  } else {
    std::vector<std::jthread> pool;
    for (unsigned w = 0; w < threads; ++w) pool.emplace_back(work);
  }
  if (failure) std::rethrow_exception(failure);

  // A stop leaves the targets after the first unfinished one out too, finished or not, so the
  // report covers an unbroken run of draws.
  BacktestReport report;
  for (auto& result : results) {
    if (!result) {
      report.stopped = true;
      break;
    }
    report.targets.push_back(std::move(*result));
  }
  report.summary = SummarizeBacktest(report.targets);
  return report;
}

BacktestSummary SummarizeBacktest(const std::vector<BacktestTarget>& targets) {
  BacktestSummary s;
  std::vector<double> chances;
  for (const BacktestTarget& t : targets) {
    if (!t.refusal.empty()) continue;
    ++s.targets;
    s.hits += t.hit ? 1 : 0;
    s.randomHits += t.randomHit ? 1 : 0;
    chances.push_back(t.chance);
    if (t.priced) {
      if (s.pricedTargets++ == 0) s.firstPricedDraw = t.drawNumber;
      s.lastPricedDraw = t.drawNumber;
      s.cost += t.cost;
      s.won += t.won;
      s.randomWon += t.randomWon;
    }
  }
  s.net = s.won - s.cost;
  s.returnRate =
      s.cost > 0 ? static_cast<double>(s.won) / static_cast<double>(s.cost) * 100.0 : std::nan("");
  s.expectedHits = std::accumulate(chances.begin(), chances.end(), 0.0);
  s.ratio = s.expectedHits > 0.0 ? static_cast<double>(s.hits) / s.expectedHits : std::nan("");
  s.pValue = UpperTailPValue(chances, s.hits);
  return s;
}

std::string BacktestCsvText(const BacktestReport& report) {
  std::string text =
      "draw,winning,proposal,units,hit,chance,cumulativeHits,cumulativeExpected,randomHit,cost,"
      "won,randomWon\n";
  size_t hits = 0;
  double expected = 0.0;
  for (const BacktestTarget& t : report.targets) {
    text += t.drawNumber + "," + t.winningNumber + ",";
    if (!t.refusal.empty()) {
      text += "\"" + t.refusal + "\",,,,,,,,,\n";
      continue;
    }
    hits += t.hit ? 1 : 0;
    expected += t.chance;
    text += t.proposal + "," + std::to_string(t.units) + "," + (t.hit ? "1" : "0") + "," +
            FormatChance(t.chance) + "," + std::to_string(hits) + "," + FormatChance(expected) +
            "," + (t.randomHit ? "1" : "0") + ",";
    if (t.priced) {
      text +=
          std::to_string(t.cost) + "," + std::to_string(t.won) + "," + std::to_string(t.randomWon);
    } else {
      text += ",,";
    }
    text += "\n";
  }
  return text;
}

}  // namespace plimora
