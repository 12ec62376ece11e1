/*
 * Draws the application icon and the toolbar icons in code, so no image files are needed. The
 * application icon is described once on a 64-unit grid and painted anew at each size. The toolbar
 * icons are drawn directly in the pixels of one 16 by 15 pixmap, with toolbarIcon() picking the
 * helper for the requested icon. The helpers set the pen, brush and font they need on the shared
 * painter and do not restore them.
 */
#include "gui/shell/icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygon>
#include <array>

namespace plimora::gui {

namespace {

// Seven segments a-g of one digit on a 10 × 21 box, in the icon's 64-unit grid.
struct Segment {
  int x, y, w, h;
};
// The position in this array is the bit number in kTileDigits, so the two must keep the same
// order. Neighbouring segments overlap at the corners and the middle, which leaves no gaps in a
// digit.
constexpr std::array<Segment, 7> kSegments = {{
    {0, 0, 10, 3},   // a: top
    {7, 0, 3, 12},   // b: upper right
    {7, 9, 3, 12},   // c: lower right
    {0, 18, 10, 3},  // d: bottom
    {0, 9, 3, 12},   // e: lower left
    {0, 0, 3, 12},   // f: upper left
    {0, 9, 10, 3},   // g: middle
}};
// Lit segments (bit 0 = a) of the digits 1, 2, 3 shown on the three tiles.
constexpr std::array<unsigned, 3> kTileDigits = {0b0000110, 0b1011011, 0b1001111};

const QColor kOrange(255, 204, 102);
const QColor kOrangeEdge(204, 136, 0);
const QColor kPaleYellow(255, 255, 153);
const QColor kPaleGreen(204, 255, 153);
const QColor kDigitRed(176, 32, 32);

QPixmap paintAppIcon(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // From here on coordinates are grid units, whatever the pixmap's size; at 16 pixels one unit is
  // a quarter of a pixel.
  p.scale(size / 64.0, size / 64.0);
  p.setPen(QPen(kOrangeEdge, 2));
  p.setBrush(kOrange);
  p.drawRoundedRect(QRectF(2, 2, 60, 60), 10, 10);
  p.setPen(Qt::NoPen);
  p.setBrush(kPaleGreen);
  p.drawRect(QRectF(8, 8, 48, 5));
  for (int tile = 0; tile < 3; ++tile) {
    // The tiles start at 4, 23 and 42 and are 18 wide, which leaves one unit between them and ends
    // the last one at 60, inside the frame.
    const int x = 4 + 19 * tile;
    const int y = 19;
    p.setPen(QPen(kOrangeEdge, 1));
    p.setBrush(kPaleYellow);
    p.drawRoundedRect(QRectF(x, y, 18, 29), 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(kDigitRed);
    for (int s = 0; s < 7; ++s) {
      // For the first tile, 0b0000110 has bits 1 and 2 set, so only b and c are drawn, forming a
      // 1. The offset of 4 centres the 10 by 21 digit in the 18 by 29 tile.
      if ((kTileDigits[tile] >> s) & 1u) {
        const Segment& seg = kSegments[s];
        p.drawRect(QRectF(x + 4 + seg.x, y + 4 + seg.y, seg.w, seg.h));
      }
    }
  }
  return pixmap;
}

void drawPage(QPainter& p) {
  p.setPen(Qt::black);
  p.setBrush(Qt::white);
  p.drawPolygon(
      QPolygon({QPoint(3, 1), QPoint(10, 1), QPoint(13, 4), QPoint(13, 13), QPoint(3, 13)}));
  p.drawPolyline(QPolygon({QPoint(10, 1), QPoint(10, 4), QPoint(13, 4)}));
}

void drawFolder(QPainter& p) {
  p.setPen(Qt::black);
  p.setBrush(QColor(255, 255, 0));
  p.drawPolygon(QPolygon(
      {QPoint(1, 3), QPoint(5, 3), QPoint(6, 4), QPoint(12, 4), QPoint(12, 13), QPoint(1, 13)}));
  p.setBrush(QColor(204, 153, 0));
  p.drawPolygon(QPolygon({QPoint(1, 13), QPoint(4, 7), QPoint(15, 7), QPoint(12, 13)}));
}

void drawDisk(QPainter& p) {
  p.setPen(Qt::black);
  p.setBrush(QColor(0, 64, 160));
  p.drawRect(1, 1, 13, 12);
  p.setBrush(Qt::white);
  p.drawRect(3, 1, 9, 5);
  p.setBrush(QColor(192, 192, 192));
  p.drawRect(4, 9, 7, 4);
  p.fillRect(5, 10, 2, 3, Qt::black);
}

void drawCylinder(QPainter& p) {
  // With antialiasing on, a one-pixel line is sharp only when centred on half a pixel, hence
  // coordinates such as 2.5.
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QColor(0, 64, 64));
  p.setBrush(QColor(0, 160, 160));
  p.drawRect(QRectF(2.5, 3.5, 11, 9));
  p.drawEllipse(QRectF(2.5, 10, 11, 4));
  // This borderless rectangle paints over the upper half of the bottom ellipse's outline, so that
  // only its front edge remains visible.
  p.setPen(Qt::NoPen);
  p.drawRect(QRectF(3, 4, 10, 8));
  p.setPen(QColor(0, 64, 64));
  p.setBrush(QColor(128, 224, 224));
  p.drawEllipse(QRectF(2.5, 1.5, 11, 4));
  // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock; starting
  // at 180 and spanning 180 draws the lower half.
  p.drawArc(QRectF(2.5, 6, 11, 4), 180 * 16, 180 * 16);
}

void drawBars(QPainter& p) {
  p.setPen(Qt::black);
  p.drawLine(1, 1, 1, 13);
  p.drawLine(1, 13, 14, 13);
  const std::array<std::pair<int, QColor>, 4> bars = {{{5, QColor(220, 0, 0)},
                                                       {9, QColor(0, 160, 0)},
                                                       {3, QColor(0, 0, 220)},
                                                       {7, QColor(220, 160, 0)}}};
  for (int i = 0; i < 4; ++i) {
    // Bars stand on the axis at y 13: a height of 5 fills rows 8 to 12. They start at x 3, 6, 9
    // and 12, each two pixels wide with a one-pixel gap.
    p.fillRect(3 + 3 * i, 13 - bars[i].first, 2, bars[i].first, bars[i].second);
  }
}

// A digit tile with a question mark: guessing digits.
void drawQuestionTile(QPainter& p, int x, int w, const QColor& mark) {
  p.setPen(QColor(204, 136, 0));
  p.setBrush(kPaleYellow);
  p.drawRect(x, 1, w, 12);
  QFont font = p.font();
  font.setPixelSize(11);
  font.setBold(true);
  p.setFont(font);
  p.setPen(mark);
  // A rectangle drawn with a one-pixel pen covers one column and one row more than its size, so
  // the text is centred in w + 1 by 13.
  p.drawText(QRect(x, 1, w + 1, 13), Qt::AlignCenter, QStringLiteral("?"));
}

void drawPatternTiles(QPainter& p) {
  // The two tiles cover columns 0 to 4 and 5 to 9, leaving the columns from 10 on for the question
  // tile that toolbarIcon() adds.
  for (int i = 0; i < 2; ++i) {
    p.setPen(QColor(204, 136, 0));
    p.setBrush(kPaleYellow);
    p.drawRect(5 * i, 4, 4, 7);
    p.fillRect(5 * i + 2, 6, 1, 4, kDigitRed);
  }
}

void drawFunnel(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QColor(0, 0, 96));
  p.setBrush(QColor(96, 128, 255));
  p.drawPolygon(QPolygonF({QPointF(1.5, 1.5), QPointF(14.5, 1.5), QPointF(9.5, 7.5),
                           QPointF(9.5, 13.5), QPointF(6.5, 11.5), QPointF(6.5, 7.5)}));
}

void drawDownArrow(QPainter& p) {
  p.setPen(Qt::black);
  p.setBrush(QColor(0, 176, 0));
  p.drawPolygon(QPolygon({QPoint(6, 1), QPoint(9, 1), QPoint(9, 6), QPoint(12, 6), QPoint(7, 11),
                          QPoint(7, 11), QPoint(3, 6), QPoint(6, 6)}));
  p.drawLine(1, 10, 1, 13);
  p.drawLine(1, 13, 14, 13);
  p.drawLine(14, 13, 14, 10);
}

void drawPrinter(QPainter& p) {
  p.setPen(Qt::black);
  p.setBrush(Qt::white);
  p.drawRect(4, 1, 7, 5);
  p.setBrush(QColor(192, 192, 192));
  p.drawRect(1, 6, 13, 5);
  p.setBrush(Qt::white);
  p.drawRect(3, 9, 9, 4);
  // Mark-sheet boxes on the paper coming out.
  p.fillRect(5, 11, 1, 1, Qt::black);
  p.fillRect(7, 11, 1, 1, Qt::black);
  p.fillRect(9, 11, 1, 1, Qt::black);
  p.fillRect(12, 7, 1, 1, QColor(0, 176, 0));
}

void drawAbout(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QColor(0, 0, 128));
  p.setBrush(QColor(0, 64, 200));
  p.drawEllipse(QRectF(1.5, 0.5, 13, 13));
  QFont font = p.font();
  font.setPixelSize(11);
  font.setBold(true);
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(QRect(1, 0, 14, 14), Qt::AlignCenter, QStringLiteral("?"));
}

}  // namespace

