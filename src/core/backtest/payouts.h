#pragma once
// The prizes paid per draw, read from a payouts CSV (a header naming the draw number, the
// winning number and the five prize columns, and optionally the five winner-count columns; other
// columns are ignored), for the money side of the backtest and for the store.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/analysis/draw_history.h"
#include "core/common/csv_reader.h"
#include "core/workbench/lottery.h"

namespace plimora {

/// A unit costs this many yen, whatever the bet type.
inline constexpr int64_t kUnitPrice = 200;

struct DrawPayout {
  std::string winningNumber;
  std::array<int64_t, kPrizeKinds> prizes{};  // yen per unit, index PrizeKind
  /// Winning units per kind, where the file gives them (all five count columns there, the cell
  /// not empty).
  WinnerCounts winners{};
};

/// By draw value.
using PayoutTable = std::map<int, DrawPayout>;

/// Parses a payouts CSV (UTF-8 or CP932). Every row is checked: a draw number of digits, a
/// winning number of three digits, prizes of digits (commas allowed) within the prize limits,
/// winner counts (when present) of at most nine digits (commas allowed) or empty (unknown),
/// each draw once. Throws
/// CsvError naming the first bad row; nothing is kept then.
PayoutTable ParsePayoutsCsv(std::string_view bytes);
/// The same for a CSV that may be a draw history only: nullopt when its header names no prize
/// columns; a payouts file is checked as above (CsvError).
std::optional<PayoutTable> ParsePayoutsIfPresent(std::string_view bytes);
/// Reads and parses a file. Throws FileError / CsvError.
PayoutTable ReadPayoutsCsvFile(const std::string& path);

/// The first draw held by both whose winning numbers differ, as a refusal message.
std::optional<std::string> CheckPayoutsAgainst(const PayoutTable& payouts,
                                               const DrawHistory& draws);

}  // namespace plimora
