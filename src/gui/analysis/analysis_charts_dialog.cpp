/*
 * Draws digit statistics as a bar chart with a reference band and line, and as a coloured 10 x 10
 * table. The constructor builds the lasting widgets once; showStatistics then fills them and may
 * be called again with newer figures. Percentages go through Share with the range's draw count,
 * which keeps bars, band and heat map on the same base. The chart is rebuilt on each call, while
 * the table stays and only its cells are replaced.
 */
#include "gui/analysis/analysis_charts_dialog.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

#include "gui/analysis/analysis_texts.h"
#include "gui/common/accessible.h"

namespace plimora::gui {
namespace {

namespace t = text::analysis;

QString U(const char* text) { return QString::fromUtf8(text); }

/// `count` as a percentage of `draws` (0 for no draws).
double Share(double count, size_t draws) {
  return draws == 0 ? 0.0 : count / static_cast<double>(draws) * 100.0;
}

/// A horizontal line across the ten digit categories.
QLineSeries* Level(QObject* parent, double y) {
  // Categories are centred on 0 to 9 and reach half a unit to either side, so -0.5 to 9.5 covers
  // the outer bars in full.
  auto* line = new QLineSeries(parent);
  line->append(-0.5, y);
  line->append(9.5, y);
  return line;
}

QString RangeText(const plimora::AnalysedRange& range) {
  if (range.draws == 0) return U(t::kNoChartRange);
  return U(t::kChartRangeFmt)
      .arg(QString::number(range.firstDraw), QString::number(range.lastDraw),
           QString::number(range.draws));
}

/// White at the lowest rate, deepening to red at the highest: the endings lie close together,
/// so the scale spans what they reach rather than starting at zero.
QColor HeatColour(double rate, double lowest, double highest) {
  // Equal ends, as when there are no counts, give share 0 and so white, without dividing by zero.
  // With ends 0.5 and 1.5, a rate of 1.0 gives share 0.5 and fade 155, a middle red.
  const double share =
      highest > lowest ? std::clamp((rate - lowest) / (highest - lowest), 0.0, 1.0) : 0.0;
  const int fade = static_cast<int>(255 - 200 * share);
  return QColor(255, fade, fade);
}

}  // namespace

AnalysisChartsDialog::AnalysisChartsDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("analysisChartsDialog"));
  setWindowTitle(U(t::kChartsTitle));
  auto* layout = new QVBoxLayout(this);
  range_ = new QLabel(this);
  range_->setObjectName(QStringLiteral("rangeLabel"));
  layout->addWidget(range_);
  occurrence_ = new QChartView(this);
  occurrence_->setObjectName(QStringLiteral("occurrenceChart"));
  occurrence_->setRenderHint(QPainter::Antialiasing);
  occurrence_->setMinimumSize(640, 320);
  nameChart(occurrence_, U(t::kChartsTitle));
  layout->addWidget(occurrence_, 1);
  layout->addWidget(new QLabel(U(t::kMiniHeatTitle), this));
  heatMap_ = new QTableWidget(10, 10, this);
  heatMap_->setObjectName(QStringLiteral("miniHeatMap"));
  heatMap_->setAccessibleName(U(t::kMiniHeatName));
  heatMap_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  heatMap_->setSelectionMode(QAbstractItemView::NoSelection);
  QStringList digits;
  for (int d = 0; d < 10; ++d) digits << QString::number(d);
  heatMap_->setHorizontalHeaderLabels(digits);
  heatMap_->setVerticalHeaderLabels(digits);
  heatMap_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  heatMap_->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  // The scroll bars are switched off below, so the minimum height has to hold the header, ten rows
  // and the frame; otherwise the last rows could be cut off.
  const int row = fontMetrics().height() + 6;
  heatMap_->setMinimumHeight(heatMap_->horizontalHeader()->sizeHint().height() + 10 * row +
                             2 * heatMap_->frameWidth());
  heatMap_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  heatMap_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  layout->addWidget(heatMap_);
  resize(720, 720);
}

