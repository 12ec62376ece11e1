/*
 * Ties the document controller, the workbench form and the commands in menus and toolbar together
 * in one window of fixed size. Commands go to the controller or the form; their signals come back
 * and refresh the title, the recent files and the enabled state of the commands. That state is
 * worked out in UpdateCommands from a table of rules and from busy_, which the form sets while a
 * worker runs. Files reach the controller from the command line, the recent list or a drop.
 * Actions must be created before the rules, menus and toolbar, which look many of them up by
 * object name.
 */
#include "gui/app/main_window.h"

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

#include "gui/app/about_dialog.h"
#include "gui/app/app_settings.h"
#include "gui/app/document_controller.h"
#include "gui/app/icons.h"
#include "gui/app/messages.h"
#include "gui/database/database_dialog.h"
#include "gui/workbench/workbench_form.h"

namespace plimora::gui {

namespace {

// These are upper limits: FitToForm may make the window smaller.
constexpr int kWidth = 800;
constexpr int kHeight = 600;

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

// The local ".plm" files among dropped URLs, in drop order.
QStringList DocumentFiles(const QList<QUrl>& urls) {
  QStringList files;
  for (const QUrl& url : urls) {
    if (!url.isLocalFile()) continue;
    const QString path = url.toLocalFile();
    // The ending is compared without regard to case, so a name in capitals is accepted too.
    if (path.endsWith(QLatin1String(shell::kFileExtension), Qt::CaseInsensitive)) files << path;
  }
  return files;
}

}  // namespace

// The settings and message boxes are kept by reference and must outlive the window. The steps
// below depend on their order: the controller before the form that works on its document, the
// actions before what looks them up, and the refresh calls once everything they touch exists.
MainWindow::MainWindow(AppSettings& settings, MessageBoxes& boxes, FileDialogs& dialogs,
                       QWidget* parent)
    : QMainWindow(parent),
      settings_(settings),
      boxes_(boxes),
      startupDirectory_(QDir::currentPath()) {
  setObjectName(QStringLiteral("mainFrame"));
  // The settings and the database dialog get the same directory, taken at start, so a later change
  // of the current directory does not part them.
  settings_.setStartupDirectory(startupDirectory_);

  // Fixed size without a maximise button: the form is laid out for this size only.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(kWidth, kHeight);
  setWindowIcon(AppIcon());
  setAcceptDrops(true);

  controller_ = std::make_unique<DocumentController>(settings_, boxes_, dialogs, this);
  form_ = new WorkbenchForm(controller_->document(), boxes_, settings_, this);
  form_->setObjectName(QStringLiteral("workbenchForm"));
  setCentralWidget(form_);

  CreateActions();
  CreateCommandRules();
  CreateMenus();
  CreateToolBar();
  CreateStatusBar();

  // A new or freshly loaded document makes the form fill itself again; stateChanged covers the
  // changes that concern only the title and the commands.
  connect(controller_.get(), &DocumentController::documentReset, this,
          &MainWindow::OnDocumentReset);
  connect(controller_.get(), &DocumentController::stateChanged, this, [this] {
    UpdateTitle();
    UpdateCommands();
  });
  connect(controller_.get(), &DocumentController::recentFilesChanged, this,
          &MainWindow::RebuildRecentFiles);
  // An edit can also change what the rules look at, such as the length of the active list, so the
  // commands are worked out again along with the modified flag.
  connect(form_, &WorkbenchForm::documentModified, this, [this] {
    controller_->setModified(true);
    UpdateCommands();
  });
  connect(form_, &WorkbenchForm::activeListSwitched, this, &MainWindow::UpdateCommands);
  connect(form_, &WorkbenchForm::busyChanged, this, &MainWindow::OnBusyChanged);

  // A child that accepts drops gets the drag events itself, and they would not reach the window's
  // own handlers. The filter lets the window look at them first. It covers the children that exist
  // now; one added later needs its own installEventFilter.
  for (QWidget* child : form_->findChildren<QWidget*>()) {
    if (child->acceptDrops()) child->installEventFilter(this);
  }

  // The first refresh is made by hand, because the signals connected above report only later
  // changes.
  RebuildRecentFiles();
  UpdateTitle();
  UpdateCommands();
  FitToForm();
}

void MainWindow::FitToForm() {
  // The frame shrinks to a form smaller than it and never grows past its own size.
  if (form_->minimumSize().isEmpty()) return;
  // Brings the layout up to date first, so that the size read next counts the menu bar, toolbar
  // and status bar.
  layout()->activate();
  const QSize needed = layout()->totalMinimumSize();
  // Each direction is limited on its own: a need of 700 by 650 gives 700 by 600.
  setFixedSize(std::min(kWidth, needed.width()), std::min(kHeight, needed.height()));
}

MainWindow::~MainWindow() {
  // The form works on the controller's document until its running workers are dealt with:
  // it goes first.
  delete form_;
  // Anything that still evaluates a rule after this finds null, and the analysed rule then answers
  // false. The controller is a member and is destroyed only after this body, so the form could
  // still use the document while it was being deleted.
  form_ = nullptr;
}

// The window as parent and the object name are both needed: later steps find actions by name among
// the direct children of the window.
QAction* MainWindow::MakeAction(const char* objectName, const shell::CommandText& text) {
  auto* action = new QAction(Text(text.menu), this);
  action->setObjectName(QString::fromLatin1(objectName));
  action->setStatusTip(Text(text.prompt));
  action->setToolTip(Text(text.tip));
  return action;
}

void MainWindow::CreateActions() {
  newAction_ = MakeAction("newAction", shell::kNew);
  newAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
  newAction_->setIcon(ToolbarIcon(ToolIcon::New));
  connect(newAction_, &QAction::triggered, controller_.get(), &DocumentController::newDocument);

  openAction_ = MakeAction("openAction", shell::kOpen);
  openAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  openAction_->setIcon(ToolbarIcon(ToolIcon::Open));
  connect(openAction_, &QAction::triggered, controller_.get(), &DocumentController::open);

  saveAction_ = MakeAction("saveAction", shell::kSave);
  saveAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  saveAction_->setIcon(ToolbarIcon(ToolIcon::Save));
  connect(saveAction_, &QAction::triggered, controller_.get(), &DocumentController::save);

  saveAsAction_ = MakeAction("saveAsAction", shell::kSaveAs);
  connect(saveAsAction_, &QAction::triggered, controller_.get(), &DocumentController::saveAs);

  exitAction_ = MakeAction("exitAction", shell::kExit);
  // Goes through close, so leaving by the menu meets the same question about unsaved changes in
  // closeEvent as the window's close button.
  connect(exitAction_, &QAction::triggered, this, &QWidget::close);

  databaseManageAction_ = MakeAction("databaseManageAction", shell::kDatabaseManage);
  databaseManageAction_->setIcon(ToolbarIcon(ToolIcon::DatabaseManage));
  connect(databaseManageAction_, &QAction::triggered, this, &MainWindow::OnDatabaseManage);

  downloadResultAction_ = MakeAction("downloadResultAction", shell::kDownloadResult);
  downloadResultAction_->setIcon(ToolbarIcon(ToolIcon::Download));
  connect(downloadResultAction_, &QAction::triggered, this, &MainWindow::OnDownloadResult);

  aboutAction_ = MakeAction("aboutAction", shell::kAbout);
  aboutAction_->setIcon(ToolbarIcon(ToolIcon::About));
  connect(aboutAction_, &QAction::triggered, this, &MainWindow::OnAbout);

  // The text is held by reference, which is enough because the table is used only within this
  // function.
  struct Pending {
    const char* name;
    const shell::CommandText& text;
    std::optional<ToolIcon> icon;
  };
  // A command without a toolbar picture has nullopt and gets no icon. The names here are the keys
  // used by the rules, the menus and the toolbar, so a renamed entry must be renamed there as
  // well.
  const Pending pending[] = {
      {"markSheetPrintAction", shell::kMarkSheetPrint, ToolIcon::MarkSheetPrint},
      {"patternListPrintAction", shell::kPatternListPrint, std::nullopt},
      {"resultPrintAction", shell::kResultPrint, std::nullopt},
      {"patternListTextAction", shell::kPatternListText, std::nullopt},
      {"resultTextAction", shell::kResultText, std::nullopt},
      {"analysisAction", shell::kAnalysis, ToolIcon::Analysis},
      {"digitPredictionAction", shell::kDigitPrediction, ToolIcon::DigitPrediction},
      {"patternPredictionAction", shell::kPatternPrediction, ToolIcon::PatternPrediction},
      {"predictionExtractionAction", shell::kPredictionExtraction, ToolIcon::PredictionExtraction},
      {"printSettingsAction", shell::kPrintSettings, std::nullopt},
  };
  for (const Pending& p : pending) {
    QAction* action = MakeAction(p.name, p.text);
    if (p.icon) action->setIcon(ToolbarIcon(*p.icon));
    action->setEnabled(false);
    pendingActions_ << action;
  }
}

// Stores one condition per action, to be evaluated at each refresh instead of once. The conditions
// capture the window and read its present state, so they hold no copy of the document. New, open
// and download have no entry, as UpdateCommands sets them directly.
void MainWindow::CreateCommandRules() {
  auto named = [this](const char* name) {
    // A name that matches no action gives null, which UpdateCommands would then dereference; the
    // spelling has to agree with CreateActions.
    return findChild<QAction*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
  };
  // Reports, printing and the predictions that replace the list read or change the document's
  // lists, which a running worker is about to replace.
  auto idle = [this] { return !busy_; };
  // An empty text means there is nothing to print or export.
  auto patternText = [this] { return !busy_ && !controller_->document().m_strPatternText.empty(); };
  auto resultText = [this] { return !busy_ && !controller_->document().m_strResultText.empty(); };
  // The form goes first when the window is destroyed.
  auto analysed = [this] { return form_ != nullptr && form_->analysisAvailable(); };
  // The inner condition is captured by value, because the local variable is gone by the time the
  // rule runs.
  auto analysedIdle = [analysed, this] { return !busy_ && analysed(); };
  auto always = [] { return true; };
  // The digit prediction needs only an analysis and not an idle window, unlike the two predictions
  // below it. Saving asks for changes to save, while saving under another name is possible for an
  // unchanged document.
  commandRules_ = {
      {saveAction_, [this] { return !busy_ && controller_->isModified(); }},
      {named("markSheetPrintAction"),
       [this] { return !busy_ && controller_->document().ActiveListLength() > 0; }},
      {named("patternListPrintAction"), patternText},
      {named("resultPrintAction"), resultText},
      {named("patternListTextAction"), patternText},
      {named("resultTextAction"), resultText},
      {named("analysisAction"), always},
      {named("digitPredictionAction"), analysed},
      {named("patternPredictionAction"), analysedIdle},
      {named("predictionExtractionAction"), analysedIdle},
      {named("printSettingsAction"), always},
      {saveAsAction_, idle},
  };
}

// Answers from the rule alone, without the check of pendingActions_ that UpdateCommands adds, so
// it can be true for an action that is shown disabled. A name without a rule gives false, also for
// commands such as newAction that are enabled by other means.
bool MainWindow::CommandRuleHolds(const QString& objectName) const {
  for (const CommandRule& rule : commandRules_) {
    if (rule.action->objectName() == objectName) return rule.enabledWhen();
  }
  return false;
}

void MainWindow::CreateMenus() {
  auto pendingAction = [this](const char* name) {
    return findChild<QAction*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
  };

  fileMenu_ = menuBar()->addMenu(Text(shell::kMenuFile));
  fileMenu_->setObjectName(QStringLiteral("fileMenu"));
  // Menus refresh the commands as they open, so the entries are right even if something the rules
  // read changed without a signal.
  connect(fileMenu_, &QMenu::aboutToShow, this, &MainWindow::UpdateCommands);
  fileMenu_->addAction(newAction_);
  fileMenu_->addAction(openAction_);
  fileMenu_->addAction(saveAction_);
  fileMenu_->addAction(saveAsAction_);
  fileMenu_->addSeparator();
  QMenu* print = fileMenu_->addMenu(Text(shell::kMenuPrint));
  print->setObjectName(QStringLiteral("printMenu"));
  connect(print, &QMenu::aboutToShow, this, &MainWindow::UpdateCommands);
  print->addAction(pendingAction("markSheetPrintAction"));
  print->addAction(pendingAction("patternListPrintAction"));
  print->addAction(pendingAction("resultPrintAction"));
  QMenu* text = fileMenu_->addMenu(Text(shell::kMenuTextExport));
  text->setObjectName(QStringLiteral("textExportMenu"));
  connect(text, &QMenu::aboutToShow, this, &MainWindow::UpdateCommands);
  text->addAction(pendingAction("patternListTextAction"));
  text->addAction(pendingAction("resultTextAction"));
  // The two separators frame the recent files. RebuildRecentFiles inserts before the second one,
  // so the entries stay between them and above the exit command.
  recentStart_ = fileMenu_->addSeparator();
  recentEnd_ = fileMenu_->addSeparator();
  fileMenu_->addAction(exitAction_);

  QMenu* database = menuBar()->addMenu(Text(shell::kMenuDatabase));
  database->setObjectName(QStringLiteral("databaseMenu"));
  connect(database, &QMenu::aboutToShow, this, &MainWindow::UpdateCommands);
  database->addAction(databaseManageAction_);
  database->addAction(pendingAction("analysisAction"));
  database->addAction(pendingAction("digitPredictionAction"));
  database->addAction(pendingAction("patternPredictionAction"));
  database->addAction(pendingAction("predictionExtractionAction"));

  QMenu* download = menuBar()->addMenu(Text(shell::kMenuDownload));
  download->setObjectName(QStringLiteral("downloadMenu"));
  download->addAction(downloadResultAction_);

  QMenu* settings = menuBar()->addMenu(Text(shell::kMenuSettings));
  settings->setObjectName(QStringLiteral("settingsMenu"));
  settings->addAction(pendingAction("printSettingsAction"));

  QMenu* help = menuBar()->addMenu(Text(shell::kMenuHelp));
  help->setObjectName(QStringLiteral("helpMenu"));
  help->addAction(aboutAction_);
}

// The toolbar holds the same action objects as the menus, so enabling or disabling one changes
// both places at once.
void MainWindow::CreateToolBar() {
  auto pendingAction = [this](const char* name) {
    return findChild<QAction*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
  };
  QToolBar* bar = addToolBar(Text(shell::kAppTitle));
  bar->setObjectName(QStringLiteral("mainToolBar"));
  bar->setIconSize(QSize(16, 15));
  bar->setAllowedAreas(Qt::AllToolBarAreas);
  bar->addAction(newAction_);
  bar->addAction(openAction_);
  bar->addAction(saveAction_);
  bar->addSeparator();
  bar->addAction(databaseManageAction_);
  bar->addAction(pendingAction("analysisAction"));
  bar->addAction(pendingAction("digitPredictionAction"));
  bar->addAction(pendingAction("patternPredictionAction"));
  bar->addAction(pendingAction("predictionExtractionAction"));
  bar->addSeparator();
  bar->addAction(downloadResultAction_);
  bar->addSeparator();
  bar->addAction(pendingAction("markSheetPrintAction"));
  bar->addAction(aboutAction_);
}

void MainWindow::CreateStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setObjectName(QStringLiteral("mainStatusBar"));
  bar->setSizeGripEnabled(false);
  // A normal widget shows while no prompt is displayed, like the idle message.
  auto* ready = new QLabel(Text(shell::kReady), bar);
  ready->setObjectName(QStringLiteral("readyLabel"));
  // The stretch of 1 lets this label take the free width, which keeps the indicators at the right
  // end.
  bar->addWidget(ready, 1);
  for (const char* indicator : shell::kIndicators) {
    auto* label = new QLabel(QString::fromLatin1(indicator), bar);
    label->setObjectName(QStringLiteral("indicator") + QString::fromLatin1(indicator));
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    // The width follows the text in the current font, with 12 pixels to spare for the frame and a
    // margin.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(label->text()) + 12);
    // Qt cannot read the lock keys' state; the indicators stay shown as inactive.
    label->setEnabled(false);
    // Permanent widgets stay visible while a command's prompt is shown; an ordinary one like the
    // ready label is covered by it.
    bar->addPermanentWidget(label);
  }
}