QIcon appIcon() {
  QIcon icon;
  // Each size is painted separately, so Qt can pick a close match instead of scaling one picture.
  for (int size : {16, 24, 32, 48, 64, 128, 256}) icon.addPixmap(paintAppIcon(size));
  return icon;
}

QIcon toolbarIcon(ToolIcon which) {
  QPixmap pixmap(16, 15);
  // A new pixmap has undefined contents, so it is cleared first. An icon value without a case
  // below would come out fully transparent.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  switch (which) {
    case ToolIcon::New:
      drawPage(p);
      break;
    case ToolIcon::Open:
      drawFolder(p);
      break;
    case ToolIcon::Save:
      drawDisk(p);
      break;
    case ToolIcon::DatabaseManage:
      drawCylinder(p);
      break;
    case ToolIcon::Analysis:
      drawBars(p);
      break;
    case ToolIcon::DigitPrediction:
      drawQuestionTile(p, 3, 9, kDigitRed);
      break;
    case ToolIcon::PatternPrediction:
      drawPatternTiles(p);
      drawQuestionTile(p, 10, 5, kDigitRed);
      break;
    case ToolIcon::PredictionExtraction:
      drawFunnel(p);
      break;
    case ToolIcon::Download:
      drawDownArrow(p);
      break;
    case ToolIcon::MarkSheetPrint:
      drawPrinter(p);
      break;
    case ToolIcon::About:
      drawAbout(p);
      break;
  }
  // Painting has to be finished before the pixmap is copied into the icon.
  p.end();
  return QIcon(pixmap);
}

}  // namespace plimora::gui
