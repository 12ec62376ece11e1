/*
 * Collects the dates and payouts of an import, writes them through a Store opened for the call,
 * and reads stored payouts back as a PayoutTable.
 */
#include "core/store/import_extras.h"

#include <filesystem>
#include <system_error>

#include "core/common/calendar_date.h"

namespace plimora {

ImportExtras ExtrasOf(const DrawCsv& csv, const std::optional<PayoutTable>& payouts) {
  ImportExtras extras;
  for (const CsvDraw& draw : csv.draws) {
    // A date of 0 marks a row without one, so it adds nothing.
    if (draw.date != 0) extras.dates.emplace_back(draw.value, CalendarDateText(draw.date));
  }
  if (payouts) {
    for (const auto& [draw, payout] : *payouts) {
      extras.payouts.push_back({draw, payout.winningNumber, payout.prizes, payout.winners});
    }
  }
  return extras;
}

std::optional<std::string> SaveExtras(const std::string& storePath, const ImportExtras& extras) {
  try {
    Store store(storePath);
    // Each call commits on its own: if the payouts then fail, the dates stay saved although an
    // error is returned.
    store.SaveDrawDates(extras.dates);
    store.SavePayouts(extras.payouts);
  } catch (const StoreError& e) {
    return e.what();
  }
  return std::nullopt;
}

std::optional<PayoutTable> StoredPayoutTable(const std::string& storePath) {
  std::error_code ec;
  // Checked before the Store is built, so a folder gives nullopt instead of the error its
  // constructor throws.
  if (!std::filesystem::is_regular_file(storePath, ec)) return std::nullopt;
  std::vector<StoredPayout> stored = Store(storePath, StoreAccess::ReadOnly).Payouts();
  if (stored.empty()) return std::nullopt;
  PayoutTable table;
  for (StoredPayout& p : stored) {
    table.emplace(p.draw, DrawPayout{std::move(p.winningNumber), p.prizes, p.winners});
  }
  return table;
}

}  // namespace plimora
