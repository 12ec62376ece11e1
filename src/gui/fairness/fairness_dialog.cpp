/*
 * Tests the winning numbers of a range of draws for fairness and shows the outcome as tables,
 * charts and sentences in two tabs. runTests() is the hub: it selects the run from the spin boxes,
 * replaces both reports and then redraws the tests, the eras and the chosen feature from them. The
 * methods that show tests and eras need a successful run first; showFeature(), which the combo box
 * also calls, checks for one itself. The constructor builds the widgets, sets the range from the
 * analysable draws and runs once.
 */
#include "gui/fairness/fairness_dialog.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <optional>

#include "core/database/draw_database.h"
#include "gui/common/accessible.h"
#include "gui/common/message_box.h"
#include "gui/common/native_path.h"
#include "gui/common/panel_colour.h"
#include "gui/common/whole_text.h"
#include "gui/fairness/fairness_texts.h"

namespace plimora::gui {
namespace {

namespace t = text::fairness;

QString T(const char* text) { return QString::fromUtf8(text); }

// Four decimals would turn a very small value into 0.0000, so below 0.0001 it switches to
// scientific form: 0.0312 stays "0.0312", 0.0000321 becomes "3.21e-05".
QString PValue(double p) {
  return p < 1e-4 ? QString::number(p, 'e', 2) : QString::number(p, 'f', 4);
}

/// After a p-value: how it was obtained, unless read from the chi-square distribution.
QString MethodText(const plimora::ChiSquare& chi) {
  // There is no default branch, so a compiler can warn when a method is added without a text.
  // Callers append the result directly to the p-value, and an empty string leaves the number
  // alone.
  switch (chi.method) {
    case plimora::PValueMethod::MonteCarlo:
      return T(t::kSimulatedFmt).arg(QLocale::system().toString(chi.simulations));
    case plimora::PValueMethod::Exact:
      return T(t::kExact);
    case plimora::PValueMethod::Bound:
      return T(t::kBound);
    case plimora::PValueMethod::ChiSquare:
      break;
  }
  return {};
}

// Returns the number without a percent sign, which is left to the surrounding text. The 'g' format
// drops trailing zeros, so 0.1 gives "10" and not "10.0".
QString Percent(double probability) {
  // Three significant digits: 11.9 % and 0.62 % alike.
  return QString::number(probability * 100, 'g', 3);
}

// Picks the sentence by the name in bias.cell, so these names must match the ones the fairness
// test sets; an unmatched name gives an empty cell. A detectable probability of 0.119 against a
// fair 0.1 fills the format with "11.9" and "10".
QString BiasText(const plimora::DetectableBias& bias) {
  struct Cell {
    const char* name;
    const char* format;
  };
  static constexpr Cell kCells[] = {
      {"digit", t::kDigitBiasFmt},       {"number", t::kNumberBiasFmt},
      {"allAlike", t::kAllAlikeBiasFmt}, {"transition", t::kTransitionBiasFmt},
      {"sum13", t::kSum13BiasFmt},       {"repeat", t::kRepeatBiasFmt},
  };
  // Has to come before the loop, which dereferences the optional.
  if (!bias.detectable) return T(t::kBiasNever);
  for (const Cell& c : kCells) {
    if (std::string_view(c.name) == bias.cell) {
      return T(c.format).arg(Percent(*bias.detectable), Percent(bias.fair));
    }
  }
  return {};
}

/// A feature's value as the window shows it: 奇偶奇 for OEO, シングル for single.
QString ValueText(plimora::NumberFeature feature, size_t index, const std::string& value) {
  // The kind is looked up by position and not by value, so the categories must come in the order
  // of t::kKinds.
  if (feature == plimora::NumberFeature::Kind) return T(t::kKinds[index]);
  if (feature != plimora::NumberFeature::OddEven && feature != plimora::NumberFeature::HighLow) {
    return QString::fromStdString(value);
  }
  QString shown;
  for (const char c : value) {
    // Translates letter by letter, so "HLH" becomes the texts for high, low, high. Any letter
    // other than O, E or H is shown as low.
    shown += T(c == 'O' ? t::kOdd : c == 'E' ? t::kEven : c == 'H' ? t::kHigh : t::kLow);
  }
  return shown;
}

// `headers` must hold at least `columns` entries, since the array arrives as a plain pointer and
// its length cannot be checked here.
QTableWidget* MakeTable(QWidget* parent, const char* objectName, const char* const* headers,
                        int columns) {
  auto* table = new QTableWidget(0, columns, parent);
  table->setObjectName(QString::fromLatin1(objectName));
  QStringList labels;
  for (int c = 0; c < columns; ++c) labels << T(headers[c]);
  table->setHorizontalHeaderLabels(labels);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->verticalHeader()->setVisible(false);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  return table;
}

// The row must already exist, so callers set the row count first. The table owns the item and
// deletes the one it replaces, which also clears tooltips and colours left from an earlier run.
void SetCell(QTableWidget* table, int row, int column, const QString& text, bool number = false) {
  auto* item = new QTableWidgetItem(text);
  if (number) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  table->setItem(row, column, item);
}

QLabel* WrappedLabel(QWidget* parent, const char* objectName) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(objectName));
  label->setWordWrap(true);
  return label;
}