// Replaces all recent file entries from the settings. It runs once at construction and again
// whenever the controller reports a change, since each entry remembers its position in the list
// and not its path.
void MainWindow::RebuildRecentFiles() {
  for (QAction* action : recentActions_) {
    // The old action lives on until control returns to the event loop. Its name is cleared so that
    // a lookup by name finds the new entry and not the one waiting to be deleted.
    fileMenu_->removeAction(action);
    // Later: the action may be the one whose trigger got us here.
    action->setObjectName(QString());
    action->deleteLater();
  }
  recentActions_.clear();

  const QStringList files = settings_.recentFiles();
  // An empty list still gets one disabled line, so the menu shows that there are no recent files.
  if (files.isEmpty()) {
    auto* empty = new QAction(Text(shell::kRecentFilesEmpty), this);
    empty->setObjectName(QStringLiteral("recentFilesEmptyAction"));
    empty->setEnabled(false);
    recentActions_ << empty;
  }
  for (int i = 0; i < files.size(); ++i) {
    // Long paths are shortened in the middle to 360 pixels, which keeps the drive or root and the
    // file name readable; the status bar gets the full path.
    const QString shown =
        fontMetrics().elidedText(QDir::toNativeSeparators(files[i]), Qt::ElideMiddle, 360);
    // The number goes in first and the path last, so a "%1" within a file name is not taken for a
    // placeholder. The "&" makes the number the entry's access key.
    auto* action = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(shown), this);
    action->setObjectName(QStringLiteral("recentFileAction%1").arg(i + 1));
    action->setStatusTip(files[i]);
    // The position counts from 0 here, while the menu shows it from 1.
    connect(action, &QAction::triggered, this, [this, i] { controller_->openRecent(i); });
    recentActions_ << action;
  }
  fileMenu_->insertActions(recentEnd_, recentActions_);
  // New actions start enabled, so they need a refresh in case a worker is running.
  UpdateCommands();
}

