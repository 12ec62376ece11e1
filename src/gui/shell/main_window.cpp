/*
 * Builds the main window around one document and routes user actions to the parts that do the
 * work. The controller owns the document; the form, the ledger and the predictions are given that
 * same document, so the controller is made first and the form is destroyed before it. A table
 * pairs each command with a rule for when it may run and a function to run; menus and toolbar
 * share the resulting actions, and updateCommands() evaluates the rules again after changes of
 * state. busy_, set from the form's busyChanged signal, holds back commands that would disturb a
 * running worker. The handlers at the end open the dialogs and pass on what changed, for example
 * by invalidating the analysis and having the ledger judge purchases again.
 */
#include "gui/shell/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFrame>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>
#include <algorithm>
#include <optional>

#include "core/database/draw_database.h"
#include "core/store/downloaded_results.h"
#include "core/store/store.h"
#include "gui/analysis/analysis_dialog.h"
#include "gui/backtest/backtest_dialog.h"
#include "gui/common/analysis_session.h"
#include "gui/common/app_settings.h"
#include "gui/common/document_controller.h"
#include "gui/common/download_settings_dialog.h"
#include "gui/common/message_box.h"
#include "gui/common/native_path.h"
#include "gui/conditions/conditions_dialog.h"
#include "gui/database/database_dialog.h"
#include "gui/fairness/fairness_dialog.h"
#include "gui/ledger/ledger_commands.h"
#include "gui/popularity/avoid_popular_dialog.h"
#include "gui/popularity/popularity_dialog.h"
#include "gui/prediction/prediction_commands.h"
#include "gui/printing/print_commands.h"
#include "gui/shell/about_dialog.h"
#include "gui/shell/icons.h"
#include "gui/shell/shell_texts.h"
#include "gui/workbench/workbench_form.h"

