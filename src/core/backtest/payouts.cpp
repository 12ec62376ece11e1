/*
 * Turns the bytes of a payouts CSV into a table keyed by draw value, and compares such a table
 * with a draw history. Parse takes the delimiter and the column positions from the first non-blank
 * line, hands each later non-blank row to ReadRow and stores the result. The first bad row ends
 * the parse with a CsvError, so a caller never receives part of a table. The public parsing
 * functions differ in where the bytes come from and in whether an unsuitable header is an error or
 * an empty result.
 */
#include "core/backtest/payouts.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "core/backtest/messages.h"
#include "core/common/csv_reader.h"
#include "core/common/message_format.h"
#include "core/common/messages.h"
#include "core/database/draw_csv.h"

namespace plimora {
namespace {

namespace m = msg::backtest;

/// The prize columns' names in the lenient form, index PrizeKind.
constexpr std::array<std::string_view, kPrizeKinds> kPrizeColumns = {
    "ストレート賞金", "ボックス賞金", "セット(ストレート)賞金", "セット(ボックス)賞金", "ミニ賞金"};

/// The winner-count columns, index PrizeKind: read when all five are there.
constexpr std::array<std::string_view, kPrizeKinds> kWinnerColumns = {
    "ストレート口数", "ボックス口数", "セット(ストレート)口数", "セット(ボックス)口数", "ミニ口数"};

struct Columns {
  size_t draw = 0;
  size_t winning = 0;
  std::array<size_t, kPrizeKinds> prizes{};
  std::optional<std::array<size_t, kPrizeKinds>> winners;
  std::vector<std::string> header;  // the names as written, for the messages
};

// Both sides of each comparison are normalised, so the header may differ from the listed names in
// whatever NormalizedColumnName evens out. The first matching column wins and a later one of the
// same name is ignored. Gives nullopt when the draw, the winning number or one of the prizes has
// no column.
std::optional<Columns> FindColumns(const std::vector<std::string>& header) {
  std::optional<size_t> draw;
  std::optional<size_t> winning;
  std::array<std::optional<size_t>, kPrizeKinds> prizes;
  std::array<std::optional<size_t>, kPrizeKinds> winners;
  for (size_t i = 0; i < header.size(); ++i) {
    const std::string name = NormalizedColumnName(header[i]);
    if (!draw && IsDrawColumnName(name)) draw = i;
    if (!winning && IsWinningColumnName(name)) winning = i;
    for (int k = 0; k < kPrizeKinds; ++k) {
      if (!prizes[k] && name == NormalizedColumnName(kPrizeColumns[k])) prizes[k] = i;
      if (!winners[k] && name == NormalizedColumnName(kWinnerColumns[k])) winners[k] = i;
    }
  }
  if (!draw || !winning) return std::nullopt;
  Columns c{*draw, *winning, {}, std::nullopt, header};
  for (int k = 0; k < kPrizeKinds; ++k) {
    if (!prizes[k]) return std::nullopt;
    c.prizes[k] = *prizes[k];
  }
  // Four count columns out of five are treated like none: the file still loads, with its counts
  // left unknown.
  if (std::all_of(winners.begin(), winners.end(), [](const auto& w) { return w.has_value(); })) {
    c.winners.emplace();
    for (int k = 0; k < kPrizeKinds; ++k) (*c.winners)[k] = *winners[k];
  }
  return c;
}

// The empty text is refused too, since all_of alone would accept it. Signs, spaces and decimal
// points fail.
bool IsDigits(std::string_view s) {
  return !s.empty() &&
         std::all_of(s.begin(), s.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

// "列「name」の値「value」：reason" for a refused cell.
std::string CellRefusal(const std::vector<std::string>& fields, const Columns& c, size_t column,
                        const std::string& reason) {
  return FillMessage(m::kPayoutsCellFmt, {c.header[column], CsvShownValue(fields[column]), reason});
}

// The refusal of a row, or "" when `draw` and `payout` hold it.
std::string ReadRow(const std::vector<std::string>& fields, const Columns& c, int& draw,
                    DrawPayout& payout) {
  // The cells in the order they are checked.
  std::vector<size_t> used{c.draw, c.winning};
  used.insert(used.end(), c.prizes.begin(), c.prizes.end());
  if (c.winners) used.insert(used.end(), c.winners->begin(), c.winners->end());
  // Every needed cell must exist before one is read, because the code below and CellRefusal index
  // `fields` without a check. A row that is short only in ignored columns passes.
  for (const size_t column : used) {
    if (column >= fields.size()) {
      return FillMessage(m::kPayoutsMissingCellFmt, {c.header[column]});
    }
  }
  const std::string& d = fields[c.draw];
  // Nine digits keep the value within int (999,999,999 is below 2,147,483,647). Text that fails
  // the test becomes 0 and so meets the same refusal as a written 0.
  draw = IsDigits(d) && d.size() <= 9 ? DrawValue(d) : 0;
  if (draw <= 0) return CellRefusal(fields, c, c.draw, m::kPayoutsBadDraw);
  if (!IsWinningNumber(fields[c.winning])) {
    return CellRefusal(fields, c, c.winning, m::kPayoutsBadWinning);
  }
  payout.winningNumber = fields[c.winning];
  for (int k = 0; k < kPrizeKinds; ++k) {
    const auto kind = static_cast<PrizeKind>(k);
    const std::string& cell = fields[c.prizes[k]];
    // ParsePrize reads an empty or comma-only text as 0 yen, as a prize left out of the judge
    // form is; a file that leaves a prize out says nothing about it.
    const ParsedPrize prize = ParsePrize(cell, kind);
    if (!prize.valid || cell.find_first_not_of(',') == std::string::npos) {
      return CellRefusal(fields, c, c.prizes[k],
                         FillMessage(m::kPayoutsBadPrizeFmt, {FormatAmount(PrizeLimit(kind))}));
    }
    payout.prizes[k] = prize.value;
  }
  if (c.winners) {
    for (int k = 0; k < kPrizeKinds; ++k) {
      const size_t column = (*c.winners)[k];
      // An empty count was not published: unknown, unlike an empty prize.
      if (fields[column].empty()) continue;
      std::string digits = fields[column];
      // Commas go before the length is tested, so "123,456,789" counts as nine digits. A cell of
      // commas alone becomes empty here and is refused, although a truly empty cell was skipped
      // above as unknown.
      std::erase(digits, ',');
      if (!IsDigits(digits) || digits.size() > 9) {
        return CellRefusal(fields, c, column, m::kPayoutsBadWinners);
      }
      // One to nine digits are certain at this point, so stoll can neither fail to parse nor
      // overflow.
      payout.winners[k] = std::stoll(digits);
    }
  }
  return {};
}

}  // namespace

namespace {

// Without `required`, a file whose header names no prize columns is not a payouts file: nullopt.
std::optional<PayoutTable> Parse(std::string_view bytes, bool required) {
  std::string converted;
  CsvLines lines(DecodeCsvText(bytes, converted));
  PayoutTable table;
  std::optional<Columns> columns;
  std::optional<char> delimiter;
  std::vector<std::string> fields;
  for (std::string_view line; lines.Next(line);) {
    const size_t row = lines.row();
    if (IsBlankCsvLine(line)) continue;
    // Chosen once, from the header line, so that the content of a data row cannot change how it is
    // split.
    if (!delimiter) delimiter = CsvDelimiterOf(line);
    // Tested before the split, so an overlong line is never broken into fields.
    if (line.size() > kMaxCsvLineBytes) {
      throw CsvError(CsvRowPrefix(row) + msg::kCsvLineTooLong);
    }
    if (!SplitCsvLine(line, *delimiter, fields)) {
      throw CsvError(CsvRowPrefix(row) + msg::kCsvBadQuotes);
    }
    if (!columns) {
      columns = FindColumns(fields);
      // One missing prize column is enough for nullopt here. An overlong or badly quoted header
      // line has already thrown by now, even when the payouts are optional.
      if (!columns && !required) return std::nullopt;
      if (!columns) throw CsvError(CsvRowPrefix(row) + m::kPayoutsNoColumns);
      continue;
    }
    int draw = 0;
    // A new object for each row, so that counts left empty do not keep the values of the row
    // before.
    DrawPayout payout;
    if (std::string refusal = ReadRow(fields, *columns, draw, payout); !refusal.empty()) {
      throw CsvError(CsvRowPrefix(row) + refusal);
    }
    // emplace does not overwrite: for a draw already held it returns false in `second`, which
    // becomes the duplicate refusal.
    if (!table.emplace(draw, std::move(payout)).second) {
      throw CsvError(CsvRowPrefix(row) +
                     CellRefusal(fields, *columns, columns->draw, m::kPayoutsDuplicateDraw));
    }
  }
  // Reached without columns only when there was no non-blank line. A header with no data rows goes
  // on to the next check and throws in both modes.
  if (!columns && !required) return std::nullopt;
  if (table.empty()) throw CsvError(m::kPayoutsEmpty);
  return table;
}

}  // namespace

// With `required` set, the cases that would give nullopt throw instead, so the result always holds
// a table.
PayoutTable ParsePayoutsCsv(std::string_view bytes) { return *Parse(bytes, true); }

std::optional<PayoutTable> ParsePayoutsIfPresent(std::string_view bytes) {
  return Parse(bytes, false);
}

PayoutTable ReadPayoutsCsvFile(const std::string& path) {
  return ParsePayoutsCsv(CsvBytesView(ReadCsvFileBytes(path)));
}

std::optional<std::string> CheckPayoutsAgainst(const PayoutTable& payouts,
                                               const DrawHistory& draws) {
  const std::span<const DrawRecord> records = draws.records();
  const std::span<const std::string> winnings = draws.winningNumbers();
  // records, winningNumbers and drawNumbers are read with one index and must stay parallel. The
  // walk follows the history's order, so that order decides which mismatch is reported. Draws
  // known to one side only are passed over.
  for (size_t i = 0; i < records.size(); ++i) {
    const auto it = payouts.find(records[i].draw);
    if (it != payouts.end() && it->second.winningNumber != winnings[i]) {
      return FillMessage(m::kPayoutsMismatchFmt,
                         {draws.drawNumbers()[i], CsvShownValue(it->second.winningNumber),
                          CsvShownValue(winnings[i])});
    }
  }
  return std::nullopt;
}

}  // namespace plimora
