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

#include "gui/analysis/analysis_dialog.h"
#include "gui/backtest/backtest_dialog.h"
#include "gui/common/app_settings.h"
#include "gui/common/document_controller.h"
#include "gui/common/download_settings_dialog.h"
#include "gui/database/database_dialog.h"
#include "gui/prediction/prediction_commands.h"
#include "gui/printing/print_commands.h"
#include "gui/shell/about_dialog.h"
#include "gui/shell/icons.h"
#include "gui/shell/shell_texts.h"
#include "gui/workbench/workbench_form.h"

namespace plimora::gui {

namespace t = text::shell;

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

QString qText(const char* utf8) { return QString::fromUtf8(utf8); }

// The local ".plm" files among dropped URLs, in drop order.
QStringList documentFiles(const QList<QUrl>& urls) {
  QStringList files;
  for (const QUrl& url : urls) {
    if (!url.isLocalFile()) continue;
    const QString path = url.toLocalFile();
    if (path.endsWith(QLatin1String(text::common::kFileExtension), Qt::CaseInsensitive))
      files << path;
  }
  return files;
}

}  // namespace

MainWindow::MainWindow(AppSettings& settings, MessageBoxes& boxes, FileDialogs& dialogs,
                       QWidget* parent)
    : QMainWindow(parent),
      settings_(settings),
      boxes_(boxes),
      fileDialogs_(dialogs),
      startupDirectory_(QDir::currentPath()) {
  setObjectName(QStringLiteral("mainFrame"));
  settings_.setStartupDirectory(startupDirectory_);

  // Fixed size without a maximise button: the form is laid out for this size only.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(kWidth, kHeight);
  setWindowIcon(appIcon());
  setAcceptDrops(true);

  controller_ = std::make_unique<DocumentController>(settings_, boxes_, dialogs, this);
  form_ = new WorkbenchForm(controller_->document(), boxes_, settings_, this);
  form_->setObjectName(QStringLiteral("workbenchForm"));
  analysisDialog_ = new AnalysisDialog(boxes_, dialogs, this);
  // Closing the analysis window hands its flag to the prediction commands.
  connect(analysisDialog_, &AnalysisDialog::closed, this, [this](bool analysisDone) {
    form_->setAnalysisAvailable(analysisDone);
    updateCommands();
  });
  setCentralWidget(form_);
  printCommands_ = new PrintCommands(this, *controller_, settings_, boxes_, dialogs);

  createActions();
  createCommandRules();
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
  connect(form_, &WorkbenchForm::documentModified, this, [this] {
    controller_->setModified(true);
    updateCommands();
  });
  connect(form_, &WorkbenchForm::activeListSwitched, this, &MainWindow::updateCommands);
  connect(form_, &WorkbenchForm::busyChanged, this, &MainWindow::onBusyChanged);

  for (QWidget* child : form_->findChildren<QWidget*>()) {
    if (child->acceptDrops()) child->installEventFilter(this);
  }

  rebuildRecentFiles();
  updateTitle();
  updateCommands();
  fitToForm();
}

void MainWindow::fitToForm() {
  // The frame shrinks to a form smaller than it and never grows past its own size.
  if (form_->minimumSize().isEmpty()) return;
  layout()->activate();
  const QSize needed = layout()->totalMinimumSize();
  setFixedSize(std::min(kWidth, needed.width()), std::min(kHeight, needed.height()));
}

MainWindow::~MainWindow() {
  // The form works on the controller's document until its running workers are dealt with:
  // it goes first.
  delete form_;
  form_ = nullptr;
}

QAction* MainWindow::makeAction(const char* objectName, const text::shell::CommandText& text) {
  auto* action = new QAction(qText(text.menu), this);
  action->setObjectName(QString::fromLatin1(objectName));
  action->setStatusTip(qText(text.prompt));
  action->setToolTip(qText(text.tip));
  return action;
}