namespace plimora::gui {

namespace t = text::shell;

namespace {

// The upper limit of the frame's size; fitToForm() may settle on less in either direction.
constexpr int kWidth = 800;
constexpr int kHeight = 600;

QString qText(const char* utf8) { return QString::fromUtf8(utf8); }

// The local ".plm" files among dropped URLs, in drop order.
QStringList documentFiles(const QList<QUrl>& urls) {
  QStringList files;
  for (const QUrl& url : urls) {
    if (!url.isLocalFile()) continue;
    const QString path = url.toLocalFile();
    // Only the ending of the name is tested, in upper or lower case. The disk is not consulted, so
    // a missing file passes here and is left to openFile() to turn down.
    if (path.endsWith(QLatin1String(text::common::kFileExtension), Qt::CaseInsensitive))
      files << path;
  }
  return files;
}

}  // namespace

// The settings, message boxes and file dialogs belong to the caller and must outlive the window;
// main() declares them before it. The startup directory is the absolute current path at this
// moment, so the database, store and ledger paths built from it stay put if the process changes
// its working directory later.
MainWindow::MainWindow(AppSettings& settings, MessageBoxes& boxes, FileDialogs& dialogs,
                       QWidget* parent)
    : QMainWindow(parent),
      settings_(settings),
      boxes_(boxes),
      fileDialogs_(dialogs),
      startupDirectory_(QDir::currentPath()) {
  setObjectName(QStringLiteral("mainFrame"));
  // main() reads this directory back from the same settings object when it offers the shipped
  // history, so it has to be set before the window's constructor ends.
  settings_.setStartupDirectory(startupDirectory_);

  // Fixed size without a maximise button: the form is laid out for this size only.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(kWidth, kHeight);
  setWindowIcon(appIcon());
  setAcceptDrops(true);

  // Comes before the form, the print commands, the ledger and the predictions, which are all
  // handed the controller or its document in their constructors.
  controller_ = std::make_unique<DocumentController>(settings_, boxes_, dialogs, this);
  form_ = new WorkbenchForm(controller_->document(), boxes_, settings_, this);
  form_->setObjectName(QStringLiteral("workbenchForm"));
  connect(form_, &WorkbenchForm::drawDownloaded, this, &MainWindow::keepDownloadedDraw);
  analysis_ = new AnalysisSession(this);
  // The prediction and backtest commands follow the current analysis.
  connect(analysis_, &AnalysisSession::changed, this, &MainWindow::updateCommands);
  setCentralWidget(form_);
  printCommands_ = new PrintCommands(this, *controller_, settings_, boxes_, dialogs);
  // The draw number is fetched through a function, so the ledger gets what the form shows at the
  // time of asking and not the text present at construction.
  ledger_ = new LedgerCommands(this, controller_->document(), boxes_, dialogs,
                               LedgerPaths::inFolder(startupDirectory_),
                               [this] { return form_->drawNumberText(); });

  // The actions come first because the menus and the toolbar look them up through action(). The
  // prediction commands may follow the menus, since predictions_ is only read when one of those
  // actions runs.
  createCommands();
  createMenus();
  createPredictionCommands();
  createToolBar();
  createStatusBar();

  connect(controller_.get(), &DocumentController::documentReset, this,
          &MainWindow::onDocumentReset);
  connect(controller_.get(), &DocumentController::stateChanged, this, [this] {
    updateTitle();
    updateCommands();
  });
  connect(controller_.get(), &DocumentController::recentFilesChanged, this,
          &MainWindow::rebuildRecentFiles);
  // An edit in the form marks the document as modified, and the rules are evaluated again because
  // Save depends on that mark.
  connect(form_, &WorkbenchForm::documentModified, this, [this] {
    controller_->setModified(true);
    updateCommands();
  });
  connect(form_, &WorkbenchForm::activeListSwitched, this, &MainWindow::updateCommands);
  connect(form_, &WorkbenchForm::busyChanged, this, &MainWindow::onBusyChanged);
  connect(form_, &WorkbenchForm::conditionsRequested, this, &MainWindow::onFilterByConditions);

  // A child that accepts drops receives drag events before the window does and would treat a
  // document file as its own input. The filter lets the window look first. It covers the children
  // that exist and accept drops at this point; a widget added later needs its own
  // installEventFilter() call.
  for (QWidget* child : form_->findChildren<QWidget*>()) {
    if (child->acceptDrops()) child->installEventFilter(this);
  }

  // Needs the menus: the entries are inserted before recentEnd_, which createMenus() sets.
  rebuildRecentFiles();
  // The document is named once the command line is processed: "無題" would stand in the title
  // while a file named there loads.
  setWindowTitle(qText(t::kAppTitle));
  updateCommands();
  fitToForm();
}

// Sets the final fixed size from what the layout needs, taking each direction on its own: a need
// of 760 × 640 gives 760 × 600. A form with no minimum width or height leaves the frame at 800 ×
// 600.
void MainWindow::fitToForm() {
  // The frame shrinks to a form smaller than it and never grows past its own size.
  if (form_->minimumSize().isEmpty()) return;
  // Brings the layout up to date first, so the size read next reflects the bars and the form as
  // they are now.
  layout()->activate();
  const QSize needed = layout()->totalMinimumSize();
  setFixedSize(std::min(kWidth, needed.width()), std::min(kHeight, needed.height()));
}

// Left to the default order, controller_ would be destroyed as a member before QMainWindow deletes
// its child widgets, and the form would still refer to a document that is gone.
MainWindow::~MainWindow() {
  // The form works on the controller's document until its running workers are dealt with:
  // it goes first.
  delete form_;
  form_ = nullptr;
}

// Creates one action per command and stores it with its rule in the slot of commands_ given by the
// command's value. The lambdas outlive this function, so they capture local helpers by value and
// read members such as busy_ and predictions_ only when called.
void MainWindow::createCommands() {
  // Reports, printing and the predictions that replace the list read or change the document's
  // lists, which a running worker is about to replace; switching or saving the document while a
  // worker runs would mix two documents.
  auto idle = [this] { return !busy_; };
  // Save alone uses this rule: with nothing changed it is greyed, while Save As stays available.
  auto modified = [this] { return !busy_ && controller_->isModified(); };
  auto activeList = [this] { return !busy_ && controller_->document().ActiveListLength() > 0; };
  auto patternText = [this] { return !busy_ && !controller_->document().m_strPatternText.empty(); };
  auto resultText = [this] { return !busy_ && !controller_->document().m_strResultText.empty(); };
  // The form goes first when the window is destroyed.
  auto analysed = [this] { return analysis_ != nullptr && analysis_->available(); };
  // For the predictions that replace the list. Digit prediction and the backtest take plain
  // `analysed` instead and stay available while a worker runs.
  auto analysedIdle = [analysed, this] { return !busy_ && analysed(); };
  auto always = [] { return true; };
  // Tests the three-digit list itself and also requires that the mini list is not the active one.
  auto threeDigitList = [this] {
    const Document& doc = controller_->document();
    return !busy_ && !doc.IsMiniActive() && !doc.m_patterns.empty();
  };
  auto print = [this](void (PrintCommands::*run)()) {
    return [this, run] { (printCommands_->*run)(); };
  };
  // predictions_ is not yet set when this runs. The returned function looks it up at the time of
  // the command, so createPredictionCommands() only has to finish before the user can trigger
  // anything.
  auto predict = [this](void (PredictionCommands::*run)()) {
    return [this, run] { (predictions_->*run)(); };
  };

  // One row per command: what it shows, when it may run and what it does. The menus and the
  // toolbar only place these rows.
  const QKeySequence kNoKey;
  const std::optional<ToolIcon> kNoIcon;
  // Rows exist only while this function runs; the action, the connection and commands_ take copies
  // of what must last.
  struct Row {
    Command id;
    const char* objectName;
    const t::CommandText& text;
    QKeySequence shortcut;
    std::optional<ToolIcon> icon;
    std::function<bool()> enabledWhen;
    std::function<void()> run;
  };
  // The order of the rows has no effect, since the id picks the slot and the menus and toolbar
  // have their own order.
  const Row rows[] = {
      {Command::New, "newAction", t::kNew, QKeySequence(Qt::CTRL | Qt::Key_N), ToolIcon::New, idle,
       [this] { controller_->newDocument(); }},
      {Command::Open, "openAction", t::kOpen, QKeySequence(Qt::CTRL | Qt::Key_O), ToolIcon::Open,
       idle, [this] { controller_->open(); }},
      {Command::Save, "saveAction", t::kSave, QKeySequence(Qt::CTRL | Qt::Key_S), ToolIcon::Save,
       modified, [this] { controller_->save(); }},
      {Command::SaveAs, "saveAsAction", t::kSaveAs, kNoKey, kNoIcon, idle,
       [this] { controller_->saveAs(); }},
      {Command::MarkSheetPrint, "markSheetPrintAction", t::kMarkSheetPrint, kNoKey,
       ToolIcon::MarkSheetPrint, activeList, print(&PrintCommands::printMarkSheets)},
      {Command::MarkSheetPreview, "markSheetPreviewAction", t::kMarkSheetPreview, kNoKey, kNoIcon,
       activeList, print(&PrintCommands::previewMarkSheets)},
      {Command::PatternListPrint, "patternListPrintAction", t::kPatternListPrint, kNoKey, kNoIcon,
       patternText, print(&PrintCommands::printPurchaseReport)},
      {Command::ResultPrint, "resultPrintAction", t::kResultPrint, kNoKey, kNoIcon, resultText,
       print(&PrintCommands::printResultReport)},
      {Command::PatternListText, "patternListTextAction", t::kPatternListText, kNoKey, kNoIcon,
       patternText, print(&PrintCommands::savePurchaseReport)},
      {Command::ResultText, "resultTextAction", t::kResultText, kNoKey, kNoIcon, resultText,
       print(&PrintCommands::saveResultReport)},
      {Command::Exit, "exitAction", t::kExit, kNoKey, kNoIcon, always, [this] { close(); }},
      {Command::DatabaseManage, "databaseManageAction", t::kDatabaseManage, kNoKey,
       ToolIcon::DatabaseManage, always, [this] { onDatabaseManage(); }},
      {Command::Analysis, "analysisAction", t::kAnalysis, kNoKey, ToolIcon::Analysis, always,
       [this] { onAnalysis(); }},
      {Command::DigitPrediction, "digitPredictionAction", t::kDigitPrediction, kNoKey,
       ToolIcon::DigitPrediction, analysed, predict(&PredictionCommands::digitPrediction)},
      {Command::PatternPrediction, "patternPredictionAction", t::kPatternPrediction, kNoKey,
       ToolIcon::PatternPrediction, analysedIdle, predict(&PredictionCommands::patternPrediction)},
      {Command::PredictionExtraction, "predictionExtractionAction", t::kPredictionExtraction,
       kNoKey, ToolIcon::PredictionExtraction, analysedIdle,
       predict(&PredictionCommands::predictionExtraction)},
      {Command::FilterByConditions, "filterByConditionsAction", t::kFilterByConditions, kNoKey,
       kNoIcon, threeDigitList, [this] { onFilterByConditions(); }},
      {Command::Backtest, "backtestAction", t::kBacktest, kNoKey, kNoIcon, analysed,
       [this] { onBacktest(); }},
      {Command::Fairness, "fairnessAction", t::kFairness, kNoKey, kNoIcon, always,
       [this] { onFairness(); }},
      {Command::Popularity, "popularityAction", t::kPopularity, kNoKey, kNoIcon, always,
       [this] { onPopularity(); }},
      {Command::AvoidPopular, "avoidPopularAction", t::kAvoidPopular, kNoKey, kNoIcon,
       [this] {
         // Stricter than threeDigitList: the active list must hold at least two entries, so a list
         // of one leaves the command greyed.
         return !busy_ && !controller_->document().IsMiniActive() &&
                controller_->document().ActiveListLength() > 1;
       },
       [this] { onAvoidPopular(); }},
      {Command::Ledger, "ledgerAction", t::kLedger, kNoKey, kNoIcon, always,
       [this] { ledger_->openLedger(); }},
      {Command::RecordPurchase, "recordPurchaseAction", t::kRecordPurchase, kNoKey, kNoIcon,
       activeList, [this] { ledger_->recordPurchase(); }},
      {Command::SealForecast, "sealForecastAction", t::kSealForecast, kNoKey, kNoIcon, activeList,
       [this] { ledger_->sealForecast(); }},
      {Command::DownloadResult, "downloadResultAction", t::kDownloadResult, kNoKey,
       ToolIcon::Download, idle, [this] { onDownloadResult(); }},
      {Command::PrintSettings, "printSettingsAction", t::kPrintSettings, kNoKey, kNoIcon, always,
       print(&PrintCommands::editPrintSettings)},
      {Command::DownloadSettings, "downloadSettingsAction", t::kDownloadSettings, kNoKey, kNoIcon,
       always, [this] { onDownloadSettings(); }},
      {Command::About, "aboutAction", t::kAbout, kNoKey, ToolIcon::About, always,
       [this] { onAbout(); }},
  };
  // Stops the build when a command is added without a row. It compares counts only, so each id
  // must also appear just once: a repeated one would leave another slot without an action or rule,
  // and updateCommands() uses each slot.
  static_assert(sizeof(rows) / sizeof(rows[0]) == kCommandCount);
  for (const Row& row : rows) {
    auto* created = new QAction(qText(row.text.menu), this);
    // Tests and screenshots find the actions by these names.
    created->setObjectName(QString::fromLatin1(row.objectName));
    created->setStatusTip(qText(row.text.prompt));
    created->setToolTip(qText(row.text.tip));
    // A disabled action does not answer its shortcut, so Ctrl+S does nothing as long as the rule
    // for Save fails.
    if (!row.shortcut.isEmpty()) created->setShortcut(row.shortcut);
    if (row.icon) created->setIcon(toolbarIcon(*row.icon));
    connect(created, &QAction::triggered, this, row.run);
    commands_[static_cast<std::size_t>(row.id)] = {created, row.enabledWhen};
  }
}

// Valid only after createCommands() has filled the table.
QAction* MainWindow::action(Command command) const {
  return commands_[static_cast<std::size_t>(command)].action;
}

// Evaluates the rule at this moment and does not rely on the action's enabled state, which dates
// from the last updateCommands(). Meant for requests that reach a handler without going through
// the action.
bool MainWindow::commandRuleHolds(Command command) const {
  return commands_[static_cast<std::size_t>(command)].enabledWhen();
}

void MainWindow::createPredictionCommands() {
  // The commands read the session's analysis, usable once the analysis window closed after a
  // finished analysis.
  predictions_ = new PredictionCommands(*form_, controller_->document(), boxes_, *analysis_, this);
  // Uses the same maybeSave() that decides in closeEvent() whether the window may close.
  predictions_->setConfirmReplace([this] { return controller_->maybeSave(); });
}

namespace {

// A place in a menu or the toolbar: a command, or a separator (none).
constexpr std::optional<Command> kSeparator = std::nullopt;

// Adds the actions of `places` to a menu or a toolbar, in order.
template <typename Bar>
void Place(Bar* bar, std::initializer_list<std::optional<Command>> places,
           const std::function<QAction*(Command)>& action) {
  for (const std::optional<Command>& place : places) {
    if (place) {
      // Menu and toolbar receive the same QAction, so one setEnabled() call changes both places.
      bar->addAction(action(*place));
    } else {
      bar->addSeparator();
    }
  }
}

}  // namespace

// Without a parent the menu goes on the menu bar, otherwise it becomes a submenu at the parent's
// current end. The rules are evaluated again just before the menu opens, which catches changes
// that no signal announced.
QMenu* MainWindow::buildMenu(QMenu* parent, const char* objectName, const char* title,
                             std::initializer_list<std::optional<Command>> places) {
  QMenu* menu = parent ? parent->addMenu(qText(title)) : menuBar()->addMenu(qText(title));
  menu->setObjectName(QString::fromLatin1(objectName));
  connect(menu, &QMenu::aboutToShow, this, &MainWindow::updateCommands);
  Place(menu, places, [this](Command c) { return action(c); });
  return menu;
}

void MainWindow::createMenus() {
  using C = Command;
  fileMenu_ = buildMenu(nullptr, "fileMenu", t::kMenuFile,
                        {C::New, C::Open, C::Save, C::SaveAs, kSeparator});
  buildMenu(fileMenu_, "printMenu", t::kMenuPrint,
            {C::MarkSheetPrint, C::MarkSheetPreview, C::PatternListPrint, C::ResultPrint});
  buildMenu(fileMenu_, "textExportMenu", t::kMenuTextExport, {C::PatternListText, C::ResultText});
  // The recent files go between these two separators.
  recentStart_ = fileMenu_->addSeparator();
  // rebuildRecentFiles() inserts in front of this separator, so the entries stay above Exit
  // however often they are replaced.
  recentEnd_ = fileMenu_->addSeparator();
  fileMenu_->addAction(action(C::Exit));

  buildMenu(nullptr, "databaseMenu", t::kMenuDatabase,
            {C::DatabaseManage, C::Analysis, C::DigitPrediction, C::PatternPrediction,
             C::PredictionExtraction, C::AvoidPopular, C::FilterByConditions, kSeparator,
             C::Backtest, C::Fairness, C::Popularity});
  buildMenu(nullptr, "ledgerMenu", t::kMenuLedger,
            {C::Ledger, kSeparator, C::RecordPurchase, C::SealForecast});
  buildMenu(nullptr, "downloadMenu", t::kMenuDownload, {C::DownloadResult});
  buildMenu(nullptr, "settingsMenu", t::kMenuSettings, {C::PrintSettings, C::DownloadSettings});
  buildMenu(nullptr, "helpMenu", t::kMenuHelp, {C::About});
}

void MainWindow::createToolBar() {
  using C = Command;
  QToolBar* bar = addToolBar(qText(t::kAppTitle));
  bar->setObjectName(QStringLiteral("mainToolBar"));
  // The same size as the images from toolbarIcon(), so they are shown without scaling.
  bar->setIconSize(QSize(16, 15));
  bar->setAllowedAreas(Qt::AllToolBarAreas);
  Place(bar,
        {C::New, C::Open, C::Save, kSeparator, C::DatabaseManage, C::Analysis, C::DigitPrediction,
         C::PatternPrediction, C::PredictionExtraction, kSeparator, C::DownloadResult, kSeparator,
         C::MarkSheetPrint, C::About},
        [this](Command c) { return action(c); });
}

void MainWindow::createStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setObjectName(QStringLiteral("mainStatusBar"));
  // The window has a fixed size, so a grip would have nothing to resize.
  bar->setSizeGripEnabled(false);
  // A normal widget shows while no prompt is displayed, like the idle message.
  auto* ready = new QLabel(qText(t::kReady), bar);
  ready->setObjectName(QStringLiteral("readyLabel"));
  // The stretch of 1 gives this label the free width and pushes the indicators to the right. A
  // temporary message hides it, while the permanent widgets stay visible.
  bar->addWidget(ready, 1);
  for (const char* indicator : t::kIndicators) {
    auto* label = new QLabel(QString::fromLatin1(indicator), bar);
    label->setObjectName(QStringLiteral("indicator") + QString::fromLatin1(indicator));
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    // Leaves 12 pixels for the frame and some air: a text 25 pixels wide gets a label at least 37
    // wide.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(label->text()) + 12);
    // Qt cannot read the lock keys' state; the indicators stay shown as inactive.
    label->setEnabled(false);
    bar->addPermanentWidget(label);
  }
}

