#pragma once
// The modeless window "出目表": the whole draw history as four grids (hundreds, tens, ones,
// mini) with "●" in the drawn column of every row.

#include <QDialog>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/analysis/frequency_table.h"

class QTableView;

namespace plimora::gui {

class FrequencyGridModel;

class FrequencyTableDialog : public QDialog {
  Q_OBJECT
 public:
  explicit FrequencyTableDialog(QWidget* parent = nullptr);

  /// Shows the draws as given (copied now; later changes of the database do not reach it).
  void showDraws(std::span<const std::string> drawNumbers,
                 std::span<const std::string> winningNumbers);
  /// The grid of one position (0 hundreds, 1 tens, 2 ones, 3 mini).
  QTableView* grid(int index) const { return grids_[index]; }

  void reject() override;

 signals:
  /// The user closed the window (not sent when the analysis window closes it).
  void closedByUser();

 private:
  QTableView* grids_[4] = {};
};

}  // namespace plimora::gui
