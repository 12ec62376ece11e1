#pragma once
// The main window: fixed size (800 × 600 at most, shrunk to the form), menu, toolbar, status bar,
// the workbench form as its central widget, and the document commands (through DocumentController),
// files dropped on it and the command line.

#include <QList>
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QToolBar;
class QUrl;

namespace plimora::gui {

class AnalysisDialog;
class AppSettings;
class DocumentController;
class FileDialogs;
class MessageBoxes;
class PredictionCommands;
class PrintCommands;
class WorkbenchForm;
namespace text::shell {
struct CommandText;
}

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  /// Records the current directory as the start-up directory (into `settings` too): the draw
  /// database of that directory is used whatever document is opened later.
  MainWindow(AppSettings& settings, MessageBoxes& boxes, FileDialogs& dialogs,
             QWidget* parent = nullptr);
  ~MainWindow() override;

  DocumentController& controller() { return *controller_; }
  /// The three prediction commands (their windows take the analysed draws from here).
  PredictionCommands& predictions() { return *predictions_; }
  /// The analysis window, one object for the whole run: its database keeps the draws and the
  /// statistics of the last analysis.
  AnalysisDialog& analysisDialog() { return *analysisDialog_; }
  QString startupDirectory() const { return startupDirectory_; }
  /// The printing commands (tests answer their print dialogs through it).
  PrintCommands& printCommands() { return *printCommands_; }

  /// The arguments after the program name: none gives a new document, the first one is a
  /// document to open. A file that cannot be opened is reported and a new document remains.
  void processCommandLine(const QStringList& arguments);

  /// Opens the first ".plm" file of the dropped URLs; false when there is none.
  bool openDroppedFiles(const QList<QUrl>& urls);

  /// Whether the enabling rule of the command named `objectName` holds now (false for a
  /// command without one). Commands whose windows come with later work stay disabled anyway.
  bool commandRuleHolds(const QString& objectName) const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  /// Document files dropped on an edit of the form open too, instead of pasting their path.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QAction* makeAction(const char* objectName, const text::shell::CommandText& text);
  void createActions();
  void createCommandRules();
  void createPredictionCommands();
  void createMenus();
  void createToolBar();
  void createStatusBar();
  void fitToForm();
  void rebuildRecentFiles();
  void updateTitle();
  void updateCommands();
  void onDocumentReset();
  void onBusyChanged(bool busy);
  void onDatabaseManage();
  void onAnalysis();
  void onBacktest();
  void onDownloadResult();
  void onDownloadSettings();
  void onAbout();

  AppSettings& settings_;
  MessageBoxes& boxes_;
  FileDialogs& fileDialogs_;
  QString startupDirectory_;
  std::unique_ptr<DocumentController> controller_;
  WorkbenchForm* form_ = nullptr;
  PredictionCommands* predictions_ = nullptr;
  AnalysisDialog* analysisDialog_ = nullptr;
  PrintCommands* printCommands_ = nullptr;
  bool busy_ = false;

  QAction* newAction_ = nullptr;
  QAction* openAction_ = nullptr;
  QAction* saveAction_ = nullptr;
  QAction* saveAsAction_ = nullptr;
  QAction* exitAction_ = nullptr;
  QAction* databaseManageAction_ = nullptr;
  QAction* analysisAction_ = nullptr;
  QAction* backtestAction_ = nullptr;
  QAction* downloadResultAction_ = nullptr;
  QAction* downloadSettingsAction_ = nullptr;
  QAction* aboutAction_ = nullptr;
  // Commands whose windows come with later work: present, disabled.
  QList<QAction*> pendingActions_;
  // When each command may run; re-evaluated whenever a menu opens or the state changes.
  struct CommandRule {
    QAction* action;
    std::function<bool()> enabledWhen;
  };
  QList<CommandRule> commandRules_;

  QMenu* fileMenu_ = nullptr;
  QAction* recentStart_ = nullptr;  // separator before the recent files
  QAction* recentEnd_ = nullptr;    // separator after them
  QList<QAction*> recentActions_;
};

}  // namespace plimora::gui