// Replaces all the entries instead of updating them. Runs once from the constructor and then on
// each recentFilesChanged signal.
void MainWindow::rebuildRecentFiles() {
  for (QAction* action : recentActions_) {
    fileMenu_->removeAction(action);
    // Later: the action may be the one whose trigger got us here.
    action->setObjectName(QString());
    // Until the event loop deletes it, the old action is still a child of the window. With its
    // name cleared, a search for "recentFileAction1" finds the new entry and not this one.
    action->deleteLater();
  }
  recentActions_.clear();

  const QStringList files = settings_.recentFiles();
  // A greyed placeholder keeps the section from being empty. updateCommands() recognises it by its
  // object name, so the name here and there must match.
  if (files.isEmpty()) {
    auto* empty = new QAction(qText(t::kRecentFilesEmpty), this);
    empty->setObjectName(QStringLiteral("recentFilesEmptyAction"));
    empty->setEnabled(false);
    recentActions_ << empty;
  }
  for (int i = 0; i < files.size(); ++i) {
    // Paths wider than 360 pixels lose their middle, which keeps the start and the file name
    // readable; the status tip carries the full path.
    const QString shown =
        fontMetrics().elidedText(QDir::toNativeSeparators(files[i]), Qt::ElideMiddle, 360);
    // The number becomes the access key: the first entry reads "&1" and then the path. The path is
    // filled in last, so a "%1" or "%2" inside a file name is left as it is.
    auto* action = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(shown), this);
    action->setObjectName(QStringLiteral("recentFileAction%1").arg(i + 1));
    action->setStatusTip(files[i]);
    // The action remembers a position and not a path. It opens the right file only while the menu
    // matches the settings' list, which is why each change of that list has to rebuild the menu.
    connect(action, &QAction::triggered, this, [this, i] { controller_->openRecent(i); });
    recentActions_ << action;
  }
  fileMenu_->insertActions(recentEnd_, recentActions_);
  // New actions start enabled. Without this call, recent files could be opened while a worker
  // runs.
  updateCommands();
}

