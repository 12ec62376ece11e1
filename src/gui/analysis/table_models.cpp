/*
 * Supplies the table views with cell texts on request and gives those views their common look. The
 * models differ in who holds the data: ListRowsModel points at rows owned elsewhere, DrawsModel
 * keeps a DrawHistory, and FrequencyGridModel shares one row list with its sibling grids. New
 * contents for the first two go in between beginResetModel and endResetModel, so attached views
 * drop their old indexes. A frequency grid has no setter and is replaced as a whole.
 */
#include "gui/analysis/table_models.h"

#include <QHeaderView>
#include <QTableView>

#include "core/analysis/messages.h"
#include "gui/analysis/analysis_texts.h"

namespace plimora::gui {

namespace t = text::analysis;

QTableView* MakeReportView(QWidget* parent, const char* objectName, QTableView* view) {
  if (view == nullptr) view = new QTableView(parent);
  view->setObjectName(QString::fromLatin1(objectName));
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setShowGrid(true);
  view->setWordWrap(false);
  view->verticalHeader()->hide();
  view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // The row height follows from the font the view has now, plus 4 pixels; a font set later does
  // not change it.
  view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 4);
  view->horizontalHeader()->setHighlightSections(false);
  return view;
}

ListRowsModel::ListRowsModel(QStringList headers, QObject* parent)
    : QAbstractTableModel(parent), headers_(std::move(headers)) {}

// Only the pointer is kept, so the rows must outlive the model or be replaced by null first. If
// the owner changes the rows in place, it has to call this again, or the views keep the old row
// count.
void ListRowsModel::setRows(const ListRows* rows) {
  beginResetModel();
  rows_ = rows;
  endResetModel();
}

int ListRowsModel::rowCount(const QModelIndex& parent) const {
  // A valid parent means a cell, and cells of a table have no children; the other counts in these
  // models follow the same rule.
  return parent.isValid() || rows_ == nullptr ? 0 : static_cast<int>(rows_->size());
}

int ListRowsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(headers_.size());
}

QVariant ListRowsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || rows_ == nullptr) return {};
  if (role == Qt::TextAlignmentRole) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
  if (role != Qt::DisplayRole) return {};
  const auto& row = (*rows_)[static_cast<size_t>(index.row())];
  const auto column = static_cast<size_t>(index.column());
  // A row may hold fewer texts than there are headers; the cells beyond its end show as empty.
  return column < row.size() ? QString::fromStdString(row[column]) : QString();
}

QVariant ListRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= headers_.size()) return {};
  if (role == Qt::TextAlignmentRole) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
  // The tip list may be shorter than the header list. A column past its end, or with an empty tip,
  // falls through and returns no value, so no tip appears.
  if (role == Qt::ToolTipRole && section < tips_.size() && !tips_[section].isEmpty()) {
    return tips_[section];
  }
  if (role != Qt::DisplayRole) return {};
  return headers_[section];
}

void DrawsModel::setDraws(DrawHistory draws) {
  beginResetModel();
  draws_ = std::move(draws);
  endResetModel();
}

int DrawsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(draws_.size());
}

int DrawsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant DrawsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::TextAlignmentRole) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
  if (role != Qt::DisplayRole) return {};
  // Column 0 is the draw number; the only other column is the winning number.
  const auto column = index.column() == 0 ? draws_.drawNumbers() : draws_.winningNumbers();
  return QString::fromStdString(column[static_cast<size_t>(index.row())]);
}

QVariant DrawsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return {};
  if (role == Qt::TextAlignmentRole) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
  if (role != Qt::DisplayRole) return {};
  return QString::fromUtf8(section == 0 ? text::kDrawNumber : text::kWinningNumber);
}

FrequencyGridModel::FrequencyGridModel(Grid grid,
                                       std::shared_ptr<const std::vector<FrequencyRow>> rows,
                                       QObject* parent)
    : QAbstractTableModel(parent), grid_(grid), rows_(std::move(rows)) {}

int FrequencyGridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_->size());
}

int FrequencyGridModel::columnCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  // One column for the draw number, then 100 endings (00 to 99) or 10 digits.
  return grid_ == Grid::Mini ? 101 : 11;
}

// Picks the field of the row that belongs to this grid. The + 1 steps over the draw number: digit
// 7 is marked in column 8. A negative field means nothing to mark and gives -1, which equals no
// column of a valid index, so data leaves the whole row without a mark.
int FrequencyGridModel::markedColumn(int row) const {
  const FrequencyRow& r = (*rows_)[static_cast<size_t>(row)];
  const int mark = grid_ == Grid::Hundreds ? r.hundreds
                   : grid_ == Grid::Tens   ? r.tens
                   : grid_ == Grid::Ones   ? r.ones
                                           : r.ending;
  return mark < 0 ? -1 : mark + 1;
}

QVariant FrequencyGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::TextAlignmentRole) return QVariant(Qt::AlignCenter);
  if (role != Qt::DisplayRole) return {};
  if (index.column() == 0) {
    return QString::fromStdString((*rows_)[static_cast<size_t>(index.row())].drawNumber);
  }
  // Built once and shared by all the grids, as a view asks for this text again with each repaint.
  static const QString mark = QString::fromUtf8(msg::analysis::kMark);
  return markedColumn(index.row()) == index.column() ? mark : QString();
}

QVariant FrequencyGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return {};
  if (role == Qt::TextAlignmentRole) return QVariant(Qt::AlignCenter);
  if (role != Qt::DisplayRole) return {};
  if (section == 0) return QString::fromUtf8(text::kDrawNumber);
  // Endings are padded to two digits, so section 8 reads "07"; the digit grids show the plain
  // number, "7" for the same section.
  if (grid_ == Grid::Mini) return QStringLiteral("%1").arg(section - 1, 2, 10, QLatin1Char('0'));
  return QString::number(section - 1);
}

}  // namespace plimora::gui
