/*
 * Replays a prediction over past draws and measures it against chance. PlanBacktest checks the
 * request and picks the target indexes; RunBacktest lets its workers take them one by one through
 * RunTarget, which analyses the earlier draws, fills a Purchase with the proposal and a random
 * counterpart, and judges both. Each target has its own result slot, so the workers share for
 * writing only a counter, the progress and the first exception. The finished targets are then
 * summed by SummarizeBacktest, and BacktestCsvText joins them with the cumulative figures of
 * BacktestRunningTotals.
 */
#include "core/backtest/backtest.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <exception>
#include <mutex>
#include <numeric>
#include <thread>
#include <utility>

#include "core/analysis/analysed_history.h"
#include "core/analysis/messages.h"
#include "core/backtest/chance.h"
#include "core/backtest/messages.h"
#include "core/prediction/messages.h"
#include "core/prediction/pattern_prediction.h"
#include "core/workbench/judgement.h"

namespace plimora {
namespace {

namespace m = msg::backtest;

// Returns the refusal text, or nullopt when the counts can be used. A count of zero is tested
// before the range so that it gets its own message; for digits this needs all three to be zero, so
// {0, 2, 3} passes while {0, 0, 0} does not.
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
std::optional<std::string> FindTargets(const DrawHistory& draws, const BacktestRequest& r,
                                       std::vector<size_t>& targets) {
  const std::span<const DrawRecord> records = draws.records();
  const size_t n = records.size();
  size_t first = 0;
  size_t last = 0;  // one past
  if (r.targetRange) {
    const auto [low, high] = *r.targetRange;
    if (low > high) return m::kBadTargetRange;
    // n stands for "nothing found yet": std::min can only lower it, and it is still n after the
    // loop when no draw lies in the range. The targets are the whole index run from the first
    // match to the last, which equals the range when the draws are stored in ascending order.
    first = n;
    for (size_t i = 0; i < n; ++i) {
      if (records[i].draw < low || records[i].draw > high) continue;
      first = std::min(first, i);
      last = i + 1;
    }
    if (first == n) return m::kNoTargets;
    // The draw at index 0 has nothing before it to analyse, so a range that reaches it is refused
    // as a whole instead of being shortened silently.
    if (first == 0) return m::kTargetWithoutHistory;
  } else {
    if (n < 2) return m::kTargetWithoutHistory;
    last = n;
    // The n - 1 keeps index 0 out of the targets: 300 draws give min(500, 299) = 299 and first =
    // 1, while 800 draws give first = 300.
    first = n - std::min(kDefaultBacktestTargets, n - 1);
  }
  for (size_t i = first; i < last; ++i) {
    // A record another program stored without a valid winning number cannot be judged.
    if (records[i].analysable) targets.push_back(i);
  }
  if (targets.empty()) return m::kNoTargets;
  return std::nullopt;
}

/// `count` distinct entries of `pool`, drawn uniformly (partial Fisher-Yates).
template <typename T>
std::vector<T> Sample(std::vector<T> pool, size_t count, RandomEngine& random) {
  // Besides limiting the result, this keeps the modulus below from reaching zero, since j stays
  // under pool.size().
  count = std::min(count, pool.size());
  for (size_t j = 0; j < count; ++j) {
    // Entries before j are already chosen, so r falls in j and above: from ten entries the first
    // step picks among 10, the second among the 9 left. The pool is a by-value copy, so the
    // caller's list keeps its order.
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
// Adds up the prize kinds the bets hit. Without a payout the hit is still found and `won` stays 0,
// which is how targets without prices are judged.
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

// The product of the three lists, hundreds slowest: 1, 3 and 2 digits give 6 keys, and one empty
// list gives none.
PatternList3 StraightKeys(const std::array<std::vector<int>, 3>& digits) {
  PatternList3 keys;
  for (int h : digits[0]) {
    for (int t : digits[1]) {
      for (int o : digits[2]) keys.push_back({h, t, o});
    }
  }
  return keys;
}

// Random mini bets are sampled as three-digit patterns like the other bets; only their last two
// digits are kept.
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

// A box ticket wins on every order of its digits, so the proposal's orders of one combination
// (which score alike) are one bet: bought once, and counted once against chance.
PatternList3 DistinctCombinations(const PatternList3& patterns) {
  // The first order met of each combination stays, so the proposal's ranking is kept. The table
  // relies on SortedDigits giving one key below 1000 for all orders of a combination.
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

/// What one target buys, and what a random proposal of as many units buys beside it.
struct Purchase {
  int32_t bet = BET_STRAIGHT;
  PatternList3 patterns;
  PatternList2 minis;
  PatternList3 randomPatterns;
  PatternList2 randomMinis;
  // Unset when no narrowing ran; an empty list means that one ran and left nothing to buy.
  // JudgePurchase depends on the difference.
  std::optional<PatternList3> narrowed;
};

/// How far a target's proposal got.
enum class Proposed { Bought, Refused, Stopped };

/// The analysis a target's prediction reads: the draws before it, from the first one or from
/// the window's first.
AnalysedHistory AnalyseBefore(const DrawHistory& draws, size_t target, int32_t window,
                              const StopFlag& stop) {
  const size_t w = static_cast<size_t>(std::max(window, 0));
  // Window 50 and target 200 start at 150; target 30 has fewer draws than the window and starts at
  // 0.
  const size_t start = w > 0 && target > w ? target - w : 0;
  Progress ignored;
  // Index `target` is one past the end of the prefix, so the draw being predicted can never reach
  // its own analysis.
  return AnalyseHistory(draws.Prefix(target), start, ignored, stop);
}

/// The prediction's result for a target from its start `begin`, or nullopt after noting why
/// not in `proposed`: refused (the refusal goes into the target) or stopped.
template <typename Start, typename Predict>
auto RunPrediction(const Start& begin, Predict predict, BacktestTarget& t, Proposed& proposed)
    -> std::optional<decltype(predict(begin.request, std::declval<Progress&>()))> {
  // A refusal still yields a finished target that carries its text, whereas a stop discards the
  // target.
  if (begin.error) {
    t.refusal = *begin.error;
    proposed = Proposed::Refused;
    return std::nullopt;
  }
  Progress ignored;
  auto result = predict(begin.request, ignored);
  if (result.stopped) {
    proposed = Proposed::Stopped;
    return std::nullopt;
  }
  return result;
}

/// The number prediction's proposal: every straight key of the proposed digits, and as many
/// digits per position drawn at random.
Proposed ProposeDigits(const AnalysedHistory& analysed, const std::string& drawNumber,
                       const BacktestRequest& r, RandomEngine& random, RandomEngine& picks,
                       const StopFlag& stop, BacktestTarget& t, Purchase& purchase) {
  // RunPrediction writes this only when it returns nullopt, so it must start with a value.
  Proposed proposed = Proposed::Bought;
  const auto result = RunPrediction(
      BeginDigitPrediction(analysed, drawNumber, r.exclusions, r.digitCounts),
      [&](const DigitPredictionRequest& request, Progress& progress) {
        return PredictDigits(analysed, request, random, progress, stop);
      },
      t, proposed);
  if (!result) return proposed;
  std::array<std::vector<int>, 3> digits;
  // Each entry holds position and digit in one number: 25 is position 2 (ones), digit 5.
  for (int k : result->predictedDigits) digits[k / 10].push_back(k % 10);
  std::array<std::vector<int>, 3> randomDigits;
  for (int p = 0; p < 3; ++p) {
    if (p > 0) t.proposal += '/';
    for (int d : digits[p]) t.proposal += static_cast<char>('0' + d);
    // Drawing as many digits per position as were proposed gives the random purchase the same
    // number of keys.
    randomDigits[p] =
        Sample(std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, digits[p].size(), picks);
  }
  purchase.patterns = StraightKeys(digits);
  purchase.randomPatterns = StraightKeys(randomDigits);
  // Each straight key covers one of 1000 winning numbers, so 6 keys have a chance of 0.006.
  t.chance = static_cast<double>(purchase.patterns.size()) / 1000.0;
  return Proposed::Bought;
}

/// The pattern prediction's proposal under the request's bet, and as many random bets.
Proposed ProposePatterns(const AnalysedHistory& analysed, const std::string& drawNumber,
                         const std::string& winning, const BacktestRequest& r, RandomEngine& random,
                         RandomEngine& picks, const StopFlag& stop, BacktestTarget& t,
                         Purchase& purchase) {
  Proposed proposed = Proposed::Bought;
  const auto result = RunPrediction(
      BeginPatternPrediction(analysed, drawNumber, r.exclusions, r.patternCount, r.betType),
      [&](const PatternPredictionRequest& request, Progress& progress) {
        return PredictPatterns(analysed, request, random, progress, stop);
      },
      t, proposed);
  if (!result) return proposed;
  const PatternList3& predicted = result->predicted.patterns;
  const int32_t bet = purchase.bet = r.betType;
  if (bet == BET_MINI) {
    purchase.minis = DeriveMiniList(predicted);
  } else if (bet == BET_BOX) {
    purchase.patterns = DistinctCombinations(predicted);
  } else {
    purchase.patterns = predicted;
  }
  // One of the two lists is empty, so the sum is the size of the other. It is taken after box
  // orders are merged: five predicted patterns that form three combinations are three units, set
  // against three random bets and the chance of three.
  const size_t units = purchase.patterns.size() + purchase.minis.size();
  const PatternList3 randomPicks = Sample(BetSpace(bet), units, picks);
  if (bet == BET_MINI) {
    purchase.randomMinis = ToMini(randomPicks);
  } else {
    purchase.randomPatterns = randomPicks;
  }
  t.chance = PatternChance(bet, static_cast<int>(units), winning);
  t.proposal = Keys(purchase.patterns, purchase.minis);
  if (r.narrowing && bet != BET_MINI) {
    // Runs after the merge above, so for a box bet the callback sees each combination once. Its
    // chance is worked out from its own size, which may differ from the proposal's.
    purchase.narrowed = r.narrowing(t.drawValue, bet, purchase.patterns);
    t.narrowed = true;
    t.narrowedChance = PatternChance(bet, static_cast<int>(purchase.narrowed->size()), winning);
  }
  return Proposed::Bought;
}

/// The prizes of draw `value`, when the request has payouts holding it.
const DrawPayout* FindPayout(const BacktestRequest& r, int value) {
  // Points into the request's table, so the request must outlive the result. Null covers both a
  // request without payouts and a draw they lack; either leaves the target unpriced.
  if (!r.payouts) return nullptr;
  const auto it = r.payouts->find(value);
  return it == r.payouts->end() ? nullptr : &it->second;
}

/// Judges both purchases against the target's winning number, with the money when priced.
void JudgePurchase(const Purchase& purchase, const DrawPayout* payout, BacktestTarget& t) {
  // Needs t.winningNumber, which RunTarget sets before any proposal is made.
  t.units = static_cast<int32_t>(purchase.patterns.size() + purchase.minis.size());
  const Outcome mine =
      Judge(purchase.bet, purchase.patterns, purchase.minis, t.winningNumber, payout);
  const Outcome chance =
      Judge(purchase.bet, purchase.randomPatterns, purchase.randomMinis, t.winningNumber, payout);
  t.hit = mine.hit;
  t.randomHit = chance.hit;
  if (purchase.narrowed) {
    const Outcome narrowed = Judge(purchase.bet, *purchase.narrowed, {}, t.winningNumber, payout);
    t.narrowedUnits = static_cast<int32_t>(purchase.narrowed->size());
    t.narrowedHit = narrowed.hit;
    t.narrowedWon = narrowed.won;
  }
  if (payout) {
    t.priced = true;
    // The random purchase has as many units and so the same cost, which is why only its winnings
    // are stored. A narrowed purchase may be smaller; its cost is derived from narrowedUnits in
    // the summary.
    t.cost = t.units * kUnitPrice;
    t.won = mine.won;
    t.randomWon = chance.won;
  }
}

/// The target at `index` of `draws`, predicted from the draws before it only. Returns false
/// when stopped.
bool RunTarget(const DrawHistory& draws, size_t index, const BacktestRequest& r,
               const StopFlag& stop, BacktestTarget& t) {
  t.drawNumber = draws.drawNumbers()[index];
  t.drawValue = draws.records()[index].draw;
  t.winningNumber = draws.winningNumbers()[index];
  const AnalysedHistory analysed = AnalyseBefore(draws, index, r.window, stop);
  if (analysed.stopped) return false;
  const int value = t.drawValue;
  // Two engines, so that however many numbers the prediction consumes, the random comparison picks
  // stay the same.
  RandomEngine random(TargetSeed(r.seed, value, 0));
  RandomEngine picks(TargetSeed(r.seed, value, 1));
  Purchase purchase;
  const Proposed proposed =
      r.kind == BacktestKind::Digits
          ? ProposeDigits(analysed, t.drawNumber, r, random, picks, stop, t, purchase)
          : ProposePatterns(analysed, t.drawNumber, t.winningNumber, r, random, picks, stop, t,
                            purchase);
  if (proposed == Proposed::Stopped) return false;
  // A refused target has an empty purchase and skips judging, but still returns true and keeps its
  // place in the report.
  if (proposed == Proposed::Bought) JudgePurchase(purchase, FindPayout(r, value), t);
  return true;
}

// Each shift-xor and each multiplication by an odd constant can be undone modulo 2^64, so
// different inputs never give the same output.
uint64_t Mix(uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// Six significant digits: a third becomes 0.333333, and values below 0.0001 switch to exponent
// form, such as 1e-05.
std::string FormatChance(double x) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.6g", x);
  return buffer;
}

}  // namespace

uint64_t TargetSeed(uint64_t seed, int drawValue, int stream) {
  // Draw value times 2 plus stream plus 1 differs for every pair of draw and stream 0 or 1: draw 5
  // gives 11 and 12, draw 6 gives 13 and 14.
  return Mix(Mix(seed) + 0x9E3779B97F4A7C15ULL * (static_cast<uint64_t>(drawValue) * 2 +
                                                  static_cast<uint64_t>(stream) + 1));
}

BacktestPlan PlanBacktest(const DrawHistory& draws, BacktestRequest request) {
  BacktestPlan plan;
  // Assigns and tests in one step: a set error ends the planning. A plan returned early has no
  // draws in it, hence the rule that RunBacktest takes only a plan without an error.
  if ((plan.error = CheckPrediction(request))) return plan;
  if (request.window < 0) {
    plan.error = m::kBadWindow;
    return plan;
  }
  // Tested before the targets, so an empty database gets the message on how to fill it and not one
  // about missing targets.
  if (draws.empty()) {
    plan.error = msg::analysis::kDatabaseEmpty;
    return plan;
  }
  if ((plan.error = FindTargets(draws, request, plan.targets))) return plan;
  if (request.payouts && (plan.error = CheckPayoutsAgainst(*request.payouts, draws))) return plan;
  // Moved only after the last check, because the checks above still read `request` and its
  // payouts.
  plan.request = std::move(request);
  plan.draws = draws;
  return plan;
}

BacktestReport RunBacktest(const BacktestPlan& plan, Progress& progress, const StopFlag& stop) {
  const std::vector<size_t>& targets = plan.targets;
  const size_t total = targets.size();
  // Sized before the workers start and never resized while they run, so each can write its own
  // slot without a lock. A slot left empty marks a target that was not finished.
  std::vector<std::optional<BacktestTarget>> results(total);
  std::atomic<size_t> next{0};
  std::mutex progressMutex;
  size_t done = 0;  // guarded by progressMutex
  std::mutex failureMutex;
  std::exception_ptr failure;
  progress.Set(0);

  // Every worker takes the next target; all of them read the one parsed copy of the draws.
  const auto work = [&] {
    try {
      for (;;) {
        if (stop.Requested()) return;
        // Hands each index to exactly one worker. The counter runs past total, once for every
        // worker that finds no work left.
        const size_t j = next.fetch_add(1);
        if (j >= total) return;
        BacktestTarget target;
        if (!RunTarget(plan.draws, targets[j], plan.request, stop, target)) return;
        results[j] = std::move(target);
        // Under the lock so that counts and stores go in step: a worker that counted 99 % must
        // not store it after another stored 100 %, leaving a finished run at 99 %.
        const std::lock_guard lock(progressMutex);
        // Integer division rounds down, so 3 of 7 shows 42 and only the last target brings 100.
        // The total cannot be zero here, as j is below it.
        progress.Set(static_cast<int>(++done * 100 / total));
      }
    } catch (...) {
      // An exception leaving a thread function would end the program, so the first one is kept for
      // the calling thread. The other workers carry on with the remaining targets.
      const std::lock_guard lock(failureMutex);
      if (!failure) failure = std::current_exception();
    }
  };
  unsigned threads = plan.request.threads;
  // More workers than cores only cost memory and switching.
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  if (threads == 0 || threads > cores) threads = cores;
  // No more workers than targets: 3 targets on 8 cores start 3. With no targets the count is still
  // 1, and that single call returns at once.
  threads = static_cast<unsigned>(std::min<size_t>(threads, std::max<size_t>(total, 1)));
  if (threads <= 1) {
    work();
  } else {
    // The jthreads join when the pool goes out of scope, so past this block the results and the
    // failure can be read without locks.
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
    // Refused targets made no bet, so they must stay out of the hits and the chances alike, or the
    // ratio would compare different sets.
    if (!t.refusal.empty()) continue;
    ++s.targets;
    s.hits += t.hit ? 1 : 0;
    s.randomHits += t.randomHit ? 1 : 0;
    chances.push_back(t.chance);
    if (t.narrowed) {
      s.narrowed = true;
      s.narrowedHits += t.narrowedHit ? 1 : 0;
      s.narrowedExpectedHits += t.narrowedChance;
    }
    if (t.priced) {
      // The old count is compared, so only the first priced target sets this; the next line is
      // overwritten each time and ends on the last. Both rely on the targets being in report
      // order.
      if (s.pricedTargets++ == 0) s.firstPricedDraw = t.drawNumber;
      s.lastPricedDraw = t.drawNumber;
      s.cost += t.cost;
      s.won += t.won;
      s.randomWon += t.randomWon;
      // Money is added only inside the priced branch, while the narrowed hits above count every
      // narrowed target. Otherwise the cost would include draws whose winnings are unknown.
      if (t.narrowed) {
        s.narrowedCost += t.narrowedUnits * kUnitPrice;
        s.narrowedWon += t.narrowedWon;
      }
    }
  }
  s.narrowedReturnRate = s.narrowedCost > 0 ? static_cast<double>(s.narrowedWon) /
                                                  static_cast<double>(s.narrowedCost) * 100.0
                                            : std::nan("");
  s.net = s.won - s.cost;
  // A cost of 4000 and winnings of 3000 give 75 percent and a net of -1000.
  s.returnRate =
      s.cost > 0 ? static_cast<double>(s.won) / static_cast<double>(s.cost) * 100.0 : std::nan("");
  s.expectedHits = std::accumulate(chances.begin(), chances.end(), 0.0);
  s.ratio = s.expectedHits > 0.0 ? static_cast<double>(s.hits) / s.expectedHits : std::nan("");
  // Takes the list of chances and not their sum, because targets may differ in chance and the same
  // sum can come from different spreads of hits.
  s.pValue = UpperTailPValue(chances, s.hits);
  return s;
}

std::vector<BacktestRunningTotal> BacktestRunningTotals(
    const std::vector<BacktestTarget>& targets) {
  std::vector<double> chances;
  for (const BacktestTarget& t : targets) {
    if (t.refusal.empty()) chances.push_back(t.chance);
  }
  // The band is computed from the complete list first, so a second pass over the targets is needed
  // to pair it with the running sums.
  const HitBand band = CumulativeHitBand(chances);
  std::vector<BacktestRunningTotal> totals;
  totals.reserve(chances.size());
  BacktestRunningTotal running;
  for (const BacktestTarget& t : targets) {
    if (!t.refusal.empty()) continue;
    // The number of totals so far is also the index among counted targets, which is how the band's
    // entries line up although refused targets are skipped.
    const size_t j = totals.size();
    running.draw = t.drawValue;
    running.hits += t.hit ? 1 : 0;
    running.expected += t.chance;
    running.lower = band.lower[j];
    running.upper = band.upper[j];
    totals.push_back(running);
  }
  return totals;
}

std::string BacktestCsvText(const BacktestReport& report) {
  std::string text =
      "draw,winning,proposal,units,hit,chance,cumulativeHits,cumulativeExpected,randomHit,cost,"
      "won,randomWon\n";
  const std::vector<BacktestRunningTotal> totals = BacktestRunningTotals(report.targets);
  size_t j = 0;
  for (const BacktestTarget& t : report.targets) {
    text += t.drawNumber + "," + t.winningNumber + ",";
    if (!t.refusal.empty()) {
      // The quotes keep a comma in the refusal inside one field, and the empty fields after it
      // fill the row up to the header's twelve columns.
      text += "\"" + t.refusal + "\",,,,,,,,,\n";
      continue;
    }
    // j advances only on counted rows, matching the totals: if the second of three targets is
    // refused, the third reads totals[1].
    const BacktestRunningTotal& total = totals[j++];
    text += t.proposal + "," + std::to_string(t.units) + "," + (t.hit ? "1" : "0") + "," +
            FormatChance(t.chance) + "," + std::to_string(total.hits) + "," +
            FormatChance(total.expected) + "," + (t.randomHit ? "1" : "0") + ",";
    if (t.priced) {
      text +=
          std::to_string(t.cost) + "," + std::to_string(t.won) + "," + std::to_string(t.randomWon);
    } else {
      // The comma before the cost is already written, so two more leave the three money columns
      // empty.
      text += ",,";
    }
    text += "\n";
  }
  return text;
}

}  // namespace plimora
