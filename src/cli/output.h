#pragma once
// Everything plimora-cli prints, in one place: texts with LF line ends, the document as JSON,
// the judgement's amount lines, download results and draw lists.

#include <array>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "core/backtest/proposal_summary.h"
#include "core/database/draw_csv.h"
#include "core/database/draw_database.h"
#include "core/database/result_download.h"
#include "core/workbench/document.h"
#include "core/workbench/lottery.h"

namespace plimora::cli {

using Json = nlohmann::ordered_json;

/// The five prize kinds as the command line names them: straight, box, set-straight, set-box,
/// mini (index = PrizeKind).
extern const std::array<const char*, kPrizeKinds> kPrizeKindNames;
std::optional<PrizeKind> PrizeKindFromName(std::string_view name);
/// The bet types as the command line names them: straight, box, set, mini (index = BetType).
extern const std::array<const char*, 4> kBetTypeNames;

/// "\r\n" (and a lone "\r") become "\n".
std::string ToLf(std::string_view text);

/// `value` with `decimals` decimals; "-" for NaN.
std::string Fixed(double value, int decimals);
/// A p-value: four decimals, or three significant digits below 0.0001.
std::string PValueText(double p);

/// Writes text to standard output with LF line ends.
void PrintText(std::string_view text);
/// Writes one JSON object and a line end to standard output.
void PrintJson(const Json& json);
/// One message line on standard error; line breaks inside it stay line breaks.
void PrintError(std::string_view message);

/// One key per document member, named as the members; patterns as their keys, texts as stored.
/// The keys of a pattern list ("123", or "23" for mini), as a JSON array.
template <typename List>
Json PatternKeys(const List& patterns) {
  Json keys = Json::array();
  for (const auto& p : patterns) keys.push_back(PatternKey(p));
  return keys;
}

Json DocumentJson(const Document& doc);
/// The document for a person: bet, counts, judgement fields, the pattern and result texts.
std::string DocumentText(const Document& doc);
/// "straight 10,000 x 2 = 20,000" for the five kinds, then "total 20,000".
std::string AmountLines(const Document& doc);

/// What generate, extract, delete and bet leave in the document: the bet type's name, the
/// active list's keys, the counts before and after reduction (patterns, as the form counts
/// them), the distinct combinations the list buys and its proposal summary.
/// {"betType":"box","patterns":["045",...],"countBefore":n,"countAfter":n,"combinations":n,
/// "proposal":{…}}
Json ListJson(const Document& doc);
/// What a list buys, as predict and every command that prints or changes a list give it:
/// {"patterns":n,"bets":n,"chance":x,"randomChance":x,"units":n,"cost":n}.
Json ProposalJson(const ProposalSummary& summary);

/// What judge found: {"drawNumber":…,"winningNumber":…,"winningFrom":"typed"|"document"|
/// "database"|"download","hits":[5],"prizes":[5],"amounts":[5],"total":…,"resultText":…}.
Json JudgementJson(const Document& doc, const char* winningFrom);

/// The workbench download: the winning number, then one "KIND TEXT" line per prize.
std::string DownloadText(const ResultRequest& result);
Json DownloadJson(const ResultRequest& result, bool withPrizes);

/// "draw winning" per line, followed by " YYYY-MM-DD" where `dates` (draw → yyyymmdd, as the
/// store holds them) knows the draw's date.
std::string DrawListText(const DrawDatabase& db, const std::map<int, int>& dates = {});
/// {"draws":[["1745","123"],...],"dates":["2002-01-07"|null,...]} (one date per draw).
Json DrawListJson(const DrawDatabase& db, const std::map<int, int>& dates = {});

/// {"added":n,"skipped":n,"conflicts":[["DRAW","HELD","FILE"],...],"refused":[[ROW,"reason"],
/// ...],"applied":b}; the counts say what the file brings, "applied" whether it was stored.
Json ImportJson(const DrawImport& import);

}  // namespace plimora::cli
