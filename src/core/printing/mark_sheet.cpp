#include "core/printing/mark_sheet.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace plimora {
namespace {

// Sheet constants, 0.1 mm.
constexpr int kSlotPitch = 210;
constexpr int kColumnPitch = 35;
constexpr double kRowPitch = 63.3;
constexpr int kMarkWidth = 10;

// The sheet lies turned a quarter turn clockwise in portrait, so its index reads downward the
// page, its lines stacking leftward from the reference points, as on the unturned sheet.
constexpr int32_t kPortraitEscapement = 2700;

// Columns of a slot: three digits, then the bet type.
constexpr int kBetColumn = 3;

struct Geometry {
  const MarkSheetJob& job;
  int32_t PPX() const { return job.print.PPX; }
  int32_t PPY() const { return job.print.PPY; }
  int32_t P() const { return job.adjustX; }

  // Distance of digit row r from row 0, floating point as the row pitch is fractional.
  double RowOffset(int r) const { return (kRowPitch + job.adjustY) * r; }

  // Rows truncate toward zero after the floating-point sum, in the order written here, so that
  // a mark lands on the same 0.1 mm as it always has.
  MarkRect Landscape(int32_t left, int r) const {
    const double s = RowOffset(r);
    return {left, static_cast<int32_t>(-(s + PPY() + 150)), left + kMarkWidth,
            static_cast<int32_t>(-(s + PPY() + 190))};
  }
  MarkRect Portrait(int32_t top, int r) const {
    const double s = RowOffset(r);
    return {static_cast<int32_t>(580 - s - PPY()), top, static_cast<int32_t>(620 - s - PPY()),
            top - kMarkWidth};
  }

  MarkRect Slot(int k, int c, int r) const {
    if (job.print.PTY == 1) {
      return Landscape(PPX() + kSlotPitch * k + (kColumnPitch + P()) * c + 370, r);
    }
    return Portrait(-kSlotPitch * k - (kColumnPitch + P()) * c - PPX() - 385, r);
  }
  MarkRect Units(int r) const {
    if (job.print.PTY == 1) return Landscape(PPX() + P() + 1455, r);
    return Portrait(-P() - PPX() - 1470, r);
  }
  MarkRect Continuation(int r) const {
    if (job.print.PTY == 1) return Landscape(PPX() + 2 * P() + 1490, r);
    return Portrait(-2 * P() - PPX() - 1505, r);
  }
};

// Decimal text of `value` after `prefix`, zero-padded to `width` digits.
std::string Number(std::string_view prefix, int value, int width, std::string_view suffix = {}) {
  char digits[16];
  const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  const auto length = static_cast<int>(end - digits);
  std::string out;
  out.reserve(prefix.size() + static_cast<size_t>(std::max(width, length)) + suffix.size());
  out += prefix;
  // Numbers of five digits or more, and negative ones, stand as they are.
  if (value >= 0 && length < width) out.append(static_cast<size_t>(width - length), '0');
  out.append(digits, static_cast<size_t>(length));
  out += suffix;
  return out;
}

}  // namespace

MarkSheetJob MarkSheetJob::Of(const Document& doc) {
  MarkSheetJob job;
  job.betType = doc.m_nBetType;
  job.patterns = &doc.m_patterns;
  job.miniPatterns = &doc.m_miniPatterns;
  job.print = doc.GetPrintSettings();
  job.adjustX = doc.m_nPrintAdjustX;
  job.adjustY = doc.m_nPrintAdjustY;
  return job;
}

size_t MarkSheetJob::PatternCount() const {
  if (betType == BET_MINI) return miniPatterns ? miniPatterns->size() : 0;
  return patterns ? patterns->size() : 0;
}

int MarkSheetPageCount(size_t patterns) {
  return static_cast<int>((patterns + kPatternsPerSheet - 1) / kPatternsPerSheet);
}

std::string FirstNumberText(int number) { return Number("No.", number, 5); }
std::string LastNumberText(int number) { return Number(" - ", number, 5); }

MarkSheetPage LayoutMarkSheetPage(const MarkSheetJob& job, int page) {
  MarkSheetPage out;
  out.page = page;
  const int32_t pty = job.print.PTY;
  if (pty != 0 && pty != 1) return out;

  const Geometry g{job};
  const size_t count = job.PatternCount();
  const bool mini = job.betType == BET_MINI;
  const int betRow = 2 * job.betType + 1;
  for (int k = 0; k < kPatternsPerSheet; ++k) {
    const int64_t index = int64_t{kPatternsPerSheet} * (page - 1) + k;
    if (index < 0 || static_cast<size_t>(index) >= count) break;
    if (mini) {
      const Pattern2& p = (*job.miniPatterns)[static_cast<size_t>(index)];
      out.rects.push_back(g.Slot(k, 1, p.tens));
      out.rects.push_back(g.Slot(k, 2, p.ones));
    } else {
      const Pattern3& p = (*job.patterns)[static_cast<size_t>(index)];
      out.rects.push_back(g.Slot(k, 0, p.hundreds));
      out.rects.push_back(g.Slot(k, 1, p.tens));
      out.rects.push_back(g.Slot(k, 2, p.ones));
    }
    out.rects.push_back(g.Slot(k, kBetColumn, betRow));
  }
  if (job.print.BKU != 0) out.rects.push_back(g.Units(job.print.NKU - 1));
  if (job.print.BKE != 0) out.rects.push_back(g.Continuation(job.print.NKE - 1));

  if (job.print.BIN != 0) {
    const int32_t x = job.print.PPX;
    const int32_t y = job.print.PPY;
    const int first = kPatternsPerSheet * page - 4;
    const int last = kPatternsPerSheet * page;
    std::string texts[3] = {Number("", page, 1, " Page"), FirstNumberText(first),
                            LastNumberText(last)};
    for (int line = 0; line < 3; ++line) {
      // The three texts stack 4 mm apart: down the page in landscape, leftward in portrait.
      if (pty == 1) {
        out.texts.push_back({std::move(texts[line]), x + 70, -y - 70 - 40 * line, 0});
      } else {
        out.texts.push_back(
            {std::move(texts[line]), 700 - y - 40 * line, -x - 80, kPortraitEscapement});
      }
    }
  }
  return out;
}

std::vector<MarkSheetPage> LayoutMarkSheets(const MarkSheetJob& job, int first, int last) {
  std::vector<MarkSheetPage> pages;
  if (first > last) return pages;
  pages.reserve(static_cast<size_t>(last) - static_cast<size_t>(first) + 1);
  for (int p = first; p <= last; ++p) pages.push_back(LayoutMarkSheetPage(job, p));
  return pages;
}

}  // namespace plimora
