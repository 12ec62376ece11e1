#pragma once
// A PrintDialogs that never shows a dialog: it accepts or cancels as told and sends what is
// printed to a PDF file, choosing a page range when one is set; the preview paints into a PDF.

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
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath);
    if (range.first > 0) {
      printer.setPrintRange(QPrinter::PageRange);
      printer.setFromTo(range.first, range.second);
    }
    return true;
  }
  void preview(QWidget*, QPrinter& printer, const std::function<void(QPrinter*)>& paint) override {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath);
    paint(&printer);
  }

  bool accept = true;
  QString pdfPath;
  std::pair<int, int> range{0, 0};           // the page range "entered"; 0 for all pages
  std::pair<int, int> offeredRange{-1, -1};  // what the dialog was offered
  int printCalls = 0;
};

}  // namespace plimora::gui::test
