/*
 * Lets the user set up a backtest over the draw history, runs it as a background job and shows the
 * outcome as a table and a chart. Starting reads the widgets into a request, turns it into a plan,
 * and hands the plan to the job runner; when the job ends, its report fills the table and the
 * chart. The seed and whether prizes were known are noted at the start, because the report is
 * displayed later. Enabled states depend on both the chosen kind and the runner, so they are
 * recomputed whenever either changes.
 */
#include "gui/backtest/backtest_dialog.h"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <cmath>

#include "core/backtest/messages.h"
#include "core/database/draw_csv.h"
#include "core/fairness/audit.h"
#include "core/fairness/fairness.h"
#include "core/popularity/messages.h"
#include "core/popularity/popularity.h"
#include "core/store/import_extras.h"
#include "core/store/store.h"
#include "core/workbench/messages.h"
#include "gui/backtest/backtest_texts.h"
#include "gui/common/accessible.h"
#include "gui/common/file_dialogs.h"
#include "gui/common/job_runner.h"
#include "gui/common/message_box.h"
#include "gui/common/native_path.h"
#include "gui/common/panel_colour.h"
#include "gui/prediction/prediction_dialog.h"

namespace plimora::gui {
namespace {

namespace t = text::backtest;

// Decodes as UTF-8, which the Japanese texts need; a Latin-1 conversion would garble them.
QString T(const char* text) { return QString::fromUtf8(text); }

// Sets the range before a caller sets a value. A fresh QSpinBox stops at 99, so a draw number such
// as 1500 would otherwise be cut to 99.
QSpinBox* Spin(QWidget* parent, int low, int high, const char* name) {
  auto* spin = new QSpinBox(parent);
  spin->setRange(low, high);
  spin->setAlignment(Qt::AlignRight);
  spin->setObjectName(QString::fromLatin1(name));
  return spin;
}

QString Yen(int64_t yen) { return QString::fromStdString(FormatAmount(yen)) + T(text::kYen); }

}  // namespace

// The order matters: the two build methods create the widgets that the later calls use, and
// showChoices and setRunning both reach updateKind, which asks runner_ whether a job is running.
// The runner therefore has to exist before either is called.
BacktestDialog::BacktestDialog(plimora::DrawHistory draws, MessageBoxes& boxes, FileDialogs& files,
                               QWidget* parent)
    : QDialog(parent), draws_(std::move(draws)), boxes_(boxes), files_(files) {
  setObjectName(QStringLiteral("backtestDialog"));
  setWindowTitle(T(t::kCaption));
  setPanelBackground(this);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(buildSettings());
  layout->addWidget(buildResults(), 1);

  runner_ = new JobRunner(this);
  connect(runner_, &JobRunner::progressed, progressBar_, &QProgressBar::setValue);
  showChoices(BacktestChoices{});
  setRunning(false);
  resize(1040, 660);
}

// Keeps a pointer, not a copy, so the settings must outlive this dialog's use of them. The stored
// choices replace whatever the widgets show; they are written back when a run starts and when the
// dialog closes.
void BacktestDialog::rememberChoicesIn(AppSettings& settings) {
  settings_ = &settings;
  showChoices(settings.backtestChoices());
}

// Collects what is remembered between sessions. The target range, the popularity options and the
// conditions box are left out, so they are not restored. Anything added here needs its counterpart
// in showChoices.
BacktestChoices BacktestDialog::choices() const {
  BacktestChoices c;
  c.digits = digitsKind_->isChecked();
  for (int p = 0; p < 3; ++p) c.digitCounts[p] = digitCounts_[p]->value();
  c.patternCount = patternCount_->value();
  c.betType = betType_->currentIndex();
  c.exclusions = exclusions_->read();
  c.windowed = windowed_->isChecked();
  c.window = window_->value();
  c.payoutsFile = payouts_->text();
  return c;
}

// Checks the wanted radio button of a pair instead of unchecking the other, since exclusive
// buttons release each other only that way. Numbers outside a spin box's range are clamped to it.
void BacktestDialog::showChoices(const BacktestChoices& c) {
  (c.digits ? digitsKind_ : patternsKind_)->setChecked(true);
  for (int p = 0; p < 3; ++p) digitCounts_[p]->setValue(c.digitCounts[p]);
  patternCount_->setValue(c.patternCount);
  betType_->setCurrentIndex(c.betType);
  exclusions_->show(c.exclusions);
  (c.windowed ? windowed_ : fromFirst_)->setChecked(true);
  window_->setValue(c.window);
  payouts_->setText(c.payoutsFile);
  // Called explicitly because toggled is not emitted when digitsKind_ already has the wanted
  // state, as when patterns are chosen on a newly built dialog.
  updateKind();
}

// The runner, a child, tells a running job to stop and lets it finish on its own copy.
BacktestDialog::~BacktestDialog() = default;

bool BacktestDialog::running() const { return runner_->running(); }

// Reveals the notice that buildSettings created hidden, naming the latest draw in this dialog's
// history, or 0 when the history is empty. Nothing here hides it again.
void BacktestDialog::markOutOfDate() {
  const QString last = draws_.empty() ? QStringLiteral("0") : QString::number(draws_.latest().draw);
  outOfDate_->setText(T(t::kOutOfDateFmt).arg(last));
  outOfDate_->show();
}

// Builds the left column and connects its signals. It sets no radio button or check box, so no
// toggled signal can reach updateKind before the constructor has created the runner.
QWidget* BacktestDialog::buildSettings() {
  auto* panel = new QWidget(this);
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(0, 0, 0, 0);

  outOfDate_ = new QLabel(panel);
  outOfDate_->setObjectName(QStringLiteral("outOfDateLabel"));
  outOfDate_->setWordWrap(true);
  outOfDate_->setFrameShape(QFrame::StyledPanel);
  QFont bold = outOfDate_->font();
  bold.setBold(true);
  outOfDate_->setFont(bold);
  outOfDate_->hide();
  column->addWidget(outOfDate_);

  auto* kind = new QGroupBox(T(t::kKindGroup), panel);
  auto* grid = new QGridLayout(kind);
  digitsKind_ = new QRadioButton(T(t::kDigitsKind), kind);
  digitsKind_->setObjectName(QStringLiteral("digitsKindRadio"));
  patternsKind_ = new QRadioButton(T(t::kPatternsKind), kind);
  patternsKind_->setObjectName(QStringLiteral("patternsKindRadio"));
  grid->addWidget(digitsKind_, 0, 0);
  auto* counts = new QHBoxLayout;
  counts->addWidget(new QLabel(T(t::kDigitCounts), kind));
  static constexpr const char* kCountNames[3] = {"digitCount0", "digitCount1", "digitCount2"};
  for (int p = 0; p < 3; ++p) {
    counts->addWidget(new QLabel(T(text::kPositionNames[p]), kind));
    // Zero is allowed for a position, whereas the pattern count below starts at 1.
    digitCounts_[p] = Spin(kind, 0, 5, kCountNames[p]);
    counts->addWidget(digitCounts_[p]);
  }
  counts->addStretch();
  grid->addLayout(counts, 1, 0, 1, 2);
  grid->addWidget(patternsKind_, 2, 0);
  auto* patterns = new QHBoxLayout;
  patterns->addWidget(new QLabel(T(t::kPatternCount), kind));
  patternCount_ = Spin(kind, 1, 100, "patternCountSpin");
  patterns->addWidget(patternCount_);
  patterns->addWidget(new QLabel(T(t::kBetType), kind));
  betType_ = new QComboBox(kind);
  betType_->setObjectName(QStringLiteral("betTypeCombo"));
  // The index in this list is used directly as the bet type in the request and in the saved
  // choices, so the labels must stay in the order of the bet type values.
  for (const char* label : msg::kBetLabels) betType_->addItem(T(label));
  patterns->addWidget(betType_);
  patterns->addStretch();
  grid->addLayout(patterns, 3, 0, 1, 2);
  // One connection covers both buttons: they exclude each other, so switching either way toggles
  // digitsKind_.
  connect(digitsKind_, &QRadioButton::toggled, this, &BacktestDialog::updateKind);
  column->addWidget(kind);

  exclusions_ = std::make_unique<ExclusionOptionsGroup>(panel, false);
  column->addWidget(exclusions_->group());

  auto* range = new QGroupBox(T(t::kRangeGroup), panel);
  auto* rows = new QVBoxLayout(range);
  // An empty history still gives 1, the lowest value the target spin boxes accept.
  const int last = draws_.empty() ? 1 : std::max(1, draws_.latest().draw);
  const size_t count =
      std::min(plimora::kDefaultBacktestTargets, draws_.size() > 0 ? draws_.size() - 1 : size_t{0});
  // Proposes the most recent draws as targets, leaving at least the oldest one out so that the
  // first target has a draw before it. With 5 draws and a default of 3, count is 3 and
  // records()[2] starts the range; with a default of 10, count is 4 and records()[1] does. With
  // one draw or none, count is 0 and the range is the single number last.
  const int first = count == 0 ? last : draws_.records()[draws_.size() - count].draw;
  auto* targets = new QHBoxLayout;
  targets->addWidget(new QLabel(T(t::kTargetsFrom), range));
  firstTarget_ = Spin(range, 1, 999999999, "firstTargetSpin");
  firstTarget_->setValue(first);
  targets->addWidget(firstTarget_);
  targets->addWidget(new QLabel(T(t::kTargetsTo), range));
  lastTarget_ = Spin(range, 1, 999999999, "lastTargetSpin");
  lastTarget_->setValue(last);
  targets->addWidget(lastTarget_);
  targets->addWidget(new QLabel(T(t::kTargetsEnd), range));
  targets->addStretch();
  rows->addLayout(targets);
  // Shares its parent with windowed_, which is what makes the two exclude each other, separately
  // from the pair that selects the kind.
  fromFirst_ = new QRadioButton(T(t::kFromFirst), range);
  fromFirst_->setObjectName(QStringLiteral("fromFirstRadio"));
  rows->addWidget(fromFirst_);
  auto* window = new QHBoxLayout;
  windowed_ = new QRadioButton(T(t::kWindow), range);
  windowed_->setObjectName(QStringLiteral("windowRadio"));
  window->addWidget(windowed_);
  window_ = Spin(range, 1, 999999, "windowSpin");
  window->addWidget(window_);
  window->addWidget(new QLabel(T(t::kWindowEnd), range));
  window->addStretch();
  rows->addLayout(window);
  rows->addWidget(new QLabel(T(t::kPayouts), range));
  auto* payouts = new QHBoxLayout;
  payouts_ = new QLineEdit(range);
  payouts_->setObjectName(QStringLiteral("payoutsEdit"));
  payouts->addWidget(payouts_, 1);
  browse_ = new QPushButton(T(t::kBrowse), range);
  browse_->setObjectName(QStringLiteral("browseButton"));
  connect(browse_, &QPushButton::clicked, this, &BacktestDialog::onBrowse);
  payouts->addWidget(browse_);
  rows->addLayout(payouts);
  // The same proposals with their popular numbers dropped, judged beside them.
  auto* avoid = new QHBoxLayout;
  avoidPopular_ = new QCheckBox(T(t::kAvoidPopular), range);
  avoidPopular_->setObjectName(QStringLiteral("avoidPopularCheck"));
  avoidPopular_->setToolTip(T(t::kAvoidPopularTip));
  avoid->addWidget(avoidPopular_);
  avoidIndex_ = new QDoubleSpinBox(range);
  avoidIndex_->setObjectName(QStringLiteral("avoidIndexSpin"));
  // The lower bound stays above zero, and the step of 0.05 fits the two decimals a QDoubleSpinBox
  // shows by default.
  avoidIndex_->setRange(0.05, 20.0);
  avoidIndex_->setSingleStep(0.05);
  avoidIndex_->setValue(1.0);
  avoid->addWidget(avoidIndex_);
  avoid->addStretch();
  rows->addLayout(avoid);
  auditConditions_ = new QCheckBox(T(t::kAuditConditions), range);
  auditConditions_->setObjectName(QStringLiteral("auditConditionsCheck"));
  auditConditions_->setToolTip(T(t::kNoConditionsTip));
  // Stays disabled until setConditions supplies conditions that drop at least something.
  auditConditions_->setEnabled(false);
  rows->addWidget(auditConditions_);
  // The index field is usable only while this box is checked, so a toggle has to recompute the
  // enabled states.
  connect(avoidPopular_, &QCheckBox::toggled, this, &BacktestDialog::updateKind);
  column->addWidget(range);

  progressBar_ = new QProgressBar(panel);
  progressBar_->setObjectName(QStringLiteral("progressBar"));
  progressBar_->setRange(0, 100);
  column->addWidget(progressBar_);
  auto* buttons = new QHBoxLayout;
  start_ = new QPushButton(T(t::kStart), panel);
  start_->setObjectName(QStringLiteral("startButton"));
  start_->setDefault(true);
  stop_ = new QPushButton(T(text::kStop), panel);
  stop_->setObjectName(QStringLiteral("stopButton"));
  close_ = new QPushButton(T(text::kClose), panel);
  close_->setObjectName(QStringLiteral("closeButton"));
  connect(start_, &QPushButton::clicked, this, &BacktestDialog::onStart);
  connect(stop_, &QPushButton::clicked, this, &BacktestDialog::onStop);
  // Goes through reject, like Escape and the window's close button, so each of these ways out
  // stops the job and saves the choices.
  connect(close_, &QPushButton::clicked, this, &BacktestDialog::reject);
  buttons->addWidget(start_);
  buttons->addWidget(stop_);
  buttons->addStretch();
  buttons->addWidget(close_);
  column->addLayout(buttons);
  column->addStretch();
  return panel;
}

// Builds the right side empty: a table without rows and a chart view. Both are filled when a run
// ends.
QWidget* BacktestDialog::buildResults() {
  auto* panel = new QWidget(this);
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(0, 0, 0, 0);
  summary_ = new QTableWidget(0, 2, panel);
  summary_->setObjectName(QStringLiteral("summaryTable"));
  summary_->setAccessibleName(T(t::kSummaryName));
  summary_->setHorizontalHeaderLabels({T(t::kSummaryHeaders[0]), T(t::kSummaryHeaders[1])});
  summary_->verticalHeader()->hide();
  summary_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  summary_->horizontalHeader()->setStretchLastSection(true);
  summary_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  summary_->setSelectionMode(QAbstractItemView::NoSelection);
  // The summary and the chart share the height through a splitter the player can move; the
  // summary asks for room for all its rows and scrolls when the window is smaller than that.
  const int row = fontMetrics().height() + 8;
  summary_->verticalHeader()->setDefaultSectionSize(row);
  // Keeps six rows visible below the header however small the window gets. With rows of 24 pixels
  // that is 144, plus the header and the frame's top and bottom edges.
  summary_->setMinimumHeight(summary_->horizontalHeader()->sizeHint().height() + 6 * row +
                             2 * summary_->frameWidth());
  summary_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  chart_ = new QChartView(panel);
  chart_->setObjectName(QStringLiteral("hitChart"));
  chart_->setRenderHint(QPainter::Antialiasing);
  chart_->setMinimumSize(520, 240);
  nameChart(chart_, T(t::kChartTitle));
  auto* split = new QSplitter(Qt::Vertical, panel);
  split->setObjectName(QStringLiteral("resultsSplitter"));
  // Without this, dragging the handle to the end would hide the table or the chart completely.
  split->setChildrenCollapsible(false);
  split->addWidget(summary_);
  split->addWidget(chart_);
  split->setStretchFactor(0, 1);
  split->setStretchFactor(1, 1);
  column->addWidget(split, 1);
  return panel;
}

// Takes the conditions to audit beside a run, or none. Conditions that keep everything are treated
// like none, since they select nothing to measure. Each call also resets the check box, ticking it
// when the conditions are usable, so an earlier choice by the user is overwritten.
void BacktestDialog::setConditions(std::optional<plimora::Conditions> conditions) {
  conditions_ = std::move(conditions);
  const bool usable = conditions_ && !conditions_->KeepsEverything();
  auditConditions_->setEnabled(usable);
  auditConditions_->setChecked(usable);
  auditConditions_->setToolTip(usable ? T(t::kAuditConditionsTip) : T(t::kNoConditionsTip));
}

// Recomputes the fields that depend on the kind as well as on a running job; the index field also
// needs its check box. It asks the runner itself, so it has to be called after the runner's state
// has changed.
void BacktestDialog::updateKind() {
  const bool digits = digitsKind_->isChecked();
  for (QSpinBox* spin : digitCounts_) spin->setEnabled(digits && !running());
  patternCount_->setEnabled(!digits && !running());
  betType_->setEnabled(!digits && !running());
  avoidPopular_->setEnabled(!digits && !running());
  avoidIndex_->setEnabled(!digits && !running() && avoidPopular_->isChecked());
}

// Switches the controls that depend on the running state alone and leaves the rest to updateKind,
// because re-enabling those here would also open the fields of the kind that is not selected.
void BacktestDialog::setRunning(bool running) {
  for (QWidget* w : std::initializer_list<QWidget*>{
           digitsKind_, patternsKind_, exclusions_->group(), firstTarget_, lastTarget_, fromFirst_,
           windowed_, window_, payouts_, browse_, start_}) {
    w->setEnabled(!running);
  }
  stop_->setEnabled(running);
  updateKind();
  // Resets the bar at a start only, so after a run it keeps showing how far the job got.
  if (running) progressBar_->setValue(0);
}

void BacktestDialog::onBrowse() {
  const QString path = files_.openFileName(this, QString(), T(t::kPayoutsFilter));
  // An empty path means nothing was chosen, and the previous entry stays.
  if (!path.isEmpty()) payouts_->setText(path);
}

// Turns the widgets into a request, loading prizes and winner counts where they are needed. On a
// problem it shows the warning itself and returns nothing, so the caller just stops without a
// second message.
std::optional<plimora::BacktestRequest> BacktestDialog::readRequest() {
  plimora::BacktestRequest request;
  request.kind = digitsKind_->isChecked() ? BacktestKind::Digits : BacktestKind::Patterns;
  for (int p = 0; p < 3; ++p) request.digitCounts[p] = digitCounts_[p]->value();
  request.patternCount = patternCount_->value();
  request.betType = betType_->currentIndex();
  request.exclusions = exclusions_->read();
  // The spin box starts at 1, so 0 cannot be a real window length and is free to mean that no
  // window was chosen.
  request.window = windowed_->isChecked() ? window_->value() : 0;
  request.targetRange = std::array{firstTarget_->value(), lastTarget_->value()};
  // A preset seed makes the run repeatable; otherwise each request gets a new one, which the
  // result table shows.
  request.seed = seed_ ? *seed_ : plimora::FreshSeed();
  const QString payouts = payouts_->text().trimmed();
  if (!payouts.isEmpty()) {
    // The reader reports a bad file by throwing. Catching it here turns that into a warning, with
    // the dialog still open and the earlier results untouched.
    try {
      request.payouts = plimora::ReadPayoutsCsvFile(nativePath(payouts));
    } catch (const std::exception& e) {
      boxes_.warning(this, QString::fromStdString(e.what()));
      return std::nullopt;
    }
  } else if (!storePath_.empty()) {
    // Without a file the prizes the store keeps price the run, as `backtest` does.
    try {
      request.payouts = plimora::StoredPayoutTable(storePath_);
    } catch (const std::exception& e) {
      boxes_.warning(this, QString::fromUtf8(e.what()));
      return std::nullopt;
    }
  }
  // Narrowing applies to patterns only. The box can stay checked while disabled under the digits
  // kind, so its state alone is not enough.
  if (request.kind == BacktestKind::Patterns && avoidPopular_->isChecked()) {
    if (request.betType == plimora::BET_MINI) {
      boxes_.warning(this, QString::fromUtf8(plimora::msg::popularity::kNotForMini));
      return std::nullopt;
    }
    // Popularity from the payouts file's winner counts, else from the store's.
    std::vector<plimora::PopularityDraw> counted;
    // request.payouts may also have been filled from the store above, so the path text is what
    // tells a file apart. A given file is the sole source here: if it yields no counts, the store
    // is not tried and the warning below follows.
    if (request.payouts && !payouts.isEmpty()) {
      counted = plimora::PopularityDraws(*request.payouts);
    } else if (!storePath_.empty() && QFileInfo::exists(fromNativePath(storePath_))) {
      try {
        const plimora::Store store(storePath_);
        counted = plimora::PopularityDraws(store.Payouts(), store.DrawDates());
      } catch (const std::exception& e) {
        boxes_.warning(this, QString::fromUtf8(e.what()));
        return std::nullopt;
      }
    }
    // Reached with no source at all as well as with one that holds no counts; either way there is
    // no popularity to narrow by.
    if (counted.empty()) {
      boxes_.warning(this, T(t::kAvoidNoCounts));
      return std::nullopt;
    }
    request.narrowing = plimora::AvoidPopularNarrowing(std::move(counted), avoidIndex_->value());
  }
  return request;
}

// Checks everything before touching the display: a refused request or plan leaves the previous
// results and the saved choices as they were. Only an accepted plan saves the choices, clears the
// results and starts the job.
void BacktestDialog::onStart() {
  if (running()) return;
  std::optional<plimora::BacktestRequest> request = readRequest();
  if (!request) return;
  plimora::BacktestPlan plan = plimora::PlanBacktest(draws_, std::move(*request));
  if (plan.error) {
    boxes_.warning(this, QString::fromStdString(*plan.error));
    return;
  }
  if (settings_ != nullptr) settings_->setBacktestChoices(choices());
  // Read before the plan is moved into the job below; afterwards plan no longer holds the request.
  runSeed_ = plan.request.seed;
  runPriced_ = plan.request.payouts.has_value();
  clearResults();
  // The job holds its own plan (which shares the draws), never the window.
  runner_->start(
      [plan = std::move(plan)](plimora::Progress& progress, plimora::StopFlag& stop) {
        return plimora::RunBacktest(plan, progress, stop);
      },
      [this](const plimora::Expected<plimora::BacktestReport>& outcome) { onFinished(outcome); });
  // Comes after start because updateKind asks the runner: called earlier, it would leave the
  // fields of the chosen kind enabled during the run.
  setRunning(true);
}

// Merely asks. The controls stay in their running state until the job ends and onFinished resets
// them.
void BacktestDialog::onStop() { runner_->requestStop(); }

// Unlocks the controls first, so they are usable again after a failure too. A failed run shows its
// error and leaves the results empty, as onStart cleared them; a stopped run is still shown,
// marked as stopped. runFinished is emitted in every case.
void BacktestDialog::onFinished(const plimora::Expected<plimora::BacktestReport>& outcome) {
  setRunning(false);
  if (!outcome) {
    boxes_.error(this, outcome.error());
  } else {
    // A stopped run keeps the progress it reached, say 40, while a completed one is set to 100
    // whatever was last reported.
    progressBar_->setValue(outcome->stopped ? runner_->progress() : 100);
    report_ = *outcome;
    showReport(*report_, runSeed_, runPriced_);
    showChart(*report_);
  }
  emit runFinished();
}

// Setting a new chart hands the old one back to the caller, so it is deleted here, after the view
// has let go of it.
void BacktestDialog::clearResults() {
  report_.reset();
  summary_->setRowCount(0);
  QChart* old = chart_->chart();
  chart_->setChart(new QChart);
  delete old;
}

// Gathers the rows first, because their number depends on the run: prizes, narrowing and
// conditions each add some. The table is then sized once and filled. The seed and the priced flag
// come from the start of the run, not from the widgets, which may have changed since.
void BacktestDialog::showReport(const plimora::BacktestReport& report, uint64_t seed, bool priced) {
  const plimora::BacktestSummary& s = report.summary;
  std::vector<std::pair<const char*, QString>> rows = {
      {text::kState, T(report.stopped ? t::kStopped : t::kFinished)},
      {t::kTargets, QString::number(s.targets)},
  };
  // The report can be without targets, and front() and back() need at least one.
  if (!report.targets.empty()) {
    rows.emplace_back(t::kTargetRange,
                      QString::fromStdString(report.targets.front().drawNumber + " - " +
                                             report.targets.back().drawNumber));
  }
  rows.emplace_back(t::kHits, QString::number(s.hits));
  rows.emplace_back(t::kExpected, QString::number(s.expectedHits, 'f', 2));
  // The ratio can be NaN, which is shown as a dash.
  rows.emplace_back(t::kRatio,
                    std::isnan(s.ratio) ? QStringLiteral("-") : QString::number(s.ratio, 'f', 3));
  // Four decimals would show a tiny value as zero: 0.0000123 would read 0.0000, so below 0.0001 it
  // is written as 1.23e-05 instead.
  rows.emplace_back(t::kPValue, s.pValue < 1e-4 ? QString::number(s.pValue, 'g', 3)
                                                : QString::number(s.pValue, 'f', 4));
  rows.emplace_back(t::kRandomHits, QString::number(s.randomHits));
  if (priced) {
    // The money covers only the targets the payouts hold, which may be fewer than the hits.
    rows.emplace_back(t::kPricedTargets, QString::number(s.pricedTargets));
    // With prizes loaded but none for these targets there is no first or last draw to name, so the
    // range row is left out while the money rows remain.
    if (s.pricedTargets > 0) {
      rows.emplace_back(t::kPricedRange,
                        QString::fromStdString(s.firstPricedDraw + " - " + s.lastPricedDraw));
    }
    rows.emplace_back(t::kCost, Yen(s.cost));
    rows.emplace_back(t::kWon, Yen(s.won));
    rows.emplace_back(t::kNet, Yen(s.net));
    // The rate is already a percentage and just gets its sign, unlike the conditions' share below,
    // which is a fraction.
    rows.emplace_back(t::kReturnRate,
                      std::isnan(s.returnRate)
                          ? QStringLiteral("-")
                          : QString::number(s.returnRate, 'f', 1) + QLatin1Char('%'));
    rows.emplace_back(t::kRandomWon, Yen(s.randomWon));
  }
  // Repeats hits and expectation for the narrowed proposals; their money rows again need prizes.
  if (s.narrowed) {
    rows.emplace_back(t::kAvoidedHits, QString::number(s.narrowedHits));
    rows.emplace_back(t::kAvoidedExpected, QString::number(s.narrowedExpectedHits, 'f', 2));
    if (priced) {
      rows.emplace_back(t::kAvoidedCost, Yen(s.narrowedCost));
      rows.emplace_back(t::kAvoidedWon, Yen(s.narrowedWon));
      rows.emplace_back(t::kAvoidedReturnRate,
                        std::isnan(s.narrowedReturnRate)
                            ? QStringLiteral("-")
                            : QString::number(s.narrowedReturnRate, 'f', 1) + QLatin1Char('%'));
    }
  }
  // Check box and conditions are read now, when the run ends, so a change made during the run
  // counts.
  if (auditConditions_->isChecked() && conditions_ && !report.targets.empty()) {
    // The conditions as a strategy over the same draws: the winners they kept against the share
    // of all numbers they keep.
    const plimora::WinningRunSelection run = plimora::SelectWinningRun(
        draws_, report.targets.front().drawValue, report.targets.back().drawValue);
    // Uses the first and last target in the report, not the spin boxes, so a stopped run is
    // compared over the draws it really covered.
    const plimora::ConditionAudit audit = plimora::AuditConditions(*conditions_, run.run.numbers);
    // The share is a fraction: 0.25 is shown as 25.0.
    rows.emplace_back(t::kConditionsKept,
                      T(t::kConditionsKeptFmt).arg(audit.kept).arg(audit.share * 100.0, 0, 'f', 1));
    rows.emplace_back(t::kConditionsWinners,
                      T(t::kConditionsWinnersFmt).arg(audit.winnersKept).arg(audit.targets));
    rows.emplace_back(t::kConditionsExpected, QString::number(audit.expected, 'f', 2));
    rows.emplace_back(t::kConditionsRatio, std::isnan(audit.ratio)
                                               ? QStringLiteral("-")
                                               : QString::number(audit.ratio, 'f', 3));
    rows.emplace_back(t::kConditionsPValue, audit.pValue < 1e-4
                                                ? QString::number(audit.pValue, 'g', 3)
                                                : QString::number(audit.pValue, 'f', 4));
  }
  rows.emplace_back(t::kSeed, QString::number(seed));
  // The figures a newcomer cannot read without a word: explained on the whole row.
  const std::pair<const char*, const char*> tips[] = {
      {t::kRatio, t::kRatioTip}, {t::kPValue, t::kPValueTip}, {t::kSeed, t::kSeedTip}};
  // The rows must exist before setItem, which has no effect on a row outside the table.
  summary_->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    auto* label = new QTableWidgetItem(T(rows[r].first));
    auto* value = new QTableWidgetItem(rows[r].second);
    value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (const auto& [row, tip] : tips) {
      // Compares pointers, not characters, so a row and its tip have to name the same constant.
      if (row != rows[r].first) continue;
      label->setToolTip(T(tip));
      value->setToolTip(T(tip));
    }
    // The table takes ownership of the items and deletes them when rows are removed or replaced.
    summary_->setItem(r, 0, label);
    summary_->setItem(r, 1, value);
  }
  // Give the summary the height of all its rows when the window has it; the chart keeps the rest.
  if (auto* split = qobject_cast<QSplitter*>(summary_->parentWidget())) {
    const int total = split->height();
    const int wanted = summary_->horizontalHeader()->height() + 2 * summary_->frameWidth() +
                       summary_->verticalHeader()->length();
    // The chart gets what the table leaves, but never less than its minimum. With 600 pixels and a
    // table wanting 300, both get 300; if the table wants 500, the chart keeps 240 and the table
    // scrolls in 360.
    const int chart = std::max(chart_->minimumHeight(), total - wanted);
    split->setSizes({std::max(0, total - chart), chart});
  }
}

