/*
 * Shows the ledger in one window: the entries, totals by month or year, a cumulative chart, the
 * sealed forecasts and the head of their chain. reload reads the store once into loaded_, rules_
 * and budget_, and the show methods draw from these copies without opening the store again. An
 * action on an entry writes through WithLedger, calls reload and then emits ledgerChanged, so
 * listeners find the window up to date. The entries view sits on a sorting proxy, so the selected
 * entry is tracked by its id and not by its row. The constructor has to create the widgets before
 * its closing call of reload, which fills them all.
 */
#include "gui/ledger/ledger_dialog.h"

#include <QAreaSeries>
#include <QButtonGroup>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QRadioButton>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

#include "core/common/file_io.h"
#include "core/common/message_format.h"
#include "core/ledger/chain_head.h"
#include "core/ledger/ledger_export.h"
#include "core/ledger/messages.h"
#include "core/store/output_target.h"
#include "core/store/store.h"
#include "gui/common/accessible.h"
#include "gui/common/file_dialogs.h"
#include "gui/common/message_box.h"
#include "gui/common/native_path.h"
#include "gui/common/panel_colour.h"
#include "gui/common/whole_text.h"
#include "gui/ledger/ledger_models.h"
#include "gui/ledger/ledger_texts.h"

namespace plimora::gui {

namespace t = text::ledger;

namespace {

QString T(const char* utf8) { return QString::fromUtf8(utf8); }

// Gives a read-only table in which a click selects one whole row; selectedId relies on there being
// at most one. The row height follows the font, so a font 16 pixels high gives rows of 24.
QTableView* makeTable(QAbstractItemModel* model, QWidget* parent, const char* name) {
  auto* view = new QTableView(parent);
  view->setObjectName(QString::fromLatin1(name));
  view->setModel(model);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  view->verticalHeader()->hide();
  view->horizontalHeader()->setStretchLastSection(true);
  view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 8);
  return view;
}

// Turns an ISO day into the milliseconds of its local midnight, the unit a date axis works in.
// Whatever is placed on the chart's day axis has to go through here to line up.
qint64 msecsOf(const std::string& day) {
  return QDate::fromString(QString::fromStdString(day), Qt::ISODate)
      .startOfDay()
      .toMSecsSinceEpoch();
}

}  // namespace

