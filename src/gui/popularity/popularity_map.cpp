/*
 * Draws the 1,000 numbers as two rows of five maps, scaled to the widget, and answers which number
 * lies under a point. The geometry rests on cell(), which picks a cell size from the current
 * widget size; blockRect() and cellRect() build on it, and painting and hit testing share them so
 * that tooltips match what is seen. Nothing is cached, so a resize needs no extra bookkeeping. The
 * report is borrowed through setReport() and must stay alive while the map uses it; without one
 * the cells are white and the tips empty.
 */
#include "gui/popularity/popularity_map.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "gui/popularity/popularity_texts.h"

namespace plimora::gui {

namespace t = text::popularity;

namespace {

QString T(const char* utf8) { return QString::fromUtf8(utf8); }

constexpr int kBlocksPerRow = 5;
constexpr int kGap = 14;     // between the maps
constexpr int kAxis = 12;    // the digits along each map's edges
constexpr int kLegend = 70;  // the colour bar, its ticks and the axes' note under the maps

QString Number3(int n) { return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')); }

}  // namespace

PopularityMap::PopularityMap(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("popularityMap"));
  setMouseTracking(true);
  setAccessibleName(T(t::kMapName));
  setAccessibleDescription(T(t::kMapDescription));
  // Taken from the font before any size is asked for, since sizeFor() and the rectangles include
  // it.
  titleHeight_ = fontMetrics().height() + 2;
}

void PopularityMap::setReport(const plimora::PopularityReport* report) {
  report_ = report;
  update();
}

// The width comes to 118 + 50 × cell pixels: 1018 for cells of 18 and 668 for cells of 11. The
// formula must agree with blockRect(), or cell() would choose a size at which the maps overrun the
// widget.
QSize PopularityMap::sizeFor(int cell) const {
  const int blockWidth = kAxis + 10 * cell;
  const int blockHeight = titleHeight_ + kAxis + 10 * cell;
  return {kBlocksPerRow * blockWidth + (kBlocksPerRow - 1) * kGap + 2,
          2 * blockHeight + kGap + kLegend};
}

QSize PopularityMap::sizeHint() const { return sizeFor(kLargestCell); }

QSize PopularityMap::minimumSizeHint() const { return sizeFor(kSmallestCell); }

int PopularityMap::cell() const {
  // The largest cells that fit, so that the window fits a small screen and uses a large one.
  int cell = kLargestCell;
  // Both directions must fit. A widget 800 pixels wide gets cells of 13 (768 pixels) if its height
  // allows, because 14 would need 818. The search stops at kSmallestCell even when that does not
  // fit.
  while (cell > kSmallestCell &&
         (sizeFor(cell).width() > width() || sizeFor(cell).height() > height())) {
    --cell;
  }
  return cell;
}

// Five maps to a row: hundreds digit 7 lands in column 2 of row 1, counting from 0. The rectangle
// includes the title and the axis digits.
QRect PopularityMap::blockRect(int hundreds) const {
  const int cellSize = cell();
  const int blockWidth = kAxis + 10 * cellSize;
  const int blockHeight = titleHeight_ + kAxis + 10 * cellSize;
  const int column = hundreds % kBlocksPerRow;
  const int row = hundreds / kBlocksPerRow;
  return {column * (blockWidth + kGap), row * (blockHeight + kGap), blockWidth, blockHeight};
}

// For 472 the block is 4, the row 7 and the column 2. Title and axis are skipped first, so the
// cells start below and to the right of the digits.
QRect PopularityMap::cellRect(int number) const {
  const int cellSize = cell();
  const QRect block = blockRect(number / 100);
  const int tens = number / 10 % 10;
  const int ones = number % 10;
  return {block.left() + kAxis + ones * cellSize,
          block.top() + titleHeight_ + kAxis + tens * cellSize, cellSize, cellSize};
}

// The inverse of cellRect(). Points on titles, axis digits, gaps or the legend give no number.
std::optional<int> PopularityMap::numberAt(const QPoint& point) const {
  const int cellSize = cell();
  for (int hundreds = 0; hundreds < 10; ++hundreds) {
    const QRect block = blockRect(hundreds);
    const QRect cells(block.left() + kAxis, block.top() + titleHeight_ + kAxis, 10 * cellSize,
                      10 * cellSize);
    // Must come before the divisions: inside the cells both offsets run from 0 to 10 × cellSize -
    // 1, so the quotients stay within 0 to 9.
    if (!cells.contains(point)) continue;
    const int ones = (point.x() - cells.left()) / cellSize;
    const int tens = (point.y() - cells.top()) / cellSize;
    return hundreds * 100 + tens * 10 + ones;
  }
  return std::nullopt;
}

// An index of 0.5 gives the full blue (0.25, 0.55, 1.0), 1.0 gives white, and 2.0 gives the
// half-way red (1.0, 0.6, 0.575). The inner max keeps zero and negative input away from the
// logarithm.
QColor PopularityMap::colourOf(double index) {
  // log2 from -1 (half as popular) to +2 (four times) onto blue - white - red.
  const double level = std::clamp(std::log2(std::max(index, 1e-6)), -1.0, 2.0);
  if (level < 0) {
    const double k = -level;
    return QColor::fromRgbF(static_cast<float>(1.0 - 0.75 * k), static_cast<float>(1.0 - 0.45 * k),
                            1.0F);
  }
  // The red side spans two doublings, so the level is halved to bring k into 0 to 1.
  const double k = level / 2.0;
  return QColor::fromRgbF(1.0F, static_cast<float>(1.0 - 0.8 * k),
                          static_cast<float>(1.0 - 0.85 * k));
}

QString PopularityMap::tipFor(int number) const {
  if (!report_ || number < 0 || number > 999) return {};
  const plimora::NumberPopularity& p = report_->numbers[static_cast<size_t>(number)];
  return T(t::kTipFmt)
      .arg(Number3(number))
      .arg(p.index, 0, 'f', 2)
      .arg(p.draws)
      .arg(p.fromModel ? T(t::kFromModel) : QString())
      .arg(p.straightReturn, 0, 'f', 3)
      .arg(p.boxReturn ? T(t::kTipBoxFmt).arg(*p.boxReturn, 0, 'f', 3) : T(t::kTipBoxNotSold));
}

bool PopularityMap::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    if (const std::optional<int> number = numberAt(help->pos())) {
      // Passing the cell's rectangle makes Qt hide the tip once the mouse leaves that cell, so the
      // next cell can show its own.
      QToolTip::showText(help->globalPos(), tipFor(*number), this, cellRect(*number));
    } else {
      QToolTip::hideText();
      event->ignore();
    }
    return true;
  }
  return QWidget::event(event);
}

