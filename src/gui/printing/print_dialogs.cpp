/*
 * Shows Qt's own modal print and preview dialogs on a printer supplied by the caller, which keeps
 * the user's choices after the dialog has closed.
 */
#include "gui/printing/print_dialogs.h"

#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace plimora::gui {

bool QtPrintDialogs::print(QWidget* parent, QPrinter& printer, int firstPage, int lastPage) {
  QPrintDialog dialog(&printer, parent);
  // No selection and no print-to-file; copies are the printer's business.
  QAbstractPrintDialog::PrintDialogOptions options = QAbstractPrintDialog::PrintShowPageSize;
  // With a last page of 3, the dialog offers pages 1 to 3 and starts with that whole range
  // selected; with 0 it offers no range.
  if (lastPage > 0) {
    options |= QAbstractPrintDialog::PrintPageRange;
    dialog.setMinMax(firstPage, lastPage);
    printer.setFromTo(firstPage, lastPage);
  }
  dialog.setOptions(options);
  return dialog.exec() == QDialog::Accepted;
}

void QtPrintDialogs::preview(QWidget* parent, QPrinter& printer,
                             const std::function<void(QPrinter*)>& paint) {
  QPrintPreviewDialog dialog(&printer, parent);
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, paint);
  dialog.exec();
}

}  // namespace plimora::gui