LedgerDialog::LedgerDialog(LedgerPaths paths, MessageBoxes& boxes, FileDialogs& files,
                           QWidget* parent)
    : QDialog(parent), paths_(std::move(paths)), boxes_(boxes), files_(files) {
  setObjectName(QStringLiteral("ledgerDialog"));
  setWindowTitle(T(t::kCaption));
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  auto* layout = new QVBoxLayout(this);

  // Entries pass from this model through the proxy to the view, so row numbers from the view are
  // proxy rows and must be looked up in sorted_, not in entries_.
  entries_ = new LedgerEntriesModel(this);
  sorted_ = new QSortFilterProxyModel(this);
  sorted_->setSourceModel(entries_);
  // Ids and money sort as numbers: the display texts carry commas and the yen sign.
  sorted_->setSortRole(Qt::UserRole);
  entriesView_ = makeTable(sorted_, this, "ledgerEntries");
  entriesView_->setAccessibleName(T(t::kEntriesName));
  entriesView_->setSortingEnabled(true);
  entriesView_->sortByColumn(LedgerEntriesModel::Id, Qt::AscendingOrder);
  entriesView_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  entriesView_->horizontalHeader()->setStretchLastSection(true);
  entriesView_->setMinimumHeight(200);

  auto* split = new QSplitter(Qt::Vertical, this);
  split->addWidget(entriesView_);
  auto* lower = new QWidget(split);
  auto* lowerRow = new QHBoxLayout(lower);
  lowerRow->setContentsMargins(0, 0, 0, 0);
  // The totals keep their own width and the chart, with stretch 1, takes the rest. This call also
  // creates the labels and the radio buttons that showTotals and period use.
  lowerRow->addWidget(buildTotals(), 0);
  chart_ = new QChartView(lower);
  chart_->setObjectName(QStringLiteral("ledgerChart"));
  chart_->setRenderHint(QPainter::Antialiasing);
  chart_->setMinimumSize(480, 280);
  nameChart(chart_, T(t::kChartTitle));
  lowerRow->addWidget(chart_, 1);
  split->addWidget(lower);
  layout->addWidget(split, 1);

  meanLine_ = new QLabel(this);
  meanLine_->setObjectName(QStringLiteral("meanReturnLabel"));
  meanLine_->setWordWrap(true);
  layout->addWidget(meanLine_);
  forecastsLine_ = new QLabel(this);
  forecastsLine_->setObjectName(QStringLiteral("forecastsLabel"));
  forecastsLine_->setWordWrap(true);
  layout->addWidget(forecastsLine_);
  forecastDetail_ = new QLabel(this);
  forecastDetail_->setObjectName(QStringLiteral("forecastDetailLabel"));
  forecastDetail_->setWordWrap(true);
  forecastDetail_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(forecastDetail_);
  auto* chainRow = new QHBoxLayout;
  chainHead_ = new QLabel(this);
  chainHead_->setObjectName(QStringLiteral("chainHeadLabel"));
  chainHead_->setWordWrap(true);
  chainHead_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  chainRow->addWidget(chainHead_, 1);
  copyHead_ = new QPushButton(T(t::kCopyHead), this);
  copyHead_->setObjectName(QStringLiteral("copyHeadButton"));
  // In a dialog, push buttons are auto-default unless told otherwise, and Enter could then set one
  // off. Of the buttons here only the closing one keeps that behaviour.
  copyHead_->setAutoDefault(false);
  connect(copyHead_, &QPushButton::clicked, this, &LedgerDialog::copyChainHead);
  chainRow->addWidget(copyHead_);
  verify_ = new QPushButton(T(t::kVerify), this);
  verify_->setObjectName(QStringLiteral("verifyButton"));
  verify_->setAutoDefault(false);
  connect(verify_, &QPushButton::clicked, this, &LedgerDialog::verifyChain);
  chainRow->addWidget(verify_);
  layout->addLayout(chainRow);
  // Shown once there is a forecast to show.
  for (QWidget* w :
       std::initializer_list<QWidget*>{forecastDetail_, chainHead_, copyHead_, verify_}) {
    w->setVisible(false);
  }

  auto* buttons = new QHBoxLayout;
  // Returns the button so that the ones whose state depends on the selection can be kept as
  // members for updateButtons; the others are always available and need no pointer.
  auto addButton = [&](const char* label, const char* name, void (LedgerDialog::*run)()) {
    auto* button = new QPushButton(T(label), this);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, run);
    buttons->addWidget(button);
    return button;
  };
  addButton(t::kJudge, "judgeButton", &LedgerDialog::judge);
  claim_ = addButton(t::kClaim, "claimButton", &LedgerDialog::claimSelected);
  unclaim_ = addButton(t::kUnclaim, "unclaimButton", &LedgerDialog::unclaimSelected);
  remove_ = addButton(t::kRemove, "removeButton", &LedgerDialog::removeSelected);
  addButton(t::kBudget, "budgetButton", &LedgerDialog::editBudget);
  addButton(t::kExport, "exportButton", &LedgerDialog::exportLedger);
  buttons->addStretch(1);
  auto* close = new QPushButton(T(text::kClose), this);
  close->setObjectName(QStringLiteral("closeButton"));
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  buttons->addWidget(close);
  layout->addLayout(buttons);

  // The selection model exists only once makeTable has set the view's model. Giving the view
  // another model later would replace it and lose this connection.
  connect(entriesView_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &LedgerDialog::updateButtons);
  // The forecast lines wrap under the splitter: at the least size they must not squeeze it.
  KeepWrappedTextsWhole(this);
  resize(1040, 700);
  // This comes last because it reaches the labels, the chart and the buttons, down to those that
  // updateButtons enables.
  reload();
}

