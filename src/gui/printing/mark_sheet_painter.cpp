/*
 * Paints mark sheets page by page from layouts measured in tenths of a millimetre. paintMarkSheets
 * derives the scale and font from the printer's resolution, and paintPage converts each rectangle
 * and text to device pixels.
 */
#include "gui/printing/mark_sheet_painter.h"

#include <QFont>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

#include "core/printing/mark_sheet_pdf.h"

namespace plimora::gui {
namespace {

void paintPage(QPainter& painter, const plimora::MarkSheetPage& page, double scale,
               const QFont& font) {
  // 0.1 mm with y up → device pixels with y down; text would mirror under a negative scale, so
  // every point is converted here instead.
  for (const plimora::MarkRect& r : page.rects) {
    // At scale 2, top -50 and bottom -80 give y 100 and height 60.
    painter.fillRect(QRectF(r.left * scale, -r.top * scale, (r.right - r.left) * scale,
                            (r.top - r.bottom) * scale),
                     Qt::black);
  }
  painter.setFont(font);
  painter.setPen(Qt::black);
  const double ascent = plimora::kIndexFontHeight * plimora::kIndexFontAscent * scale;
  for (const plimora::IndexText& t : page.texts) {
    painter.save();
    // Moving the origin first makes the text turn about its own anchor; the ascent then puts its
    // top there, not its baseline.
    painter.translate(t.x * scale, -t.y * scale);
    // Escapement counts tenths of a degree counter-clockwise; Qt turns clockwise.
    painter.rotate(-t.escapement / 10.0);
    painter.drawText(QPointF(0, ascent), QString::fromStdString(t.text));
    painter.restore();
  }
}

}  // namespace

void prepareMarkSheetPrinter(QPrinter& printer) {
  QPageLayout layout = printer.pageLayout();
  layout.setMode(QPageLayout::StandardMode);
  layout.setMargins(layout.minimumMargins());
  printer.setPageLayout(layout);
}

bool paintMarkSheets(QPainter& painter, QPrinter& printer, const plimora::MarkSheetJob& job,
                     int first, int last) {
  // An inch is 254 tenths of a millimetre, so 508 dpi gives 2 pixels per unit.
  const double scale = printer.resolution() / 254.0;
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(qRound(plimora::kIndexFontHeight * plimora::kIndexFontEm * scale));
  for (int p = first; p <= last; ++p) {
    // The painter already stands on the first page, so a new one is started only between sheets.
    if (p != first && !printer.newPage()) return false;
    paintPage(painter, plimora::LayoutMarkSheetPage(job, p), scale, font);
  }
  return true;
}

std::pair<int, int> chosenPages(const QPrinter& printer, int pageCount) {
  if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
    // Pages 3 to 99 of 10 become {3, 10}. A start beyond the last page gives first > last, which
    // paints nothing.
    return {printer.fromPage(), std::min(printer.toPage(), pageCount)};
  }
  return {1, pageCount};
}

}  // namespace plimora::gui
