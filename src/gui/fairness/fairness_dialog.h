#pragma once
// "公平性の検定": the randomness tests of the database's winning numbers over a draw range, with
// Holm's correction, the smallest bias each test finds, the era scan as a chart and what the
// verdict means; and "理論値との比較": for each feature players count, the observed counts
// beside a fair draw's expected counts with their 95 % band. The draws are read once when the
// window opens; a test of 7,000 draws takes a few milliseconds, so it runs on the GUI thread.

#include <QDialog>
#include <optional>

#include "core/analysis/draw_history.h"
#include "core/fairness/fairness.h"
#include "core/fairness/theory.h"

class QChartView;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace plimora::gui {

class MessageBoxes;

class FairnessDialog : public QDialog {
  Q_OBJECT

 public:
  /// Tests every draw of `draws` at once.
  FairnessDialog(plimora::DrawHistory draws, MessageBoxes& boxes, QWidget* parent = nullptr);

  /// The draws of the database in `databaseDir`, read without creating the file (a missing one
  /// holds no draws); a damaged or unreadable one is said in a message box.
  static plimora::DrawHistory ReadDraws(const QString& databaseDir, MessageBoxes& boxes,
                                        QWidget* parent);

  /// The reports shown; none when the range could not be tested.
  const std::optional<plimora::FairnessReport>& report() const { return report_; }
  const std::optional<plimora::TheoryReport>& theory() const { return theory_; }

 private:
  void buildUi();
  QWidget* buildTestsTab();
  QWidget* buildTheoryTab();
  /// Tests the range the spin boxes show; a range that cannot be tested keeps what is shown
  /// and says why (in a message box when `askedFor`, else in the verdict line).
  void runTests(bool askedFor);
  void showTests(const plimora::WinningRun& run);
  void showEras();
  void showFeature();

  plimora::DrawHistory draws_;
  MessageBoxes& boxes_;
  std::optional<plimora::FairnessReport> report_;
  std::optional<plimora::TheoryReport> theory_;

  QSpinBox* fromSpin_ = nullptr;
  QSpinBox* toSpin_ = nullptr;
  QPushButton* runButton_ = nullptr;
  QLabel* verdictLabel_ = nullptr;
  QTableWidget* testTable_ = nullptr;
  QLabel* biasLabel_ = nullptr;
  QChartView* eraChart_ = nullptr;
  QLabel* eraLabel_ = nullptr;
  QComboBox* featureCombo_ = nullptr;
  QLabel* featureLabel_ = nullptr;
  QChartView* theoryChart_ = nullptr;
  QTableWidget* theoryTable_ = nullptr;
};

}  // namespace plimora::gui
