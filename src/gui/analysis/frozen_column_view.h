#pragma once
// A report list whose first column stays put while the others scroll sideways: a second view
// of the same model and selection lies over the first column and scrolls with it up and down.

#include <QTableView>

namespace plimora::gui {

class FrozenColumnView : public QTableView {
 public:
  explicit FrozenColumnView(QWidget* parent = nullptr);

  /// Also gives the model to the frozen column, in the look the list has now.
  void setModel(QAbstractItemModel* model) override;
  /// The view over the first column.
  QTableView* frozenColumn() const { return frozen_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void updateGeometries() override;
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

 private:
  void placeFrozenColumn();

  QTableView* frozen_;
};

}  // namespace plimora::gui
