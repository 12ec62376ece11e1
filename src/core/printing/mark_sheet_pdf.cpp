#include "core/printing/mark_sheet_pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <memory>
#include <numbers>
#include <stdexcept>

#include "core/common/error.h"

namespace plimora {
namespace {

constexpr double kPointsPerUnit = 72.0 / 254.0;  // 0.1 mm in PDF points

// Cairo's page runs y downward from the top edge; the geometry's y runs upward from it.
double X(double x) { return x * kPointsPerUnit; }
double Y(double y) { return -y * kPointsPerUnit; }

cairo_status_t AppendTo(void* closure, const unsigned char* data, unsigned int length) {
  // Called from cairo's C code, which an exception must not cross: running out of memory is a
  // write error cairo reports like any other.
  try {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  } catch (...) {
    return CAIRO_STATUS_WRITE_ERROR;
  }
  return CAIRO_STATUS_SUCCESS;
}

void DrawPage(cairo_t* cr, const MarkSheetPage& page) {
  cairo_set_source_rgb(cr, 0, 0, 0);
  for (const MarkRect& r : page.rects) {
    cairo_rectangle(cr, X(r.left), Y(r.top), X(r.right - r.left),
                    (r.top - r.bottom) * kPointsPerUnit);
  }
  cairo_fill(cr);
  const double ascent = kIndexFontHeight * kIndexFontAscent * kPointsPerUnit;
  for (const IndexText& t : page.texts) {
    // The reference point is the text's top-left corner; the baseline lies one ascent "below"
    // it in the text's own turned frame. Escapement turns counter-clockwise, cairo clockwise.
    cairo_save(cr);
    cairo_translate(cr, X(t.x), Y(t.y));
    cairo_rotate(cr, -t.escapement * std::numbers::pi / 1800);
    cairo_move_to(cr, 0, ascent);
    cairo_show_text(cr, t.text.c_str());
    cairo_restore(cr);
  }
}

}  // namespace

std::string MarkSheetPdf(std::span<const MarkSheetPage> pages) {
  std::string pdf;
  {
    const std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_pdf_surface_create_for_stream(AppendTo, &pdf, X(kSheetPaperWidth),
                                            kSheetPaperHeight * kPointsPerUnit),
        cairo_surface_destroy);
    const std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()),
                                                                cairo_destroy);
    // Liberation Sans has Arial's metrics, so the index texts take the room they take in print.
    cairo_select_font_face(cr.get(), "Liberation Sans", CAIRO_FONT_SLANT_NORMAL,
                           CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr.get(), kIndexFontHeight * kIndexFontEm * kPointsPerUnit);
    for (const MarkSheetPage& page : pages) {
      DrawPage(cr.get(), page);
      cairo_show_page(cr.get());
    }
    cairo_surface_finish(surface.get());
    // The drawing's own status first; it can fail while the surface is still sound.
    cairo_status_t status = cairo_status(cr.get());
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface.get());
    if (status != CAIRO_STATUS_SUCCESS) {
      throw Failure(ErrorKind::Io, std::string("PDF: ") + cairo_status_to_string(status));
    }
  }
  return pdf;
}

}  // namespace plimora
