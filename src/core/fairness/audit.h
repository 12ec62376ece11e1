#pragma once
// Would a condition set have kept the winners any more often than it keeps numbers? Over a run
// of past winning numbers: how many the conditions kept, against how many chance keeps when a
// share of the 1,000 numbers is kept, and the exact one-sided binomial p-value of that count.

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>

#include "core/fairness/fairness.h"
#include "core/workbench/conditions.h"
#include "core/workbench/number_features.h"

namespace plimora {

struct ConditionAudit {
  size_t targets = 0;      // winning numbers looked at
  int kept = 0;            // of the 1,000 numbers meeting the conditions
  double share = 0.0;      // kept / 1000
  size_t winnersKept = 0;  // of the targets meeting them
  double expected = 0.0;   // targets × share
  double ratio = 0.0;      // winnersKept / expected; NaN when nothing is expected
  double pValue = 1.0;     // P(X ≥ winnersKept), X binomial(targets, share)
};

ConditionAudit AuditConditions(const Conditions& conditions, std::span<const NumberDigits> winners);

/// P(X ≥ successes) for X binomial(trials, chance), exactly.
double BinomialUpperTail(size_t trials, double chance, size_t successes);

/// The draws a rule sealed on `sealDay` (yyyymmdd in Japan) is tested on out of sample.
struct DrawsAfterSeal {
  WinningRun run;        // the draws dated after the seal's day, in draw order
  size_t onSealDay = 0;  // left out: drawn on the seal's day
  size_t undated = 0;    // left out: no date held, numbered after every draw dated by the seal
};
/// The draws of `run` whose date (`dates`: draw → yyyymmdd) is later than `sealDay`. The safe
/// side throughout: the dates hold no hour, so a draw on the seal's own day is left out even
/// when it was drawn after the seal, and a draw without a date is left out, since nothing shows
/// it was drawn after the seal.
DrawsAfterSeal SelectDrawsAfterSeal(const WinningRun& run, const std::map<int, int>& dates,
                                    int sealDay);
/// Why rule `ruleId`, sealed on `sealDay`, has no draw to count yet, with the `undated` draws
/// left out when there are any (Japanese).
std::string NoDrawsAfterSealMessage(int64_t ruleId, int sealDay, size_t undated);

}  // namespace plimora
