#pragma once
// What an import of a CSV keeps in the store beside the draws: the dates of a date column, and
// the prizes (with winner counts) of a payouts file. The command line and the database window
// both store them this way.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/backtest/payouts.h"
#include "core/database/draw_csv.h"
#include "core/store/store.h"

namespace plimora {

struct ImportExtras {
  std::vector<std::pair<int, std::string>> dates;  // draw, "YYYY-MM-DD"
  std::vector<StoredPayout> payouts;
  bool empty() const { return dates.empty() && payouts.empty(); }
};

/// The dates of the CSV's rows that have one, and the payouts file's prizes when it is one.
ImportExtras ExtrasOf(const DrawCsv& csv, const std::optional<PayoutTable>& payouts);

/// Saves the extras in the store at `storePath` (one transaction each). Returns nullopt, or
/// why the store could not take them (the store's own message).
std::optional<std::string> SaveExtras(const std::string& storePath, const ImportExtras& extras);

/// Every payout the store at `storePath` holds, as a payouts file's table (for the backtest's
/// money when no file is given); nullopt when there is no store or it holds none. A missing
/// store is not created. Throws StoreError.
std::optional<PayoutTable> StoredPayoutTable(const std::string& storePath);

}  // namespace plimora
