#pragma once
// Read-only table models of the analysis windows: the result lists (cell texts held by the
// dialog), the draws, and the frequency grids. Cells are produced on demand, so 100,000 draws
// open at once.

#include <QAbstractTableModel>
#include <QStringList>
#include <memory>
#include <vector>

#include "core/analysis/analysis_export.h"
#include "core/analysis/draw_history.h"
#include "core/analysis/frequency_table.h"

class QTableView;
class QWidget;

namespace plimora::gui {

/// A report list: full-row selection, grid lines, no row header, uniform row heights (so the
/// view places any row of a long list without measuring the rows before it). `view` is set up
/// when given, else a new QTableView.
QTableView* MakeReportView(QWidget* parent, const char* objectName, QTableView* view = nullptr);

/// One result list: the rows of cell texts, right-aligned.
class ListRowsModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  ListRowsModel(QStringList headers, QObject* parent = nullptr);
  void setRows(const ListRows* rows);  // not owned; null for none
  /// A column header's tip (what its figures are shares of); empty for none.
  void setHeaderTips(QStringList tips) { tips_ = std::move(tips); }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  QStringList headers_;
  QStringList tips_;
  const ListRows* rows_ = nullptr;
};

/// The draws: draw number and winning number as stored.
class DrawsModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  using QAbstractTableModel::QAbstractTableModel;
  /// Shares `draws` (a cheap copy) for as long as the model shows them.
  void setDraws(DrawHistory draws);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  DrawHistory draws_;
};

/// One grid of the frequency table: the draw number, then one column per digit (or ending)
/// with "●" in the drawn one. The four grids share the rows.
class FrequencyGridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum class Grid { Hundreds, Tens, Ones, Mini };
  FrequencyGridModel(Grid grid, std::shared_ptr<const std::vector<FrequencyRow>> rows,
                     QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  /// The column carrying the mark in `row`, or -1.
  int markedColumn(int row) const;

 private:
  Grid grid_;
  std::shared_ptr<const std::vector<FrequencyRow>> rows_;
};

}  // namespace plimora::gui