void MainWindow::updateTitle() {
  // Both texts go into one arg() call, which replaces the markers in a single pass, so a "%2" in a
  // document's name is not taken for a marker.
  setWindowTitle(qText(t::kWindowTitleFmt).arg(controller_->displayName(), qText(t::kAppTitle)));
  setWindowModified(controller_->isModified());
}

void MainWindow::updateCommands() {
  // A running worker hands its result to the document when it ends: switching or saving the
  // document meanwhile would mix two documents.
  const bool idle = !busy_;
  // Calls each stored rule, so createCommands() must have run before the first call.
  for (const CommandState& command : commands_) command.action->setEnabled(command.enabledWhen());
  // Recent entries are not in commands_ and have no rule of their own; they follow the same idle
  // condition as Open.
  for (QAction* recent : recentActions_) {
    if (recent->objectName() != QLatin1String("recentFilesEmptyAction")) recent->setEnabled(idle);
  }
}

// The form was given the document once, at construction. After a reset it fills itself again from
// that same object.
void MainWindow::onDocumentReset() { form_->initialUpdate(); }

// busy_ has to change before updateCommands(), because the rules read it. The controller is told
// separately and keeps its own note of the running job.
void MainWindow::onBusyChanged(bool busy) {
  busy_ = busy;
  controller_->setJobRunning(busy);
  updateCommands();
}

