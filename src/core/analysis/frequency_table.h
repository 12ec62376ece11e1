#pragma once
// The rows of the frequency table: one per stored draw, with the marked column of each grid.

#include <span>
#include <string>
#include <vector>

namespace plimora {

/// One draw of the table. A mark is the digit (0-9) or ending (0-99) whose column carries "●";
/// -1 for a record that cannot be analysed (IsAnalysableRecord), which shows no mark at all.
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

}  // namespace plimora
