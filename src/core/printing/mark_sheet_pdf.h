#pragma once
// The mark-sheet pages as a PDF document, without Qt (cairo's PDF surface): one A4 portrait page
// per sheet (the page the printer takes the sheet on), marks as filled rectangles and index texts
// in an Arial-metric font, at the physical positions of the geometry.

#include <span>
#include <string>

#include "core/printing/mark_sheet.h"

namespace plimora {

/// Paper the sheets are fed on, 0.1 mm.
constexpr int kSheetPaperWidth = 2100;
constexpr int kSheetPaperHeight = 2970;
/// Share of the index font's height above the baseline (Arial: 1854 of 2288 font units), and of
/// the em in the font's height: the height of a font names its whole cell, ascent plus descent.
constexpr double kIndexFontAscent = 1854.0 / 2288.0;
constexpr double kIndexFontEm = 2048.0 / 2288.0;

/// The whole PDF file.
std::string MarkSheetPdf(std::span<const MarkSheetPage> pages);

}  // namespace plimora
