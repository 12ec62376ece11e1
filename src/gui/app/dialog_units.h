#pragma once
// Fixed arrangements (the workbench form, the database dialog) are written in dialog units:
// a quarter of the average character width across, an eighth of the character height down, for
// a 9-point font. These factors turn them into pixels for the application font.

#include <QRect>
#include <QtGlobal>

namespace plimora::gui {

inline constexpr double kPixelsPerUnitX = 1.75;
inline constexpr double kPixelsPerUnitY = 1.5;

inline QRect dlu(int x, int y, int w, int h) {
  return QRect(qRound(x * kPixelsPerUnitX), qRound(y * kPixelsPerUnitY),
               qRound(w * kPixelsPerUnitX), qRound(h * kPixelsPerUnitY));
}

}  // namespace plimora::gui
