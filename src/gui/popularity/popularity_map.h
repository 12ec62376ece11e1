#pragma once
// The 1,000 numbers as ten 10 × 10 maps (one per hundreds digit; tens down, ones across),
// coloured by popularity: blue for numbers few buy (a win pays more), red for those many buy.
// Each cell tells its figures in a tooltip.

#include <QWidget>
#include <optional>

#include "core/popularity/popularity.h"

namespace plimora::gui {

class PopularityMap : public QWidget {
  Q_OBJECT
 public:
  explicit PopularityMap(QWidget* parent = nullptr);

  void setReport(const plimora::PopularityReport* report);
  /// The number under a point of the widget, if any.
  std::optional<int> numberAt(const QPoint& point) const;
  /// The tooltip of a number.
  QString tipFor(int number) const;
  /// The colour of an index (log scale, 1.0 white).
  static QColor colourOf(double index);

  /// At the cells' largest size; the map shrinks its cells down to minimumSizeHint() to fit.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;

 private:
  QRect cellRect(int number) const;
  QRect blockRect(int hundreds) const;
  /// The cells' size in pixels: the largest that lets the map fit its widget.
  int cell() const;
  /// The whole map's size with cells of `cell` pixels.
  QSize sizeFor(int cell) const;

  const plimora::PopularityReport* report_ = nullptr;
  static constexpr int kLargestCell = 18;
  static constexpr int kSmallestCell = 11;
  int titleHeight_ = 0;
};

}  // namespace plimora::gui