// Looks at the first argument only. No argument, an empty one or a file that cannot be opened ends
// in a new document, so the window does not stay without one. main() calls this from the event
// loop, after the window is shown.
void MainWindow::processCommandLine(const QStringList& arguments) {
  if (arguments.isEmpty() || arguments.first().isEmpty()) {
    controller_->newDocument();
    return;
  }
  if (!controller_->openFile(arguments.first())) controller_->newDocument();
}

// Opens one document at most: of "a.txt", "b.plm" and "c.plm" it takes "b.plm". False means that
// no document file was among the URLs or that opening it failed.
bool MainWindow::openDroppedFiles(const QList<QUrl>& urls) {
  const QStringList files = documentFiles(urls);
  if (files.isEmpty()) return false;
  // The drag often starts in another program, which still has the focus at this point.
  activateWindow();
  return controller_->openFile(files.first());
}

// Leaving the event unaccepted is the refusal: Qt then sends no drop to the window for this drag.
void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (!busy_ && event->mimeData()->hasUrls() &&
      !documentFiles(event->mimeData()->urls()).isEmpty()) {
    event->acceptProposedAction();
  }
}

void MainWindow::dropEvent(QDropEvent* event) {
  if (!event->mimeData()->hasUrls()) return;
  const QList<QUrl> urls = event->mimeData()->urls();
  if (documentFiles(urls).isEmpty()) return;
  event->acceptProposedAction();
  openDroppedFiles(urls);
}

