// The popularity command: how popular each number is with buyers, what a ticket on it returns
// on average, and how far the estimate held on draws it was not fitted on.

#include <cstdio>
#include <filesystem>
#include <string>

#include "cli/cli_errors.h"
#include "cli/commands.h"
#include "cli/output.h"
#include "core/backtest/payouts.h"
#include "core/common/file_io.h"
#include "core/database/draw_csv.h"
#include "core/popularity/popularity.h"
#include "core/store/store.h"

namespace plimora::cli {
namespace {

// Turns past draws into a popularity estimate for the numbers 000-999 and prints it as text, JSON
// or CSV. Popularity checks --top, has ReadPopularityDraws fetch the payouts and dates from
// --payouts or the store, and passes them to EstimatePopularity. The resulting report feeds the
// small formatters, which share no state and build strings or Json without printing. Errors from
// the readers and the estimator are rethrown as the command line's own error types. The CSV file
// is written before anything goes to standard output.
inline constexpr const char* kNoStoredCounts =
    "賞金と当選口数が登録されていません。賞金ファイル（data/numbers3-payouts.csv など）を "
    "db import で取り込むか、--payouts で指定してください。";
// Heads the text output, so the indexes below it are not read as chances of winning.
inline constexpr const char* kWhatItIs =
    "人気度は当選の確率を変えません。どの数字も当選確率は 1/1000 です。"
    "多くの人が買う数字は当選したときの賞金が少なくなり、買う人の少ない数字は多くなります。";

// Pads with zeros to three digits, so 7 becomes "007". The buffer takes seven characters and the
// terminator, ample for 0-999.
std::string Number3(int n) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%03d", n);
  return buffer;
}

// Inside the unnamed namespace this hides the function of the same name and parameters in
// output.h, so the calls below resolve here. Outside it, within plimora::cli, an unqualified call
// would be ambiguous.
std::string Fixed(double value, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return buffer;
}

}  // namespace

// --payouts wins over the store: when it is given, the store is not opened at all. Both branches
// end in PopularityDraws with a payout table and a map from draw to date.
std::vector<PopularityDraw> ReadPopularityDraws(const ParsedArgs& args, const Context& context) {
  if (const auto path = args.Get("--payouts")) {
    PayoutTable payouts;
    try {
      payouts = ReadPayoutsCsvFile(*path);
    } catch (const CsvError& e) {
      // A payouts file that cannot be read ends the command, unlike the date pass below, whose
      // CsvError is swallowed.
      throw Refusal(e.what());
    }
    // The same file's date column, when it has one, gives the weekdays.
    std::map<int, int> dates;
    // Reads the same file a second time with the draw reader. If that throws, it does so before
    // the loop starts, so the map stays empty and the payouts are still used.
    try {
      for (const CsvDraw& d : ReadDrawCsvFile(*path).draws) {
        // A date of 0 means none and is left out. emplace keeps the first date when a draw occurs
        // twice.
        if (d.date) dates.emplace(d.value, d.date);
      }
    } catch (const CsvError&) {
      // No readable date column: the neighbours are then any nearby draws.
    }
    return PopularityDraws(payouts, dates);
  }
  // With the error_code overload a missing or unreachable path yields false instead of an
  // exception. Testing before the Store is constructed lets the user see the hint about importing
  // payouts instead of a store error.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(context.storePath, ec)) throw Refusal(kNoStoredCounts);
  try {
    const Store store(context.storePath, StoreAccess::ReadOnly);
    return PopularityDraws(store.Payouts(), store.DrawDates());
  } catch (const StoreError& e) {
    throw FileError(e.what());
  }
}

