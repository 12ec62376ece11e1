/*
 * Runs the digit analysis window, from reading the draws to showing, sorting and exporting the
 * results. openWindow loads draws_ and takes over any analysis the session holds; onAnalyse checks
 * the start draw and hands a job to the runner, whose result comes back through
 * onAnalysisFinished. The lists and both exports work from shown_, while the charts read the
 * session's analysis. analysisDone_ tracks whether complete statistics exist: it drops when a run
 * starts, returns only on success, and reject() passes it to the session on closing.
 */
#include "gui/analysis/analysis_dialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>
#include <climits>
#include <exception>

#include "core/analysis/messages.h"
#include "core/common/file_io.h"
#include "core/database/draw_database.h"
#include "core/database/messages.h"
#include "gui/analysis/analysis_charts_dialog.h"
#include "gui/analysis/analysis_texts.h"
#include "gui/analysis/frequency_table_dialog.h"
#include "gui/analysis/table_models.h"
#include "gui/common/analysis_session.h"
#include "gui/common/file_dialogs.h"
#include "gui/common/job_runner.h"
#include "gui/common/message_box.h"
#include "gui/common/native_path.h"
#include "gui/common/panel_colour.h"

namespace plimora::gui {
namespace {

namespace t = text::analysis;

QString U(const char* text) { return QString::fromUtf8(text); }

/// The start-draw edit with its up-down: any number can be typed, the arrows stay between 1
/// and the draw twenty records before the end.
class StartDrawSpinBox : public QSpinBox {
 public:
  using QSpinBox::QSpinBox;
  // Never below 1, because std::clamp in stepBy needs an upper bound that is not under its lower
  // one.
  void setSpinMaximum(int maximum) { spinMaximum_ = std::max(1, maximum); }
  void stepBy(int steps) override {
    // Added as long long because the box accepts values up to INT_MAX, where an int sum could
    // overflow. With a limit of 3000, one step down from a typed 5000 gives 4999, which is clamped
    // to 3000.
    const long long next = static_cast<long long>(value()) + steps;
    setValue(static_cast<int>(std::clamp<long long>(next, 1, spinMaximum_)));
  }

 protected:
  // The base class would judge by the box's full range of 0 to INT_MAX. Here the up arrow goes
  // dead at the step limit, and a typed number above the limit can only be stepped down.
  StepEnabled stepEnabled() const override {
    StepEnabled enabled = StepNone;
    if (value() > 1) enabled |= StepDownEnabled;
    if (value() < spinMaximum_) enabled |= StepUpEnabled;
    return enabled;
  }

