#include "core/printing/mark_sheet_pdf.h"

#include <cstdio>
#include <vector>

namespace plimora {
namespace {

constexpr double kPointsPerUnit = 72.0 / 254.0;  // 0.1 mm in PDF points
constexpr double kPageHeightPt = kSheetPaperHeight * kPointsPerUnit;

std::string Num(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.3f", value);
  return buffer;
}

// Page coordinates: x from the left edge, y upward from the top edge (so y <= 0 on the page).
double X(double x) { return x * kPointsPerUnit; }
double Y(double y) { return kPageHeightPt + y * kPointsPerUnit; }

std::string PdfString(const std::string& text) {
  std::string out = "(";
  for (const char c : text) {
    if (c == '(' || c == ')' || c == '\\') out += '\\';
    out += c;
  }
  return out + ")";
}

std::string PageContent(const MarkSheetPage& page) {
  std::string s = "0 g\n";
  for (const MarkRect& r : page.rects) {
    s += Num(X(r.left)) + ' ' + Num(Y(r.bottom)) + ' ' + Num(X(r.right - r.left)) + ' ' +
         Num((r.top - r.bottom) * kPointsPerUnit) + " re f\n";
  }
  const double em = kIndexFontHeight * kIndexFontEm * kPointsPerUnit;
  const double ascent = kIndexFontHeight * kIndexFontAscent;
  for (const IndexText& t : page.texts) {
    // The reference point is the text's top-left corner; PDF places the baseline's start, one
    // ascent "below" it in the text's own direction.
    const bool turned = t.escapement == 900;
    const double bx = turned ? t.x + ascent : t.x;
    const double by = turned ? t.y : t.y - ascent;
    const char* matrix = turned ? "0 1 -1 0 " : "1 0 0 1 ";
    s += "BT /F1 " + Num(em) + " Tf " + matrix + Num(X(bx)) + ' ' + Num(Y(by)) + " Tm " +
         PdfString(t.text) + " Tj ET\n";
  }
  return s;
}

}  // namespace

std::string MarkSheetPdf(std::span<const MarkSheetPage> pages) {
  std::string pdf = "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n";
  std::vector<size_t> offsets;
  auto object = [&](const std::string& body) {
    offsets.push_back(pdf.size());
    pdf += std::to_string(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
  };
  // Objects 1-3: catalog, page tree, font; then a page and its content per sheet.
  std::string kids;
  for (size_t i = 0; i < pages.size(); ++i) kids += std::to_string(4 + 2 * i) + " 0 R ";
  object("<< /Type /Catalog /Pages 2 0 R >>");
  object("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " >>");
  object("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
  const std::string mediaBox =
      "[0 0 " + Num(kSheetPaperWidth * kPointsPerUnit) + ' ' + Num(kPageHeightPt) + "]";
  for (size_t i = 0; i < pages.size(); ++i) {
    object("<< /Type /Page /Parent 2 0 R /MediaBox " + mediaBox +
           " /Resources << /Font << /F1 3 0 R >> >> /Contents " + std::to_string(5 + 2 * i) +
           " 0 R >>");
    const std::string content = PageContent(pages[i]);
    object("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
           "endstream");
  }
  const size_t xref = pdf.size();
  pdf += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
  for (const size_t offset : offsets) {
    char line[24];
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
    pdf += line;
  }
  pdf += "trailer\n<< /Size " + std::to_string(offsets.size() + 1) +
         " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

}  // namespace plimora
