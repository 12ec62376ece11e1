#pragma once
// The pale yellow every window of the program is painted in, and the dark texts that go with
// it: a fixed light background keeps its texts readable under a dark desktop theme too.

#include <QColor>
#include <QPalette>
#include <QWidget>

namespace plimora::gui {

inline const QColor kPanelColour(255, 255, 153);
/// Texts on the program's own light backgrounds, enabled and disabled.
inline const QColor kPanelText(0, 0, 0);
inline const QColor kPanelDisabledText(100, 100, 100);

/// Makes `role` (a text role) dark in every colour group, for texts drawn on a fixed light
/// background whatever the desktop's theme.
inline void setDarkText(QPalette& palette, QPalette::ColorRole role) {
  palette.setColor(QPalette::Active, role, kPanelText);
  palette.setColor(QPalette::Inactive, role, kPanelText);
  palette.setColor(QPalette::Disabled, role, kPanelDisabledText);
}

/// A warning's text colour readable on `background`: a deep red on light backgrounds, a light
/// one on dark.
inline QColor alertText(const QColor& background) {
  return background.lightnessF() < 0.5 ? QColor(255, 140, 120) : QColor(176, 32, 0);
}

/// Paints `widget`'s background in the panel colour; labels are transparent by default, so it
/// shows behind their texts too, and their texts are made dark to match.
inline void setPanelBackground(QWidget* widget) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, kPanelColour);
  setDarkText(palette, QPalette::WindowText);
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

}  // namespace plimora::gui
