#pragma once
// "グラフ" of the analysis window: the statistics of the last analysis drawn as two pictures,
// each digit's share of the analysed draws per position against the 10 % an even spread gives
// and the 95 % band chance leaves around it, and the shares of the 100 mini endings as a
// 10 x 10 heat map (rows the tens digit, columns the ones). Both divide by the analysed draws,
// not by the whole database as the lists' rates do, so a late start draw does not flatten them.

#include <QDialog>

#include "core/analysis/analysed_range.h"
#include "core/analysis/digit_statistics.h"

class QChartView;
class QLabel;
class QTableWidget;

namespace plimora::gui {

class AnalysisChartsDialog : public QDialog {
  Q_OBJECT

 public:
  explicit AnalysisChartsDialog(QWidget* parent = nullptr);

  /// Draws `statistics` (complete tables of an analysis over `range`), replacing what was shown.
  void showStatistics(const plimora::DigitStatistics& statistics,
                      const plimora::AnalysedRange& range);

 private:
  QLabel* range_ = nullptr;
  QChartView* occurrence_ = nullptr;
  QTableWidget* heatMap_ = nullptr;
};

}  // namespace plimora::gui