// Builds a complete new chart from the running totals and swaps it in at the end, so the view
// never shows a half-filled one.
void BacktestDialog::showChart(const plimora::BacktestReport& report) {
  auto* chart = new QChart;
  chart->setTitle(T(t::kChartTitle));
  auto* hits = new QLineSeries(chart);
  hits->setName(T(t::kHitSeries));
  hits->setObjectName(QStringLiteral("hitSeries"));
  auto* expected = new QLineSeries(chart);
  expected->setName(T(t::kExpectedSeries));
  expected->setObjectName(QStringLiteral("expectedSeries"));
  // The two edges of the band are never added to the chart themselves. QAreaSeries does not own
  // them, so having the chart as parent keeps them alive as long as the band and frees them with
  // it.
  auto* lower = new QLineSeries(chart);
  auto* upper = new QLineSeries(chart);
  const std::vector<plimora::BacktestRunningTotal> totals =
      plimora::BacktestRunningTotals(report.targets);
  for (const plimora::BacktestRunningTotal& total : totals) {
    hits->append(total.draw, static_cast<double>(total.hits));
    expected->append(total.draw, total.expected);
    lower->append(total.draw, total.lower);
    upper->append(total.draw, total.upper);
  }
  auto* area = new QAreaSeries(upper, lower);
  area->setName(T(text::kChanceBand));
  area->setObjectName(QStringLiteral("bandSeries"));
  area->setColor(QColor(120, 160, 230, 80));
  area->setBorderColor(QColor(120, 160, 230, 140));
  // The band is added first so that both lines are drawn over it.
  chart->addSeries(area);
  chart->addSeries(expected);
  chart->addSeries(hits);
  expected->setPen(QPen(QColor(40, 80, 200), 2, Qt::DashLine));
  hits->setPen(QPen(QColor(200, 40, 40), 2));
  auto* x = new QValueAxis(chart);
  x->setTitleText(T(text::kDrawNumber));
  x->setLabelFormat(QStringLiteral("%d"));
  auto* y = new QValueAxis(chart);
  y->setTitleText(T(t::kHits));
  y->setLabelFormat(QStringLiteral("%d"));
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  // Series can be attached only to axes the chart already has, so this follows both addSeries and
  // addAxis. Without it the lines would not follow the ranges set below.
  for (QAbstractSeries* series : chart->series()) {
    series->attachAxis(x);
    series->attachAxis(y);
  }
  if (!totals.empty()) {
    const double first = totals.front().draw;
    // A single target would give a range of zero width; draw 100 alone is shown as 100 to 101.
    x->setRange(first, std::max<double>(totals.back().draw, first + 1));
    const plimora::BacktestRunningTotal& last = totals.back();
    const double top = std::max(
        {static_cast<double>(last.hits), last.expected, static_cast<double>(last.upper), 1.0});
    // The height comes from the last totals, with 1 as the least and 5 % of headroom. For 12 hits,
    // 10 expected and an upper edge of 16, 16.8 is rounded up to 17, which applyNiceNumbers may
    // then widen to even ticks.
    y->setRange(0, std::ceil(top * 1.05));
    y->applyNiceNumbers();
  }
  chart->legend()->setAlignment(Qt::AlignBottom);
  QChart* old = chart_->chart();
  chart_->setChart(chart);
  // Takes the view, so it has to run after the new chart is in place to describe that one.
  describeChart(chart_);
  delete old;
}

// Saves the choices even if no run was started, and does not wait for the job to end.
void BacktestDialog::reject() {
  // Closing while the job runs tells it to stop; it finishes on its own copy.
  runner_->requestStop();
  if (settings_ != nullptr) settings_->setBacktestChoices(choices());
  QDialog::reject();
}

}  // namespace plimora::gui