void MainWindow::UpdateTitle() {
  // Qt shows the "[*]" as an asterisk while the window is marked modified and leaves it out
  // otherwise, so the title need not be built in two forms.
  setWindowTitle(controller_->displayName() + QStringLiteral("[*] - ") + Text(shell::kAppTitle));
  setWindowModified(controller_->isModified());
}

void MainWindow::UpdateCommands() {
  // A running worker hands its result to the document when it ends: switching or saving the
  // document meanwhile would mix two documents.
  const bool idle = !busy_;
  newAction_->setEnabled(idle);
  openAction_->setEnabled(idle);
  downloadResultAction_->setEnabled(idle);
  for (const CommandRule& rule : commandRules_) {
    // An action in pendingActions_ stays disabled whatever its rule says; the rule decides for the
    // rest.
    rule.action->setEnabled(!pendingActions_.contains(rule.action) && rule.enabledWhen());
  }
  for (QAction* action : recentActions_) {
    // The line for an empty list is no command and must stay disabled, even when the window is
    // idle.
    if (action->objectName() != QLatin1String("recentFilesEmptyAction")) {
      action->setEnabled(idle);
    }
  }
}

void MainWindow::OnDocumentReset() { form_->InitialUpdate(); }

void MainWindow::OnBusyChanged(bool busy) {
  // The flag has to be set before the refresh, because the rules read it.
  busy_ = busy;
  UpdateCommands();
}

