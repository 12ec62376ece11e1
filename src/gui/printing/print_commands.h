#pragma once
// The printing commands of the main window: mark-sheet print and its preview, the print
// settings dialog, and the two text reports printed or saved. The window only wires its
// actions to these slots; every dialog goes through an interface tests can answer.

#include <QObject>
#include <functional>
#include <memory>
#include <string>

class QPainter;
class QPrinter;
class QWidget;

namespace plimora::gui {

class AppSettings;
class DocumentController;
class FileDialogs;
class MessageBoxes;
class PrintDialogs;

class PrintCommands : public QObject {
  Q_OBJECT
 public:
  PrintCommands(QWidget* window, DocumentController& controller, AppSettings& settings,
                MessageBoxes& boxes, FileDialogs& files);
  ~PrintCommands() override;

  /// Tests answer the print dialogs; the real ones are used until then.
  void setPrintDialogs(PrintDialogs& dialogs) { dialogs_ = &dialogs; }

 public slots:
  void printMarkSheets();
  void previewMarkSheets();
  void editPrintSettings();
  void printPurchaseReport();
  void printResultReport();
  void savePurchaseReport();
  void saveResultReport();

 private:
  void printReport(const std::string& report);
  /// Every print path paints through here: begins painting on `printer`, lets `pages` draw
  /// (false: a page could not be started) and ends; shows the error message when painting
  /// could not begin or the job failed.
  void paint(QPrinter& printer, const std::function<bool(QPainter&)>& pages);
  void saveReport(const std::string& report);
  void reportError();

  QWidget* window_;
  DocumentController& controller_;
  AppSettings& settings_;
  MessageBoxes& boxes_;
  FileDialogs& files_;
  std::unique_ptr<PrintDialogs> ownDialogs_;
  PrintDialogs* dialogs_;
};

}  // namespace plimora::gui
