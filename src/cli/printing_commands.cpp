// The printing commands: the mark-sheet print as JSON or PDF, and the two text reports.

#include <charconv>
#include <string>

#include "cli/cli_errors.h"
#include "cli/commands.h"
#include "cli/output.h"
#include "core/common/file_io.h"
#include "core/printing/mark_sheet.h"
#include "core/printing/mark_sheet_pdf.h"
#include "core/printing/messages.h"
#include "core/printing/print_settings_check.h"
#include "core/printing/text_reports.h"
#include "core/workbench/document.h"
#include "core/workbench/messages.h"

namespace plimora::cli {
namespace {

// ---- marks ----

constexpr OptionDef kMarksOptions[] = {{"--pages", true}, {"--json", false}, {"--pdf", true}};

// Both ends count from 1 and are inclusive, so one page has first equal to last. The zeros are
// placeholders outside the valid range; ParsePageRange returns a PageRange only after both ends
// were parsed and checked.
struct PageRange {
  int first = 0;
  int last = 0;
};

/// "FROM-TO" within 1 to `count`, as the print dialog's page range allows it.
PageRange ParsePageRange(const std::string& text, int count) {
  // The first dash separates the ends. "2-5" gives "2" and "5"; "-3-5" gives an empty first part
  // and is refused as malformed, while "2--5" parses its end as -5 and fails the range check
  // below.
  const size_t dash = text.find('-');
  PageRange range;
  const auto parse = [&](std::string_view part, int& value) {
    const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    // from_chars stops quietly at the first character it cannot use, so a part counts only when
    // the whole of it was consumed. "3x" and " 3" both fail here, and so does a number too large
    // for int, through ec.
    return ec == std::errc() && end == part.data() + part.size() && !part.empty();
  };
  const std::string_view all(text);
  // The test for a missing dash has to come first: npos + 1 wraps to 0, so a plain "4" would
  // otherwise parse as both ends. A single page is therefore typed as "4-4".
  if (dash == std::string::npos || !parse(all.substr(0, dash), range.first) ||
      !parse(all.substr(dash + 1), range.last)) {
    throw UsageError("--pages: FROM-TO expected, got '" + text + "'");
  }
  // With a count of 3, "2-3" passes, while "0-2", "2-4" and "3-2" all get the same message. The
  // caller has already refused a count of 0, so the range named in the message is never empty.
  if (range.first < 1 || range.last > count || range.first > range.last) {
    throw UsageError("--pages: the range must lie within 1-" + std::to_string(count));
  }
  return range;
}

// Keeps pages, rectangles and texts in the order the layout gave them, since the help promises the
// drawing order. The values are passed on unscaled.
Json MarksJson(const std::vector<MarkSheetPage>& pages) {
  Json list = Json::array();
  for (const MarkSheetPage& page : pages) {
    Json rects = Json::array();
    // A rectangle is a bare array without keys, so the order left, top, right, bottom is part of
    // the output format.
    for (const MarkRect& r : page.rects) rects.push_back({r.left, r.top, r.right, r.bottom});
    Json texts = Json::array();
    for (const IndexText& t : page.texts) {
      texts.push_back({{"text", t.text}, {"x", t.x}, {"y", t.y}, {"escapement", t.escapement}});
    }
    list.push_back({{"page", page.page}, {"rects", rects}, {"texts", texts}});
  }
  return Json{{"pages", list}};
}

// Lays the pages out once and hands the same pages to either the PDF writer or the JSON printer,
// so both outputs show the same marks. The steps that can refuse the arguments or the document
// come before the layout.
void Marks(const ParsedArgs& args, const Context&) {
  args.ExpectPositionals(1, "FILE.plm");
  // Equal answers mean that both options were given or neither was, so this one comparison refuses
  // both cases.
  if (args.Has("--json") == args.Has("--pdf")) throw UsageError("give one of --json and --pdf");
  const Document doc = LoadDocument(args.positionals[0]);
  const MarkSheetJob job = MarkSheetJob::Of(doc);
  const int count = MarkSheetPageCount(job.PatternCount());
  // The application offers the command only while the active list holds patterns.
  if (count == 0) throw Refusal(msg::kCreatePatterns);
  // The range can be parsed only now, because its upper limit is the page count of the loaded
  // document. Without --pages it covers every sheet, from 1 to count.
  const PageRange range =
      args.Has("--pages") ? ParsePageRange(*args.Get("--pages"), count) : PageRange{1, count};
  const std::vector<MarkSheetPage> pages = LayoutMarkSheets(job, range.first, range.last);
  if (const auto pdf = args.Get("--pdf")) {
    // The document's own path goes along as an input of the check, which runs before the first
    // byte of the PDF is written.
    CheckOutput(*pdf, OutputKind::Export, {args.positionals[0]});
    WriteFileAtomic(*pdf, MarkSheetPdf(pages));
  } else {
    PrintJson(MarksJson(pages));
  }
}

// ---- report ----

constexpr OptionDef kReportOptions[] = {{"-o", true}, {"--encoding", true}};

void Report(const ParsedArgs& args, const Context&) {
  args.ExpectPositionals(2, "purchase|result FILE.plm");
  const std::string& kind = args.positionals[0];
  // Checked before the document is loaded. The choice below tests only for "purchase" and takes
  // everything else as "result", so a new kind has to be added in both places.
  if (kind != "purchase" && kind != "result") {
    throw UsageError("unknown report '" + kind + "' (purchase or result)");
  }
  const Document doc = LoadDocument(args.positionals[1]);
  const std::string report = kind == "purchase" ? BuildPurchaseReport(doc) : BuildResultReport(doc);
  const bool asUtf8 = Utf8Requested(args);
  if (const auto out = args.Get("-o")) {
    CheckOutput(*out, OutputKind::Export, {args.positionals[1]});
    // The two branches differ in line ends as well as in encoding: ToLf prepares the UTF-8 file,
    // while WriteReportFile takes the report as built. Without -o the encoding choice has no
    // effect.
    if (asUtf8) {
      WriteFileAtomic(*out, ToLf(report));
    } else {
      WriteReportFile(*out, report);
    }
  } else {
    PrintText(report);
  }
}

// ---- print-settings ----

constexpr OptionDef kPrintSettingsOptions[] = {
    {"--PTY", true}, {"--PPX", true}, {"--PPY", true}, {"--BKU", true},       {"--BKE", true},
    {"--NKU", true}, {"--NKE", true}, {"--BIN", true}, {"--defaults", false}, {"-o", true}};

void PrintSettingsCommand(const ParsedArgs& args, const Context& context) {
  args.ExpectPositionals(1, "FILE.plm");
  Document doc = LoadDocument(args.positionals[0]);
  // A working copy. The fields below change only this copy, and the document receives it in one
  // step once every typed value has passed.
  PrintSettings print = doc.GetPrintSettings();
  // "Restore defaults" first, then the typed fields, as in the dialog.
  if (args.Has("--defaults")) {
    print = PrintSettings{};
    // The two adjustments are members of the document, not of PrintSettings, so resetting `print`
    // does not reach them. They are saved with the document but are not among the values handed to
    // WritePrintSettings.
    doc.m_nPrintAdjustX = 0;
    doc.m_nPrintAdjustY = 0;
  }
  // The loop follows the table and not the command line, so with two bad values the one earlier in
  // kPrintFields is reported. Each key must also be listed with its dashes in
  // kPrintSettingsOptions.
  for (const PrintField* key : kPrintFields) {
    const std::string name = key->key;
    const auto text = args.Get("--" + name);
    if (!text) continue;
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
    // The whole text must be one integer: "1.5" and "10mm" are refused, "-200" is read. A number
    // beyond int32_t also ends here, with the integer message and not the range message.
    if (ec != std::errc() || end != text->data() + text->size() || text->empty()) {
      throw Refusal(name + ": " + msg::kIntegerRequired);
    }
    // Read and held to its range before the next field, as the dialog's OK does.
    if (value < key->min || value > key->max) throw Refusal(name + ": " + PrintRangeMessage(*key));
    // `field` is a pointer to member, so one loop can write whichever setting the table row names.
    print.*(key->field) = value;
  }
  doc.SetPrintSettings(print);
  // Read before anything is written, so an unreadable settings file changes nothing; written
  // only once the document is saved, so a failed save leaves the settings as they were.
  const SettingsReading& settings = context.Settings();
  const std::string documentPath = args.Get("-o").value_or(args.positionals[0]);
  CheckOutput(documentPath, OutputKind::Document);
  doc.SaveFile(documentPath);
  // Each file is named as soon as it is written, and the settings file before it is changed:
  // a settings file that cannot be written then leaves the saved document said.
  std::string out;
  // Lists every field of the table, including those this run did not change, read from the same
  // `print` the document was given.
  for (const PrintField* field : kPrintFields) {
    out += std::string(field->key) + "=" + std::to_string(print.*(field->field)) + "\n";
  }
  out += FillMessage(text::kWroteDocument, {documentPath}) + "\n";
  // The document is already saved at this point, so a settings file that is not writable ends the
  // command normally, with only the document named.
  if (!settings.writable) {
    PrintText(out);
    return;
  }
  PrintText(out + FillMessage(text::kWritingSettings, {context.settingsPath}) + "\n");
  // The reading held by the context is const, so a copy is changed. It starts from the file as it
  // was read and not from an empty one, and only the print settings are written into it.
  SettingsFile updated = settings.file;
  WritePrintSettings(updated, print);
  updated.Save(context.settingsPath);
  PrintText(FillMessage(text::kWroteSettings, {context.settingsPath}) + "\n");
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
     "usage: plimora-cli report purchase|result FILE.plm [-o OUT.txt] [--encoding cp932|utf-8]\n"
     "\n"
     "Writes the report to OUT.txt as the application saves it (CP932, CR LF; with --encoding\n"
     "utf-8 as UTF-8 with LF), or prints it as UTF-8 without -o.\n",
     kReportOptions, Report},
    {"print-settings", "change the mark-sheet print settings of a document",
     "usage: plimora-cli print-settings FILE.plm [--PTY n] [--PPX n] [--PPY n] [--BKU n]\n"
     "         [--BKE n] [--NKU n] [--NKE n] [--BIN n] [--defaults] [-o OUT.plm]\n"
     "         [--settings FILE]\n"
     "\n"
     "The print settings dialog's OK: --defaults restores the defaults (the two pitch\n"
     "adjustments included), the options set single values; the ranges are checked in the\n"
     "dialog's order (PTY 0-1, PPX -2000-2000, PPY -3000-3000, BKU, BKE 0-1, NKU, NKE 2-10,\n"
     "BIN 0-1). The keys:\n"
     "  PTY  the sheet's orientation on the page: 0 縦 (portrait), 1 横 (landscape)\n"
     "  PPX  shifts every mark sideways, in 0.1 mm (10 = 1 mm)\n"
     "  PPY  shifts every mark up or down, in 0.1 mm\n"
     "  BKU  1 marks the units (口数) of each pattern, NKU; 0 leaves them unmarked (1 unit)\n"
     "  NKU  the units bought of each pattern when BKU is 1 (2-10); the cost shown beside a\n"
     "       list counts them\n"
     "  BKE  1 marks the continuation (継続回数: the same sheet for NKE draws in a row)\n"
     "  NKE  the draws in a row when BKE is 1 (2-10)\n"
     "  BIN  1 prints the index (page number and pattern numbers) beside each sheet\n"
     "Two files are written: first the document (FILE.plm, or -o), then the settings file\n"
     "(--settings, else the application's plimorasys.ini), whose section PS new documents take\n"
     "their print settings from. Prints the eight values, names the document once it is\n"
     "saved and the settings file before it is changed, then once it is.\n",
     kPrintSettingsOptions, PrintSettingsCommand},
};

}  // namespace

// The table has static storage, so the span stays valid for the whole run. Every row holds the
// name, a summary, the help text, the accepted options and the function to run.
std::span<const Command> PrintingCommands() { return kCommands; }

}  // namespace plimora::cli
