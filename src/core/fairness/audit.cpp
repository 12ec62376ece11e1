#include "core/fairness/audit.h"

#include <boost/math/distributions/binomial.hpp>
#include <limits>

namespace plimora {

double BinomialUpperTail(size_t trials, double chance, size_t successes) {
  if (successes == 0) return 1.0;
  if (successes > trials || chance <= 0.0) return 0.0;
  if (chance >= 1.0) return 1.0;
  // P(X ≥ w) = P(X > w − 1), taken from the complement so that small tails keep their digits.
  const boost::math::binomial_distribution<double> binomial(static_cast<double>(trials), chance);
  return boost::math::cdf(boost::math::complement(binomial, static_cast<double>(successes - 1)));
}

ConditionAudit AuditConditions(const Conditions& conditions,
                               std::span<const NumberDigits> winners) {
  const KeptTable table = KeptNumbers(conditions);
  ConditionAudit audit;
  audit.targets = winners.size();
  audit.kept = KeptCount(table);
  audit.share = audit.kept / 1000.0;
  for (const NumberDigits& d : winners) {
    if (table[static_cast<size_t>(d[0] * 100 + d[1] * 10 + d[2])]) ++audit.winnersKept;
  }
  audit.expected = static_cast<double>(audit.targets) * audit.share;
  audit.ratio = audit.expected > 0.0 ? static_cast<double>(audit.winnersKept) / audit.expected
                                     : std::numeric_limits<double>::quiet_NaN();
  audit.pValue = BinomialUpperTail(audit.targets, audit.share, audit.winnersKept);
  return audit;
}

}  // namespace plimora
