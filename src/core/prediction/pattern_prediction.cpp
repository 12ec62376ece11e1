/*
 * Proposes whole three-digit patterns from the digit scores, or narrows a given list by them.
 * PredictPatterns ranks and excludes digits, combines the rest into candidates, thins these
 * against past draws and keeps the best by score; ExtractByPrediction scores an existing list and
 * needs neither ranking nor random numbers. Each job takes a request from its own Begin function,
 * which checks the input first. Candidate order matters throughout, because SelectBest settles
 * equal scores by it.
 */
#include "core/prediction/pattern_prediction.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "core/prediction/messages.h"

namespace plimora {
namespace {

/// The score of digit d at position p; a digit outside 0-9 (a damaged document) scores nothing.
int32_t ScoreAt(const DigitScores& scores, int p, int32_t d) {
  return d >= 0 && d <= 9 ? scores[10 * p + d] : 0;
}

// Such a pattern has a single ordering, so the jobs keep it for straight bets and drop it for
// every other bet type.
bool AllSame(const Pattern3& p) { return p.hundreds == p.tens && p.tens == p.ones; }

void RemoveAllSame(PatternList3& patterns) { std::erase_if(patterns, AllSame); }

/// Straight-like score: the digit's score at the position it stands.
int32_t PositionalScore(const DigitScores& scores, const Pattern3& p) {
  return ScoreAt(scores, 0, p.hundreds) + ScoreAt(scores, 1, p.tens) + ScoreAt(scores, 2, p.ones);
}

/// Box score: the order of the digits does not matter, so each counts at its best position.
int32_t BoxScore(const DigitScores& scores, const Pattern3& p) {
  int32_t total = 0;
  for (int32_t d : {p.hundreds, p.tens, p.ones}) {
    // Two digits may both count at the same position. If 7 and 8 both score best as hundreds, both
    // hundreds scores are added, although no single ordering could earn them together.
    total += std::max({ScoreAt(scores, 0, d), ScoreAt(scores, 1, d), ScoreAt(scores, 2, d)});
  }
  return total;
}

// The digits must be 0-9, as the result is used as an index into a table of 1000 entries.
int PatternIndex(int h, int t, int o) { return 100 * h + 10 * t + o; }

}  // namespace

bool ThinCandidates(PatternList3& candidates, std::span<const DrawRecord> records,
                    const StopFlag& stop) {
  // A list within the bound is left untouched, whatever was drawn before.
  if (candidates.size() <= kThinningBound) return true;
  // Position in the list of every pattern 000-999, so a past draw finds its matches directly
  // instead of comparing with every candidate.
  std::array<int, 1000> where;
  where.fill(-1);
  // A pattern listed twice would keep the place of its last copy only; PredictPatterns builds its
  // list without duplicates.
  for (size_t i = 0; i < candidates.size(); ++i) {
    const Pattern3& c = candidates[i];
    where[PatternIndex(c.hundreds, c.tens, c.ones)] = static_cast<int>(i);
  }
  std::vector<bool> removed(candidates.size(), false);
  size_t remaining = candidates.size();
  std::vector<int> matches;
  // Phase 1 removes candidates equal to a past draw, phase 2 those that differ from one in a
  // single position. Both go from the newest draw back and end once the bound is reached, so
  // recent draws count first and phase 2 may do nothing. If the history runs out, the list can
  // stay above the bound.
  for (int phase = 1; phase <= 2; ++phase) {
    for (size_t i = records.size(); i-- > 0 && remaining > kThinningBound;) {
      // Leaves the candidates unchanged, as removals are only flagged until the end.
      if (stop.Requested()) return false;
      if (!records[i].analysable) continue;
      const std::array<int, 3>& d = records[i].digits;
      matches.clear();
      if (phase == 1) {
        matches.push_back(where[PatternIndex(d[0], d[1], d[2])]);
      } else {
        // Exactly two positions equal: one position takes any other digit.
        for (int p = 0; p < 3; ++p) {
          // Draw 123 gives 27 patterns: 023 and 223 to 923, 103 and 113 to 193, 120 to 122 and 124
          // to 129.
          for (int other = 0; other < 10; ++other) {
            if (other == d[p]) continue;
            std::array<int, 3> m = d;
            m[p] = other;
            matches.push_back(where[PatternIndex(m[0], m[1], m[2])]);
          }
        }
        // Puts the matches in list order, so that when the bound is reached midway the earlier
        // candidates are the ones removed. Patterns not in the list are -1 and are skipped below.
        std::sort(matches.begin(), matches.end());
      }
      for (int index : matches) {
        if (index < 0 || removed[index]) continue;
        removed[index] = true;
        // Leaves this loop only; the condition of the draw loop then ends both phases.
        if (--remaining <= kThinningBound) break;
      }
    }
  }
  size_t kept = 0;
  for (size_t i = 0; i < candidates.size(); ++i) {
    // Moves the kept candidates forward in place and in order. `kept` never passes i, so no unread
    // candidate is overwritten.
    if (!removed[i]) candidates[kept++] = candidates[i];
  }
  candidates.resize(kept);
  return true;
}

int PreviousDrawBonus(const Pattern3& pattern, std::string_view previousWinning) {
  // Counts equal pairs over all positions, so repeated digits count more than once. After 123,
  // pattern 145 has one pair and earns 6, while 115 has two and earns nothing; after 112, even 145
  // has two.
  int pairs = 0;
  for (int32_t digit : {pattern.hundreds, pattern.tens, pattern.ones}) {
    for (int j = 0; j < 3; ++j) {
      if (digit == WinningDigit(previousWinning, j)) ++pairs;
    }
  }
  return pairs == 1 ? 6 : 0;
}

// `scores` must run parallel to `candidates`.
ScoredPatterns SelectBest(const PatternList3& candidates, const std::vector<int32_t>& scores,
                          size_t count) {
  std::vector<size_t> order(candidates.size());
  std::iota(order.begin(), order.end(), 0);
  // Sorting indexes keeps each pattern with its score, and the stable sort leaves equal scores in
  // candidate order.
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return scores[a] > scores[b]; });
  // Asking for more than there are returns all of them.
  order.resize(std::min(count, order.size()));
  ScoredPatterns best;
  for (size_t i : order) {
    best.patterns.push_back(candidates[i]);
    best.scores.push_back(scores[i]);
  }
  return best;
}