void MainWindow::createActions() {
  newAction_ = makeAction("newAction", t::kNew);
  newAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
  newAction_->setIcon(toolbarIcon(ToolIcon::New));
  connect(newAction_, &QAction::triggered, controller_.get(), &DocumentController::newDocument);

  openAction_ = makeAction("openAction", t::kOpen);
  openAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  openAction_->setIcon(toolbarIcon(ToolIcon::Open));
  connect(openAction_, &QAction::triggered, controller_.get(), &DocumentController::open);

  saveAction_ = makeAction("saveAction", t::kSave);
  saveAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  saveAction_->setIcon(toolbarIcon(ToolIcon::Save));
  connect(saveAction_, &QAction::triggered, controller_.get(), &DocumentController::save);

  saveAsAction_ = makeAction("saveAsAction", t::kSaveAs);
  connect(saveAsAction_, &QAction::triggered, controller_.get(), &DocumentController::saveAs);

  exitAction_ = makeAction("exitAction", t::kExit);
  connect(exitAction_, &QAction::triggered, this, &QWidget::close);

  databaseManageAction_ = makeAction("databaseManageAction", t::kDatabaseManage);
  databaseManageAction_->setIcon(toolbarIcon(ToolIcon::DatabaseManage));
  connect(databaseManageAction_, &QAction::triggered, this, &MainWindow::onDatabaseManage);

  analysisAction_ = makeAction("analysisAction", t::kAnalysis);
  analysisAction_->setIcon(toolbarIcon(ToolIcon::Analysis));
  connect(analysisAction_, &QAction::triggered, this, &MainWindow::onAnalysis);

  backtestAction_ = makeAction("backtestAction", t::kBacktest);
  connect(backtestAction_, &QAction::triggered, this, &MainWindow::onBacktest);

  downloadResultAction_ = makeAction("downloadResultAction", t::kDownloadResult);
  downloadResultAction_->setIcon(toolbarIcon(ToolIcon::Download));
  connect(downloadResultAction_, &QAction::triggered, this, &MainWindow::onDownloadResult);

  downloadSettingsAction_ = makeAction("downloadSettingsAction", t::kDownloadSettings);
  connect(downloadSettingsAction_, &QAction::triggered, this, &MainWindow::onDownloadSettings);

  aboutAction_ = makeAction("aboutAction", t::kAbout);
  aboutAction_->setIcon(toolbarIcon(ToolIcon::About));
  connect(aboutAction_, &QAction::triggered, this, &MainWindow::onAbout);

  struct Printing {
    const char* name;
    const text::shell::CommandText& text;
    void (PrintCommands::*slot)();
  };
  const Printing printing[] = {
      {"markSheetPrintAction", t::kMarkSheetPrint, &PrintCommands::printMarkSheets},
      {"markSheetPreviewAction", t::kMarkSheetPreview, &PrintCommands::previewMarkSheets},
      {"patternListPrintAction", t::kPatternListPrint, &PrintCommands::printPurchaseReport},
      {"resultPrintAction", t::kResultPrint, &PrintCommands::printResultReport},
      {"patternListTextAction", t::kPatternListText, &PrintCommands::savePurchaseReport},
      {"resultTextAction", t::kResultText, &PrintCommands::saveResultReport},
      {"printSettingsAction", t::kPrintSettings, &PrintCommands::editPrintSettings},
  };
  for (const Printing& p : printing) {
    QAction* action = makeAction(p.name, p.text);
    connect(action, &QAction::triggered, printCommands_, p.slot);
    if (p.slot == &PrintCommands::printMarkSheets) {
      action->setIcon(toolbarIcon(ToolIcon::MarkSheetPrint));
    }
  }

  struct Pending {
    const char* name;
    const text::shell::CommandText& text;
    std::optional<ToolIcon> icon;
  };
  const Pending pending[] = {
      {"digitPredictionAction", t::kDigitPrediction, ToolIcon::DigitPrediction},
      {"patternPredictionAction", t::kPatternPrediction, ToolIcon::PatternPrediction},
      {"predictionExtractionAction", t::kPredictionExtraction, ToolIcon::PredictionExtraction},
  };
  for (const Pending& p : pending) {
    QAction* action = makeAction(p.name, p.text);
    if (p.icon) action->setIcon(toolbarIcon(*p.icon));
    action->setEnabled(false);
    pendingActions_ << action;
  }
}

void MainWindow::createPredictionCommands() {
  // The analysed draws and statistics come from the analysis window's database; the commands
  // run only while analysisAvailable is set, which that window hands over when it closes.
  predictions_ = new PredictionCommands(
      *form_, controller_->document(), boxes_,
      [this]() -> const DrawDatabase* { return &analysisDialog_->database(); }, this);
  const std::pair<const char*, void (PredictionCommands::*)()> commands[] = {
      {"digitPredictionAction", &PredictionCommands::digitPrediction},
      {"patternPredictionAction", &PredictionCommands::patternPrediction},
      {"predictionExtractionAction", &PredictionCommands::predictionExtraction}};
  for (const auto& [name, run] : commands) {
    QAction* action = findChild<QAction*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
    pendingActions_.removeAll(action);
    connect(action, &QAction::triggered, predictions_, run);
  }
}