// Only the first argument is used. No argument, an empty one or a file that fails to open leads to
// a new document, so the window does not start without one.
void MainWindow::ProcessCommandLine(const QStringList& arguments) {
  if (arguments.isEmpty() || arguments.first().isEmpty()) {
    controller_->newDocument();
    return;
  }
  if (!controller_->openFile(arguments.first())) controller_->newDocument();
}

// Opens the first document file of a drop and leaves the others alone. It returns false when there
// is no such file, when a worker is running or when opening fails.
bool MainWindow::OpenDroppedFiles(const QList<QUrl>& urls) {
  const QStringList files = DocumentFiles(urls);
  if (files.isEmpty() || busy_) return false;
  // The drag usually starts in another program's window, so this one is brought forward before any
  // message about the file can appear.
  activateWindow();
  return controller_->openFile(files.first());
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  // A drag that is not accepted here is refused by Qt, and no drop event follows for the window.
  if (!busy_ && event->mimeData()->hasUrls() &&
      !DocumentFiles(event->mimeData()->urls()).isEmpty()) {
    event->acceptProposedAction();
  }
}

void MainWindow::dropEvent(QDropEvent* event) {
  if (!event->mimeData()->hasUrls()) return;
  const QList<QUrl> urls = event->mimeData()->urls();
  if (DocumentFiles(urls).isEmpty()) return;
  event->acceptProposedAction();
  // The check for a running worker is made inside this call, as a worker's state may differ from
  // what it was when the drag entered.
  OpenDroppedFiles(urls);
}

