#pragma once
// Measures printed mark sheets: renders a PDF page with poppler's pdftoppm and finds the dark
// blobs on it, in 0.1 mm from the page's top-left corner with y upward (the geometry's units),
// so a test can hold each mark against the place the geometry gives it.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/printing/mark_sheet.h"

namespace plimora::test {

/// A dark blob's bounding box, 0.1 mm, y up (top > bottom).
struct Blob {
  double left, top, right, bottom;
};

constexpr int kMeasureDpi = 300;

/// The dark blobs of page `page` (1-based) of `pdf`, found at 300 dpi. Empty when the page
/// cannot be rendered.
inline std::vector<Blob> RenderedBlobs(const std::filesystem::path& pdf, int page) {
  const std::filesystem::path base = pdf.parent_path() / (pdf.stem().string() + "_measure");
  const std::string command = "pdftoppm -gray -r " + std::to_string(kMeasureDpi) + " -f " +
                              std::to_string(page) + " -l " + std::to_string(page) +
                              " -singlefile '" + pdf.string() + "' '" + base.string() +
                              "' 2>/dev/null";
  if (std::system(command.c_str()) != 0) return {};
  const std::filesystem::path pgm = base.string() + ".pgm";
  std::ifstream in(pgm, std::ios::binary);
  std::string magic;
  int width = 0, height = 0, maxValue = 0;
  in >> magic >> width >> height >> maxValue;
  in.get();
  if (magic != "P5" || width <= 0 || height <= 0 || maxValue != 255) return {};
  std::vector<unsigned char> gray(static_cast<size_t>(width) * height);
  in.read(reinterpret_cast<char*>(gray.data()), static_cast<std::streamsize>(gray.size()));
  std::filesystem::remove(pgm);

  // Pixels darker than half count as ink; each 4-connected group of ink is a blob.
  std::vector<int> stack;
  std::vector<Blob> blobs;
  const double unitsPerPixel = 254.0 / kMeasureDpi;
  for (int start = 0; start < width * height; ++start) {
    if (gray[start] >= 128) continue;
    int x0 = width, y0 = height, x1 = -1, y1 = -1;
    stack.assign(1, start);
    gray[start] = 255;
    while (!stack.empty()) {
      const int p = stack.back();
      stack.pop_back();
      const int x = p % width, y = p / width;
      x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
      const int next[4] = {x > 0 ? p - 1 : -1, x + 1 < width ? p + 1 : -1, y > 0 ? p - width : -1,
                           y + 1 < height ? p + width : -1};
      for (const int n : next) {
        if (n >= 0 && gray[n] < 128) {
          gray[n] = 255;
          stack.push_back(n);
        }
      }
    }
    blobs.push_back({x0 * unitsPerPixel, -y0 * unitsPerPixel, (x1 + 1) * unitsPerPixel,
                     -(y1 + 1) * unitsPerPixel});
  }
  return blobs;
}

/// The blob lying on `mark` with every edge within `tolerance` (0.1 mm), if any.
inline std::optional<Blob> BlobAt(const std::vector<Blob>& blobs, const MarkRect& mark,
                                  double tolerance = 2.0) {
  for (const Blob& b : blobs) {
    if (std::abs(b.left - mark.left) <= tolerance && std::abs(b.right - mark.right) <= tolerance &&
        std::abs(b.top - mark.top) <= tolerance && std::abs(b.bottom - mark.bottom) <= tolerance) {
      return b;
    }
  }
  return std::nullopt;
}

/// The blobs lying inside the area of the index text, which starts at `text` and runs 4 mm
/// across and `length` along the reading direction (rightward, or downward when turned).
inline size_t BlobsNear(const std::vector<Blob>& blobs, const IndexText& text, double length) {
  const bool turned = text.escapement == 2700;
  const double left = turned ? text.x - kIndexFontHeight : text.x, top = text.y;
  const double right = turned ? text.x : text.x + length;
  const double bottom = turned ? text.y - length : text.y - kIndexFontHeight;
  return static_cast<size_t>(std::count_if(blobs.begin(), blobs.end(), [&](const Blob& b) {
    return b.left >= left - 2 && b.right <= right + 2 && b.top <= top + 2 && b.bottom >= bottom - 2;
  }));
}

}  // namespace plimora::test
