#pragma once
// The head of the chain of seals: the hash of the last forecast or rule sealed. A player who
// keeps it somewhere else (gives it to someone) can later show that no seal up to it was
// removed or sealed again, which the chain alone cannot: a chain cut after any seal is still
// intact.

#include <optional>
#include <string>
#include <vector>

#include "core/ledger/ledger.h"
#include "core/ledger/sealed_rule.h"

namespace plimora {

/// The hash of the last seal (forecast or rule), or "" when there is none.
std::string ChainHead(const std::vector<LedgerEntry>& entries,
                      const std::vector<SealedRule>& rules);

/// Why the chain does not reach the head the player kept (one Japanese sentence), or nullopt
/// when a seal still carries it: a head that is no hash, or one no seal has (the seal was
/// removed or sealed again). Seals made after it are fine.
std::optional<std::string> KeptHeadProblem(const std::vector<LedgerEntry>& entries,
                                           const std::vector<SealedRule>& rules,
                                           const std::string& keptHead);

}  // namespace plimora