// Sees drag events of the form's children before they do. Returning true keeps the event from the
// child; drags without a document file fall through, so the child's own drag and drop goes on
// working.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases. Moves are
      // answered as well, since the child's own handler could otherwise reverse the answer given
      // on entry.
      auto* drag = static_cast<QDragMoveEvent*>(event);
      if (drag->mimeData()->hasUrls() && !documentFiles(drag->mimeData()->urls()).isEmpty()) {
        if (busy_) {
          // Refused, yet still reported as handled below: passed on, the drag could be accepted by
          // the child as its own input.
          drag->ignore();
        } else {
          drag->acceptProposedAction();
        }
        return true;
      }
      break;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      if (drop->mimeData()->hasUrls() && !documentFiles(drop->mimeData()->urls()).isEmpty()) {
        drop->acceptProposedAction();
        openDroppedFiles(drop->mimeData()->urls());
        return true;
      }
      break;
    }
    default:
      break;
  }
  return QMainWindow::eventFilter(watched, event);
}

// The Exit command calls close() and so arrives here too; both ways of leaving ask the same
// question, and a refusal keeps the window open.
void MainWindow::closeEvent(QCloseEvent* event) {
  if (controller_->maybeSave()) {
    event->accept();
  } else {
    event->ignore();
  }
}

