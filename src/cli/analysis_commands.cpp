// The analysis commands: the analysis window's "分析" with its two exports, and the frequency
// table, on the database named by --db.

#include <string>

#include "cli/cli_errors.h"
#include "cli/commands.h"
#include "cli/output.h"
#include "core/analysis/analysed_history.h"
#include "core/analysis/analysis_export.h"
#include "core/analysis/frequency_table.h"
#include "core/analysis/messages.h"
#include "core/common/file_io.h"
#include "core/database/draw_database.h"

namespace plimora::cli {
namespace {

template <typename T>
Json Table(const std::vector<T>& values) {
  return Json(values);
}
template <typename Record, size_t N>
Json Records(const std::vector<Record>& records, int const (Record::*field)[N]) {
  Json array = Json::array();
  for (const Record& r : records) array.push_back(Json(r.*field));
  return array;
}

Json StatisticsJson(const DigitStatistics& s) {
  Json json;
  json["occurrenceCounts"] = Table(s.occurrenceCounts);
  json["occurrenceRates"] = Table(s.occurrenceRates);
  json["periods"] = Table(s.periods);
  json["consecutiveCounts"] = Table(s.consecutiveCounts);
  json["consecutiveRates"] = Table(s.consecutiveRates);
  json["allCounts"] = Table(s.allCounts);
  json["allRates"] = Table(s.allRates);
  json["doubleCounts"] = Table(s.doubleCounts);
  json["doubleRates"] = Table(s.doubleRates);
  json["singleCounts"] = Table(s.singleCounts);
  json["singleRates"] = Table(s.singleRates);
  json["miniCounts"] = Table(s.miniCounts);
  json["miniRates"] = Table(s.miniRates);
  json["miniPeriods"] = Table(s.miniPeriods);
  json["frequentGaps"] = Records(s.frequentGaps, &FrequentGaps::gap);
  json["lastDraws"] = Table(s.lastDraws);
  json["miniLastDraws"] = Table(s.miniLastDraws);
  json["transitionCounts"] = Records(s.transitionCounts, &TransitionRow::count);
  json["transitionBest3"] = Records(s.transitionBest3, &TransitionBest3::digit);
  return json;
}

/// "--sort COLUMN[:desc]": a click on a column of the hundreds list, ascending unless ":desc".
void ApplySort(const std::string& sortOption, ListRows& hundreds) {
  const size_t colon = sortOption.find(':');
  const std::string direction = colon == std::string::npos ? "" : sortOption.substr(colon + 1);
  if (direction != "" && direction != "desc" && direction != "asc") {
    throw UsageError("--sort takes COLUMN or COLUMN:desc");
  }
  const int32_t column = ParseInt32(sortOption.substr(0, colon), "--sort");
  if (column < 0 || column >= kPositionColumns) {
    throw UsageError("--sort column must be 0 to " + std::to_string(kPositionColumns - 1));
  }
  SortListRows(hundreds, column, direction == "desc");
}

/// The window's exports: code page 932 with CR LF as the application saves them, or UTF-8 with
/// LF under --encoding utf-8.
void WriteExport(const std::string& path, const std::string& utf8, bool asUtf8) {
  CheckOutput(path);
  WriteFileAtomic(path, asUtf8 ? utf8 : ExportFileBytes(utf8));
}

constexpr OptionDef kAnalyzeOptions[] = {{"--from", true, false, ValueType::Int32},
                                         {"--json", false},
                                         {"--text", true},
                                         {"--csv", true},
                                         {"--sort", true},
                                         {"--encoding", true}};

void Analyze(const ParsedArgs& args, const Context& context) {
  args.ExpectPositionals(0, "");
  const int32_t from = ParseInt32(args.Required("--from"), "--from");
  const DrawHistory draws(LoadDrawDatabase(context));
  const size_t start = AnalysisStartIndex(draws, from);
  Progress progress;
  const StopFlag stop;
  const AnalysedHistory analysed = AnalyseHistory(draws, start, progress, stop);

  AnalysisLists lists = ResultLists(analysed.statistics);
  if (const auto sort = args.Get("--sort")) ApplySort(*sort, lists.positions[0]);
  const std::string text = BuildAnalysisText(from, lists);
  const bool asUtf8 = Utf8Requested(args);
  if (const auto path = args.Get("--text")) WriteExport(*path, text, asUtf8);
  if (const auto path = args.Get("--csv")) WriteExport(*path, BuildAnalysisCsv(lists), asUtf8);
  if (args.Has("--json")) {
    PrintJson(StatisticsJson(analysed.statistics));
  } else if (!args.Has("--text") && !args.Has("--csv")) {
    PrintText(text);
  }
}

constexpr OptionDef kFrequencyOptions[] = {{"--json", false}, {"--csv", true}};

void Frequency(const ParsedArgs& args, const Context& context) {
  args.ExpectPositionals(0, "");
  const DrawDatabase db = LoadDrawDatabase(context);
  NoteEmptyDatabase(db);
  const std::vector<FrequencyRow> rows = FrequencyRows(db.drawNumbers, db.winningNumbers);
  const std::string csv = FrequencyCsv(rows);
  // Our own file, not one of the window's: UTF-8 with LF, as db export writes.
  if (const auto path = args.Get("--csv")) {
    CheckOutput(*path);
    WriteFileAtomic(*path, csv);
  }
  if (args.Has("--json")) {
    Json array = Json::array();
    for (const FrequencyRow& r : rows) {
      auto mark = [](int value) { return value < 0 ? Json(nullptr) : Json(value); };
      array.push_back(Json::array(
          {r.drawNumber, mark(r.hundreds), mark(r.tens), mark(r.ones), mark(r.ending)}));
    }
    PrintJson(Json{{"rows", std::move(array)}});
  } else if (!args.Has("--csv")) {
    PrintText(csv);
  }
}

constexpr Command kCommands[] = {
    {"analyze", "the digit statistics from a start draw, and their exports",
     "usage: plimora-cli analyze --from N [--json] [--text OUT.txt] [--csv OUT.csv]\n"
     "                           [--encoding cp932|utf-8] [--sort COLUMN[:desc]] [--db FILE]\n"
     "\n"
     "Analyses the draws from draw N to the latest, as the analysis window's \"分析\" does.\n"
     "--json prints every statistics member by its name; --text and --csv write the two\n"
     "exports (code page 932, CRLF; --encoding utf-8: UTF-8, LF); --sort orders the hundreds "
     "section as a click on column\n"
     "COLUMN (0-14) of the hundreds list would. Without --json, --text or --csv the text\n"
     "report is printed.\n"
     "Records whose winning number is not three digits, or whose draw number does not begin\n"
     "with a digit, count in the number of records but show no digit.\n",
     kAnalyzeOptions, Analyze},
    {"frequency", "the frequency table: the marked digits of every draw",
     "usage: plimora-cli frequency [--json] [--csv OUT.csv] [--db FILE]\n"
     "\n"
     "One row per stored draw: the draw number and the marked column of the hundreds, tens,\n"
     "ones and mini grids. JSON {\"rows\":[[\"1745\",H,T,O,E],...]} with null marks for a\n"
     "record that cannot be analysed; --csv writes the rows (UTF-8, LF, as db export).\n",
     kFrequencyOptions, Frequency},
};

}  // namespace

bool Utf8Requested(const ParsedArgs& args) {
  const std::string encoding = args.Get("--encoding").value_or("cp932");
  if (encoding == "utf-8" || encoding == "utf8") return true;
  if (encoding == "cp932") return false;
  throw UsageError("--encoding: cp932 or utf-8 expected, got '" + encoding + "'");
}

size_t AnalysisStartIndex(const DrawHistory& draws, int32_t from) {
  const AnalysisStart start = FindAnalysisStart(draws, from);
  RefuseNamingTheFill(start.error);
  return start.index;
}

std::span<const Command> AnalysisCommands() { return kCommands; }

}  // namespace plimora::cli