/// Replaces the chart a view shows, deleting the old one.
void ShowChart(QChartView* view, QChart* chart) {
  chart->legend()->setAlignment(Qt::AlignBottom);
  // setChart() gives the new chart to the view but releases the old one to the caller, so it is
  // remembered here and deleted after the swap. Without that, each run would leave a chart behind.
  QChart* old = view->chart();
  view->setChart(chart);
  describeChart(view);
  delete old;
}

/// A category axis and a value axis from 0 to `top`, attached to every series of the chart.
void AttachAxes(QChart* chart, const QStringList& categories, double top, const QString& title) {
  auto* x = new QBarCategoryAxis(chart);
  x->append(categories);
  auto* y = new QValueAxis(chart);
  y->setTitleText(title);
  // The 8 % headroom keeps the highest value off the upper edge, and the minimum of 1 avoids an
  // empty range when all values are 0. A top of 50 gives 54, which applyNiceNumbers() then adjusts
  // to round steps; it works on the current range, so it must follow setRange().
  y->setRange(0, std::max(1.0, top * 1.08));
  y->applyNiceNumbers();
  y->setLabelFormat(QStringLiteral("%d"));
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  // Only series already in the chart are reached, so callers add theirs before calling this. The
  // axes must belong to the chart before a series can attach to them.
  for (QAbstractSeries* series : chart->series()) {
    series->attachAxis(x);
    series->attachAxis(y);
  }
}

}  // namespace

FairnessDialog::FairnessDialog(plimora::DrawHistory draws, MessageBoxes& boxes, QWidget* parent)
    : QDialog(parent), draws_(std::move(draws)), boxes_(boxes) {
  setWindowTitle(T(t::kCaption));
  buildUi();
  std::optional<int> first;
  int last = 1;
  // Records that cannot be analysed do not count towards the proposed range. If the analysable
  // draws run from 3 to 120, the boxes start at 3 and 120 but accept 1 to 120; with none at all,
  // both show 1.
  for (const plimora::DrawRecord& r : draws_.records()) {
    if (!r.analysable) continue;
    if (!first) first = r.draw;
    last = std::max(last, r.draw);
  }
  // The range comes before the values because a spin box clamps what it is given, and its default
  // maximum is 99.
  for (QSpinBox* spin : {fromSpin_, toSpin_}) spin->setRange(1, std::max(last, 1));
  fromSpin_->setValue(first.value_or(1));
  toSpin_->setValue(last);
  // The window is not on screen yet, so a range that cannot be tested is explained in the verdict
  // line instead of a message box.
  runTests(false);
  resize(1060, 860);
  KeepWrappedTextsWhole(this);
}