void PopularityMap::paintEvent(QPaintEvent*) {
  const int cellSize = cell();
  QPainter painter(this);
  QFont small = font();
  // Three quarters of the widget's font, but no less than 6 points. The floor also covers a font
  // set in pixels, for which Qt reports a point size of -1.
  small.setPointSizeF(std::max(6.0, font().pointSizeF() * 0.75));
  for (int hundreds = 0; hundreds < 10; ++hundreds) {
    const QRect block = blockRect(hundreds);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QRect(block.left(), block.top(), block.width(), titleHeight_),
                     Qt::AlignHCenter | Qt::AlignVCenter, T(t::kBlockFmt).arg(hundreds));
    painter.setFont(small);
    for (int d = 0; d < 10; ++d) {
      // Ones across the top, tens down the left.
      painter.drawText(
          QRect(block.left() + kAxis + d * cellSize, block.top() + titleHeight_, cellSize, kAxis),
          Qt::AlignCenter, QString::number(d));
      painter.drawText(
          QRect(block.left(), block.top() + titleHeight_ + kAxis + d * cellSize, kAxis, cellSize),
          Qt::AlignCenter, QString::number(d));
    }
    for (int rest = 0; rest < 100; ++rest) {
      const int number = hundreds * 100 + rest;
      const QRect cell = cellRect(number);
      const QColor fill = report_ ? colourOf(report_->numbers[static_cast<size_t>(number)].index)
                                  : QColor(Qt::white);
      painter.fillRect(cell, fill);
      painter.setPen(QColor(200, 200, 200));
      // A one-pixel outline reaches one pixel beyond the rectangle's width and height, so it is
      // shrunk to stay inside its own cell.
      painter.drawRect(cell.adjusted(0, 0, -1, -1));
    }
  }
  // The colour bar: half as popular … average … four times as popular.
  const int top = blockRect(9).bottom() + 10;
  const int width = std::min(360, this->width() - 20);
  const int left = (this->width() - width) / 2;
  for (int x = 0; x < width; ++x) {
    // Runs evenly from -1 at the left to 2 at the right. exp2 turns the level back into an index,
    // so the bar takes its colours from the same function as the cells. The max avoids a division
    // by zero on a bar one pixel wide.
    const double level = -1.0 + 3.0 * x / std::max(1, width - 1);
    painter.fillRect(QRect(left + x, top, 1, 10), colourOf(std::exp2(level)));
  }
  painter.setFont(small);
  painter.setPen(palette().color(QPalette::WindowText));
  const QFontMetrics metrics(small);
  const QString low = T(t::kLegendLow);
  const QString high = T(t::kLegendHigh);
  painter.drawText(QPoint(left - metrics.horizontalAdvance(low) - 6, top + 9), low);
  painter.drawText(QPoint(left + width + 6, top + 9), high);
  const char* ticks[] = {"×0.5", "×1", "×2", "×4"};
  for (int i = 0; i < 4; ++i) {
    // The four ticks are doublings, hence evenly spaced on the log scale. On a bar of 360 pixels
    // they stand at offsets 0, 119, 239 and 359.
    const int x = left + i * (width - 1) / 3;
    painter.drawText(QRect(x - 30, top + 11, 60, metrics.height() + 2), Qt::AlignHCenter,
                     QString::fromUtf8(ticks[i]));
  }
  painter.drawText(QRect(0, top + 14 + metrics.height(), this->width(), metrics.height() + 2),
                   Qt::AlignHCenter, T(t::kAxesNote));
}

}  // namespace plimora::gui
