#pragma once
// Draws laid-out mark sheets on a printer (or a PDF through QPrinter): one page per sheet, from
// the paper's top-left corner with no margins, so every mark lands at its physical place.

#include <QString>

#include "core/printing/mark_sheet.h"

class QPrinter;

namespace plimora::gui {

/// Full page, zero margins: the geometry's origin is the paper's corner.
void prepareMarkSheetPrinter(QPrinter& printer);

/// Pages `first` to `last` of `job`, each on a page of its own; false when the printer could
/// not be opened or a page not be started (an output file that cannot be written, say).
[[nodiscard]] bool paintMarkSheets(QPrinter& printer, const plimora::MarkSheetJob& job, int first,
                                   int last);

/// The pages the printer was asked for after its dialog: the entered range, else all of them.
std::pair<int, int> chosenPages(const QPrinter& printer, int pageCount);

}  // namespace plimora::gui
