#pragma once
// Where the marks and index texts of the mark-sheet print fall: five patterns a sheet, one
// sheet a page, in 0.1 mm with x to the right and y upward from the page's top-left corner
// (so every point on the page has y <= 0). Pure geometry; drawing is the caller's business.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/workbench/document.h"

namespace plimora {

constexpr int kPatternsPerSheet = 5;
/// Height of the index font, 0.1 mm.
constexpr int kIndexFontHeight = 40;

/// A filled mark: integer rectangle, 0.1 mm, y up (top > bottom).
struct MarkRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  friend bool operator==(const MarkRect&, const MarkRect&) = default;
};

/// An index text; (x, y) is the top-left corner of the text, escapement in tenths of a degree
/// counter-clockwise (2700: turned a quarter turn clockwise, reading downward, its glyphs'
/// tops toward the right).
struct IndexText {
  std::string text;
  int32_t x = 0;
  int32_t y = 0;
  int32_t escapement = 0;
  friend bool operator==(const IndexText&, const IndexText&) = default;
};

/// A list of at most N items held in place: a sheet has a fixed most of marks and texts, and
/// tens of thousands of sheets are laid out at once without a heap allocation each.
template <typename T, size_t N>
class SheetList {
 public:
  void push_back(T item) { items_[size_++] = std::move(item); }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const T& operator[](size_t i) const { return items_[i]; }
  const T& front() const { return items_[0]; }
  const T* begin() const { return items_.data(); }
  const T* end() const { return items_.data() + size_; }
  std::vector<T> ToVector() const { return {begin(), end()}; }

 private:
  std::array<T, N> items_{};
  size_t size_ = 0;
};

/// One printed sheet: its marks and texts in drawing order.
struct MarkSheetPage {
  static constexpr size_t kMaxRects = 4 * kPatternsPerSheet + 2;  // + units and continuation
  int page = 0;                                                   // 1-based
  SheetList<MarkRect, kMaxRects> rects;
  SheetList<IndexText, 3> texts;
};

/// What the geometry reads from a document: the active list, the bet type and the print
/// settings with the two pitch adjustments.
struct MarkSheetJob {
  int32_t betType = BET_STRAIGHT;
  const PatternList3* patterns = nullptr;
  const PatternList2* miniPatterns = nullptr;  // the active list under BET_MINI
  PrintSettings print;
  int32_t adjustX = 0;  // added to the column pitch
  int32_t adjustY = 0;  // added to the digit-row pitch

  /// The job of a document; it refers to the document's lists, which must outlive it.
  static MarkSheetJob Of(const Document& doc);
  size_t PatternCount() const;
};

/// Sheets needed for `patterns` patterns (five a sheet, rounded up).
int MarkSheetPageCount(size_t patterns);

/// The marks and texts of page `page` (1-based). A page past the list is empty of patterns but
/// still carries the units, continuation and index marks the settings ask for; an orientation
/// other than 0 or 1 gives an empty page.
MarkSheetPage LayoutMarkSheetPage(const MarkSheetJob& job, int page);
/// Pages `first` to `last` in ascending order (none when first > last).
std::vector<MarkSheetPage> LayoutMarkSheets(const MarkSheetJob& job, int first, int last);

/// "No.00006" and " - 00010": the first and last pattern numbers of a sheet, five digits.
std::string FirstNumberText(int number);
std::string LastNumberText(int number);

}  // namespace plimora