// Builds the group with the totals table, its period choice and the two summary lines. It only
// creates the widgets; reload fills them through showTotals.
QWidget* LedgerDialog::buildTotals() {
  auto* group = new QGroupBox(T(t::kTotalsGroup), this);
  auto* column = new QVBoxLayout(group);
  auto* choice = new QHBoxLayout;
  byMonth_ = new QRadioButton(T(t::kByMonth), group);
  byMonth_->setObjectName(QStringLiteral("byMonthRadio"));
  byYear_ = new QRadioButton(T(t::kByYear), group);
  byYear_->setObjectName(QStringLiteral("byYearRadio"));
  // Checked before the signal is connected, because showTotals would otherwise run while the
  // totals model and the labels do not exist yet.
  byMonth_->setChecked(true);
  auto* periods = new QButtonGroup(group);
  periods->addButton(byMonth_);
  periods->addButton(byYear_);
  // One connection is enough: the two buttons exclude each other, so this one toggles on a switch
  // in either direction. Connecting both would compute the totals twice.
  connect(byMonth_, &QRadioButton::toggled, this, [this] { showTotals(); });
  choice->addWidget(byMonth_);
  choice->addWidget(byYear_);
  choice->addStretch(1);
  column->addLayout(choice);
  totals_ = new PeriodTotalsModel(this);
  totalsView_ = makeTable(totals_, group, "ledgerTotals");
  // Overrides the row selection set by makeTable, since no action applies to a period.
  totalsView_->setSelectionMode(QAbstractItemView::NoSelection);
  totalsView_->setAccessibleName(T(t::kTotalsName));
  totalsView_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  column->addWidget(totalsView_, 1);
  totalsLine_ = new QLabel(group);
  totalsLine_->setObjectName(QStringLiteral("totalsLabel"));
  totalsLine_->setWordWrap(true);
  column->addWidget(totalsLine_);
  budgetLine_ = new QLabel(group);
  budgetLine_->setObjectName(QStringLiteral("budgetLabel"));
  budgetLine_->setWordWrap(true);
  column->addWidget(budgetLine_);
  group->setMinimumWidth(460);
  return group;
}

plimora::SummaryPeriod LedgerDialog::period() const {
  return byYear_->isChecked() ? plimora::SummaryPeriod::Year : plimora::SummaryPeriod::Month;
}

// Reads everything into local variables first and takes it over only when the whole read
// succeeded. After a failure the window goes on showing the entries, rules and budget it had, not
// a mixture of old and new.
void LedgerDialog::reload(QDate today) {
  today_ = today;
  std::vector<plimora::LedgerEntry> entries;
  std::vector<plimora::SealedRule> rules;
  std::optional<double> meanReturn;
  int64_t budget = 0;
  const bool read =
      WithLedger(paths_, boxes_, this, [&](plimora::Store& store, plimora::Ledger& ledger) {
        entries = ledger.Entries();
        rules = plimora::SealedRules(store);  // links of the same chain: the head may be one
        budget = ledger.MonthlyBudget();
        meanReturn = plimora::MeanReturn(store.Payouts());
      });
  if (!read) return;
  // A copy stays here because the local vector is moved into the model below, while the totals,
  // chart, forecasts and export go on reading loaded_.
  loaded_ = entries;
  rules_ = std::move(rules);
  budget_ = budget;
  // Taken before the model gets its new entries and held as an id, because the row of an entry can
  // shift when others are added or removed.
  const std::optional<int64_t> selected = selectedId();
  entries_->setEntries(std::move(entries), today_);
  showTotals();
  // The mean return is passed on as an optional: without it the chart has no dashed line and the
  // label below says that it is unknown.
  showChart(loaded_, meanReturn);
  meanLine_->setText(meanReturn ? T(t::kMeanReturnFmt).arg(*meanReturn, 0, 'f', 3)
                                : T(t::kMeanReturnUnknown));
  showForecasts();
  if (selected) selectEntry(*selected);
  // Called directly because the selection signal cannot be relied on here: with nothing selected
  // before, no row is selected again, yet the buttons must still match the new entries.
  updateButtons();
}