plimora::DrawHistory FairnessDialog::ReadDraws(const QString& databaseDir, MessageBoxes& boxes,
                                               QWidget* parent) {
  const std::string path = plimora::DatabasePath(nativePath(databaseDir));
  // Reading never creates the file: a test of nothing is said in the window instead.
  if (!QFileInfo::exists(fromNativePath(path))) return {};
  try {
    plimora::DrawDatabase db;
    const plimora::DatabaseLoadResult loaded = plimora::LoadDatabase(db, path);
    // A damaged file is not refused: after the warning, the draws that were loaded are still used.
    if (loaded.damaged) boxes.warning(parent, QString::fromStdString(loaded.warning));
    return plimora::DrawHistory(std::move(db));
  } catch (const std::exception& e) {
    // The exception ends here, and the empty history lets the caller continue as with a missing
    // file.
    boxes.warning(parent, T(text::kFileOpenFailedFmt).arg(QString::fromUtf8(e.what())));
    return {};
  }
}

void FairnessDialog::buildUi() {
  auto* layout = new QVBoxLayout(this);
  auto* range = new QHBoxLayout;
  fromSpin_ = new QSpinBox(this);
  fromSpin_->setObjectName(QStringLiteral("fromSpin"));
  fromSpin_->setAccessibleName(T(t::kFromName));
  toSpin_ = new QSpinBox(this);
  toSpin_->setObjectName(QStringLiteral("toSpin"));
  toSpin_->setAccessibleName(T(t::kToName));
  runButton_ = new QPushButton(T(t::kRun), this);
  runButton_->setObjectName(QStringLiteral("runButton"));
  range->addWidget(new QLabel(T(t::kRangeFrom), this));
  range->addWidget(fromSpin_);
  range->addWidget(new QLabel(T(t::kRangeTo), this));
  range->addWidget(toSpin_);
  range->addWidget(new QLabel(T(t::kRangeEnd), this));
  range->addWidget(runButton_);
  range->addStretch();
  layout->addLayout(range);
  verdictLabel_ = WrappedLabel(this, "verdictLabel");
  QFont bold = verdictLabel_->font();
  bold.setBold(true);
  verdictLabel_->setFont(bold);
  layout->addWidget(verdictLabel_);

  auto* tabs = new QTabWidget(this);
  tabs->setObjectName(QStringLiteral("tabs"));
  tabs->setAccessibleName(T(t::kTabsName));
  tabs->addTab(buildTestsTab(), T(t::kTestsTab));
  tabs->addTab(buildTheoryTab(), T(t::kTheoryTab));
  layout->addWidget(tabs, 1);

  auto* close = new QPushButton(T(text::kClose), this);
  close->setObjectName(QStringLiteral("closeButton"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(close);
  layout->addLayout(buttons);
  // The lambda matters: clicked() carries a checked flag, which is false for this button, and a
  // direct connection would pass it to runTests() as askedFor.
  connect(runButton_, &QPushButton::clicked, this, [this] { runTests(true); });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

QWidget* FairnessDialog::buildTestsTab() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  // The 7 must agree with the length of t::kTestHeaders and with columns 0 to 6 that showTests()
  // fills.
  testTable_ = MakeTable(page, "testTable", t::kTestHeaders, 7);
  testTable_->horizontalHeader()->setStretchLastSection(true);
  testTable_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  layout->addWidget(testTable_, 4);
  biasLabel_ = WrappedLabel(page, "biasLabel");
  layout->addWidget(biasLabel_);
  auto* eras = new QGroupBox(T(t::kEraGroup), page);
  auto* eraLayout = new QVBoxLayout(eras);
  eraChart_ = new QChartView(eras);
  eraChart_->setObjectName(QStringLiteral("eraChart"));
  eraChart_->setRenderHint(QPainter::Antialiasing);
  eraChart_->setMinimumHeight(210);
  nameChart(eraChart_, T(t::kEraChartName));
  eraLayout->addWidget(eraChart_);
  eraLabel_ = WrappedLabel(eras, "eraLabel");
  eraLayout->addWidget(eraLabel_);
  layout->addWidget(eras, 2);
  QLabel* explanation = WrappedLabel(page, "explanationLabel");
  explanation->setText(T(t::kExplanation));
  layout->addWidget(explanation);
  return page;
}

QWidget* FairnessDialog::buildTheoryTab() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  auto* choose = new QHBoxLayout;
  featureCombo_ = new QComboBox(page);
  featureCombo_->setObjectName(QStringLiteral("featureCombo"));
  // showFeature() uses the position in this list as an index into the report's features, so both
  // must have the same order and the list must not be longer.
  for (const char* feature : t::kFeatures) featureCombo_->addItem(T(feature));
  choose->addWidget(new QLabel(T(t::kFeatureLabel), page));
  choose->addWidget(featureCombo_);
  choose->addStretch();
  layout->addLayout(choose);
  featureLabel_ = WrappedLabel(page, "featureLabel");
  layout->addWidget(featureLabel_);
  theoryChart_ = new QChartView(page);
  theoryChart_->setObjectName(QStringLiteral("theoryChart"));
  theoryChart_->setRenderHint(QPainter::Antialiasing);
  theoryChart_->setMinimumHeight(300);
  nameChart(theoryChart_, T(t::kTheoryChartName));
  layout->addWidget(theoryChart_, 3);
  theoryTable_ = MakeTable(page, "theoryTable", t::kTheoryHeaders, 5);
  theoryTable_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  theoryTable_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  layout->addWidget(theoryTable_, 2);
  // Connected after the combo box is filled, because adding the first item changes the current
  // index and would already emit the signal.
  connect(featureCombo_, &QComboBox::currentIndexChanged, this, [this] { showFeature(); });
  return page;
}

void FairnessDialog::runTests(bool askedFor) {
  const plimora::WinningRunSelection selection =
      plimora::SelectWinningRun(draws_, fromSpin_->value(), toSpin_->value());
  // Returning before either report is assigned keeps the reports, tables and charts on the same
  // earlier run when a new range is refused.
  if (selection.error) {
    const QString error = QString::fromStdString(*selection.error);
    if (askedFor) {
      boxes_.warning(this, error);
    } else {
      verdictLabel_->setText(error);
    }
    return;
  }
  report_ = plimora::TestFairness(selection.run);
  theory_ = plimora::CompareWithTheory(selection.run.numbers);
  showTests(selection.run);
  showEras();
  // Keeps the feature chosen in the combo box and redraws it from the new report.
  showFeature();
}

void FairnessDialog::showTests(const plimora::WinningRun& run) {
  const plimora::FairnessReport& report = *report_;
  // The placeholders take the first draw, the last draw and the number of draws tested. front()
  // and back() need a run that is not empty.
  verdictLabel_->setText(
      T(report.suspicious ? t::kSuspiciousFmt : t::kConsistentFmt)
          .arg(run.drawValues.front())
          .arg(run.drawValues.back())
          .arg(QLocale::system().toString(static_cast<qulonglong>(report.draws))));
  testTable_->setRowCount(static_cast<int>(report.tests.size()));
  for (int r = 0; r < testTable_->rowCount(); ++r) {
    const plimora::FairnessTest& test = report.tests[static_cast<size_t>(r)];
    // Row and name are paired by position, so t::kTestNames must follow the order of report.tests
    // and cover all of them. The tooltip gives the name the test itself carries.
    SetCell(testTable_, r, 0, T(t::kTestNames[r]));
    testTable_->item(r, 0)->setToolTip(QString::fromStdString(test.name));
    SetCell(testTable_, r, 1, QString::number(test.chiSquare.statistic, 'f', 2), true);
    SetCell(testTable_, r, 2, QString::number(test.chiSquare.df), true);
    SetCell(testTable_, r, 3, PValue(test.chiSquare.pValue) + MethodText(test.chiSquare), true);
    testTable_->item(r, 3)->setToolTip(T(t::kPValueTip));
    SetCell(testTable_, r, 4, PValue(test.adjustedPValue), true);
    // Judged by the adjusted p-value in column 4, not the raw one in column 3. With an alpha of
    // 0.05, a raw 0.02 that is adjusted to 0.12 counts as no bias found. A value equal to alpha is
    // not a finding either.
    const bool found = test.adjustedPValue < report.alpha;
    SetCell(testTable_, r, 5, T(found ? t::kBiasFound : t::kNoBiasFound));
    if (found) {
      testTable_->item(r, 5)->setForeground(alertText(testTable_->palette().color(QPalette::Base)));
      testTable_->item(r, 5)->setToolTip(T(t::kBiasFoundTip));
    }
    SetCell(testTable_, r, 6, BiasText(test.bias));
  }
  testTable_->resizeColumnsToContents();
  // The sentence under the table speaks for the first test only, so that test must stay at the
  // front of the report, and the report needs at least one.
  const plimora::DetectableBias& digit = report.tests.front().bias;
  biasLabel_->setText(
      digit.detectable ? T(t::kDetectableFmt)
                             .arg(QLocale::system().toString(static_cast<qulonglong>(report.draws)),
                                  Percent(*digit.detectable))
                       : T(t::kBiasNever));
}

void FairnessDialog::showEras() {
  const plimora::FairnessReport& report = *report_;
  // A range too short for two eras of the least size has no scan: no empty chart, but why.
  eraChart_->setVisible(!report.eras.empty());
  if (report.eras.empty()) {
    // Names the draws in the range, the least size of an era and twice that size, the shortest
    // range that can be scanned. A least size of 500 would give 500 and 1000.
    eraLabel_->setText(T(t::kErasTooShortFmt)
                           .arg(report.draws)
                           .arg(plimora::kMinimumEraDraws)
                           .arg(2 * plimora::kMinimumEraDraws));
    return;
  }
  auto* chart = new QChart;
  auto* statistics = new QBarSet(T(t::kEraSeries), chart);
  statistics->setColor(QColor(90, 130, 200));
  statistics->setSelectedColor(QColor(200, 50, 50));
  QStringList categories;
  QStringList flagged;
  // Starts at the critical value so its line stays inside the chart when all bars are lower: with
  // a critical value of 30 and bars up to 22, the axis is scaled from 30.
  double top = report.eraCriticalStatistic;
  for (size_t e = 0; e < report.eras.size(); ++e) {
    const plimora::EraTest& era = report.eras[e];
    statistics->append(era.chiSquare.statistic);
    categories << QStringLiteral("%1-%2").arg(era.firstDraw).arg(era.lastDraw);
    top = std::max(top, era.chiSquare.statistic);
    if (era.adjustedPValue < report.alpha) {
      // The bar for this era was appended just above, so index e exists and matches the era.
      // Selecting it shows it in the selected colour set earlier.
      statistics->selectBar(static_cast<int>(e));
      flagged << T(t::kEraRangeFmt).arg(era.firstDraw).arg(era.lastDraw);
    }
  }
  auto* bars = new QBarSeries(chart);
  bars->append(statistics);
  bars->setObjectName(QStringLiteral("eraSeries"));
  chart->addSeries(bars);
  auto* critical = new QLineSeries(chart);
  critical->setName(T(t::kEraCritical));
  // Bars are centred on 0, 1, 2 and so on, so the line starts and ends half a category outside the
  // centres to span the full width: with 4 eras it runs from -0.5 to 3.5.
  critical->append(-0.5, report.eraCriticalStatistic);
  critical->append(static_cast<double>(report.eras.size()) - 0.5, report.eraCriticalStatistic);
  critical->setPen(QPen(QColor(200, 50, 50), 2, Qt::DashLine));
  chart->addSeries(critical);
  AttachAxes(chart, categories, top, QStringLiteral("χ²"));
  ShowChart(eraChart_, chart);
  eraLabel_->setText(flagged.isEmpty()
                         ? T(t::kErasConsistent)
                         : T(t::kErasSuspiciousFmt).arg(flagged.join(T(t::kEraListSeparator))));
}

void FairnessDialog::showFeature() {
  // The combo box can be changed while no range has been tested successfully, and then there is
  // nothing to draw.
  if (!theory_) return;
  // An empty selection has index -1, which is raised to 0 before the cast; otherwise it would
  // become a huge unsigned index.
  const auto index = static_cast<size_t>(std::max(0, featureCombo_->currentIndex()));
  const plimora::FeatureTheory& feature = theory_->features[index];
  const plimora::ChiSquare& chi = feature.chiSquare;
  const plimora::TheoryReport& theory = *theory_;
  // The first sentence gives the feature's own test and is chosen by its adjusted p-value. The
  // second sets the categories outside the band beside the number expected there, first for this
  // feature and then for the whole report, since some fall outside by chance even in a fair draw.
  featureLabel_->setText(T(feature.adjustedPValue < plimora::kFairnessAlpha
                               ? t::kFeatureSuspiciousFmt
                               : t::kFeatureConsistentFmt)
                             .arg(QString::number(chi.statistic, 'f', 2))
                             .arg(chi.df)
                             .arg(PValue(chi.pValue) + MethodText(chi))
                             .arg(PValue(feature.adjustedPValue)) +
                         QStringLiteral("\n") +
                         T(t::kOutsideFmt)
                             .arg(feature.observedOutside)
                             .arg(QString::number(feature.expectedOutside, 'f', 1))
                             .arg(theory.observedOutside)
                             .arg(QString::number(theory.expectedOutside, 'f', 1))
                             .arg(theory.categories));

  auto* chart = new QChart;
  auto* observed = new QBarSet(T(t::kObservedSeries), chart);
  observed->setColor(QColor(90, 130, 200));
  auto* expected = new QLineSeries(chart);
  expected->setName(T(t::kExpectedSeries));
  expected->setObjectName(QStringLiteral("expectedSeries"));
  // The two band edges are not added to the chart as series of their own; the area series below
  // refers to them. Having the chart as parent keeps them alive as long as it and deletes them
  // with it.
  auto* lower = new QLineSeries(chart);
  auto* upper = new QLineSeries(chart);
  QStringList categories;
  double top = 0.0;
  // Also removes surplus rows when the feature shown before had more categories.
  theoryTable_->setRowCount(static_cast<int>(feature.categories.size()));
  for (size_t i = 0; i < feature.categories.size(); ++i) {
    const plimora::TheoryCategory& c = feature.categories[i];
    const QString value = ValueText(feature.feature, i, c.value);
    // The category's index doubles as the x position, which puts the points of the lines at the
    // centres of the bars.
    const auto x = static_cast<double>(i);
    categories << value;
    observed->append(static_cast<double>(c.observed));
    expected->append(x, c.expected);
    lower->append(x, c.band.lower);
    upper->append(x, c.band.upper);
    // The band's upper edge counts too, so it is not cut off where it rises above the bars: 40
    // observed with an upper edge of 52 gives a top of 52.
    top = std::max({top, static_cast<double>(c.observed), static_cast<double>(c.band.upper)});
    const int r = static_cast<int>(i);
    SetCell(theoryTable_, r, 0, value);
    SetCell(theoryTable_, r, 1, QString::number(c.probability, 'f', 4), true);
    SetCell(theoryTable_, r, 2, QString::number(c.expected, 'f', 1), true);
    SetCell(theoryTable_, r, 3, QString::number(c.observed), true);
    SetCell(theoryTable_, r, 4, QStringLiteral("%1〜%2").arg(c.band.lower).arg(c.band.upper), true);
  }
  auto* bars = new QBarSeries(chart);
  bars->append(observed);
  bars->setObjectName(QStringLiteral("observedSeries"));
  chart->addSeries(bars);
  auto* band = new QAreaSeries(upper, lower);
  band->setName(T(text::kChanceBand));
  band->setObjectName(QStringLiteral("bandSeries"));
  // An alpha of 70 out of 255 keeps what lies under the band visible.
  band->setColor(QColor(230, 160, 60, 70));
  band->setBorderColor(QColor(230, 160, 60, 150));
  chart->addSeries(band);
  expected->setPen(QPen(QColor(200, 90, 20), 2));
  chart->addSeries(expected);
  AttachAxes(chart, categories, top, T(t::kCountAxis));
  ShowChart(theoryChart_, chart);
}

}  // namespace plimora::gui
