#pragma once
// "パターン予想": proposes 1 to 100 purchase patterns built from the best digits; the run can be
// stopped with "予想停止", which leaves an empty result.

#include "core/workbench/lottery.h"
#include "gui/prediction/prediction_dialog.h"

class QPlainTextEdit;

namespace plimora::gui {

class StatusAnimation;

class PatternPredictionDialog : public PredictionDialog {
  Q_OBJECT

 public:
  /// `betType` is the workbench's bet type when the window opens.
  PatternPredictionDialog(std::shared_ptr<const plimora::AnalysedHistory> history,
                          const QString& drawNumber, int32_t betType, MessageBoxes& boxes,
                          QWidget* parent = nullptr);

  const plimora::PatternList3& predictedPatterns() const { return predicted_; }
  int32_t betType() const { return betType_; }

 private:
  void onPredict();

  ExclusionOptionsGroup options_;
  QSpinBox* patternCount_ = nullptr;
  QPlainTextEdit* text_ = nullptr;
  StatusAnimation* animation_ = nullptr;
  QTimer* animationTimer_ = nullptr;
  QPushButton* stopButton_ = nullptr;
  const int32_t betType_;
  plimora::PatternList3 predicted_;
};

/// The numbered lines of a pattern list as the text boxes show them.
QString PatternLinesText(const plimora::PatternList3& patterns);

}  // namespace plimora::gui