// Works from loaded_ and budget_ alone, so switching between month and year does not touch the
// store. The budget line stays monthly whichever period is chosen.
void LedgerDialog::showTotals() {
  summary_ = plimora::Summarise(loaded_, period());
  totals_->setTotals(summary_.periods);
  // The four texts are put in by one arg call, and the pending count then takes the next
  // placeholder. A summary without a return rate shows a fixed text instead of a number.
  totalsLine_->setText(
      T(t::kTotalsFmt)
          .arg(QString::fromStdString(plimora::FormatAmount(summary_.spent)),
               QString::fromStdString(plimora::FormatAmount(summary_.won)),
               QString::fromStdString(plimora::FormatAmount(summary_.net)),
               summary_.returnRate ? rateText(*summary_.returnRate) : T(t::kNoRate))
          .arg(summary_.pending));
  // Zero or less means that no budget is set. The style is cleared as well, or the alert colour of
  // an earlier overrun would stay on this text.
  if (budget_ <= 0) {
    budgetLine_->setText(T(t::kNoBudget));
    budgetLine_->setStyleSheet(QString());
    return;
  }
  const plimora::MonthBudget month =
      *plimora::BudgetOfMonth(loaded_, budget_, today_.toString(Qt::ISODate).toStdString());
  // Exactly 0 left is still within the budget. With -500 left the exceeded text is chosen and the
  // amount is shown as 500, without the sign.
  const bool over = month.left < 0;
  budgetLine_->setText(
      T(over ? t::kBudgetExceededFmt : t::kBudgetFmt)
          .arg(QString::fromStdString(plimora::FormatAmount(month.budget)),
               QString::fromStdString(plimora::FormatAmount(month.spent)),
               QString::fromStdString(plimora::FormatAmount(over ? -month.left : month.left))));
  // A warning only: the ledger never refuses a purchase over the budget.
  const QColor alert = alertText(budgetLine_->palette().color(QPalette::Window));
  // The colour is derived from the label's own background, and the empty style sheet takes it away
  // again once the month is back within the budget.
  budgetLine_->setStyleSheet(over ? QStringLiteral("color: %1;").arg(alert.name()) : QString());
}

// Two conditions decide what is visible: the summary line needs at least one forecast, while the
// chain head and its buttons need a head that is not empty.
void LedgerDialog::showForecasts() {
  const plimora::ForecastReport report = plimora::JudgeForecasts(loaded_);
  forecastsLine_->setVisible(!report.forecasts.empty());
  // The rules go in beside the entries because both are links of the chain. copyChainHead makes
  // the same call on the same data, so the copied head matches the one shown.
  const std::string head = plimora::ChainHead(loaded_, rules_);
  chainHead_->setText(T(t::kChainHeadFmt).arg(QString::fromStdString(head)));
  for (QWidget* w : std::initializer_list<QWidget*>{chainHead_, copyHead_, verify_}) {
    w->setVisible(!head.empty());
  }
  // Without a p-value there is no result to report yet, so the line gives only the number of
  // forecasts. The return also protects the dereference below.
  if (!report.pValue) {
    forecastsLine_->setText(
        T(t::kForecastsPendingFmt).arg(static_cast<qsizetype>(report.forecasts.size())));
    return;
  }
  // Below 0.0001 four fixed decimals would read 0.0000, so such values get three significant
  // digits: 0.0000123456 is shown as 1.23e-05, while 0.01234 is shown as 0.0123.
  const double p = *report.pValue;
  forecastsLine_->setText(
      T(t::kForecastsFmt)
          .arg(report.judged)
          .arg(report.hits)
          .arg(report.expectedHits, 0, 'f', 2)
          .arg(p < 1e-4 ? QString::number(p, 'g', 3) : QString::number(p, 'f', 4)));
}

// Fills the detail line for the selected forecast and hides it for a purchase or an empty
// selection. The pointer refers into loaded_ and is not kept beyond this call, because reload
// replaces that vector.
void LedgerDialog::showSelectedForecast() {
  const std::optional<int64_t> id = selectedId();
  const plimora::LedgerEntry* entry = nullptr;
  for (const plimora::LedgerEntry& e : loaded_) {
    if (id && e.id == *id && e.kind == plimora::EntryKind::Forecast) entry = &e;
  }
  forecastDetail_->setVisible(entry != nullptr);
  if (!entry) return;
  // The same judgement as the line over all forecasts: hit or not, and the list's own chance.
  const plimora::ForecastReport report = plimora::JudgeForecasts({*entry});
  // Exactly one forecast was passed in, so the first result is the one for this entry.
  const plimora::ForecastResult& f = report.forecasts.front();
  // The winning number is tested before the hit flag, so a draw still to come is reported as not
  // drawn rather than as a miss.
  const QString result = !f.winningNumber ? T(t::kForecastNotDrawn)
                                          : T(f.hit ? t::kForecastHitFmt : t::kForecastMissFmt)
                                                .arg(QString::fromStdString(*f.winningNumber));
  // The chance is a fraction and is shown as a percentage with one decimal: 0.125 becomes 12.5.
  forecastDetail_->setText(
      T(t::kForecastDetailFmt)
          .arg(entry->id)
          .arg(entry->firstDraw)
          .arg(result)
          .arg(f.chance * 100, 0, 'f', 1)
          .arg(QString::fromStdString(entry->sealedAt), QString::fromStdString(entry->hash)));
}

