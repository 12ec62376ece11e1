/*
 * Builds the table's rows from two parallel text lists and writes such rows as CSV. FrequencyRows
 * leaves all four marks at -1 when ReadAnalysableRecord gives nothing, and FrequencyCsv tests only
 * the ending to recognise such a row, so the four marks must be set together.
 */
#include "core/analysis/frequency_table.h"

#include <algorithm>

#include "core/analysis/draw_history.h"
#include "core/analysis/messages.h"
#include "core/common/csv_field.h"

namespace plimora {

std::vector<FrequencyRow> FrequencyRows(std::span<const std::string> drawNumbers,
                                        std::span<const std::string> winningNumbers) {
  const size_t n = std::min(drawNumbers.size(), winningNumbers.size());
  std::vector<FrequencyRow> rows(n);
  for (size_t i = 0; i < n; ++i) {
    FrequencyRow& row = rows[i];
    row.drawNumber = drawNumbers[i];
    const std::optional<AnalysableRecord> record =
        ReadAnalysableRecord(drawNumbers[i], winningNumbers[i]);
    if (!record) continue;
    row.hundreds = record->digits[0];
    row.tens = record->digits[1];
    row.ones = record->digits[2];
    // Tens 0 and ones 7 give 7, which the CSV splits again by / and % into "07".
    row.ending = 10 * row.tens + row.ones;
  }
  return rows;
}

std::string FrequencyCsv(const std::vector<FrequencyRow>& rows) {
  std::string csv = msg::analysis::kFrequencyCsvHeader;
  csv.reserve(rows.size() * 16);
  for (const FrequencyRow& row : rows) {
    AppendCsvField(csv, row.drawNumber);
    if (row.ending >= 0) {
      csv += ',';
      csv += static_cast<char>('0' + row.hundreds);
      csv += ',';
      csv += static_cast<char>('0' + row.tens);
      csv += ',';
      csv += static_cast<char>('0' + row.ones);
      csv += ',';
      csv += static_cast<char>('0' + row.ending / 10);
      csv += static_cast<char>('0' + row.ending % 10);
    } else {
      // Four commas keep a row without marks at the header's five columns.
      csv += ",,,,";
    }
    csv += '\n';
  }
  return csv;
}

}  // namespace plimora
