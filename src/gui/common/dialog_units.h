#pragma once
// Fixed arrangements (the workbench form, the database dialog) are written in dialog units:
// a quarter of the average character width across, an eighth of the character height down, for
// a 9-point font. These factors turn them into pixels for the application font.

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QRect>
#include <QtGlobal>

namespace plimora::gui {

inline constexpr double kPixelsPerUnitX = 1.75;
inline constexpr double kPixelsPerUnitY = 1.5;

inline QRect dlu(int x, int y, int w, int h) {
  return QRect(qRound(x * kPixelsPerUnitX), qRound(y * kPixelsPerUnitY),
               qRound(w * kPixelsPerUnitX), qRound(h * kPixelsPerUnitY));
}

// The font these units are measured for, when it is installed.
inline void useApplicationFont() {
  const QString family = QStringLiteral("Noto Sans CJK JP");
  if (QFontDatabase::families().contains(family)) {
    QFont font(family);
    font.setPointSize(9);
    QApplication::setFont(font);
  }
}

}  // namespace plimora::gui