// Checks the store as it is now, together with a fresh read of the draw file, instead of the
// copies the window shows.
void LedgerDialog::verifyChain() {
  const std::map<int, std::string> winning = ReadWinningNumbers(paths_.database);
  plimora::ChainCheck check;
  if (!WithLedger(paths_, boxes_, this, [&](plimora::Store&, plimora::Ledger& ledger) {
        check = ledger.Verify(winning);
      })) {
    return;
  }
  namespace m = plimora::msg::ledger;
  QStringList problems;
  // A broken entry is reported ahead of a broken rule, and only one of the two is named. A result
  // that disagrees with the draw file is a separate finding, so the message can have two lines.
  if (check.firstBroken) {
    problems << QString::fromStdString(
        plimora::FillMessage(m::kChainBrokenFmt, {std::to_string(*check.firstBroken)}));
  } else if (check.firstBrokenRule) {
    problems << QString::fromStdString(
        plimora::FillMessage(m::kRuleChainBrokenFmt, {std::to_string(*check.firstBrokenRule)}));
  }
  if (const std::optional<plimora::ResultMismatch>& bad = check.firstMismatch) {
    problems << QString::fromStdString(plimora::FillMessage(
        m::kResultMismatchFmt,
        {std::to_string(bad->id), std::to_string(bad->draw), bad->winningNumber}));
  }
  if (problems.isEmpty()) {
    boxes_.information(this, T(t::kChainIntactFmt).arg(check.forecasts));
  } else {
    boxes_.warning(this, problems.join(QLatin1Char('\n')));
  }
}

void LedgerDialog::copyChainHead() {
  QGuiApplication::clipboard()->setText(
      QString::fromStdString(plimora::ChainHead(loaded_, rules_)));
}

// Builds a complete new chart and swaps it in at the end, so no series or axis of the previous one
// has to be updated or removed.
void LedgerDialog::showChart(const std::vector<plimora::LedgerEntry>& entries,
                             std::optional<double> meanReturn) {
  auto* chart = new QChart;
  chart->setTitle(T(t::kChartTitle));
  auto* spent = new QLineSeries(chart);
  spent->setName(T(t::kSpentSeries));
  spent->setObjectName(QStringLiteral("spentSeries"));
  auto* won = new QLineSeries(chart);
  won->setName(T(t::kWonSeries));
  won->setObjectName(QStringLiteral("wonSeries"));
  QLineSeries* mean = nullptr;
  if (meanReturn) {
    mean = new QLineSeries(chart);
    mean->setName(T(t::kMeanSeries));
    mean->setObjectName(QStringLiteral("meanSeries"));
  }
  // Steps: the totals change on the day of a purchase or a draw and stay flat in between.
  const std::vector<plimora::LedgerPoint> points = plimora::CumulativeSteps(entries);
  // Starts at 1 so that the yen axis still has a height when there are no entries or all amounts
  // are 0.
  int64_t top = 1;
  for (const plimora::LedgerPoint& point : points) {
    const auto x = static_cast<double>(msecsOf(point.day));
    spent->append(x, static_cast<double>(point.spent));
    won->append(x, static_cast<double>(point.won));
    // The dashed line is what the money spent so far would have returned at the mean rate: 2000
    // spent at a mean of 0.45 gives 900.
    if (mean) mean->append(x, static_cast<double>(point.spent) * *meanReturn);
    top = std::max({top, point.spent, point.won});
  }
  chart->addSeries(spent);
  chart->addSeries(won);
  spent->setPen(QPen(QColor(40, 80, 200), 2));
  won->setPen(QPen(QColor(200, 40, 40), 2));
  if (mean) {
    chart->addSeries(mean);
    mean->setPen(QPen(QColor(90, 90, 90), 2, Qt::DashLine));
  }
  auto* x = new QDateTimeAxis(chart);
  x->setFormat(QStringLiteral("yyyy-MM-dd"));
  x->setTitleText(T(t::kDayAxis));
  // Round amounts with separators and the unit on each label: a title on this axis would be
  // turned sideways, which no one reads in Japanese.
  auto* y = new QCategoryAxis(chart);
  y->setObjectName(QStringLiteral("yenAxis"));
  y->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  y->setStartValue(0);
  // The last tick becomes the upper end of the axis below, so the list must not be empty and its
  // largest tick has to come last.
  const std::vector<int64_t> ticks = plimora::YenAxisTicks(top);
  for (const int64_t tick : ticks) {
    y->append(T(t::kYenTickFmt).arg(QString::fromStdString(plimora::FormatAmount(tick))),
              static_cast<double>(tick));
  }
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  // An axis can be attached only when it and the series already belong to the chart, so this
  // follows the calls that add them. Going through the chart's own list includes the mean line
  // when there is one.
  for (QAbstractSeries* series : chart->series()) {
    series->attachAxis(x);
    series->attachAxis(y);
  }
  if (!points.empty()) {
    const QDateTime first = QDateTime::fromMSecsSinceEpoch(msecsOf(points.front().day));
    const QDateTime last = QDateTime::fromMSecsSinceEpoch(msecsOf(points.back().day));
    // With all points on one day the range would have no width, so it is stretched to at least one
    // day.
    x->setRange(first, std::max(last, first.addDays(1)));
    // The ticks follow the number of points within limits: 1 point gives 2 ticks, 4 give 4 and 40
    // give 6, which keeps the dates from crowding.
    x->setTickCount(std::clamp(static_cast<int>(points.size()), 2, 6));
  }
  y->setRange(0, static_cast<double>(ticks.back()));
  chart->legend()->setAlignment(Qt::AlignBottom);
  // Setting a new chart hands the previous one back to the caller, so it is fetched first and
  // deleted after the swap. On the first call this is the empty chart the view was created with.
  QChart* old = chart_->chart();
  chart_->setChart(chart);
  describeChart(chart_);
  delete old;
}

