/*
 * Draws a shaded ball with a red slice whose direction depends on the frame number. setFrame()
 * stores the number and requests a repaint; paintEvent() derives the picture from it, so no images
 * are kept.
 */
#include "gui/workbench/status_animation.h"

#include <QPainter>
#include <QPainterPath>

namespace plimora::gui {

StatusAnimation::StatusAnimation(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TranslucentBackground);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize StatusAnimation::sizeHint() const {
  const int side = fontMetrics().height() + 4;
  return {side, side};
}

void StatusAnimation::setFrame(int frame) {
  // The second modulo handles negative input, as C++ keeps the sign: -1 % 3 is -1, plus 3 gives 2.
  frame_ = ((frame % kFrames) + kFrames) % kFrames;
  update();
}

void StatusAnimation::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal side = std::min(width(), height()) - 2;
  const QRectF ball((width() - side) / 2.0, (height() - side) / 2.0, side, side);

  QRadialGradient shade(ball.center() - QPointF(side / 5, side / 5), side * 0.7);
  shade.setColorAt(0, QColor(255, 255, 255));
  shade.setColorAt(1, QColor(60, 120, 220));
  painter.setPen(QPen(QColor(30, 60, 120), 1));
  painter.setBrush(shade);
  painter.drawEllipse(ball);

  // The stripe: a pie slice whose angle marks the frame (0°, 120°, 240°).
  QPainterPath slice;
  slice.moveTo(ball.center());
  // Qt counts angles anticlockwise from three o'clock. Frame 0 starts at 60° and spans 60°,
  // centred on the top; frame 1 starts at -60°, a third of a turn clockwise.
  slice.arcTo(ball, 90 - 120.0 * frame_ - 30, 60);
  slice.closeSubpath();
  painter.setBrush(QColor(230, 40, 40));
  painter.drawPath(slice);
}

}  // namespace plimora::gui