PatternPredictionStart BeginPatternPrediction(const AnalysedHistory& history,
                                              const std::string& drawNumberText,
                                              const ExclusionOptions& exclusions,
                                              int32_t patternCount, int32_t betType) {
  PatternPredictionStart start;
  if (drawNumberText.empty()) {
    start.error = msg::prediction::kEnterThisDraw;
    return start;
  }
  // Zero has a message of its own and is tested before the draw number; a negative count falls
  // under invalid data below.
  if (patternCount == 0) {
    start.error = msg::prediction::kDecidePatternCount;
    return start;
  }
  const PredictionDraw draw =
      CheckPredictionDraw(history, drawNumberText, msg::prediction::kResultAlreadyOut);
  if ((start.error = draw.error)) return start;
  if (patternCount < 0 || patternCount > 100 || !ExclusionCountsValid(exclusions) ||
      betType < BET_STRAIGHT || betType > BET_MINI) {
    start.error = msg::prediction::kInvalidData;
    return start;
  }
  const PreviousDraw previous = FindPreviousDraw(history.draws, draw.value);
  // Scoring can work with the latest draw instead, but excluding the previous digits needs the
  // real previous draw.
  if (exclusions.excludePrevious && !previous.stored) {
    start.error = msg::prediction::kNoPreviousDraw;
    return start;
  }
  start.request = {draw.value, previous.winning, exclusions, patternCount, betType};
  return start;
}

