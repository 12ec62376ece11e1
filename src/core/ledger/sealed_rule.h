#pragma once
// Condition sets sealed in the chain of sealed forecasts. A rule picked by looking at past draws
// proves nothing on them; sealed, with its time and a hash chained to the forecasts, it can be
// tested honestly on the draws made after it.
//
// Typical use:
//   const int64_t id = SealRule(store, conditions, "2026-12-18T09:00:00Z");
//   const RuleToAudit rule = RuleForAudit(SealedRules(store), id, givenConditions);
//   ... SelectDrawsAfterSeal(run, store.DrawDates(), rule.sealDay)

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/ledger/ledger.h"
#include "core/workbench/conditions.h"

namespace SQLite {
class Database;
}

namespace plimora {

class Store;

struct SealedRule {
  int64_t id = 0;
  int64_t afterEntry = 0;  // the ledger entry last when it was sealed: its place in the chain
  std::string conditions;  // ConditionsText
  std::string sealedAt;    // UTC, "YYYY-MM-DDTHH:MM:SSZ"
  std::string previousHash;
  std::string hash;  // SHA-256 over the conditions, the time and the previous link's hash
  bool operator==(const SealedRule&) const = default;
};

/// Seals `conditions` at `sealedAt` as the chain's next link; returns the rule's id. Throws
/// LedgerError for conditions that narrow nothing or keep no number and a time that is none;
/// nothing is stored then.
int64_t SealRule(Store& store, const Conditions& conditions, const std::string& sealedAt);

/// Every sealed rule, by id (none in a store of an older schema). A row that breaks the rules
/// of what SealRule stores is refused, naming it.
std::vector<SealedRule> SealedRules(const Store& store);

/// The hash the rule's content gives now; `rule.hash` is the one sealed.
std::string RuleHash(const SealedRule& rule);

/// A sealed rule to audit: its conditions and the day of its seal in Japan (yyyymmdd).
struct RuleToAudit {
  SealedRule rule;
  Conditions conditions;
  int sealDay = 0;
};
/// Rule `id`, checked before its draws are counted. Throws LedgerError (Japanese) when there is
/// no such rule, when its content no longer gives its hash, or when `given` (the conditions the
/// player states; nullopt: none, the sealed ones are used) differ from the sealed ones: their
/// hash with the seal's time and link is not the sealed hash.
RuleToAudit RuleForAudit(const std::vector<SealedRule>& rules, int64_t id,
                         const std::optional<Conditions>& given);

/// Walks the seals in the order they were made: the forecasts by id, each rule right after the
/// ledger entry it followed (rules after the same entry by id).
void ForEachSeal(const std::vector<LedgerEntry>& entries, const std::vector<SealedRule>& rules,
                 const std::function<void(const LedgerEntry&)>& forecast,
                 const std::function<void(const SealedRule&)>& rule);

/// The hash of the chain's last link in `db` ("" for none), read inside the write that adds the
/// next link.
std::string LastSealHash(SQLite::Database& db);

}  // namespace plimora
