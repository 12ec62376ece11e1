#pragma once
// The two plain-text reports of the workbench: the purchase-pattern list and the results.
// A report is built as the file's text in UTF-8 with CR LF line ends; the file holds it in
// code page 932.

#include <string>
#include <string_view>

#include "core/workbench/document.h"

namespace plimora {

/// An empty line, the title with the draw number, the count and price (200 yen a pattern) and
/// the numbered lines of the active list.
std::string BuildPurchaseReport(const Document& doc);
/// The title, the winning number, the money block from the judgement texts as they stand, and,
/// once judged (hit list not empty), the winning patterns in five sections by prize kind.
std::string BuildResultReport(const Document& doc);

/// The report file's bytes (CP932). Throws EncodingError for a text CP932 cannot hold.
std::string ReportFileBytes(std::string_view report);
/// Writes the report file whole. Throws FileError / EncodingError.
void WriteReportFile(const std::string& path, std::string_view report);

}  // namespace plimora
