#pragma once
// Would a condition set have kept the winners any more often than it keeps numbers? Over a run
// of past winning numbers: how many the conditions kept, against how many chance keeps when a
// share of the 1,000 numbers is kept, and the exact one-sided binomial p-value of that count.

#include <cstddef>
#include <span>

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

}  // namespace plimora
