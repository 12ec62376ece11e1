#include "gui/common/visible_focus.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <algorithm>

namespace plimora::gui {
namespace {

constexpr int kRing = 2;

void drawRing(QPainter* painter, const QRect& rect, const QPalette& palette) {
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, false);
  painter->setPen(QPen(palette.color(QPalette::Active, QPalette::Highlight), kRing));
  painter->setBrush(Qt::NoBrush);
  painter->drawRect(QRectF(rect).adjusted(kRing / 2.0, kRing / 2.0, -kRing / 2.0, -kRing / 2.0));
  painter->restore();
}

class VisibleFocusStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    // The style's own rule stands: the focus of a keyboard's user only, as a clear ring.
    if (element == PE_FrameFocusRect && option->state & State_KeyboardFocusChange) {
      drawRing(painter, option->rect, option->palette);
      return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
  }

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    QProxyStyle::drawControl(element, option, painter, widget);
    // A push button's focus, inside it: some styles mark it only with the outline they give the
    // default button too.
    if (element == CE_PushButton && option->state & State_HasFocus &&
        option->state & State_KeyboardFocusChange) {
      drawRing(painter, subElementRect(SE_PushButtonFocusRect, option, widget), option->palette);
    }
    // A list, table or text box is rung on its frame, which its contents leave uncovered; it is
    // the window's main content, so the ring shows for a mouse's click too.
    if (element == CE_ShapedFrame && option->state & State_HasFocus &&
        qobject_cast<const QAbstractScrollArea*>(widget) != nullptr) {
      drawRing(painter, option->rect, option->palette);
    }
  }

  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override {
    const int value = QProxyStyle::pixelMetric(metric, option, widget);
    // Frames at least as wide as the ring, so that the contents do not hide it.
    if (metric == PM_DefaultFrameWidth && qobject_cast<const QAbstractScrollArea*>(widget)) {
      return std::max(value, kRing);
    }
    return value;
  }
};

}  // namespace

void useVisibleFocus() {
  QStyle* present = QApplication::style();
  QStyle* base = QStyleFactory::create(present->name());
  QApplication::setStyle(new VisibleFocusStyle(base));
}

}  // namespace plimora::gui
