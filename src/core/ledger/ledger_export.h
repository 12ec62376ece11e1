#pragma once
// The ledger for a spreadsheet: the entries and the period totals as CSV (UTF-8, LF, fields
// guarded as every export guards them) and as one .xlsx workbook with both sheets.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/ledger/ledger.h"

namespace plimora {

/// One row per entry under the header
/// 番号,種類,購入日,開始回,回数,申込タイプ,買い目,口数,購入額,状態,当せん額,未受取額,受取期限,メモ.
std::string LedgerEntriesCsv(const std::vector<LedgerEntry>& entries);

/// What starts a CSV meant for a spreadsheet: a Japanese spreadsheet reads a file without it
/// in the local code page and garbles every Japanese text.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
/// `csv` with kUtf8ByteOrderMark in front.
std::string WithByteOrderMark(const std::string& csv);

/// One row per period under the header 期間,購入額,当せん額,収支.
std::string PeriodTotalsCsv(const std::vector<PeriodTotals>& periods);

/// The workbook's bytes: the sheet 「購入記録」 with the rows of LedgerEntriesCsv (amounts as
/// numbers, days as dates, and in place of 口数 the columns 点数, 1点の口数 and 口数（1回）: the
/// patterns, the units per pattern and the tickets a draw) and 「月別集計」 or 「年別集計」 with
/// the period totals. A text longer than a cell holds (kMaxCellUnits) is shortened and ends in
/// kCellCutMark; each such cell is described in `shortened` (Japanese, for the user) when given.
/// Throws std::runtime_error when the library cannot write it.
std::vector<uint8_t> LedgerXlsx(const std::vector<LedgerEntry>& entries,
                                const std::vector<PeriodTotals>& periods, SummaryPeriod by,
                                std::vector<std::string>* shortened = nullptr);

/// The most a spreadsheet cell holds: 32,767 characters, counted in UTF-16 units.
inline constexpr size_t kMaxCellUnits = 32767;
/// What ends a shortened cell.
inline constexpr const char* kCellCutMark = "…［以下省略］";

}  // namespace plimora