void MainWindow::onDatabaseManage() {
  DatabaseDialog dialog(boxes_, startupDirectory_, form_->drawNumberText(),
                        form_->winningNumberText(), settings_.resultsHost(), this);
  // The window writes each change as it is made: closing it with Esc or its frame's button
  // keeps what was changed, so the change counts whichever way it closed.
  dialog.exec();
  // A change to the store alone leaves the analysis usable, since prizes do not enter it.
  if (dialog.databaseChanged()) analysis_->invalidate();
  // New draws, or prizes newly stored, may settle purchases that were waiting for them.
  if (dialog.databaseChanged() || dialog.storeChanged()) ledger_->judgeAfterDatabaseChange();
}

void MainWindow::keepDownloadedDraw(const plimora::ResultRequest& request) {
  // The draw 結果判定 downloaded goes into the database, its prizes and date into the store.
  std::string warning;
  plimora::KeptDownloads kept;
  // Trouble arrives in two ways. An exception ends the handler, with neither the analysis nor the
  // ledger touched. A warning, an error text or disagreements come back with the result; they are
  // shown, and the steps below still run.
  try {
    kept = plimora::KeepDownloadedDraw(plimora::DatabasePath(nativePath(startupDirectory_)),
                                       plimora::StorePath(nativePath(startupDirectory_)), request,
                                       warning);
  } catch (const std::exception& e) {
    boxes_.warning(this, QString::fromUtf8(e.what()));
    return;
  }
  if (!warning.empty()) boxes_.warning(this, QString::fromStdString(warning));
  // Gathers the messages into one box, one per line: an error "A" with disagreements "B" and "C"
  // gives three lines, and without the error the text starts at "B" with no empty line before it.
  std::string said = kept.error.value_or("");
  for (const std::string& line : kept.disagreements) said += (said.empty() ? "" : "\n") + line;
  if (!said.empty()) boxes_.warning(this, QString::fromStdString(said));
  // Only a new draw makes the analysis out of date; prizes may settle purchases either way.
  if (kept.drawAdded) analysis_->invalidate();
  ledger_->judgeAfterDatabaseChange();
}

// Later calls return the same window, so it is reused and not built again each time.
AnalysisDialog& MainWindow::analysisDialog() {
  // Made when first opened: the first window needs only the form.
  if (analysisDialog_ == nullptr) {
    analysisDialog_ = new AnalysisDialog(*analysis_, boxes_, fileDialogs_, this);
  }
  return *analysisDialog_;
}

void MainWindow::onAnalysis() { analysisDialog().openWindow(startupDirectory_); }

void MainWindow::onBacktest() {
  const std::shared_ptr<const AnalysedHistory> analysed = analysis_->usableAnalysis();
  // The action's state may lag behind the session, so an analysis that is no longer usable ends
  // the command quietly.
  if (!analysed) return;
  // The window shares the analysed draws (read-only) and lives on its own: it may stay open
  // beside the workbench, and deletes itself (after telling a running job to stop) when closed.
  auto* dialog = new BacktestDialog(analysed->draws, boxes_, fileDialogs_, this);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->rememberChoicesIn(settings_);
  dialog->setStorePath(plimora::StorePath(nativePath(startupDirectory_)));
  // The conditions last accepted in the filter window come first, even if they were not chosen for
  // generation. Otherwise the form's own are used, which may be none.
  dialog->setConditions(lastConditions_ ? lastConditions_ : form_->generationConditions());
  // The window keeps the draws it was opened with, so it is told when the session's draws have
  // moved on. Qt drops the connection when the window deletes itself.
  connect(analysis_, &AnalysisSession::drawsChanged, dialog, &BacktestDialog::markOutOfDate);
  dialog->show();
}

