#include "gui/analysis/analysis_charts_dialog.h"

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

namespace plimora::gui {
namespace {

namespace t = analysis_text;

QString U(const char* text) { return QString::fromUtf8(text); }

/// White at the lowest rate, deepening to red at the highest: the endings lie close together,
/// so the scale spans what they reach rather than starting at zero.
QColor HeatColour(double rate, double lowest, double highest) {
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
  occurrence_ = new QChartView(this);
  occurrence_->setObjectName(QStringLiteral("occurrenceChart"));
  occurrence_->setRenderHint(QPainter::Antialiasing);
  occurrence_->setMinimumSize(640, 320);
  layout->addWidget(occurrence_, 1);
  layout->addWidget(new QLabel(U(t::kMiniHeatTitle), this));
  heatMap_ = new QTableWidget(10, 10, this);
  heatMap_->setObjectName(QStringLiteral("miniHeatMap"));
  heatMap_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  heatMap_->setSelectionMode(QAbstractItemView::NoSelection);
  QStringList digits;
  for (int d = 0; d < 10; ++d) digits << QString::number(d);
  heatMap_->setHorizontalHeaderLabels(digits);
  heatMap_->setVerticalHeaderLabels(digits);
  heatMap_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  heatMap_->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  const int row = fontMetrics().height() + 6;
  heatMap_->setMinimumHeight(heatMap_->horizontalHeader()->sizeHint().height() + 10 * row +
                             2 * heatMap_->frameWidth());
  heatMap_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  heatMap_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  layout->addWidget(heatMap_);
  resize(720, 720);
}

void AnalysisChartsDialog::showStatistics(const plimora::DigitStatistics& s) {
  auto* chart = new QChart;
  chart->setTitle(U(t::kOccurrenceTitle));
  auto* bars = new QBarSeries(chart);
  double top = 10.0;
  for (int p = 0; p < 3; ++p) {
    auto* set = new QBarSet(U(t::kPositionNames[p]), bars);
    set->setObjectName(QStringLiteral("positionBars%1").arg(p));
    for (int d = 0; d < 10; ++d) {
      const int index = 10 * p + d;
      const size_t k = static_cast<size_t>(index);
      const double rate = k < s.occurrenceRates.size() ? s.occurrenceRates[k] : 0.0;
      set->append(rate);
      top = std::max(top, rate);
    }
    bars->append(set);
  }
  chart->addSeries(bars);
  auto* even = new QLineSeries(chart);
  even->setObjectName(QStringLiteral("tenPercentLine"));
  even->setName(U(t::kTenPercent));
  even->append(-0.5, 10.0);
  even->append(9.5, 10.0);
  even->setPen(QPen(QColor(60, 60, 60), 2, Qt::DashLine));
  chart->addSeries(even);
  auto* x = new QBarCategoryAxis(chart);
  for (int d = 0; d < 10; ++d) x->append(QString::number(d));
  x->setTitleText(U(t::kDigitAxis));
  auto* y = new QValueAxis(chart);
  y->setTitleText(U(t::kRateAxis));
  y->setRange(0, top * 1.1);
  y->applyNiceNumbers();
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  for (QAbstractSeries* series : chart->series()) {
    series->attachAxis(x);
    series->attachAxis(y);
  }
  chart->legend()->setAlignment(Qt::AlignBottom);
  QChart* old = occurrence_->chart();
  occurrence_->setChart(chart);
  delete old;

  double lowest = 0.0;
  double highest = 0.0;
  if (!s.miniRates.empty()) {
    const auto [low, high] = std::minmax_element(s.miniRates.begin(), s.miniRates.end());
    lowest = *low;
    highest = *high;
  }
  for (int tens = 0; tens < 10; ++tens) {
    for (int ones = 0; ones < 10; ++ones) {
      const int ending = 10 * tens + ones;
      const size_t e = static_cast<size_t>(ending);
      const double rate = e < s.miniRates.size() ? s.miniRates[e] : 0.0;
      auto* cell = new QTableWidgetItem(QString::number(rate, 'f', 2));
      cell->setTextAlignment(Qt::AlignCenter);
      cell->setBackground(HeatColour(rate, lowest, highest));
      cell->setForeground(Qt::black);
      if (e < s.miniCounts.size()) {
        cell->setToolTip(U(t::kMiniTipPrefix) + QString::number(s.miniCounts[e]) +
                         U(t::kMiniTipSuffix));
      }
      heatMap_->setItem(tens, ones, cell);
    }
  }
}

}  // namespace plimora::gui
