#pragma once
// Draws laid-out mark sheets on a printer (or a PDF through QPrinter): one page per sheet, every
// mark measured from the top-left corner of the area the printer can print, where the sheet's
// offsets were calibrated.

#include <QString>
#include <utility>

#include "core/printing/mark_sheet.h"

class QPainter;
class QPrinter;

namespace plimora::gui {

/// Page margins exactly the printer's unprintable margins, so the painter's origin is the
/// corner of the printable area. Called before the print dialog and again before painting,
/// since the dialog may choose another printer or other margins.
void prepareMarkSheetPrinter(QPrinter& printer);

/// Pages `first` to `last` of `job`, each on a page of its own, on a painter begun on a printer
/// prepared as above; false when a page could not be started.
[[nodiscard]] bool paintMarkSheets(QPainter& painter, QPrinter& printer,
                                   const plimora::MarkSheetJob& job, int first, int last);

/// The pages the printer was asked for after its dialog: the entered range, else all of them.
std::pair<int, int> chosenPages(const QPrinter& printer, int pageCount);

}  // namespace plimora::gui
