#pragma once
// Lays a text report out on printer pages: the report knows no page layout of its own, so it
// is printed as plain text in the fixed-pitch font, 2 cm inside the printable area, each page
// numbered at its foot.

class QPainter;
class QPrinter;
class QString;

namespace plimora::gui {

/// Every page of `text` on a painter begun on `printer`; false when a page could not be
/// started.
[[nodiscard]] bool paintReport(QPainter& painter, QPrinter& printer, const QString& text);

}  // namespace plimora::gui
