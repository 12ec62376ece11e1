#pragma once
// The print and print-preview dialogs go through this interface, so tests can answer them (by
// sending the pages to a PDF file) without a modal dialog ever blocking.

#include <functional>

class QPrinter;
class QWidget;

namespace plimora::gui {

class PrintDialogs {
 public:
  virtual ~PrintDialogs() = default;
  /// The print dialog on `printer`, its page range limited to `firstPage`-`lastPage` (both 0
  /// for a text without pages of its own); false when the user cancels.
  virtual bool print(QWidget* parent, QPrinter& printer, int firstPage, int lastPage) = 0;
  /// The print preview of what `paint` draws on the printer it is given.
  virtual void preview(QWidget* parent, QPrinter& printer,
                       const std::function<void(QPrinter*)>& paint) = 0;
};

/// The real dialogs (QPrintDialog, QPrintPreviewDialog).
class QtPrintDialogs : public PrintDialogs {
 public:
  bool print(QWidget* parent, QPrinter& printer, int firstPage, int lastPage) override;
  void preview(QWidget* parent, QPrinter& printer,
               const std::function<void(QPrinter*)>& paint) override;
};

}  // namespace plimora::gui
