/*
 * Measures whether a condition set kept past winners more often than its share of the 1,000
 * numbers predicts, and picks the draws on which a sealed rule can be tested. The audit counts
 * kept winners through a lookup table, then passes that count to the binomial tail for its
 * p-value. Separately, a run is split by draw date around the seal day, and a message reports when
 * nothing remains to count.
 */
#include "core/fairness/audit.h"

#include <algorithm>
#include <boost/math/distributions/binomial.hpp>
#include <limits>

#include "core/common/calendar_date.h"
#include "core/common/message_format.h"
#include "core/fairness/messages.h"

namespace plimora {

double BinomialUpperTail(size_t trials, double chance, size_t successes) {
  // Must come first: successes is unsigned, so the subtraction below would wrap at 0.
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
    // The digits form the table index: 0, 4, 7 gives 47.
    if (table[static_cast<size_t>(d[0] * 100 + d[1] * 10 + d[2])]) ++audit.winnersKept;
  }
  audit.expected = static_cast<double>(audit.targets) * audit.share;
  audit.ratio = audit.expected > 0.0 ? static_cast<double>(audit.winnersKept) / audit.expected
                                     : std::numeric_limits<double>::quiet_NaN();
  audit.pValue = BinomialUpperTail(audit.targets, audit.share, audit.winnersKept);
  return audit;
}

DrawsAfterSeal SelectDrawsAfterSeal(const WinningRun& run, const std::map<int, int>& dates,
                                    int sealDay) {
  // The last draw known to be drawn by the end of the seal's day: an undated draw numbered
  // after it may have been drawn after the seal, and is told as left out.
  int lastByTheSeal = 0;
  for (const auto& [draw, date] : dates) {
    if (date <= sealDay) lastByTheSeal = std::max(lastByTheSeal, draw);
  }
  DrawsAfterSeal after;
  for (size_t i = 0; i < run.numbers.size(); ++i) {
    const int draw = run.drawValues[i];
    const auto date = dates.find(draw);
    if (date == dates.end()) {
      // With draw 100 the last one dated by the seal, undated 101 is counted here, while undated
      // 99 is dropped uncounted.
      if (draw > lastByTheSeal) ++after.undated;
    } else if (date->second == sealDay) {
      ++after.onSealDay;
    } else if (date->second > sealDay) {
      // Both vectors grow together so that one index still addresses a number and its draw value;
      // draws dated before the seal match no branch.
      after.run.numbers.push_back(run.numbers[i]);
      after.run.drawValues.push_back(draw);
    }
  }
  return after;
}

std::string NoDrawsAfterSealMessage(int64_t ruleId, int sealDay, size_t undated) {
  std::string text = FillMessage(msg::fairness::kNoDrawsAfterSealFmt,
                                 {std::to_string(ruleId), CalendarDateText(sealDay)});
  if (undated > 0) {
    text += FillMessage(msg::fairness::kUndatedLeftOutFmt, {std::to_string(undated)});
  }
  return text;
}

}  // namespace plimora
