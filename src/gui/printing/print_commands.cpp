/*
 * Runs the commands that print, preview or save mark sheets and reports, and the one that edits
 * the print settings. Each command works from the controller's current document. A mark-sheet job
 * is built first and its pages counted, then the printer is prepared, the dialog shown and the
 * pages painted, while a report is first built whole as a string and then printed or saved. Both
 * kinds of printing end in paint(), which owns the QPainter and turns a failed job into a message.
 * The dialogs are reached through dialogs_, which may point to a replacement.
 */
#include "gui/printing/print_commands.h"

#include <QPainter>
#include <QPrinter>

#include "core/common/file_io.h"
#include "core/printing/mark_sheet.h"
#include "core/printing/messages.h"
#include "core/printing/text_reports.h"
#include "gui/common/app_settings.h"
#include "gui/common/document_controller.h"
#include "gui/common/file_dialogs.h"
#include "gui/common/message_box.h"
#include "gui/common/native_path.h"
#include "gui/common/texts.h"
#include "gui/printing/mark_sheet_painter.h"
#include "gui/printing/print_dialogs.h"
#include "gui/printing/print_settings_dialog.h"
#include "gui/printing/report_painter.h"

namespace plimora::gui {

// The window is the QObject parent, so it deletes this object. ownDialogs_ is declared before
// dialogs_ in the class and is therefore built first; swapping the two would make dialogs_ read a
// pointer that does not exist yet. The references are not owned and must outlive this object.
PrintCommands::PrintCommands(QWidget* window, DocumentController& controller, AppSettings& settings,
                             MessageBoxes& boxes, FileDialogs& files)
    : QObject(window),
      window_(window),
      controller_(controller),
      settings_(settings),
      boxes_(boxes),
      files_(files),
      ownDialogs_(std::make_unique<QtPrintDialogs>()),
      dialogs_(ownDialogs_.get()) {}

// Defined here because the header only forward-declares PrintDialogs, and the unique_ptr needs the
// complete type to delete it.
PrintCommands::~PrintCommands() = default;

void PrintCommands::printMarkSheets() {
  const plimora::MarkSheetJob job = plimora::MarkSheetJob::Of(controller_.document());
  const int pages = plimora::MarkSheetPageCount(job.PatternCount());
  if (pages == 0) return;
  QPrinter printer(QPrinter::HighResolution);
  prepareMarkSheetPrinter(printer);
  if (!dialogs_->print(window_, printer, 1, pages)) return;
  const auto [first, last] = chosenPages(printer, pages);
  // The dialog lets the user switch printer or page setup, so the printer is prepared once more,
  // after the chosen range has been read from it.
  prepareMarkSheetPrinter(printer);
  paint(printer,
        [&](QPainter& painter) { return paintMarkSheets(painter, printer, job, first, last); });
}

void PrintCommands::previewMarkSheets() {
  const plimora::MarkSheetJob job = plimora::MarkSheetJob::Of(controller_.document());
  const int pages = plimora::MarkSheetPageCount(job.PatternCount());
  if (pages == 0) return;
  QPrinter printer(QPrinter::HighResolution);
  prepareMarkSheetPrinter(printer);
  // The callback can run several times, since the preview asks for a repaint when its page setup
  // changes; each run prepares its target afresh. It holds job and pages by reference, so
  // preview() must not return before the last repaint.
  dialogs_->preview(window_, printer, [&](QPrinter* target) {
    prepareMarkSheetPrinter(*target);
    paint(*target,
          [&](QPainter& painter) { return paintMarkSheets(painter, *target, job, 1, pages); });
  });
}

void PrintCommands::editPrintSettings() {
  PrintSettingsDialog dialog(PrintValues::of(controller_.document()), boxes_, window_);
  if (dialog.exec() != QDialog::Accepted) return;
  const PrintValues values = dialog.values();
  values.applyTo(controller_.document());
  controller_.setModified(true);
  // The document is already changed and marked modified at this point, so a failure to store the
  // settings costs only the stored copy. The two pitch adjustments go to the document alone.
  try {
    settings_.setPrintSettings(values.print);
  } catch (const plimora::FileError& e) {
    boxes_.critical(window_, QString::fromStdString(e.what()));
  }
}

void PrintCommands::printPurchaseReport() {
  printReport(plimora::BuildPurchaseReport(controller_.document()));
}

void PrintCommands::printResultReport() {
  printReport(plimora::BuildResultReport(controller_.document()));
}

void PrintCommands::savePurchaseReport() {
  saveReport(plimora::BuildPurchaseReport(controller_.document()));
}

void PrintCommands::saveResultReport() {
  saveReport(plimora::BuildResultReport(controller_.document()));
}

void PrintCommands::printReport(const std::string& report) {
  // Printed straight from memory as plain text: no file is written for the printer.
  QPrinter printer(QPrinter::HighResolution);
  // Passing 0 as the last page leaves the page range out of the dialog, because the page count is
  // unknown until the text is laid out.
  if (!dialogs_->print(window_, printer, 0, 0)) return;
  const QString text = QString::fromStdString(report).remove(QLatin1Char('\r'));
  paint(printer, [&](QPainter& painter) { return paintReport(painter, printer, text); });
}

void PrintCommands::paint(QPrinter& printer, const std::function<bool(QPainter&)>& pages) {
  // Qt only warns on the console when a printer cannot be opened (no printer at all, an output
  // file that cannot be written); the user has to be told.
  QPainter painter;
  if (!painter.begin(&printer)) {
    reportError();
    return;
  }
  const bool painted = pages(painter);
  // The painter is ended even after a failed page, and before the printer's state is read, because
  // ending is what finishes the job. However many of the three checks fail, the user sees one
  // message.
  const bool ended = painter.end();
  if (!painted || !ended || printer.printerState() == QPrinter::Error) reportError();
}

void PrintCommands::reportError() {
  boxes_.warning(window_, QString::fromUtf8(msg::kErrorOccurred));
}

void PrintCommands::saveReport(const std::string& report) {
  // The dialog adds ".txt", the filter's pattern, to a name typed without it.
  const QString path =
      files_.saveFileName(window_, QString(), QString::fromUtf8(text::kTextFileFilter));
  if (path.isEmpty()) return;
  try {
    plimora::WriteReportFile(nativePath(path), report);
  } catch (const std::exception&) {
    reportError();
  }
}

}  // namespace plimora::gui
