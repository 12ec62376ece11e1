/*
 * Keeps the first column in sight by laying a second table view, with its other columns hidden,
 * over the left edge of the main one. Both views use one model and one selection model, so a row
 * selected in either is selected in both, and their vertical scroll bars drive each other. The
 * look of the list is copied in setModel, so it has to be set up before the model is given. Every
 * change of size or geometry ends in placeFrozenColumn, which lines the overlay up again.
 */
#include "gui/analysis/frozen_column_view.h"

#include <QHeaderView>
#include <QScrollBar>

namespace plimora::gui {

FrozenColumnView::FrozenColumnView(QWidget* parent)
    : QTableView(parent), frozen_(new QTableView(this)) {
  frozen_->setFocusPolicy(Qt::NoFocus);
  frozen_->setFrameShape(QFrame::NoFrame);  // inside the list's own frame
  frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  frozen_->verticalHeader()->hide();
  frozen_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Under the frozen column's header and rows, never over the scroll bars.
  viewport()->stackUnder(frozen_);
  // The two connections form a loop that ends by itself: setValue with the value a scroll bar
  // already has emits no valueChanged.
  connect(frozen_->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
          &QAbstractSlider::setValue);
  connect(verticalScrollBar(), &QAbstractSlider::valueChanged, frozen_->verticalScrollBar(),
          &QAbstractSlider::setValue);
  connect(horizontalHeader(), &QHeaderView::sectionResized, this,
          [this](int section, int, int size) {
            // Only the first column has a visible twin; the widths of the others do not matter to
            // the overlay.
            if (section != 0) return;
            frozen_->setColumnWidth(0, size);
            placeFrozenColumn();
          });
}

void FrozenColumnView::setModel(QAbstractItemModel* model) {
  QTableView::setModel(model);
  frozen_->setModel(model);
  // This has to follow both setModel calls, since each of them gives its view a fresh selection
  // model. Without it the two views would select rows separately.
  frozen_->setSelectionModel(selectionModel());
  frozen_->setSelectionBehavior(selectionBehavior());
  frozen_->setSelectionMode(selectionMode());
  frozen_->setEditTriggers(editTriggers());
  frozen_->setShowGrid(showGrid());
  frozen_->setWordWrap(wordWrap());
  frozen_->setFont(font());
  frozen_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Equal row heights keep the rows of both views level; a difference of one pixel would add up
  // down the list.
  frozen_->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
  frozen_->horizontalHeader()->setHighlightSections(horizontalHeader()->highlightSections());
  frozen_->horizontalHeader()->setSectionsClickable(horizontalHeader()->sectionsClickable());
  frozen_->horizontalHeader()->setMinimumSectionSize(horizontalHeader()->minimumSectionSize());
  const int columns = model != nullptr ? model->columnCount() : 0;
  // A null model gives zero columns: the loop does nothing and the overlay is hidden below.
  for (int column = 1; column < columns; ++column) frozen_->setColumnHidden(column, true);
  frozen_->setColumnWidth(0, columnWidth(0));
  frozen_->setVisible(columns > 0);
  placeFrozenColumn();
}

void FrozenColumnView::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  placeFrozenColumn();
}

// The base class may move the viewport here without a resize, for example when the header's height
// changes, so the overlay is placed again.
void FrozenColumnView::updateGeometries() {
  QTableView::updateGeometries();
  placeFrozenColumn();
}

QModelIndex FrozenColumnView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  const QModelIndex current = QTableView::moveCursor(action, modifiers);
  // A cell reached by moving left is not left hidden under the frozen column.
  const int hiddenBy = frozen_->columnWidth(0) - visualRect(current).left();
  if (action == MoveLeft && current.column() > 0 && hiddenBy > 0) {
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() - hiddenBy);
  }
  return current;
}

void FrozenColumnView::scrollTo(const QModelIndex& index, ScrollHint hint) {
  // A row chosen by its first column keeps the sideways position: that column is always shown.
  const int sideways = horizontalScrollBar()->value();
  QTableView::scrollTo(index, hint);
  if (index.column() == 0) horizontalScrollBar()->setValue(sideways);
}

void FrozenColumnView::placeFrozenColumn() {
  // The header heights must match, or the first row of the overlay would start at a different
  // height from the list's.
  frozen_->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
  const QRect rows = viewport()->geometry();
  const int top = horizontalHeader()->geometry().top();
  // QRect::bottom() is the last pixel inside, hence the + 1. With the header at top 1 and the
  // viewport covering 25 to 324, the height is 324 + 1 - 1 = 324: 24 for the header and 300 for
  // the rows.
  frozen_->setGeometry(rows.left(), top, columnWidth(0), rows.bottom() + 1 - top);
}

}  // namespace plimora::gui
