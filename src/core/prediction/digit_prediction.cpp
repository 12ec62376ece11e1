/*
 * Turns an analysed draw history into proposed digits for one draw. BeginDigitPrediction checks
 * the typed input and fixes it in a request; PredictDigits then runs ScoreDigits, RankDigits,
 * ExcludeDigits and PickDigits in that order, each step reading what the one before produced. All
 * of them address a digit at a position by one index, 10 × position + digit, so k / 10 gives the
 * position and k % 10 the digit. Randomness enters only in the ranking, where it orders equal
 * scores. The functions keep no state between calls.
 */
#include "core/prediction/digit_prediction.h"

#include <algorithm>
#include <cstdlib>

#include "core/database/draw_database.h"
#include "core/prediction/messages.h"

namespace plimora {
namespace {

// Length of the window of latest records counted at the end of ScoreDigits. A pair seen in all 11
// gets no points from it, so the largest gain there is 10.
constexpr int kRecentDraws = 11;

/// The digits of a record's winning number, -1 where a character is not a digit.
std::array<int, 3> WinningDigits(std::string_view winning) {
  return {WinningDigit(winning, 0), WinningDigit(winning, 1), WinningDigit(winning, 2)};
}

/// Points for how far the current gap F lies beyond the rounded-down period P (G = P - F):
/// 4 at G = 0, one more per draw overdue up to 10, one less per draw early down to 0.
int OverduePoints(int64_t g) { return static_cast<int>(std::clamp<int64_t>(4 - g, 0, 10)); }

// The first matching slot decides: a current gap equal to gap[0] earns 5 points, to gap[4] 1
// point, and a gap not listed earns 0.
int FrequentGapPoints(const FrequentGaps& gaps, int64_t f) {
  for (int slot = 0; slot < 5; ++slot) {
    if (f == gaps.gap[slot]) return 5 - slot;
  }
  return 0;
}

// The limits are strict, so a rate of 9.2 earns 2 points and a rate of exactly 10.0 earns none.
int LowRatePoints(double rate) {
  if (rate < 9.0) return 3;
  if (rate < 9.5) return 2;
  if (rate < 10.0) return 1;
  return 0;
}

// Used only for the digit that stood at this position in the previous draw. A rate of 12.5 earns 3
// points, exactly 11.0 none.
int RepeatPoints(double consecutiveRate) {
  if (consecutiveRate > 13.0) return 5;
  if (consecutiveRate > 12.0) return 3;
  if (consecutiveRate > 11.0) return 1;
  return 0;
}

// ScoreDigits indexes these tables without bounds checks, so a table newly used there must be
// added here as well.
bool StatisticsComplete(const DigitStatistics& s) {
  const auto full = [](const auto& table) { return table.size() == kPositionDigits; };
  return full(s.occurrenceCounts) && full(s.occurrenceRates) && full(s.periods) &&
         full(s.consecutiveRates) && full(s.allRates) && full(s.doubleRates) &&
         full(s.frequentGaps) && full(s.transitionBest3);
}

// all_of is true for an empty range, hence the separate test for empty text. Signs and spaces are
// refused too.
bool IsDecimal(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

int WinningDigit(std::string_view winning, int position) {
  // The negative test must come first, as the cast would turn a negative position into a huge
  // size. Callers rely on -1 matching no digit 0-9.
  if (position < 0 || static_cast<size_t>(position) >= winning.size()) return -1;
  const char c = winning[static_cast<size_t>(position)];
  return c >= '0' && c <= '9' ? c - '0' : -1;
}

PreviousDraw FindPreviousDraw(const DrawHistory& draws, int drawValue) {
  PreviousDraw previous;
  // With no draws the winning text stays empty, which later reads as -1 at every position.
  if (draws.empty()) return previous;
  // The stored text must read exactly so: "0099" is not the draw before 100.
  const std::string wanted = std::to_string(static_cast<int64_t>(drawValue) - 1);
  const std::span<const std::string> numbers = draws.drawNumbers();
  const auto found = std::find(numbers.begin(), numbers.end(), wanted);
  if (found != numbers.end()) {
    previous.winning = draws.winningNumbers()[static_cast<size_t>(found - numbers.begin())];
    previous.stored = true;
  } else {
    // Predicting draw 100 when the history ends at 95 uses the winning number of 95. `stored`
    // stays false, so the starts can refuse to exclude the previous digits in that case.
    previous.winning = draws.winningNumbers().back();
  }
  return previous;
}

DigitScores ScoreDigits(const AnalysedHistory& history, int drawValue,
                        std::string_view previousWinning) {
  DigitScores scores{};
  const DigitStatistics& s = history.statistics;
  // All scores stay 0 here, which would make the ranking purely random; CheckPredictionDraw
  // refuses such a history beforehand.
  if (!StatisticsComplete(s)) return scores;
  const std::span<const DrawRecord> records = history.draws.records();
  const size_t n = records.size();
  const int64_t d = drawValue;

  // Latest appearance of every pair in one backward pass; a pair never seen stays at draw 0.
  std::array<int64_t, 30> latest{};
  std::array<bool, 30> found{};
  int missing = 30;
  // Walking from the newest record means the first hit is the latest appearance, and the walk ends
  // early once all 30 pairs are found.
  for (size_t i = n; i-- > 0 && missing > 0;) {
    const DrawRecord& record = records[i];
    if (!record.analysable) continue;
    for (int p = 0; p < 3; ++p) {
      const int k = 10 * p + record.digits[p];
      if (found[k]) continue;
      found[k] = true;
      latest[k] = record.draw;
      --missing;
    }
  }

  const std::array<int, 3> previous = WinningDigits(previousWinning);
  for (int p = 0; p < 3; ++p) {
    for (int digit = 0; digit < 10; ++digit) {
      const int k = 10 * p + digit;
      // The gap is counted in draw numbers, not in records, so draws missing from the history
      // still lengthen it.
      const int64_t f = std::llabs(d - latest[k]);
      const auto period = static_cast<int64_t>(s.periods[k]);  // truncated toward zero
      // With a period of 10.7 and a gap of 13 the argument is 10 - 13 = -3, which earns 7 points.
      scores[k] += OverduePoints(period - f);
      scores[k] += FrequentGapPoints(s.frequentGaps[k], f);
      scores[k] += LowRatePoints(s.occurrenceRates[k]);
      // The kind of draw the digit tends to come in speaks for the digit at every position.
      if (s.allRates[k] > 0.15) {
        for (int q = 0; q < 3; ++q) scores[10 * q + digit] += 2;
      }
      if (s.doubleRates[k] > 25.0) {
        for (int q = 0; q < 3; ++q) scores[10 * q + digit] += 1;
      }
      // What follows applies to one digit per position, the previous draw's. A position whose
      // character was not a digit holds -1 and gives neither repeat nor follower points.
      if (digit != previous[p]) continue;
      scores[k] += RepeatPoints(s.consecutiveRates[k]);
      if (s.occurrenceCounts[k] >= 1) {
        static constexpr int kFollowerPoints[3] = {5, 3, 1};
        for (int slot = 0; slot < 3; ++slot) {
          const int next = s.transitionBest3[k].digit[slot];
          // The points go to the digits that tend to follow, at the same position, not to the
          // previous digit itself. A slot outside 0-9 is skipped, as it would index another
          // position or leave the array.
          if (next >= 0 && next <= 9) scores[10 * p + next] += kFollowerPoints[slot];
        }
      }
    }
  }

  // A digit seen at its position in several of the latest draws, but not in all of them.
  std::array<int, 30> recent{};
  // Adding to i instead of subtracting from n avoids unsigned wrap-around when there are fewer
  // than 11 records. Records that cannot be analysed still take up a place in the window.
  for (size_t i = n; i-- > 0 && i + kRecentDraws >= n;) {
    if (!records[i].analysable) continue;
    for (int p = 0; p < 3; ++p) ++recent[10 * p + records[i].digits[p]];
  }
  for (int k = 0; k < 30; ++k) {
    // This adds the count itself, so 4 appearances give 4 points. With three different followers
    // the highest total is 10 + 5 + 3 + 6 + 3 + 5 + 5 + 10 = 47, where the 6 and the 3 come from
    // the same digit qualifying at all three positions.
    if (recent[k] >= 2 && recent[k] <= kRecentDraws - 1) scores[k] += recent[k];
  }
  return scores;
}

DigitRanking RankDigits(const DigitScores& scores, RandomEngine& random) {
  DigitRanking ranking;
  ranking.reserve(scores.size());
  const auto [low, high] = std::minmax_element(scores.begin(), scores.end());
  std::vector<int> pool;
  // Every value from the highest score to the lowest is tried; values no pair has leave the pool
  // empty.
  for (int32_t s = *high; s >= *low; --s) {
    pool.clear();
    for (int k = 0; k < 30; ++k) {
      if (scores[k] == s) pool.push_back(k);
    }
    while (!pool.empty()) {
      // One random number is used per index, even for a pool of one, so a ranking always takes 30.
      // With 3, 17 and 25 in the pool, r = 1 ranks 17 next and leaves 3 and 25.
      const size_t r = NextRandom(random) % pool.size();
      ranking.push_back(pool[r]);
      pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(r));
    }
  }
  return ranking;
}

void ExcludeDigits(DigitRanking& ranking, const ExclusionOptions& options,
                   std::span<const double> occurrenceRates, std::string_view previousWinning) {
  // The result tells the walks below whether something was really removed; an index already gone
  // must not use up a count.
  const auto remove = [&ranking](int k) {
    const auto it = std::find(ranking.begin(), ranking.end(), k);
    if (it == ranking.end()) return false;
    ranking.erase(it);
    return true;
  };
  if (options.excludePrevious) {
    // After a winning number 112 this removes the indexes 1, 11 and 22: each digit goes at its own
    // position only.
    for (int p = 0; p < 3; ++p) {
      const int digit = WinningDigit(previousWinning, p);
      if (digit >= 0) remove(10 * p + digit);
    }
  }
  // The rate-based exclusions need all 30 rates; the previous digits have already been removed by
  // then.
  if (occurrenceRates.size() < 30) return;
  // Ascending rate; a stable sort keeps equal rates in ascending index, as insertion before
  // the first strictly greater rate does.
  std::array<int, 30> rateOrder{};
  for (int k = 0; k < 30; ++k) rateOrder[k] = k;
  std::stable_sort(rateOrder.begin(), rateOrder.end(),
                   [&](int a, int b) { return occurrenceRates[a] < occurrenceRates[b]; });
  // Walks the rates from one end for each position. If the most frequent digit was already removed
  // as a previous one, the walk goes on to the next, so a count of 2 still removes two more while
  // the position has them.
  const auto excludeWalking = [&](auto first, auto last, const std::array<int32_t, 3>& counts) {
    for (int p = 0; p < 3; ++p) {
      int removed = 0;
      for (auto it = first; it != last && removed < counts[p]; ++it) {
        if (*it / 10 == p && remove(*it)) ++removed;
      }
    }
  };
  if (options.excludeFrequent) {
    excludeWalking(rateOrder.rbegin(), rateOrder.rend(), options.frequentCounts);
  }
  if (options.excludeRare) excludeWalking(rateOrder.begin(), rateOrder.end(), options.rareCounts);
}

std::vector<int> PickDigits(const DigitRanking& ranking, const std::array<int32_t, 3>& counts) {
  std::vector<int> picked;
  for (int p = 0; p < 3; ++p) {
    int taken = 0;
    for (int k : ranking) {
      // A position with fewer digits left than asked for yields what it has.
      if (taken >= counts[p]) break;
      if (k / 10 == p) {
        picked.push_back(k);
        ++taken;
      }
    }
  }
  return picked;
}

const char* DigitMark(size_t n) {
  if (n == 0) return msg::prediction::kMarkFavourite;
  if (n <= 2) return msg::prediction::kMarkRival;
  return msg::prediction::kMarkLongShot;
}

DigitMarkGrid DigitMarks(const std::vector<int>& predictedDigits) {
  DigitMarkGrid grid;
  std::array<size_t, 3> seen{};
  for (int k : predictedDigits) {
    if (k < 0 || k >= 30) continue;
    const int p = k / 10;
    // The mark depends on the order within a position, so the list must come best first, as
    // PickDigits returns it.
    grid[k % 10][p] = DigitMark(seen[p]++);
  }
  return grid;
}

PredictionDraw CheckPredictionDraw(const AnalysedHistory& history,
                                   const std::string& drawNumberText, const char* notAfterMessage) {
  // This must precede the call of latest() below, which needs a stored draw.
  if (history.draws.empty()) return {msg::prediction::kNoDraws};
  if (!StatisticsComplete(history.statistics)) return {msg::prediction::kNoStatistics};
  // The draw-number edit takes digits only; anything else cannot name a draw.
  if (!IsDecimal(drawNumberText)) return {msg::prediction::kInvalidData};
  const int value = DrawValue(drawNumberText);
  if (value <= history.draws.latest().draw) return {notAfterMessage};
  return {std::nullopt, value};
}

bool ExclusionCountsValid(const ExclusionOptions& options) {
  const auto inRange = [](const std::array<int32_t, 3>& counts) {
    return std::all_of(counts.begin(), counts.end(), [](int32_t c) { return c >= 0 && c <= 2; });
  };
  return inRange(options.frequentCounts) && inRange(options.rareCounts);
}

DigitPredictionStart BeginDigitPrediction(const AnalysedHistory& history,
                                          const std::string& drawNumberText,
                                          const ExclusionOptions& exclusions,
                                          const std::array<int32_t, 3>& predictCounts) {
  DigitPredictionStart start;
  if (drawNumberText.empty()) {
    start.error = msg::prediction::kEnterThisDraw;
    return start;
  }
  // Refused only when all three counts are zero; a single position may be left without a proposal.
  if (std::all_of(predictCounts.begin(), predictCounts.end(), [](int32_t c) { return c == 0; })) {
    start.error = msg::prediction::kDecideDigitCount;
    return start;
  }
  const PredictionDraw draw =
      CheckPredictionDraw(history, drawNumberText, msg::prediction::kResultAlreadyOut);
  // The assignment is intended: it copies the refusal, if there is one, and tests whether it is
  // set.
  if ((start.error = draw.error)) return start;
  // The limits fit together: exclusions take at most 1 + 2 + 2 = 5 of a position's ten digits, so
  // up to 5 can always be picked.
  const bool countsValid = std::all_of(predictCounts.begin(), predictCounts.end(),
                                       [](int32_t c) { return c >= 0 && c <= 5; });
  if (!countsValid || !ExclusionCountsValid(exclusions)) {
    start.error = msg::prediction::kInvalidData;
    return start;
  }
  const PreviousDraw previous = FindPreviousDraw(history.draws, draw.value);
  // Without this refusal the exclusion would remove the digits of some older draw. When the
  // exclusion is off, that draw may stand in for scoring.
  if (exclusions.excludePrevious && !previous.stored) {
    start.error = msg::prediction::kNoPreviousDraw;
    return start;
  }
  start.request = {draw.value, previous.winning, exclusions, predictCounts};
  return start;
}

DigitPredictionResult PredictDigits(const AnalysedHistory& history,
                                    const DigitPredictionRequest& request, RandomEngine& random,
                                    Progress& progress, const StopFlag& stop) {
  DigitPredictionResult result;
  // Clears scores and ranking too, so a stopped job never hands back partial results.
  const auto stopped = [&result] {
    result = {};
    result.stopped = true;
    return result;
  };
  progress.Set(20);
  if (stop.Requested()) return stopped();
  result.scores = ScoreDigits(history, request.drawValue, request.previousWinning);
  progress.Set(50);
  if (stop.Requested()) return stopped();
  result.ranking = RankDigits(result.scores, random);
  progress.Set(70);
  if (stop.Requested()) return stopped();
  // Has to run before the pick, so that the next best digits move up into the places of the
  // removed ones.
  ExcludeDigits(result.ranking, request.exclusions, history.statistics.occurrenceRates,
                request.previousWinning);
  result.predictedDigits = PickDigits(result.ranking, request.predictCounts);
  return result;
}

}  // namespace plimora