void AnalysisChartsDialog::showStatistics(const plimora::DigitStatistics& s,
                                          const plimora::AnalysedRange& range) {
  range_->setText(RangeText(range));
  const size_t n = range.draws;
  auto* chart = new QChart;
  chart->setTitle(U(t::kOccurrenceTitle));
  // What chance leaves around 10 % for this many draws, widest when there are few.
  const plimora::DigitCountChance chance = plimora::DigitChance(n);
  // QAreaSeries does not own its two boundary lines; with the chart as their parent they are freed
  // along with it.
  auto* band =
      new QAreaSeries(Level(chart, Share(chance.upper, n)), Level(chart, Share(chance.lower, n)));
  band->setObjectName(QStringLiteral("chanceBand"));
  band->setName(U(text::kChanceBand));
  band->setColor(QColor(120, 160, 230, 70));
  band->setBorderColor(QColor(120, 160, 230, 140));
  auto* bars = new QBarSeries(chart);
  // Starts at the even-spread line or the band's upper edge, whichever is higher, so both fit on
  // the axis even when the bars stay lower.
  double top = std::max(10.0, Share(chance.upper, n));
  for (int p = 0; p < 3; ++p) {
    auto* set = new QBarSet(U(text::kPositionNames[p]), bars);
    set->setObjectName(QStringLiteral("positionBars%1").arg(p));
    for (int d = 0; d < 10; ++d) {
      // Counts lie in blocks of ten per position: position 1, digit 7 is index 17. An index past
      // the end gives a zero bar.
      const size_t k = static_cast<size_t>(10 * p + d);
      const double share = k < s.occurrenceCounts.size() ? Share(s.occurrenceCounts[k], n) : 0.0;
      set->append(share);
      top = std::max(top, share);
    }
    bars->append(set);
  }
  // The band first, so the bars stand in front of it.
  chart->addSeries(band);
  chart->addSeries(bars);
  auto* even = Level(chart, 10.0);
  even->setObjectName(QStringLiteral("tenPercentLine"));
  even->setName(U(t::kTenPercent));
  even->setPen(QPen(QColor(60, 60, 60), 2, Qt::DashLine));
  chart->addSeries(even);
  auto* x = new QBarCategoryAxis(chart);
  for (int d = 0; d < 10; ++d) x->append(QString::number(d));
  x->setTitleText(U(text::kDigit));
  auto* y = new QValueAxis(chart);
  y->setTitleText(U(t::kRate));
  // Leaves a tenth of headroom above the tallest element; applyNiceNumbers then adjusts the range
  // and ticks to round values.
  y->setRange(0, top * 1.1);
  y->applyNiceNumbers();
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  // Series and axes must be in the chart before they are attached. Sharing both axes puts band,
  // bars and line on one scale.
  for (QAbstractSeries* series : chart->series()) {
    series->attachAxis(x);
    series->attachAxis(y);
  }
  chart->legend()->setAlignment(Qt::AlignBottom);
  // setChart returns ownership of the previous chart to the caller, so it is deleted here once the
  // view has let go of it, and its series and axes go with it.
  QChart* old = occurrence_->chart();
  occurrence_->setChart(chart);
  describeChart(occurrence_);
  delete old;

  double lowest = 0.0;
  double highest = 0.0;
  if (!s.miniCounts.empty()) {
    const auto [low, high] = std::minmax_element(s.miniCounts.begin(), s.miniCounts.end());
    lowest = Share(*low, n);
    highest = Share(*high, n);
  }
  for (int tens = 0; tens < 10; ++tens) {
    for (int ones = 0; ones < 10; ++ones) {
      const int ending = 10 * tens + ones;
      const size_t e = static_cast<size_t>(ending);
      const double rate = e < s.miniCounts.size() ? Share(s.miniCounts[e], n) : 0.0;
      auto* cell = new QTableWidgetItem(QString::number(rate, 'f', 2));
      cell->setTextAlignment(Qt::AlignCenter);
      cell->setBackground(HeatColour(rate, lowest, highest));
      cell->setForeground(Qt::black);
      if (e < s.miniCounts.size()) {
        cell->setToolTip(U(t::kMiniTipFmt).arg(s.miniCounts[e]));
      }
      // The table takes the new item and deletes the one it replaces, so repeated calls do not
      // pile up cells.
      heatMap_->setItem(tens, ones, cell);
    }
  }
}

}  // namespace plimora::gui