void MainWindow::onPopularity() {
  // The result holds either a report or an error text. It is not const here, so the report can be
  // moved into the window below.
  auto read = ReadPopularity(plimora::StorePath(nativePath(startupDirectory_)));
  if (const QString* error = std::get_if<QString>(&read)) {
    boxes_.warning(this, *error);
    return;
  }
  // Like the other result windows it may stay open beside the workbench.
  auto* dialog = new PopularityDialog(std::get<plimora::PopularityReport>(std::move(read)), this);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->show();
}

void MainWindow::onAvoidPopular() {
  const auto read = ReadPopularity(plimora::StorePath(nativePath(startupDirectory_)));
  if (const QString* error = std::get_if<QString>(&read)) {
    boxes_.warning(this, *error);
    return;
  }
  const plimora::Document& doc = controller_->document();
  AvoidPopularDialog dialog(std::get<plimora::PopularityReport>(read), doc.m_nBetType,
                            doc.m_patterns, this);
  // exec() runs an event loop, so the busy state may have changed since the command started. The
  // choice is then dropped, because the worker is about to replace the list it was made from.
  if (dialog.exec() != QDialog::Accepted || busy_) return;
  // The two returns are shown with three decimals, so 0.4567 appears as 0.457; a missing value
  // appears as 0.000.
  const QString status = QString::fromUtf8(text::popularity::kAppliedFmt)
                             .arg(dialog.result().kept.size())
                             .arg(dialog.returnBefore().value_or(0), 0, 'f', 3)
                             .arg(dialog.returnAfter().value_or(0), 0, 'f', 3);
  form_->applyExtractedList(dialog.result().kept, status);
}

void MainWindow::onFairness() {
  // The window reads the draws once and lives on its own beside the workbench.
  auto* dialog =
      new FairnessDialog(FairnessDialog::ReadDraws(startupDirectory_, boxes_, this), boxes_, this);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->show();
}

void MainWindow::onFilterByConditions() {
  // The form's conditionsRequested signal also leads here and bypasses the action, so the rule is
  // checked again.
  if (!commandRuleHolds(Command::FilterByConditions)) return;
  const plimora::DrawHistory draws = FairnessDialog::ReadDraws(startupDirectory_, boxes_, this);
  plimora::WinningRun run;
  // Without draws the run stays empty, and the dialog still opens, only with no winning numbers to
  // work with.
  if (!draws.empty()) run = plimora::SelectWinningRun(draws, {}, {}).run;
  const auto& chosen = form_->generationConditions();
  // has_value() goes along with the conditions because value_or() alone would make default
  // conditions look like ones that had been chosen.
  ConditionsDialog dialog(controller_->document(), run.numbers,
                          chosen.value_or(plimora::Conditions{}), chosen.has_value(), this);
  // Gives the run away, so nothing below may read it. It has to follow the constructor above,
  // which still needs run.numbers.
  dialog.enableSeals(LedgerPaths::inFolder(startupDirectory_).store, std::move(run), boxes_);
  if (dialog.exec() != QDialog::Accepted) return;
  const plimora::Conditions conditions = dialog.conditions();
  // Kept whether or not they are used for generation, so that the next backtest starts from them.
  lastConditions_ = conditions;
  // Passing none also clears conditions set earlier, so declining here switches them off for
  // generation. The current list is filtered below in either case.
  form_->setGenerationConditions(dialog.useForGeneration() ? std::optional(conditions)
                                                           : std::nullopt);
  form_->applyConditions(conditions);
}

// The form does the work; a draw it downloads comes back through drawDownloaded to
// keepDownloadedDraw().
void MainWindow::onDownloadResult() { form_->downloadResult(); }

void MainWindow::onDownloadSettings() {
  DownloadSettingsDialog dialog(settings_, boxes_, this);
  dialog.exec();
}

void MainWindow::onAbout() {
  AboutDialog dialog(this);
  dialog.exec();
}

}  // namespace plimora::gui
