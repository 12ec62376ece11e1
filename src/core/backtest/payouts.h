#pragma once
// The prizes paid per draw, read from a payouts CSV (a header naming the draw number, the
// winning number and the five prize columns; other columns such as the winner counts are
// ignored), for the money side of the backtest.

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
};

/// By draw value.
using PayoutTable = std::map<int, DrawPayout>;

/// Parses a payouts CSV (UTF-8 or CP932). Every row is checked: a draw number of digits, a
/// winning number of three digits, prizes of digits (commas allowed) within the prize limits,
/// each draw once. Throws CsvError naming the first bad row; nothing is kept then.
PayoutTable ParsePayoutsCsv(std::string_view bytes);
/// Reads and parses a file. Throws FileError / CsvError.
PayoutTable ReadPayoutsCsvFile(const std::string& path);

/// The first draw held by both whose winning numbers differ, as a refusal message.
std::optional<std::string> CheckPayoutsAgainst(const PayoutTable& payouts,
                                               const DrawHistory& draws);

}  // namespace plimora
