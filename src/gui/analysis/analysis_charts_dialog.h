#pragma once
// "グラフ" of the analysis window: the statistics of the last analysis drawn as two pictures,
// the occurrence rate of each digit per position against the 10 % an even spread gives, and the
// rates of the 100 mini endings as a 10 x 10 heat map (rows the tens digit, columns the ones).

#include <QDialog>

#include "core/analysis/digit_statistics.h"

class QChartView;
class QTableWidget;

namespace plimora::gui {

class AnalysisChartsDialog : public QDialog {
  Q_OBJECT

 public:
  explicit AnalysisChartsDialog(QWidget* parent = nullptr);

  /// Draws `statistics` (complete tables of an analysis), replacing what was shown.
  void showStatistics(const plimora::DigitStatistics& statistics);

 private:
  QChartView* occurrence_ = nullptr;
  QTableWidget* heatMap_ = nullptr;
};

}  // namespace plimora::gui