// The selected index belongs to the proxy, so the id is read through the proxy as well. The user
// role gives the plain number instead of the display text.
std::optional<int64_t> LedgerDialog::selectedId() const {
  const QModelIndexList rows = entriesView_->selectionModel()->selectedRows();
  if (rows.isEmpty()) return std::nullopt;
  return sorted_->data(rows.first().siblingAtColumn(LedgerEntriesModel::Id), Qt::UserRole)
      .toLongLong();
}

// Searches the rows in their current sort order and reads the id from column 0. An id that is
// gone, for instance after a removal, leaves the selection as it is.
void LedgerDialog::selectEntry(int64_t id) {
  for (int row = 0; row < sorted_->rowCount(); ++row) {
    const QModelIndex index = sorted_->index(row, 0);
    if (sorted_->data(index, Qt::UserRole).toLongLong() == id) {
      entriesView_->selectRow(row);
      return;
    }
  }
}

// Runs on every change of selection and at the end of reload. With no entry selected the pointer
// stays null and the three buttons are disabled.
void LedgerDialog::updateButtons() {
  const std::optional<int64_t> id = selectedId();
  const plimora::LedgerEntry* entry = nullptr;
  for (const plimora::LedgerEntry& e : loaded_) {
    if (id && e.id == *id) entry = &e;
  }
  claim_->setEnabled(entry && entry->HasUnclaimedWin());
  // One claimed draw is enough here. An entry over several draws can have one win claimed and
  // another open, and then both buttons are enabled.
  unclaim_->setEnabled(entry && std::any_of(entry->results.begin(), entry->results.end(),
                                            [](const plimora::EntryDraw& d) { return d.claimed; }));
  // Removal is offered for purchases only; a selected forecast leaves the button disabled.
  remove_->setEnabled(entry && entry->kind == plimora::EntryKind::Purchase);
  showSelectedForecast();
}

void LedgerDialog::judge() {
  const std::map<int, std::string> winning = ReadWinningNumbers(paths_.database);
  plimora::LedgerJudgeReport report;
  if (!WithLedger(paths_, boxes_, this, [&](plimora::Store&, plimora::Ledger& ledger) {
        report = ledger.Judge(winning);
      })) {
    return;
  }
  // Passing today_ keeps the date the window already works with, so an action does not move the
  // budget line to another month.
  reload(today_);
  emit ledgerChanged();
  // This was asked for with a button, so it answers even when nothing could be judged, unlike the
  // judging after a database change.
  boxes_.information(this, JudgeReportText(report));
}

