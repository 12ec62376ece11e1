#pragma once
// The ledger's lists for the views: the entries (one row each, unclaimed wins highlighted, those
// near their claim deadline in the warning colour) and the totals per month or year.

#include <QAbstractTableModel>
#include <QDate>
#include <optional>
#include <vector>

#include "core/ledger/ledger.h"

namespace plimora::gui {

class LedgerEntriesModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Column { Id, Kind, State, Draws, Bet, Units, Cost, Won, Deadline, Note, ColumnCount };
  /// A claim deadline this many days ahead or fewer shows in the warning colour.
  static constexpr int kWarningDays = 30;

  explicit LedgerEntriesModel(QObject* parent = nullptr);

  /// Replaces the rows; `today` decides which deadlines are near.
  void setEntries(std::vector<plimora::LedgerEntry> entries, QDate today);
  const plimora::LedgerEntry* entryAt(int row) const;

  /// The earliest deadline of the entry's unclaimed wins (none when there is no such win or
  /// its draw's date is not held).
  static std::optional<QDate> nearestDeadline(const plimora::LedgerEntry& entry);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  QVariant display(const plimora::LedgerEntry& entry, int column) const;
  /// Qt::UserRole: what the column sorts by (numbers as numbers); the id in the Id column.
  QVariant sortKey(const plimora::LedgerEntry& entry, int column) const;
  QVariant background(const plimora::LedgerEntry& entry) const;
  QVariant toolTip(const plimora::LedgerEntry& entry) const;

  std::vector<plimora::LedgerEntry> entries_;
  QDate today_;
};

class PeriodTotalsModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Column { Period, Spent, Won, Net, Rate, ColumnCount };
  explicit PeriodTotalsModel(QObject* parent = nullptr);

  void setTotals(std::vector<plimora::PeriodTotals> totals);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  std::vector<plimora::PeriodTotals> totals_;
};

/// "12,345円"; and a return rate as "45.6 %".
QString yenText(int64_t yen);
QString rateText(double rate);

}  // namespace plimora::gui
