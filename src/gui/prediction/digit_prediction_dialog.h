#pragma once
// "数字予想": proposes up to five digits per position, shown as marks in a list of the ten
// digits; the result outlives the window through the form's last prediction.

#include <vector>

#include "gui/prediction/prediction_dialog.h"

class QTableWidget;

namespace plimora::gui {

class DigitPredictionDialog : public PredictionDialog {
  Q_OBJECT

 public:
  /// `lastPrediction`, when the form holds one, is shown at once and applies without a new run.
  DigitPredictionDialog(std::shared_ptr<const plimora::AnalysedHistory> history,
                        const QString& drawNumber, const std::vector<int>* lastPrediction,
                        MessageBoxes& boxes, QWidget* parent = nullptr);

  /// The proposed position-digit indexes, grouped by position in ranking order.
  const std::vector<int>& predictedDigits() const { return predicted_; }
  /// A result is held (from a run, or the last prediction shown again).
  bool hasPrediction() const { return hasPrediction_; }

 private:
  void onPredict();
  void showMarks();

  ExclusionOptionsGroup options_;
  std::array<QSpinBox*, 3> predictCounts_{};
  QTableWidget* marks_ = nullptr;
  std::vector<int> predicted_;
  bool hasPrediction_ = false;
};

}  // namespace plimora::gui