void LedgerDialog::claimSelected() {
  const std::optional<int64_t> id = selectedId();
  if (!id) return;
  if (WithLedger(paths_, boxes_, this,
                 [&](plimora::Store&, plimora::Ledger& ledger) { ledger.Claim(*id); })) {
    // Reached only when the store accepted the change; after a refusal the window stays as it was
    // and no signal goes out.
    reload(today_);
    emit ledgerChanged();
  }
}

void LedgerDialog::unclaimSelected() {
  const std::optional<int64_t> id = selectedId();
  if (!id) return;
  if (WithLedger(paths_, boxes_, this,
                 [&](plimora::Store&, plimora::Ledger& ledger) { ledger.Unclaim(*id); })) {
    reload(today_);
    emit ledgerChanged();
  }
}

void LedgerDialog::removeSelected() {
  const std::optional<int64_t> id = selectedId();
  if (!id) return;
  // The question is asked before the store is opened, so the store is not held while the user
  // decides. The id was taken beforehand and names the same entry in the question and in the
  // removal.
  if (!boxes_.confirm(this, T(t::kRemoveQuestionFmt).arg(*id))) {
    return;
  }
  if (WithLedger(paths_, boxes_, this,
                 [&](plimora::Store&, plimora::Ledger& ledger) { ledger.Remove(*id); })) {
    reload(today_);
    emit ledgerChanged();
  }
}

void LedgerDialog::editBudget() {
  bool ok = false;
  // The input field holds an int while the budget has 64 bits, so a larger value is cut to the int
  // maximum: 3000000000 would start as 2147483647. Entering 0 turns the budget off, as showTotals
  // treats it as none.
  const int yen = QInputDialog::getInt(this, T(t::kBudgetTitle), T(t::kBudgetPrompt),
                                       static_cast<int>(std::min<int64_t>(budget_, INT32_MAX)), 0,
                                       std::numeric_limits<int>::max(), 1000, &ok);
  // Cancelling is told by the flag and not by the number, because 0 is a valid answer.
  if (!ok) return;
  if (WithLedger(paths_, boxes_, this,
                 [&](plimora::Store&, plimora::Ledger& ledger) { ledger.SetMonthlyBudget(yen); })) {
    // No ledgerChanged follows, because the budget is not an entry; only this window's own budget
    // line needs refreshing.
    reload(today_);
  }
}

// Writes the entries held in loaded_, so the export matches the window even if the store has
// changed since. An empty path means that the user cancelled.
void LedgerDialog::exportLedger() {
  const QString path = files_.saveFileName(this, T(t::kExportName), T(t::kExportFilter));
  if (path.isEmpty()) return;
  // The sheet holds the entries and the totals the window shows (by month or by year).
  std::vector<std::string> shortened;
  try {
    const plimora::LedgerSummary summary = plimora::Summarise(loaded_, period());
    // Asked before anything is written, so a refused target is left untouched. The paths of the
    // store and the draw file are handed over for this check.
    if (const std::optional<std::string> refusal = plimora::OutputRefusal(
            nativePath(path), plimora::OutputKind::Export, {paths_.store, paths_.database})) {
      boxes_.warning(this, QString::fromStdString(*refusal));
      return;
    }
    // The ending alone picks the format, in upper or lower case: a name ending in .XLSX gives a
    // workbook, and any other name, even one without an ending, gives CSV.
    if (path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)) {
      plimora::WriteFileAtomic(nativePath(path),
                               plimora::LedgerXlsx(loaded_, summary.periods, period(), &shortened));
    } else {
      // One CSV holds one table: the entries, then after a blank line the period totals;
      // marked as UTF-8, which a Japanese spreadsheet needs to read it.
      plimora::WriteFileAtomic(
          nativePath(path), plimora::WithByteOrderMark(plimora::LedgerEntriesCsv(loaded_) + "\n" +
                                                       plimora::PeriodTotalsCsv(summary.periods)));
    }
  } catch (const std::exception& e) {
    boxes_.critical(this, QString::fromUtf8(e.what()));
    return;
  }
  QString done = T(t::kExported);
  // Only the workbook branch can fill this list, so after a CSV export the message is the plain
  // confirmation.
  for (const std::string& notice : shortened)
    done += QLatin1Char('\n') + QString::fromStdString(notice);
  boxes_.information(this, done);
}

}  // namespace plimora::gui
