#include "core/backtest/payouts.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "core/backtest/messages.h"
#include "core/database/draw_csv.h"

namespace plimora {
namespace {

namespace m = msg::backtest;

/// The prize columns' names in the lenient form, index PrizeKind.
constexpr std::array<std::string_view, kPrizeKinds> kPrizeColumns = {
    "ストレート賞金", "ボックス賞金", "セット(ストレート)賞金", "セット(ボックス)賞金", "ミニ賞金"};

struct Columns {
  size_t draw = 0;
  size_t winning = 0;
  std::array<size_t, kPrizeKinds> prizes{};
  size_t last = 0;  // the highest of them
};

std::optional<Columns> FindColumns(const std::vector<std::string>& header) {
  std::optional<size_t> draw;
  std::optional<size_t> winning;
  std::array<std::optional<size_t>, kPrizeKinds> prizes;
  for (size_t i = 0; i < header.size(); ++i) {
    const std::string name = NormalizedColumnName(header[i]);
    if (!draw && IsDrawColumnName(name)) draw = i;
    if (!winning && IsWinningColumnName(name)) winning = i;
    for (int k = 0; k < kPrizeKinds; ++k) {
      if (!prizes[k] && name == NormalizedColumnName(kPrizeColumns[k])) prizes[k] = i;
    }
  }
  if (!draw || !winning) return std::nullopt;
  Columns c{*draw, *winning, {}, std::max(*draw, *winning)};
  for (int k = 0; k < kPrizeKinds; ++k) {
    if (!prizes[k]) return std::nullopt;
    c.prizes[k] = *prizes[k];
    c.last = std::max(c.last, *prizes[k]);
  }
  return c;
}

bool ReadRow(const std::vector<std::string>& fields, const Columns& c, int& draw,
             DrawPayout& payout) {
  if (fields.size() <= c.last) return false;
  const std::string& d = fields[c.draw];
  if (d.empty() || d.size() > 9 ||
      !std::all_of(d.begin(), d.end(), [](char ch) { return ch >= '0' && ch <= '9'; })) {
    return false;
  }
  draw = DrawValue(d);
  if (draw <= 0 || !IsWinningNumber(fields[c.winning])) return false;
  payout.winningNumber = fields[c.winning];
  for (int k = 0; k < kPrizeKinds; ++k) {
    const ParsedPrize prize = ParsePrize(fields[c.prizes[k]], static_cast<PrizeKind>(k));
    if (!prize.valid) return false;
    payout.prizes[k] = prize.value;
  }
  return true;
}

}  // namespace

PayoutTable ParsePayoutsCsv(std::string_view bytes) {
  const std::string text = DecodeCsvText(bytes);
  PayoutTable table;
  std::optional<Columns> columns;
  std::optional<char> delimiter;
  std::vector<std::string> fields;
  size_t row = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string::npos) end = text.size();
    const std::string_view line = std::string_view(text).substr(pos, end - pos);
    pos = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    ++row;
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
    if (!delimiter) {
      delimiter =
          std::count(line.begin(), line.end(), '\t') > std::count(line.begin(), line.end(), ',')
              ? '\t'
              : ',';
    }
    if (line.size() > kMaxCsvLineBytes || !SplitCsvLine(line, *delimiter, fields)) {
      throw CsvError(CsvRowPrefix(row) + m::kPayoutsBadRow);
    }
    if (!columns) {
      columns = FindColumns(fields);
      if (!columns) throw CsvError(CsvRowPrefix(row) + m::kPayoutsNoColumns);
      continue;
    }
    int draw = 0;
    DrawPayout payout;
    if (!ReadRow(fields, *columns, draw, payout)) {
      throw CsvError(CsvRowPrefix(row) + m::kPayoutsBadRow);
    }
    if (!table.emplace(draw, std::move(payout)).second) {
      throw CsvError(CsvRowPrefix(row) + m::kPayoutsDuplicateDraw);
    }
  }
  if (table.empty()) throw CsvError(m::kPayoutsEmpty);
  return table;
}

PayoutTable ReadPayoutsCsvFile(const std::string& path) {
  return ParsePayoutsCsv(ReadCsvFileBytes(path));
}

std::optional<std::string> CheckPayoutsAgainst(const PayoutTable& payouts, const DrawDatabase& db) {
  for (size_t i = 0; i < db.size(); ++i) {
    const auto it = payouts.find(DrawValue(db.drawNumbers[i]));
    if (it != payouts.end() && it->second.winningNumber != db.winningNumbers[i]) {
      return m::kPayoutsMismatchPrefix + db.drawNumbers[i] + m::kPayoutsMismatchSuffix;
    }
  }
  return std::nullopt;
}

}  // namespace plimora
