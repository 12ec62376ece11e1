#pragma once
// The head of the chain of sealed forecasts: the hash of the last one sealed. A player who
// keeps it somewhere else (gives it to someone) can later show that no forecast up to it was
// removed or sealed again, which the chain alone cannot: a chain cut after any forecast is
// still intact.

#include <optional>
#include <string>
#include <vector>

#include "core/ledger/ledger.h"

namespace plimora {

/// The hash of the last sealed forecast, or "" when there is none.
std::string ChainHead(const std::vector<LedgerEntry>& entries);

/// Why the chain does not reach the head the player kept (one Japanese sentence), or nullopt
/// when a sealed forecast still carries it: a head that is no hash, or one no forecast has
/// (the forecast was removed or sealed again). Forecasts sealed after it are fine.
std::optional<std::string> KeptHeadProblem(const std::vector<LedgerEntry>& entries,
                                           const std::string& keptHead);

}  // namespace plimora
