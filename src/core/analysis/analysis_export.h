#pragma once
// The four result lists of the analysis as cell texts, the hundreds list's column sort, and the
// two exports (text report and CSV) built from what the lists show.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/analysis/digit_statistics.h"

namespace plimora {

/// The cell texts of one list, row by row.
using ListRows = std::vector<std::vector<std::string>>;

inline constexpr int kPositionColumns = 15;  // digit ... best 3, digit again
inline constexpr int kMiniColumns = 6;       // ending ... latest draw, ending again

/// Hundreds, tens and ones lists (10 rows each) and the mini list (100 rows).
struct AnalysisLists {
  std::array<ListRows, 3> positions;
  ListRows mini;
  bool operator==(const AnalysisLists&) const = default;
};

/// The lists before any analysis: only the digit and ending columns are filled.
AnalysisLists BlankLists();
/// The lists showing the statistics, digits 0-9 and endings 00-99 in order.
AnalysisLists ResultLists(const DigitStatistics& statistics);

/// The best-3 cell: "1:[a]　2:[b]　3:[c]", or the dashes when the digit never appeared.
std::string Best3Text(const TransitionBest3& best, int occurrences);

/// The number at the start of a cell (leading blanks and a sign allowed), 0 when there is none.
double LeadingNumber(std::string_view text);
/// Difference of the two cells' leading numbers (reversed when descending), x 100 truncated:
/// numbers closer than 0.01 compare equal.
int CompareListItems(std::string_view a, std::string_view b, bool descending);
/// Sorts the rows by one column with CompareListItems; equal rows keep their order.
void SortListRows(ListRows& rows, int column, bool descending);

/// The text report (UTF-8, "\n" line ends): each cell read back as a number and aligned.
std::string BuildAnalysisText(int startDrawNumber, const AnalysisLists& lists);
/// The CSV (UTF-8, "\n" line ends): the cells as shown, the repeated digit column left out.
std::string BuildAnalysisCsv(const AnalysisLists& lists);
/// The bytes of an export file: code page 932 with CR LF line ends. Throws EncodingError.
std::string ExportFileBytes(std::string_view utf8);

}  // namespace plimora
