#pragma once
// 「人気の番号を除く」: keeps the least popular patterns of the workbench's list, or drops those
// above a popularity index, showing as the choice changes how many remain and what a ticket of
// the list returns per yen before and after. The chance to win is the same either way.

#include <QDialog>

#include "core/popularity/popularity.h"

class QDoubleSpinBox;
class QLabel;
class QRadioButton;
class QSpinBox;

namespace plimora::gui {

class AvoidPopularDialog : public QDialog {
  Q_OBJECT
 public:
  AvoidPopularDialog(const plimora::PopularityReport& report, int32_t betType,
                     plimora::PatternList3 patterns, QWidget* parent = nullptr);

  /// What OK keeps, or the refusal (shown in place of the preview; OK is disabled then).
  const plimora::AvoidPopularResult& result() const { return result_; }
  /// The list's return per yen before and after.
  std::optional<double> returnBefore() const;
  std::optional<double> returnAfter() const;

 private:
  void update();

  const plimora::PopularityReport& report_;
  int32_t betType_;
  plimora::PatternList3 patterns_;
  plimora::AvoidPopularResult result_;
  QRadioButton* keepLeast_ = nullptr;
  QRadioButton* dropAbove_ = nullptr;
  QSpinBox* count_ = nullptr;
  QDoubleSpinBox* maxIndex_ = nullptr;
  QLabel* preview_ = nullptr;
  QPushButton* ok_ = nullptr;
};

}  // namespace plimora::gui