void MainWindow::createCommandRules() {
  auto named = [this](const char* name) {
    return findChild<QAction*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
  };
  // Reports, printing and the predictions that replace the list read or change the document's
  // lists, which a running worker is about to replace.
  auto idle = [this] { return !busy_; };
  auto activeList = [this] { return !busy_ && controller_->document().ActiveListLength() > 0; };
  auto patternText = [this] { return !busy_ && !controller_->document().m_strPatternText.empty(); };
  auto resultText = [this] { return !busy_ && !controller_->document().m_strResultText.empty(); };
  // The form goes first when the window is destroyed.
  auto analysed = [this] { return form_ != nullptr && form_->analysisAvailable(); };
  auto analysedIdle = [analysed, this] { return !busy_ && analysed(); };
  auto always = [] { return true; };
  commandRules_ = {
      {saveAction_, [this] { return !busy_ && controller_->isModified(); }},
      {named("markSheetPrintAction"), activeList},
      {named("markSheetPreviewAction"), activeList},
      {named("patternListPrintAction"), patternText},
      {named("resultPrintAction"), resultText},
      {named("patternListTextAction"), patternText},
      {named("resultTextAction"), resultText},
      {named("analysisAction"), always},
      {named("digitPredictionAction"), analysed},
      {named("patternPredictionAction"), analysedIdle},
      {named("predictionExtractionAction"), analysedIdle},
      {backtestAction_, analysed},
      {named("printSettingsAction"), always},
      {saveAsAction_, idle},
  };
}

bool MainWindow::commandRuleHolds(const QString& objectName) const {
  for (const CommandRule& rule : commandRules_) {
    if (rule.action->objectName() == objectName) return rule.enabledWhen();
  }
  return false;
}

void MainWindow::createMenus() {
  auto pendingAction = [this](const char* name) {
    return findChild<QAction*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
  };

  fileMenu_ = menuBar()->addMenu(qText(t::kMenuFile));
  fileMenu_->setObjectName(QStringLiteral("fileMenu"));
  connect(fileMenu_, &QMenu::aboutToShow, this, &MainWindow::updateCommands);
  fileMenu_->addAction(newAction_);
  fileMenu_->addAction(openAction_);
  fileMenu_->addAction(saveAction_);
  fileMenu_->addAction(saveAsAction_);
  fileMenu_->addSeparator();
  QMenu* print = fileMenu_->addMenu(qText(t::kMenuPrint));
  print->setObjectName(QStringLiteral("printMenu"));
  connect(print, &QMenu::aboutToShow, this, &MainWindow::updateCommands);
  print->addAction(pendingAction("markSheetPrintAction"));
  print->addAction(pendingAction("markSheetPreviewAction"));
  print->addAction(pendingAction("patternListPrintAction"));
  print->addAction(pendingAction("resultPrintAction"));
  QMenu* text = fileMenu_->addMenu(qText(t::kMenuTextExport));
  text->setObjectName(QStringLiteral("textExportMenu"));
  connect(text, &QMenu::aboutToShow, this, &MainWindow::updateCommands);
  text->addAction(pendingAction("patternListTextAction"));
  text->addAction(pendingAction("resultTextAction"));
  recentStart_ = fileMenu_->addSeparator();
  recentEnd_ = fileMenu_->addSeparator();
  fileMenu_->addAction(exitAction_);

  QMenu* database = menuBar()->addMenu(qText(t::kMenuDatabase));
  database->setObjectName(QStringLiteral("databaseMenu"));
  connect(database, &QMenu::aboutToShow, this, &MainWindow::updateCommands);
  database->addAction(databaseManageAction_);
  database->addAction(pendingAction("analysisAction"));
  database->addAction(pendingAction("digitPredictionAction"));
  database->addAction(pendingAction("patternPredictionAction"));
  database->addAction(pendingAction("predictionExtractionAction"));
  database->addSeparator();
  database->addAction(backtestAction_);

  QMenu* download = menuBar()->addMenu(qText(t::kMenuDownload));
  download->setObjectName(QStringLiteral("downloadMenu"));
  download->addAction(downloadResultAction_);

  QMenu* settings = menuBar()->addMenu(qText(t::kMenuSettings));
  settings->setObjectName(QStringLiteral("settingsMenu"));
  settings->addAction(pendingAction("printSettingsAction"));
  settings->addAction(downloadSettingsAction_);

  QMenu* help = menuBar()->addMenu(qText(t::kMenuHelp));
  help->setObjectName(QStringLiteral("helpMenu"));
  help->addAction(aboutAction_);
}

