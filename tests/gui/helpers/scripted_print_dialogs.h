#pragma once
// A PrintDialogs that never shows a dialog: it accepts or cancels as told and sends what is
// printed to a PDF file, choosing a page range when one is set; the preview paints into a PDF.
// Without a file name it is a machine with no printer: painting cannot begin. A PDF page can
// be given the unprintable margins of a real printer.

#include <QMarginsF>
#include <QPageLayout>
#include <QPrinter>
#include <QString>

#include "gui/printing/print_dialogs.h"

namespace plimora::gui::test {

class ScriptedPrintDialogs : public PrintDialogs {
 public:
  bool print(QWidget*, QPrinter& printer, int firstPage, int lastPage) override {
    offeredRange = {firstPage, lastPage};
    ++printCalls;
    if (!accept) return false;
    route(printer);
    if (range.first > 0) {
      printer.setPrintRange(QPrinter::PageRange);
      printer.setFromTo(range.first, range.second);
    }
    return true;
  }
  void preview(QWidget*, QPrinter& printer, const std::function<void(QPrinter*)>& paint) override {
    route(printer);
    paint(&printer);
  }

  void route(QPrinter& printer) const {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath);
    if (unprintableMm.isNull()) return;
    QPageLayout layout = printer.pageLayout();
    layout.setUnits(QPageLayout::Millimeter);
    layout.setMinimumMargins(unprintableMm);
    // Margins a user might choose, wider than the printer needs: they must not move the marks.
    layout.setMargins(unprintableMm + QMarginsF(10, 10, 10, 10));
    printer.setPageLayout(layout);
  }

  bool accept = true;
  QString pdfPath;
  QMarginsF unprintableMm;                   // the printer's unprintable margins; none by default
  std::pair<int, int> range{0, 0};           // the page range "entered"; 0 for all pages
  std::pair<int, int> offeredRange{-1, -1};  // what the dialog was offered
  int printCalls = 0;
};

}  // namespace plimora::gui::test
