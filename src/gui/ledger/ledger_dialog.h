#pragma once
// 「購入記録」: the entries of the ledger (state, draws, bet, units, cost, won, claim deadline;
// unclaimed wins highlighted), the totals by month or year, a chart of the cumulative
// spending and winnings beside what the game returns on average, and the sealed forecasts:
// the selected one's result, chance, seal time and hash, the chain's head and its check. The window
// may stay open beside the workbench; it reads the store again after every change made through it
// and when the main window reports one.

#include <QDate>
#include <QDialog>
#include <vector>

#include "core/ledger/ledger.h"
#include "core/ledger/sealed_rule.h"
#include "gui/ledger/ledger_commands.h"

class QChartView;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableView;
class QSortFilterProxyModel;

namespace plimora::gui {

class FileDialogs;
class LedgerEntriesModel;
class MessageBoxes;
class PeriodTotalsModel;

class LedgerDialog : public QDialog {
  Q_OBJECT
 public:
  LedgerDialog(LedgerPaths paths, MessageBoxes& boxes, FileDialogs& files,
               QWidget* parent = nullptr);

  /// Reads the store again; `today` decides which deadlines are near (tests give their own).
  void reload(QDate today = QDate::currentDate());

  /// Judges the pending entries against the database (the 判定 button).
  void judge();
  /// Marks the selected entry's wins collected / removes it (after asking).
  void claimSelected();
  /// Takes the collected mark off the selected entry's wins (marked by mistake).
  void unclaimSelected();
  /// Recomputes the chain of sealed forecasts (the 検証 button) and says what it found.
  void verifyChain();
  /// Puts the chain's head on the clipboard (the コピー button).
  void copyChainHead();
  void removeSelected();
  void editBudget();
  /// Writes the entries and the shown totals to a CSV file or an .xlsx workbook.
  void exportLedger();

  LedgerEntriesModel& entriesModel() { return *entries_; }
  PeriodTotalsModel& totalsModel() { return *totals_; }
  const plimora::LedgerSummary& summary() const { return summary_; }
  /// Selects the row of entry `id` (tests and the main window's messages).
  void selectEntry(int64_t id);

 signals:
  void ledgerChanged();

 private:
  QWidget* buildTotals();
  void showTotals();
  void showChart(const std::vector<plimora::LedgerEntry>& entries,
                 std::optional<double> meanReturn);
  void showForecasts();
  void showSelectedForecast();
  void updateButtons();
  std::optional<int64_t> selectedId() const;
  plimora::SummaryPeriod period() const;

  LedgerPaths paths_;
  MessageBoxes& boxes_;
  FileDialogs& files_;
  LedgerEntriesModel* entries_ = nullptr;
  QSortFilterProxyModel* sorted_ = nullptr;
  PeriodTotalsModel* totals_ = nullptr;
  QTableView* entriesView_ = nullptr;
  QTableView* totalsView_ = nullptr;
  QRadioButton* byMonth_ = nullptr;
  QRadioButton* byYear_ = nullptr;
  QLabel* totalsLine_ = nullptr;
  QLabel* budgetLine_ = nullptr;
  QLabel* meanLine_ = nullptr;
  QLabel* forecastsLine_ = nullptr;
  QLabel* forecastDetail_ = nullptr;
  QLabel* chainHead_ = nullptr;
  QPushButton* copyHead_ = nullptr;
  QPushButton* verify_ = nullptr;
  QChartView* chart_ = nullptr;
  QPushButton* claim_ = nullptr;
  QPushButton* unclaim_ = nullptr;
  QPushButton* remove_ = nullptr;
  std::vector<plimora::LedgerEntry> loaded_;
  std::vector<plimora::SealedRule> rules_;
  plimora::LedgerSummary summary_;
  int64_t budget_ = 0;
  QDate today_;
};

}  // namespace plimora::gui