void MainWindow::createToolBar() {
  auto pendingAction = [this](const char* name) {
    return findChild<QAction*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
  };
  QToolBar* bar = addToolBar(qText(t::kAppTitle));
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

void MainWindow::createStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setObjectName(QStringLiteral("mainStatusBar"));
  bar->setSizeGripEnabled(false);
  // A normal widget shows while no prompt is displayed, like the idle message.
  auto* ready = new QLabel(qText(t::kReady), bar);
  ready->setObjectName(QStringLiteral("readyLabel"));
  bar->addWidget(ready, 1);
  for (const char* indicator : t::kIndicators) {
    auto* label = new QLabel(QString::fromLatin1(indicator), bar);
    label->setObjectName(QStringLiteral("indicator") + QString::fromLatin1(indicator));
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(label->text()) + 12);
    // Qt cannot read the lock keys' state; the indicators stay shown as inactive.
    label->setEnabled(false);
    bar->addPermanentWidget(label);
  }
}

void MainWindow::rebuildRecentFiles() {
  for (QAction* action : recentActions_) {
    fileMenu_->removeAction(action);
    // Later: the action may be the one whose trigger got us here.
    action->setObjectName(QString());
    action->deleteLater();
  }
  recentActions_.clear();

  const QStringList files = settings_.recentFiles();
  if (files.isEmpty()) {
    auto* empty = new QAction(qText(t::kRecentFilesEmpty), this);
    empty->setObjectName(QStringLiteral("recentFilesEmptyAction"));
    empty->setEnabled(false);
    recentActions_ << empty;
  }
  for (int i = 0; i < files.size(); ++i) {
    const QString shown =
        fontMetrics().elidedText(QDir::toNativeSeparators(files[i]), Qt::ElideMiddle, 360);
    auto* action = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(shown), this);
    action->setObjectName(QStringLiteral("recentFileAction%1").arg(i + 1));
    action->setStatusTip(files[i]);
    connect(action, &QAction::triggered, this, [this, i] { controller_->openRecent(i); });
    recentActions_ << action;
  }
  fileMenu_->insertActions(recentEnd_, recentActions_);
  updateCommands();
}

void MainWindow::updateTitle() {
  setWindowTitle(qText(t::kWindowTitleFmt).arg(controller_->displayName(), qText(t::kAppTitle)));
  setWindowModified(controller_->isModified());
}

void MainWindow::updateCommands() {
  // A running worker hands its result to the document when it ends: switching or saving the
  // document meanwhile would mix two documents.
  const bool idle = !busy_;
  newAction_->setEnabled(idle);
  openAction_->setEnabled(idle);
  downloadResultAction_->setEnabled(idle);
  for (const CommandRule& rule : commandRules_) {
    rule.action->setEnabled(!pendingActions_.contains(rule.action) && rule.enabledWhen());
  }
  for (QAction* action : recentActions_) {
    if (action->objectName() != QLatin1String("recentFilesEmptyAction")) {
      action->setEnabled(idle);
    }
  }
}

void MainWindow::onDocumentReset() { form_->initialUpdate(); }

void MainWindow::onBusyChanged(bool busy) {
  busy_ = busy;
  controller_->setJobRunning(busy);
  updateCommands();
}

void MainWindow::processCommandLine(const QStringList& arguments) {
  if (arguments.isEmpty() || arguments.first().isEmpty()) {
    controller_->newDocument();
    return;
  }
  if (!controller_->openFile(arguments.first())) controller_->newDocument();
}

bool MainWindow::openDroppedFiles(const QList<QUrl>& urls) {
  const QStringList files = documentFiles(urls);
  if (files.isEmpty()) return false;
  activateWindow();
  return controller_->openFile(files.first());
}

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

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* drag = static_cast<QDragMoveEvent*>(event);
      if (drag->mimeData()->hasUrls() && !documentFiles(drag->mimeData()->urls()).isEmpty()) {
        if (busy_) {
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
  if (dialog.exec() == QDialog::Accepted && dialog.databaseChanged()) {
    form_->clearAnalysisFlags();
  }
}

void MainWindow::onAnalysis() {
  analysisDialog_->openWindow(startupDirectory_, form_->analysisAvailable());
}

void MainWindow::onBacktest() {
  if (!form_->analysisAvailable()) return;
  // The window gets its own copy of the analysed draws and lives on its own: it may stay open
  // beside the workbench, and deletes itself (after telling a running job to stop) when closed.
  const DrawDatabase& analysed = analysisDialog_->database();
  DrawDatabase draws;
  draws.drawNumbers = analysed.drawNumbers;
  draws.winningNumbers = analysed.winningNumbers;
  auto* dialog = new BacktestDialog(std::move(draws), boxes_, fileDialogs_, this);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->show();
}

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