namespace {

// A missing box return becomes null, so the "box" key is present for each number.
Json NumberJson(const NumberPopularity& p) {
  return Json{{"number", Number3(p.number)},
              {"index", p.index},
              {"draws", p.draws},
              {"source", p.fromModel ? "model" : "drawn"},
              {"expectedReturn",
               {{"straight", p.straightReturn},
                {"box", p.boxReturn ? Json(*p.boxReturn) : Json(nullptr)}}}};
}

// Builds one complete line including its line end, such as "007  index 0.85  draws 12 (model)
// return/yen straight 0.512  box -". The "-" stands for a missing box return.
std::string NumberLine(const NumberPopularity& p) {
  return Number3(p.number) + "  index " + Fixed(p.index, 2) + "  draws " + std::to_string(p.draws) +
         (p.fromModel ? " (model)" : "") + "  return/yen straight " + Fixed(p.straightReturn, 3) +
         "  box " + (p.boxReturn ? Fixed(*p.boxReturn, 3) : "-") + "\n";
}

std::string CalibrationText(const PopularityValidation& v) {
  std::string text =
      "  straight return per yen by fifth of the numbers (lowest predicted first), promised by "
      "the earlier half / paid by the later draws:\n";
  // The fifths keep the order of the calibration list and are numbered from 1 for the reader.
  for (size_t i = 0; i < v.calibration.size(); ++i) {
    const CalibrationFifth& f = v.calibration[i];
    text += "    " + std::to_string(i + 1) + "  promised " + Fixed(f.promised, 3) + "  paid " +
            Fixed(f.paid, 3) + "  (" + std::to_string(f.draws) + " draws)\n";
  }
  return text;
}

Json CalibrationJson(const PopularityValidation& v) {
  Json fifths = Json::array();
  for (const CalibrationFifth& f : v.calibration) {
    fifths.push_back({{"promised", f.promised}, {"paid", f.paid}, {"draws", f.draws}});
  }
  return fifths;
}

// Both outcomes end with a line break, because the caller appends nothing after this text.
std::string ValidationText(const PopularityReport& report) {
  if (!report.validation) {
    return "validation: too few draws with winner counts to fit one half and score the other\n";
  }
  const PopularityValidation& v = *report.validation;
  return "validation: fitted on draws " + std::to_string(v.trainFirst) + "-" +
         std::to_string(v.trainLast) + ", scored on draws " + std::to_string(v.testFirst) + "-" +
         std::to_string(v.testLast) +
         "\n  rank correlation of the index with each later draw's "
         "winners: " +
         Fixed(v.rankCorrelation, 3) +
         "\n  mean straight prize of the later draws, least popular 30 %: " +
         Fixed(v.leastPopularPrizeRatio, 3) +
         " of the mean; most popular 30 %: " + Fixed(v.mostPopularPrizeRatio, 3) + "\n" +
         CalibrationText(v);
}

// Rows follow the order of report.numbers. A missing box return leaves the last field empty, as in
// "007,0.8500,12,drawn,0.5120,", so each row still has six columns.
std::string PopularityCsv(const PopularityReport& report) {
  std::string csv = "number,index,draws,source,straight_return,box_return\n";
  for (const NumberPopularity& p : report.numbers) {
    csv += Number3(p.number) + "," + Fixed(p.index, 4) + "," + std::to_string(p.draws) + "," +
           (p.fromModel ? "model" : "drawn") + "," + Fixed(p.straightReturn, 4) + "," +
           (p.boxReturn ? Fixed(*p.boxReturn, 4) : "") + "\n";
  }
  return csv;
}

void Popularity(const ParsedArgs& args, const Context& context) {
  std::optional<int> top;
  if (const auto text = args.Get("--top")) {
    top = ParseInt32(*text, "--top");
    // 500 is half of the 1000 numbers. At that limit the most popular list takes ranks 0-499 and
    // the least popular takes 999 down to 500, so the two never share a number. The check also
    // keeps both indexes inside the list.
    if (*top < 1 || *top > 500) {
      RefuseOption("--top は 1 から 500 までです。", "--top", *text, AllowedRange(1, 500));
    }
  }
  PopularityReport report;
  try {
    // Runs after --top has been checked, so a bad option is refused before a file or the store is
    // read.
    report = EstimatePopularity(ReadPopularityDraws(args, context));
  } catch (const PopularityError& e) {
    throw Refusal(e.what());
  }
  // Happens ahead of the --json branch, so both options can be combined in one run.
  if (const auto path = args.Get("--csv")) {
    CheckOutput(*path);
    WriteFileAtomic(*path, PopularityCsv(report));
  }
  // Ranks numbers from most to least popular. Its entries are used below as indexes into
  // report.numbers, which therefore must hold number n at position n.
  const std::vector<int> order = NumbersByPopularity(report);
  if (args.Has("--json")) {
    Json numbers = Json::array();
    for (const NumberPopularity& p : report.numbers) numbers.push_back(NumberJson(p));
    Json out{{"numbers", std::move(numbers)}, {"meanReturn", report.meanReturn}};
    out["draws"] = std::to_string(report.firstDraw) + "-" + std::to_string(report.lastDraw);
    out["drawsPriced"] = report.drawsPriced;
    out["prizeExponent"] = {{"straight", report.straightExponent}, {"box", report.boxExponent}};
    if (report.validation) {
      const PopularityValidation& v = *report.validation;
      out["validation"] = {
          {"trainDraws", std::to_string(v.trainFirst) + "-" + std::to_string(v.trainLast)},
          {"testDraws", std::to_string(v.testFirst) + "-" + std::to_string(v.testLast)},
          {"rankCorrelation", v.rankCorrelation},
          {"leastPopularPrizeRatio", v.leastPopularPrizeRatio},
          {"mostPopularPrizeRatio", v.mostPopularPrizeRatio},
          {"calibration", CalibrationJson(v)}};
    } else {
      // Keeps the key in place when too few draws allow a validation, so readers can test for
      // null.
      out["validation"] = nullptr;
    }
    if (top) {
      Json most = Json::array();
      Json least = Json::array();
      for (int i = 0; i < *top; ++i) {
        most.push_back(Number3(order[static_cast<size_t>(i)]));
        // Counts back from the end: i = 0 takes rank 999, so leastPopular begins with the least
        // popular number.
        least.push_back(Number3(order[static_cast<size_t>(999 - i)]));
      }
      out["mostPopular"] = std::move(most);
      out["leastPopular"] = std::move(least);
    }
    PrintJson(out);
    return;
  }
  // --csv alone leaves standard output empty. Adding --top brings the text back, and --json has
  // already returned above.
  if (args.Get("--csv") && !top) return;
  std::string text =
      std::string(kWhatItIs) + "\n" +
      "draws with winner counts: " + std::to_string(report.drawsUsed) + " (" +
      std::to_string(report.firstDraw) + "-" + std::to_string(report.lastDraw) + ")\n" +
      "a straight ticket returned " + Fixed(report.meanReturn, 3) + " yen per yen on average (" +
      std::to_string(report.drawsPriced) + " draws priced, " + std::to_string(report.firstDraw) +
      "-" + std::to_string(report.lastPricedDraw) + ")\n" + "the prize fell as popularity^" +
      Fixed(report.straightExponent, 2) + " for straight and ^" + Fixed(report.boxExponent, 2) +
      " for box (1/popularity would be ^-1.00)\n";
  if (top) {
    text += "\nmost popular:\n";
    for (int i = 0; i < *top; ++i)
      text += NumberLine(report.numbers[static_cast<size_t>(order[static_cast<size_t>(i)])]);
    text += "\nleast popular:\n";
    for (int i = 0; i < *top; ++i) {
      text += NumberLine(report.numbers[static_cast<size_t>(order[static_cast<size_t>(999 - i)])]);
    }
  } else {
    text += "\n";
    for (const NumberPopularity& p : report.numbers) text += NumberLine(p);
  }
  text += "\n" + ValidationText(report);
  PrintText(text);
}

// The second field tells whether an option takes a value. The range of --top is checked in
// Popularity, not here.
constexpr OptionDef kPopularityOptions[] = {{"--payouts", true},
                                            {"--top", true, false, ValueType::Int32},
                                            {"--json", false},
                                            {"--csv", true}};

// The usage text repeats facts held in code, such as the option names and the CSV encoding, so
// change them together. --store is not in the option table; the path arrives through
// context.storePath.
constexpr Command kCommands[] = {
    {"popularity", "how popular each number is with buyers, and what a ticket on it returns",
     "usage: plimora-cli popularity [--payouts FILE.csv] [--top N] [--json] [--csv OUT.csv]\n"
     "                              [--store FILE]\n"
     "\n"
     "Estimates from the straight winner counts of past draws how popular each number\n"
     "000-999 is with buyers (index 1.0: bought as often as the average number) and the\n"
     "expected prize back per yen of a straight and a box ticket on it. Popularity never\n"
     "changes the chance to win (1 in 1000 for every number); it changes what a win pays.\n"
     "The counts come from the store (db import of a payouts file) or from --payouts.\n"
     "\n"
     "Each draw's straight winners are divided by the mean of up to 10 draws on each side\n"
     "(on the same weekday when the dates are known); a number's index is its own ratios\n"
     "shrunk toward a model of the features buyers favour (all alike, two alike, runs such\n"
     "as 123 and 321, dates M/DD, digits next to each other), so that a number seen in few\n"
     "draws stays near the model. How the prize responds to the index is fitted on the\n"
     "prizes paid (prize = scale x index^exponent, straight and box; draws whose counts are\n"
     "not known count with their prizes), and gives the expected returns. The validation\n"
     "fits on the earlier half of the draws and scores the later half: the rank correlation\n"
     "of the index with each later draw's winner ratio, the mean straight prize of the later\n"
     "draws whose number was called least (bottom 30 %) or most (top 30 %) popular, over\n"
     "the mean of all later draws, and the calibration: per fifth of the numbers by the\n"
     "straight return the earlier half predicts, that return against what the later draws\n"
     "of those numbers paid.\n"
     "\n"
     "--top N prints the N most and the N least popular numbers (with --json: the arrays\n"
     "mostPopular and leastPopular as well); --csv writes every number (UTF-8, LF).\n",
     kPopularityOptions, Popularity},
};

}  // namespace

// The span points at a static array, so it stays valid after the call.
std::span<const Command> PopularityCommands() { return kCommands; }

}  // namespace plimora::cli
