// The printing commands: the mark-sheet print as JSON or PDF, and the two text reports.

#include <charconv>
#include <string>

#include "cli/cli_errors.h"
#include "cli/commands.h"
#include "cli/output.h"
#include "core/common/file_io.h"
#include "core/printing/mark_sheet.h"
#include "core/printing/mark_sheet_pdf.h"
#include "core/printing/text_reports.h"
#include "core/workbench/document.h"
#include "core/workbench/messages.h"

namespace plimora::cli {
namespace {

// ---- marks ----

constexpr OptionDef kMarksOptions[] = {{"--pages", true}, {"--json", false}, {"--pdf", true}};

struct PageRange {
  int first = 0;
  int last = 0;
};

/// "FROM-TO" within 1 to `count`, as the print dialog's page range allows it.
PageRange ParsePageRange(const std::string& text, int count) {
  const size_t dash = text.find('-');
  PageRange range;
  const auto parse = [&](std::string_view part, int& value) {
    const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    return ec == std::errc() && end == part.data() + part.size() && !part.empty();
  };
  const std::string_view all(text);
  if (dash == std::string::npos || !parse(all.substr(0, dash), range.first) ||
      !parse(all.substr(dash + 1), range.last)) {
    throw UsageError("--pages: FROM-TO expected, got '" + text + "'");
  }
  if (range.first < 1 || range.last > count || range.first > range.last) {
    throw UsageError("--pages: the range must lie within 1-" + std::to_string(count));
  }
  return range;
}

Json MarksJson(const std::vector<MarkSheetPage>& pages) {
  Json list = Json::array();
  for (const MarkSheetPage& page : pages) {
    Json rects = Json::array();
    for (const MarkRect& r : page.rects) rects.push_back({r.left, r.top, r.right, r.bottom});
    Json texts = Json::array();
    for (const IndexText& t : page.texts) {
      texts.push_back({{"text", t.text}, {"x", t.x}, {"y", t.y}, {"escapement", t.escapement}});
    }
    list.push_back({{"page", page.page}, {"rects", rects}, {"texts", texts}});
  }
  return Json{{"pages", list}};
}

void Marks(const ParsedArgs& args, const Context&) {
  args.ExpectPositionals(1, "FILE.plm");
  if (args.Has("--json") == args.Has("--pdf")) throw UsageError("give one of --json and --pdf");
  Document doc;
  doc.LoadFile(args.positionals[0]);
  const MarkSheetJob job = MarkSheetJob::Of(doc);
  const int count = MarkSheetPageCount(job.PatternCount());
  // The application offers the command only while the active list holds patterns.
  if (count == 0) throw Refusal(msg::kCreatePatterns);
  const PageRange range =
      args.Has("--pages") ? ParsePageRange(*args.Get("--pages"), count) : PageRange{1, count};
  const std::vector<MarkSheetPage> pages = LayoutMarkSheets(job, range.first, range.last);
  if (const auto pdf = args.Get("--pdf")) {
    WriteFileAtomic(*pdf, MarkSheetPdf(pages));
  } else {
    PrintJson(MarksJson(pages));
  }
}

// ---- report ----

constexpr OptionDef kReportOptions[] = {{"-o", true}};

void Report(const ParsedArgs& args, const Context&) {
  args.ExpectPositionals(2, "purchase|result FILE.plm");
  const std::string& kind = args.positionals[0];
  if (kind != "purchase" && kind != "result") {
    throw UsageError("unknown report '" + kind + "' (purchase or result)");
  }
  Document doc;
  doc.LoadFile(args.positionals[1]);
  const std::string report = kind == "purchase" ? BuildPurchaseReport(doc) : BuildResultReport(doc);
  if (const auto out = args.Get("-o")) {
    WriteReportFile(*out, report);
  } else {
    PrintText(report);
  }
}

constexpr Command kCommands[] = {
    {"marks", "lay out the mark sheets as JSON or draw them to a PDF",
     "usage: plimora-cli marks FILE.plm [--pages FROM-TO] (--json | --pdf OUT.pdf)\n"
     "\n"
     "The mark-sheet print of the document's active list, five patterns a sheet, placed by the\n"
     "document's print settings. --json lists per page the filled rectangles [left,top,right,\n"
     "bottom] and the index texts in drawing order, in 0.1 mm with y upward from the top-left\n"
     "corner of the page; --pdf draws the same pages, one A4 page per sheet.\n",
     kMarksOptions, Marks},
    {"report", "write the purchase-pattern list or the result report",
     "usage: plimora-cli report purchase|result FILE.plm [-o OUT.txt]\n"
     "\n"
     "Writes the report to OUT.txt as the application saves it (CP932, CR LF), or prints it as\n"
     "UTF-8 without -o.\n",
     kReportOptions, Report},
};

}  // namespace

std::span<const Command> PrintingCommands() { return kCommands; }

}  // namespace plimora::cli
