#pragma once
// The main window: fixed size (800 × 600 at most, shrunk to the form), menu, toolbar, status bar,
// the workbench form as its central widget, and the document commands (through DocumentController),
// files dropped on it and the command line.

#include <QList>
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <array>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>

#include "core/workbench/conditions.h"

class QAction;
class QLabel;
class QMenu;
class QToolBar;
class QUrl;

namespace plimora {
struct ResultRequest;
}

namespace plimora::gui {

class AnalysisDialog;
class AnalysisSession;
class AppSettings;
class DocumentController;
class FileDialogs;
class LedgerCommands;
class MessageBoxes;
class PredictionCommands;
class PrintCommands;
class WorkbenchForm;

/// Every command of the menus and the toolbar, in the order of the menus.
enum class Command {
  New,
  Open,
  Save,
  SaveAs,
  MarkSheetPrint,
  MarkSheetPreview,
  PatternListPrint,
  ResultPrint,
  PatternListText,
  ResultText,
  Exit,
  DatabaseManage,
  Analysis,
  DigitPrediction,
  PatternPrediction,
  PredictionExtraction,
  FilterByConditions,
  Backtest,
  Fairness,
  Popularity,
  AvoidPopular,
  Ledger,
  RecordPurchase,
  SealForecast,
  DownloadResult,
  PrintSettings,
  DownloadSettings,
  About,
};
inline constexpr std::size_t kCommandCount = static_cast<std::size_t>(Command::About) + 1;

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
  /// The analysis window, one object for the whole run from its first opening: its database
  /// keeps the draws and the statistics of the last analysis.
  AnalysisDialog& analysisDialog();
  /// The current analysis the predictions and the backtest read.
  AnalysisSession& analysisSession() { return *analysis_; }
  QString startupDirectory() const { return startupDirectory_; }
  /// The printing commands (tests answer their print dialogs through it).
  PrintCommands& printCommands() { return *printCommands_; }
  /// The ledger's commands (tests open its window and answer its dialogs through it).
  LedgerCommands& ledgerCommands() { return *ledger_; }

  /// The arguments after the program name: none gives a new document, the first one is a
  /// document to open. A file that cannot be opened is reported and a new document remains.
  /// Until then the title names the program only.
  void processCommandLine(const QStringList& arguments);

  /// Opens the first ".plm" file of the dropped URLs; false when there is none.
  bool openDroppedFiles(const QList<QUrl>& urls);

  /// The menu and toolbar action of `command`.
  QAction* action(Command command) const;
  /// Whether the enabling rule of `command` holds now.
  bool commandRuleHolds(Command command) const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  /// Document files dropped on an edit of the form open too, instead of pasting their path.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void createCommands();
  /// A menu of the menu bar (or a submenu of `parent`) holding `places` in order; a place without
  /// a command is a separator.
  QMenu* buildMenu(QMenu* parent, const char* objectName, const char* title,
                   std::initializer_list<std::optional<Command>> places);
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
  /// Keeps a draw the workbench downloaded in the database, with its prizes in the store.
  void keepDownloadedDraw(const plimora::ResultRequest& request);
  void onAnalysis();
  void onBacktest();
  void onFairness();
  void onPopularity();
  void onAvoidPopular();
  void onFilterByConditions();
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
  AnalysisSession* analysis_ = nullptr;
  AnalysisDialog* analysisDialog_ = nullptr;
  PrintCommands* printCommands_ = nullptr;
  LedgerCommands* ledger_ = nullptr;
  /// The conditions last chosen in 条件で絞り込み (the backtest window can audit them).
  std::optional<plimora::Conditions> lastConditions_;
  bool busy_ = false;

  // Each command's action and when it may run, by Command; the rules are evaluated again
  // whenever a menu opens or the state changes.
  struct CommandState {
    QAction* action = nullptr;
    std::function<bool()> enabledWhen;
  };
  std::array<CommandState, kCommandCount> commands_;

  QMenu* fileMenu_ = nullptr;
  QAction* recentStart_ = nullptr;  // separator before the recent files
  QAction* recentEnd_ = nullptr;    // separator after them
  QList<QAction*> recentActions_;
};

}  // namespace plimora::gui
