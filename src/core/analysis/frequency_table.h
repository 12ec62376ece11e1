#pragma once
// The rows of the frequency table: one per stored draw, with the marked column of each grid.

#include <span>
#include <string>
#include <vector>

namespace plimora {

/// One draw of the table. A mark is the digit (0-9) or ending (0-99) whose column carries "●";
/// -1 for a record that cannot be analysed (ReadAnalysableRecord), which shows no mark at all.
struct FrequencyRow {
  std::string drawNumber;
  int hundreds = -1;
  int tens = -1;
  int ones = -1;
  int ending = -1;
  bool operator==(const FrequencyRow&) const = default;
};

/// Every record in stored order, whatever start draw an analysis uses.
std::vector<FrequencyRow> FrequencyRows(std::span<const std::string> drawNumbers,
                                        std::span<const std::string> winningNumbers);

/// The rows as a CSV (UTF-8, "\n" line ends): "開催回,百の位,十の位,一の位,ミニ", then the draw
/// and its marked digits (the ending as two digits), empty for a record without marks. The
/// draw is written by AppendCsvField: quoted where needed and guarded against formulas.
std::string FrequencyCsv(const std::vector<FrequencyRow>& rows);

}  // namespace plimora