// Takes drags of document files away from the form's children and gives them to the window.
// Anything else, such as dragged text or files of other kinds, passes on, so a child's own drag
// and drop still works.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases.
      auto* drag = static_cast<QDragMoveEvent*>(event);
      if (drag->mimeData()->hasUrls() && !DocumentFiles(drag->mimeData()->urls()).isEmpty()) {
        if (busy_) {
          drag->ignore();
        } else {
          drag->acceptProposedAction();
        }
        // True ends the handling here, also for a drag refused while busy; otherwise the child
        // would go on to judge the drag itself and could accept it.
        return true;
      }
      break;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      if (drop->mimeData()->hasUrls() && !DocumentFiles(drop->mimeData()->urls()).isEmpty()) {
        drop->acceptProposedAction();
        OpenDroppedFiles(drop->mimeData()->urls());
        return true;
      }
      break;
    }
    default:
      break;
  }
  return QMainWindow::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // A false answer keeps the window open, with the document as it was.
  if (controller_->maybeSave()) {
    event->accept();
  } else {
    event->ignore();
  }
}

void MainWindow::OnDatabaseManage() {
  // The dialog starts with the draw and winning numbers now in the form. exec blocks until it
  // closes, so it can live on the stack.
  DatabaseDialog dialog(boxes_, startupDirectory_, form_->drawNumberText(),
                        form_->winningNumberText(), settings_.resultsHost(), this);
  // The form's analysis flags are cleared only if the dialog was accepted and reports a change;
  // otherwise an existing analysis stays usable.
  if (dialog.exec() == QDialog::Accepted && dialog.databaseChanged()) {
    form_->clearAnalysisFlags();
  }
}

void MainWindow::OnDownloadResult() { form_->DownloadResult(); }

void MainWindow::OnAbout() {
  AboutDialog dialog(this);
  dialog.exec();
}

}  // namespace plimora::gui