PatternPredictionResult PredictPatterns(const AnalysedHistory& history,
                                        const PatternPredictionRequest& request,
                                        RandomEngine& random, Progress& progress,
                                        const StopFlag& stop) {
  PatternPredictionResult result;
  // Clears the proposed patterns only; scores and ranking stay in the result, so callers must look
  // at `stopped`.
  const auto stopped = [&] {
    result.predicted = {};
    result.stopped = true;
    return result;
  };
  progress.Set(20);
  result.scores = ScoreDigits(history, request.drawValue, request.previousWinning);
  progress.Set(40);
  result.ranking = RankDigits(result.scores, random);
  ExcludeDigits(result.ranking, request.exclusions, history.statistics.occurrenceRates,
                request.previousWinning);
  progress.Set(50);

  std::array<std::vector<int>, 3> digits;
  // Keeps the ranking order within each position, so candidates come out with better digits first
  // and ties in SelectBest follow the ranking.
  for (int k : result.ranking) digits[k / 10].push_back(k % 10);
  PatternList3 candidates;
  // Between 5 × 5 × 5 = 125 and 10 × 10 × 10 = 1000 candidates, as up to five digits per position
  // may have been excluded.
  candidates.reserve(digits[0].size() * digits[1].size() * digits[2].size());
  for (int h : digits[0]) {
    if (stop.Requested()) return stopped();
    for (int t : digits[1]) {
      for (int o : digits[2]) candidates.push_back({h, t, o});
    }
  }
  if (!ThinCandidates(candidates, history.draws.records(), stop)) return stopped();
  progress.Set(60);
  // Runs after the thinning, so patterns of three equal digits still count toward its bound and
  // the list may end up shorter.
  if (request.betType != BET_STRAIGHT) RemoveAllSame(candidates);

  const bool box = request.betType == BET_BOX;
  if (!box) progress.Set(70);
  std::vector<int32_t> scores;
  scores.reserve(candidates.size());
  for (const Pattern3& c : candidates) {
    if (stop.Requested()) return stopped();
    // Only a box bet ignores where the digits stand; every other bet type uses the positional
    // score.
    scores.push_back((box ? BoxScore(result.scores, c) : PositionalScore(result.scores, c)) +
                     PreviousDrawBonus(c, request.previousWinning));
  }
  progress.Set(80);
  result.predicted =
      SelectBest(candidates, scores, static_cast<size_t>(std::max(request.patternCount, 0)));
  // A stop during the selection still discards the proposal.
  if (stop.Requested()) return stopped();
  return result;
}

PredictionExtractionStart BeginPredictionExtraction(const AnalysedHistory& history,
                                                    const std::string& drawNumberText,
                                                    int32_t extractCount, int32_t betType,
                                                    const PatternList3& patterns) {
  PredictionExtractionStart start;
  // Signed on purpose: for an empty list, listCount - 1 below is then -1 and every count is
  // refused, instead of wrapping to a huge limit.
  const auto listCount = static_cast<int64_t>(patterns.size());
  if (drawNumberText.empty()) {
    start.error = msg::prediction::kEnterThisDraw;
    return start;
  }
  if (extractCount == 0) {
    start.error = msg::prediction::kDecideExtractCount;
    return start;
  }
  const PredictionDraw draw =
      CheckPredictionDraw(history, drawNumberText, msg::prediction::kEnterThisDrawAgain);
  if ((start.error = draw.error)) return start;
  // At least one pattern must be left out: a list of 10 accepts counts from 1 to 9.
  if (extractCount < 0 || extractCount > listCount - 1) {
    start.error = msg::prediction::kInvalidData;
    return start;
  }
  // Whether the previous draw is stored does not matter here, as the extraction has no exclusions.
  start.request = {draw.value, FindPreviousDraw(history.draws, draw.value).winning, extractCount,
                   betType, patterns};
  return start;
}

PredictionExtractionResult ExtractByPrediction(const AnalysedHistory& history,
                                               const PredictionExtractionRequest& request,
                                               Progress& progress, const StopFlag& stop) {
  PredictionExtractionResult result;
  // Unlike in PredictPatterns, the scores are cleared as well.
  const auto stopped = [&result] {
    result = {};
    result.stopped = true;
    return result;
  };
  progress.Set(20);
  result.scores = ScoreDigits(history, request.drawValue, request.previousWinning);
  progress.Set(40);
  progress.Set(50);
  // Works on a copy, as the request is const and its list must keep all its patterns.
  PatternList3 candidates = request.patterns;
  if (request.betType != BET_STRAIGHT) RemoveAllSame(candidates);
  progress.Set(70);
  std::vector<int32_t> scores;
  scores.reserve(candidates.size());
  for (const Pattern3& c : candidates) {
    if (stop.Requested()) return stopped();
    // The positional score serves every bet type here, box included. Equal scores keep the order
    // of the given list, so the same request and history give the same result.
    scores.push_back(PositionalScore(result.scores, c) +
                     PreviousDrawBonus(c, request.previousWinning));
  }
  progress.Set(80);
  // May return fewer than asked for, because the count was checked against the list before
  // patterns of three equal digits were dropped.
  result.kept =
      SelectBest(candidates, scores, static_cast<size_t>(std::max(request.extractCount, 0)));
  return result;
}

}  // namespace plimora