 private:
  int spinMaximum_ = 1;
};

// The model is set first because the header has no sections to measure without it. Each entry of
// `widths` is a lower bound: a header that needs more room wins. `widths` must hold at least
// `columns` entries.
QTableView* MakeList(QWidget* parent, const char* name, QAbstractItemModel* model,
                     const int* widths, int columns) {
  QTableView* view = MakeReportView(parent, name);
  view->setModel(model);
  for (int c = 0; c < columns; ++c) {
    view->setColumnWidth(c, std::max(widths[c], view->horizontalHeader()->sectionSizeHint(c)));
  }
  return view;
}

QPushButton* MakeButton(QWidget* parent, const char* text, const char* name) {
  auto* button = new QPushButton(U(text), parent);
  button->setObjectName(QString::fromLatin1(name));
  // Push buttons in a dialog are auto-default unless told otherwise, and Enter would then press
  // whichever has the focus. Turning it off leaves Enter to the one default button, the close
  // button.
  button->setAutoDefault(false);
  return button;
}

}  // namespace

// shown_ is filled with blank lists before buildWidgets runs, since the list models are given
// pointers into it there. The runner is connected only afterwards because its progress goes to
// progressBar_, which buildWidgets creates.
AnalysisDialog::AnalysisDialog(AnalysisSession& session, MessageBoxes& boxes, FileDialogs& dialogs,
                               QWidget* parent)
    : QDialog(parent), session_(session), boxes_(boxes), dialogs_(dialogs), shown_(BlankLists()) {
  setObjectName(QStringLiteral("analysisDialog"));
  setWindowTitle(U(t::kCaption));
  setModal(false);
  frequency_ = new FrequencyTableDialog(this);
  frequency_->setWindowFlag(Qt::Window);
  buildWidgets();
  runner_ = new JobRunner(this);
  connect(runner_, &JobRunner::progressed, progressBar_, &QProgressBar::setValue);
  connect(frequency_, &FrequencyTableDialog::closedByUser, this,
          [this] { frequencyButton_->setEnabled(true); });
}

// The runner, a child, stops a running analysis and lets it go.
AnalysisDialog::~AnalysisDialog() = default;

bool AnalysisDialog::running() const { return runner_->running(); }

// Creates the child widgets and their connections, once, from the constructor. Indices 0 to 2 of
// the list arrays are the hundreds, tens and ones, which have the same columns; index 3 is the
// mini list with its own headers and widths.
void AnalysisDialog::buildWidgets() {
  setPanelBackground(this);

  auto* grid = new QGridLayout(this);
  auto* left = new QVBoxLayout;
  left->addWidget(new QLabel(U(t::kResultLabel), this));
  const char* listNames[4] = {"hundredsList", "tensList", "onesList", "miniList"};
  for (int i = 0; i < 4; ++i) {
    QStringList headers{U(t::kDigitHeaders[i])};
    if (i < 3) {
      for (const char* h : t::kPositionHeaders) headers << U(h);
    } else {
      for (const char* h : t::kMiniHeaders) headers << U(h);
    }
    // The digit column is repeated at the right end, so a row can still be identified after
    // scrolling sideways.
    headers << U(t::kDigitHeaders[i]);
    listModels_[i] = new ListRowsModel(headers, this);
    QStringList tips;
    for (const QString& header : headers) {
      tips << (header == U(t::kRate) ? U(t::kRateTip) : QString());
    }
    listModels_[i]->setHeaderTips(tips);
    // These pointers lead into shown_, a member, so the addresses stay the same when its contents
    // are reassigned. setRows is called again after each such change, here for the first, blank
    // contents.
    listModels_[i]->setRows(i < 3 ? &shown_.positions[i] : &shown_.mini);
    lists_[i] = i < 3 ? MakeList(this, listNames[i], listModels_[i], t::kPositionWidths, 15)
                      : MakeList(this, listNames[i], listModels_[i], t::kMiniWidths, 6);
    lists_[i]->setMinimumSize(540, 120);
    lists_[i]->setAccessibleName(U(t::kListNames[i]));
    left->addWidget(lists_[i], 1);
  }
  // Only the hundreds list sorts on a header click; the other lists have no such connection.
  connect(lists_[0]->horizontalHeader(), &QHeaderView::sectionClicked, this,
          &AnalysisDialog::onHundredsHeaderClicked);
  grid->addLayout(left, 0, 0);

  auto* right = new QVBoxLayout;
  right->addWidget(new QLabel(U(text::kWinningNumberLabel), this));
  drawsModel_ = new DrawsModel(this);
  const int drawWidths[2] = {55, 70};
  drawsView_ = MakeList(this, "winningNumberList", drawsModel_, drawWidths, 2);
  drawsView_->horizontalHeader()->setSectionsClickable(false);
  drawsView_->setAccessibleName(U(t::kDrawsListName));
  // The column's width beyond the two columns goes to the winning numbers, not to a blank strip.
  drawsView_->horizontalHeader()->setStretchLastSection(true);
  drawsView_->setMinimumWidth(drawsView_->columnWidth(0) + drawsView_->columnWidth(1) + 24);
  right->addWidget(drawsView_, 2);
  frequencyButton_ = MakeButton(this, t::kFrequencyTitle, "frequencyTableButton");
  right->addWidget(frequencyButton_, 0, Qt::AlignRight);
  right->addSpacing(8);
  right->addWidget(new QLabel(U(t::kRangeLabel), this));
  auto* startRow = new QHBoxLayout;
  startRow->addWidget(new QLabel(U(text::kDrawPrefix), this));
  startDrawSpin_ = new StartDrawSpinBox(this);
  startDrawSpin_->setObjectName(QStringLiteral("startDrawSpin"));
  startDrawSpin_->setAccessibleName(U(t::kStartDrawName));
  // The wide range lets a number beyond the arrows' limit be typed. Whether it is a usable start
  // is decided in onAnalyse.
  startDrawSpin_->setRange(0, INT_MAX);
  startDrawSpin_->setAlignment(Qt::AlignRight);
  startDrawSpin_->setGroupSeparatorShown(false);
  startRow->addWidget(startDrawSpin_);
  startRow->addWidget(new QLabel(U(text::kDrawSuffix), this));
  startRow->addStretch(1);
  right->addLayout(startRow);
  right->addWidget(new QLabel(U(t::kRangeSuffix), this), 0, Qt::AlignRight);
  analyseButton_ = MakeButton(this, t::kAnalyseButton, "analyseButton");
  right->addWidget(analyseButton_, 0, Qt::AlignRight);
  auto* note = new QGroupBox(this);
  auto* noteLayout = new QVBoxLayout(note);
  for (const char* line : t::kNote) noteLayout->addWidget(new QLabel(U(line), note));
  right->addWidget(note);
  right->addStretch(1);
  grid->addLayout(right, 0, 1);

  auto* bottom = new QHBoxLayout;
  auto* progressGroup = new QGroupBox(U(text::kProgressGroup), this);
  auto* progressLayout = new QVBoxLayout(progressGroup);
  progressBar_ = new QProgressBar(progressGroup);
  progressBar_->setObjectName(QStringLiteral("analysisProgress"));
  progressBar_->setRange(0, 100);
  progressBar_->setValue(0);
  progressBar_->setTextVisible(false);
  progressLayout->addWidget(progressBar_);
  bottom->addWidget(progressGroup);
  bottom->addStretch(1);
  textButton_ = MakeButton(this, t::kTextButton, "textExportButton");
  csvButton_ = MakeButton(this, t::kCsvButton, "csvExportButton");
  bottom->addWidget(textButton_, 0, Qt::AlignBottom);
  bottom->addWidget(csvButton_, 0, Qt::AlignBottom);
  graphButton_ = MakeButton(this, t::kGraphButton, "graphButton");
  bottom->addWidget(graphButton_, 0, Qt::AlignBottom);
  grid->addLayout(bottom, 1, 0);
  closeButton_ = MakeButton(this, text::kQuit, "closeButton");
  // Enter closes the window when no analysis runs.
  closeButton_->setDefault(true);
  grid->addWidget(closeButton_, 1, 1, Qt::AlignRight | Qt::AlignBottom);

  // A fixed size, the smallest the layout allows: the lists are sized for their rows and
  // columns, and more room would only go to the draw list and the start box.
  grid->activate();
  setFixedSize(grid->totalMinimumSize());

  connect(frequencyButton_, &QPushButton::clicked, this, &AnalysisDialog::onFrequencyTable);
  connect(analyseButton_, &QPushButton::clicked, this, &AnalysisDialog::onAnalyse);
  connect(graphButton_, &QPushButton::clicked, this, &AnalysisDialog::onCharts);
  connect(textButton_, &QPushButton::clicked, this, [this] {
    startDrawNumber_ = startDrawSpin_->value();
    exportFile(BuildAnalysisText(startDrawNumber_, shown_), text::kTextFileFilter);
  });
  connect(csvButton_, &QPushButton::clicked, this,
          [this] { exportFile(BuildAnalysisCsv(shown_), t::kCsvFilter); });
  connect(closeButton_, &QPushButton::clicked, this, &AnalysisDialog::reject);
}

void AnalysisDialog::openWindow(const QString& databaseDir) {
  // A visible window keeps its draws and results, and `databaseDir` is ignored. Reloading here
  // would replace draws_ beneath results already shown, or reset the buttons during a run.
  if (isVisible()) {
    raise();
    activateWindow();
    return;
  }
  // Taken from the session on every opening, and it decides below whether the blank lists are
  // replaced and the export and chart buttons enabled.
  analysisDone_ = session_.available();
  startDrawSpin_->setValue(startDrawNumber_);
  textButton_->setEnabled(false);
  csvButton_->setEnabled(false);
  graphButton_->setEnabled(false);
  analyseButton_->setEnabled(true);
  closeButton_->setEnabled(true);
  frequencyButton_->setEnabled(true);
  progressBar_->setValue(0);
  shown_ = BlankLists();
  loadDatabase(databaseDir);
  drawsModel_->setDraws(draws_);
  if (analysisDone_) {
    // The pointer is read directly, so an available session must hold an analysis.
    shown_ = ResultLists(session_.analysis()->statistics);
    textButton_->setEnabled(true);
    csvButton_->setEnabled(true);
    graphButton_->setEnabled(true);
  }
  showLists();
  updateSpinRange();
  show();
  raise();
  activateWindow();
}

// Reads into a local database and replaces draws_ only as the last step, so an exception on the
// way cannot leave it half changed. A damaged file brings up a warning, but what was loaded from
// it is still used.
void AnalysisDialog::loadDatabase(const QString& databaseDir) {
  try {
    DrawDatabase db;
    const DatabaseLoadResult loaded = LoadDatabase(db, DatabasePath(nativePath(databaseDir)));
    if (loaded.damaged) boxes_.warning(this, QString::fromStdString(loaded.warning));
    // Read once here; every analysis until the window opens again shares these draws.
    draws_ = DrawHistory(std::move(db));
  } catch (const std::exception& e) {
    // The draws stay as they were.
    boxes_.warning(this, U(text::kFileOpenFailedFmt).arg(U(e.what())));
  }
}

// Hands the models the current rows before fitting, since the column widths are measured from the
// texts.
void AnalysisDialog::showLists() {
  for (int i = 0; i < 3; ++i) listModels_[i]->setRows(&shown_.positions[i]);
  listModels_[3]->setRows(&shown_.mini);
  fitColumns();
}

void AnalysisDialog::fitColumns() {
  // Each column at least as wide as its header and its texts (the transitions run long); the
  // lists scroll sideways, so widening never moves the window's layout.
  for (QTableView* view : lists_) {
    QHeaderView* header = view->horizontalHeader();
    for (int c = 0; c < view->model()->columnCount(); ++c) {
      const QString title = view->model()->headerData(c, Qt::Horizontal).toString();
      const int titleWidth = header->fontMetrics().horizontalAdvance(title) + 16;
      // resizeColumnToContents may also shrink a column, so the earlier width is kept for
      // comparison. With 55 before, 48 for the title and 40 for the contents, the column returns
      // to 55; columns therefore only ever grow here.
      const int before = view->columnWidth(c);
      view->resizeColumnToContents(c);
      const int wanted = std::max({before, titleWidth, view->columnWidth(c)});
      view->setColumnWidth(c, wanted);
    }
  }
}

void AnalysisDialog::updateSpinRange() {
  // Up to the draw twenty records before the end; a shorter database reaches its first draw.
  const size_t n = draws_.size();
  // With 100 records this picks index 80, leaving twenty records from there to the end. With 20 or
  // fewer it picks index 0, and an empty database gives 1 without touching the records.
  const int maximum = n == 0 ? 1 : draws_.records()[n >= 20 ? n - 20 : 0].draw;
  // The cast holds because buildWidgets always creates a StartDrawSpinBox; the member has the base
  // type because the class is local to this source file.
  static_cast<StartDrawSpinBox*>(startDrawSpin_)->setSpinMaximum(maximum);
}

void AnalysisDialog::onAnalyse() {
  // Commits text still being edited, so value() below matches what the box shows.
  startDrawSpin_->interpretText();
  const int requested = startDrawSpin_->value();
  // A refused start changes nothing: the shown results, the session's statistics and whether
  // the predictions may use them stay as they were.
  const AnalysisStart start = FindAnalysisStart(draws_, requested);
  if (start.error) {
    boxes_.warning(this, QString::fromStdString(*start.error));
    return;
  }
  // Remembered only once the start is accepted, so that the next opening puts this number back in
  // the box.
  startDrawNumber_ = requested;
  // From here until the run ends, no complete statistics are held for this window's range: the
  // predictions are unavailable rather than fed the last run's (or half a run's) figures.
  analysisDone_ = false;
  session_.setAvailable(false);
  analyseButton_->setEnabled(false);
  closeButton_->setEnabled(false);
  textButton_->setEnabled(false);
  csvButton_->setEnabled(false);
  graphButton_->setEnabled(false);
  // The job captures the draws and the start index by value and not the dialog, so it uses none of
  // the window's members while it runs. The second function does capture the dialog and passes the
  // outcome on to onAnalysisFinished.
  runner_->start(
      [draws = draws_, index = start.index](Progress& progress, StopFlag& stop) {
        return AnalyseHistory(draws, index, progress, stop);
      },
      [this](plimora::Expected<AnalysedHistory> analysed) {
        onAnalysisFinished(std::move(analysed));
      });
}

// Ends a run either way and emits analysisFinished in both cases, so a listener has to ask
// analysisDone() whether it succeeded.
void AnalysisDialog::onAnalysisFinished(plimora::Expected<AnalysedHistory> analysed) {
  if (!analysed) {
    // The predictions stay unavailable: no complete statistics were made for this range.
    boxes_.error(this, analysed.error());
    // Only analysing and closing come back. The lists still show the earlier figures, but the
    // exports and charts stay disabled because analysisDone_ is still false.
    analyseButton_->setEnabled(true);
    closeButton_->setEnabled(true);
    progressBar_->setValue(0);
    emit analysisFinished();
    return;
  }
  auto shared = std::make_shared<const AnalysedHistory>(std::move(*analysed));
  // The lists are built before the pointer is moved into the session, as `shared` is empty after
  // that.
  shown_ = ResultLists(shared->statistics);
  session_.setAnalysis(std::move(shared));
  showLists();
  analyseButton_->setEnabled(true);
  closeButton_->setEnabled(true);
  textButton_->setEnabled(true);
  csvButton_->setEnabled(true);
  graphButton_->setEnabled(true);
  analysisDone_ = true;
  progressBar_->setValue(0);
  emit analysisFinished();
}

void AnalysisDialog::onCharts() {
  // A local shared pointer keeps the statistics alive while they are drawn, even if the session
  // takes another analysis meanwhile.
  const std::shared_ptr<const AnalysedHistory> analysis = session_.analysis();
  if (!analysisDone_ || !analysis) return;
  // Created on first use and reused afterwards, so later clicks redraw the same window.
  if (charts_ == nullptr) {
    charts_ = new AnalysisChartsDialog(this);
    charts_->setWindowFlag(Qt::Window);
  }
  charts_->showStatistics(analysis->statistics, analysis->range);
  charts_->show();
  charts_->raise();
  charts_->activateWindow();
}

void AnalysisDialog::onHundredsHeaderClicked(int column) {
  // Sorts the rows inside shown_ itself, so the exports are handed the hundreds in this order too.
  // The direction flips after each click whatever the column: a first click on one column sorts
  // ascending, a second on another sorts descending.
  SortListRows(shown_.positions[0], column, sortDescending_);
  sortDescending_ = !sortDescending_;
  listModels_[0]->setRows(&shown_.positions[0]);
}

void AnalysisDialog::onFrequencyTable() {
  frequency_->showDraws(draws_.drawNumbers(), draws_.winningNumbers());
  // Stays disabled while the table is open; closing the table or this window enables it again.
  frequencyButton_->setEnabled(false);
  frequency_->show();
  frequency_->raise();
}

void AnalysisDialog::exportFile(const std::string& utf8, const char* filter) {
  // The lines are built before the file is chosen; cancelling discards them.
  std::string bytes;
  try {
    // Converted before the file dialog opens, so a text that cannot be converted is reported
    // without asking for a name first.
    bytes = ExportFileBytes(utf8);
  } catch (const std::exception&) {
    boxes_.warning(this, U(msg::analysis::kExportError));
    return;
  }
  const QString path = dialogs_.saveFileName(this, QString(), U(filter));
  // An empty path means the dialog was cancelled, so nothing is written and no message appears.
  if (path.isEmpty()) return;
  try {
    WriteFileAtomic(nativePath(path), bytes);
  } catch (const std::exception&) {
    boxes_.warning(this, U(msg::analysis::kExportError));
  }
}

void AnalysisDialog::reject() {
  // Closing during a run would hand the session an unfinished state, so the request is dropped and
  // the window stays open.
  if (running()) return;
  frequency_->hide();
  frequencyButton_->setEnabled(true);
  QDialog::reject();
  // The session is updated before closed() is emitted, so its receivers find the new availability.
  // QDialog::reject() has already sent its own signals by then, so a slot on rejected() would run
  // too early to see it.
  session_.setAvailable(analysisDone_);
  emit closed(analysisDone_);
}

}  // namespace plimora::gui
