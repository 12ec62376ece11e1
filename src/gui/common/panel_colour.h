#pragma once
// The pale yellow every window of the program is painted in.

#include <QColor>
#include <QPalette>
#include <QWidget>

namespace plimora::gui {

inline const QColor kPanelColour(255, 255, 153);

/// Paints `widget`'s background in the panel colour; labels are transparent by default, so it
/// shows behind their texts too.
inline void setPanelBackground(QWidget* widget) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, kPanelColour);
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

}  // namespace plimora::gui
