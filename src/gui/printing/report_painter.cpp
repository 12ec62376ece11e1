#include "gui/printing/report_painter.h"

#include <QAbstractTextDocumentLayout>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>

namespace plimora::gui {

bool paintReport(QPainter& painter, QPrinter& printer, const QString& text) {
  QTextDocument document;
  document.setDefaultFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  document.documentLayout()->setPaintDevice(&printer);
  // The layout would scale a document margin from screen pixels; the 2 cm are kept out of the
  // document instead, by a smaller page and a shifted painter, all in printer pixels.
  document.setDocumentMargin(0);
  document.setPlainText(text);
  const double margin = 2 / 2.54 * printer.logicalDpiY();
  const QSizeF body(printer.width() - 2 * margin, printer.height() - 2 * margin);
  document.setPageSize(body);

  QAbstractTextDocumentLayout::PaintContext context;
  // The palette's text colour may be light on some desktops; paper wants black.
  context.palette.setColor(QPalette::Text, Qt::black);
  const QFontMetricsF metrics(document.defaultFont(), &printer);
  for (int index = 0; index < document.pageCount(); ++index) {
    if (index > 0 && !printer.newPage()) return false;
    // The document is one long column; each page shows its own slice of it.
    const QRectF slice(QPointF(0, index * body.height()), body);
    painter.save();
    painter.translate(margin, margin - slice.top());
    painter.setClipRect(slice);
    context.clip = slice;
    document.documentLayout()->draw(&painter, context);
    painter.setClipping(false);
    painter.setFont(document.defaultFont());
    painter.setPen(Qt::black);
    const QString number = QString::number(index + 1);
    painter.drawText(QPointF(body.width() - metrics.horizontalAdvance(number),
                             slice.bottom() + metrics.ascent() + printer.logicalDpiY() * 5 / 72.0),
                     number);
    painter.restore();
  }
  return true;
}

}  // namespace plimora::gui
