#pragma once
// "予想データによる抽出": cuts the workbench's 3-digit list down to its best scored patterns;
// each extraction works on the result of the one before, and only OK hands the list back.

#include "core/workbench/lottery.h"
#include "gui/prediction/prediction_dialog.h"

class QPlainTextEdit;

namespace plimora::gui {

class TypedNumberSpinBox;

class PredictionExtractionDialog : public PredictionDialog {
  Q_OBJECT

 public:
  PredictionExtractionDialog(std::shared_ptr<const plimora::AnalysedHistory> history,
                             const QString& drawNumber, int32_t betType,
                             plimora::PatternList3 patterns, MessageBoxes& boxes,
                             QWidget* parent = nullptr);

  /// The list before the first extraction, afterwards the latest result.
  const plimora::PatternList3& workingList() const { return working_; }
  int32_t betType() const { return betType_; }

 private:
  void onExtract();
  void showList();

  TypedNumberSpinBox* extractCount_ = nullptr;
  QPlainTextEdit* text_ = nullptr;
  const int32_t betType_;
  plimora::PatternList3 working_;
};

}  // namespace plimora::gui
