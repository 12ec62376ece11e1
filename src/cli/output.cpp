/*
 * Turns documents, draw lists, downloads and import results into what the shell prints. Builders
 * ending in Text return plain lines and those ending in Json return an object; they write nothing
 * themselves, and the Print functions put the finished value on a stream and flush it. The larger
 * builders lean on smaller ones: DocumentText takes its amounts from AmountLines, ListJson its
 * proposal from ProposalJson, and both draw lists their dates from DateOf.
 */
#include "cli/output.h"

#include <cmath>
#include <cstdio>
#include <iostream>

#include "core/common/calendar_date.h"
#include "core/common/draw_value.h"

namespace plimora::cli {
// The position is the PrizeKind value: PrizeKindFromName casts it back, and the amount and
// download lines use the same index for the document's and the request's arrays. Reordering the
// names would put wrong labels on the amounts.
const std::array<const char*, kPrizeKinds> kPrizeKindNames = {"straight", "box", "set-straight",
                                                              "set-box", "mini"};

// Indexed by m_nBetType in ListJson, so the order has to follow the BET_ constants.
const std::array<const char*, 4> kBetTypeNames = {"straight", "box", "set", "mini"};

// The match is exact and case-sensitive: "set-box" gives kind 3, while "Box" or an empty name
// gives nullopt.
std::optional<PrizeKind> PrizeKindFromName(std::string_view name) {
  for (int kind = 0; kind < kPrizeKinds; ++kind) {
    if (name == kPrizeKindNames[kind]) return static_cast<PrizeKind>(kind);
  }
  return std::nullopt;
}

// Both CRLF and a lone CR become one LF, so "a\r\nb\rc" gives "a\nb\nc". The result is never
// longer than the input, which is why one reserve is enough.
std::string ToLf(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += '\n';
      // Skips the LF of a CRLF pair, which would otherwise come out as a second line break.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

// NaN shows as "-". snprintf cuts a number too long for the buffer instead of writing past it.
std::string Fixed(double value, int decimals) {
  if (std::isnan(value)) return "-";
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return buffer;
}

// Below 0.0001 four decimals would lose the digits or show plain zero, so three significant digits
// are used: 0.00001234 gives "1.23e-05", 0.05 gives "0.0500".
std::string PValueText(double p) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, p < 1e-4 ? "%.3g" : "%.4f", p);
  return buffer;
}

// Adds no line break, so the text has to bring its own last one.
void PrintText(std::string_view text) { std::cout << ToLf(text) << std::flush; }

// Indent -1 keeps the whole value on one line, since line breaks inside strings are escaped.
void PrintJson(const Json& json) {
  // Texts come from CP932 files and are valid UTF-8; a stray byte from a typed argument must
  // not abort the output.
  std::cout << json.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n' << std::flush;
}

// Converting first lets the loop strip a trailing CR too; "failed\r\n" and "failed" both end in
// exactly one line break.
void PrintError(std::string_view message) {
  std::string line = ToLf(message);
  while (!line.empty() && line.back() == '\n') line.pop_back();
  std::cerr << line << '\n' << std::flush;
}

// The keys repeat the field names, and the texts keep their own line ends, unlike resultText in
// JudgementJson.
Json DocumentJson(const Document& doc) {
  Json j;
  j["PPX"] = doc.PPX;
  j["PPY"] = doc.PPY;
  j["m_nPrintAdjustX"] = doc.m_nPrintAdjustX;
  j["m_nPrintAdjustY"] = doc.m_nPrintAdjustY;
  j["PTY"] = doc.PTY;
  j["m_strPatternText"] = doc.m_strPatternText;
  j["m_strResultText"] = doc.m_strResultText;
  j["m_nCountBefore"] = doc.m_nCountBefore;
  j["m_nCountAfter"] = doc.m_nCountAfter;
  j["m_strDrawNumber"] = doc.m_strDrawNumber;
  j["m_strPrize"] = doc.m_strPrize;
  j["m_nHit"] = doc.m_nHit;
  j["m_strAmount"] = doc.m_strAmount;
  j["m_strTotal"] = doc.m_strTotal;
  j["BKU"] = doc.BKU;
  j["BKE"] = doc.BKE;
  j["NKU"] = doc.NKU;
  j["NKE"] = doc.NKE;
  j["BIN"] = doc.BIN;
  j["m_nSelect"] = doc.m_nSelect;
  j["m_nBetType"] = doc.m_nBetType;
  j["m_bKReduceBox"] = doc.m_bKReduceBox;
  j["m_bKReduceSet"] = doc.m_bKReduceSet;
  j["m_bExcludeAll"] = doc.m_bExcludeAll;
  j["m_bExcludeDouble"] = doc.m_bExcludeDouble;
  j["m_bExcludeSingle"] = doc.m_bExcludeSingle;
  j["m_strWinNumber"] = doc.m_strWinNumber;
  j["m_patterns"] = PatternKeys(doc.m_patterns);
  j["m_miniPatterns"] = PatternKeys(doc.m_miniPatterns);
  j["m_hitList"] = doc.m_hitList;
  return j;
}

std::string DocumentText(const Document& doc) {
  std::string out;
  out += std::string("bet: ") + BetTypeLabel(doc.m_nBetType) + "\n";
  out += "count before reduction: " + std::to_string(doc.m_nCountBefore) + "\n";
  out += "count after reduction: " + std::to_string(doc.m_nCountAfter) + "\n";
  const ProposalSummary summary = SummariseDocumentList(doc);
  out += "distinct combinations: " + std::to_string(summary.bets) + "\n";
  out += "draw number: " + doc.m_strDrawNumber + "\n";
  out += "winning number: " + doc.m_strWinNumber + "\n";
  out += "patterns:\n" + ToLf(doc.m_strPatternText);
  // Depends on the hit list, not on the text: without hits the section is left out, but the
  // amounts still follow.
  if (!doc.m_hitList.empty()) out += "result:" + ToLf(doc.m_strResultText);
  out += AmountLines(doc);
  out += FormatListSummary(summary) + "\n";
  return out;
}

// The amounts and the total are printed as the document holds them, not multiplied here. An empty
// prize shows as 0, so two box hits with amount "0" read "box 0 x 2 = 0".
std::string AmountLines(const Document& doc) {
  std::string out;
  for (int kind = 0; kind < kPrizeKinds; ++kind) {
    const std::string& prize = doc.m_strPrize[kind];
    out += std::string(kPrizeKindNames[kind]) + " " + (prize.empty() ? "0" : prize) + " x " +
           std::to_string(doc.m_nHit[kind]) + " = " + doc.m_strAmount[kind] + "\n";
  }
  out += "total " + doc.m_strTotal + "\n";
  return out;
}

Json ListJson(const Document& doc) {
  const int32_t bet = doc.m_nBetType;
  Json j;
  // A bet type outside the range becomes null instead of reading past the name table.
  j["betType"] = bet >= BET_STRAIGHT && bet <= BET_MINI
                     ? Json(kBetTypeNames[static_cast<size_t>(bet)])
                     : Json(nullptr);
  j["patterns"] =
      doc.IsMiniActive() ? PatternKeys(doc.m_miniPatterns) : PatternKeys(doc.m_patterns);
  j["countBefore"] = doc.m_nCountBefore;
  j["countAfter"] = doc.m_nCountAfter;
  const ProposalSummary summary = SummariseDocumentList(doc);
  j["combinations"] = summary.bets;
  j["proposal"] = ProposalJson(summary);
  return j;
}

Json ProposalJson(const ProposalSummary& summary) {
  return Json{{"patterns", summary.patterns}, {"bets", summary.bets},
              {"chance", summary.chance},     {"randomChance", summary.randomChance},
              {"units", summary.units},       {"cost", summary.cost}};
}

// hits, prizes and amounts are parallel arrays in the order of kPrizeKindNames.
Json JudgementJson(const Document& doc, const char* winningFrom) {
  Json j;
  j["drawNumber"] = doc.m_strDrawNumber;
  j["winningNumber"] = doc.m_strWinNumber;
  j["winningFrom"] = winningFrom;
  j["hits"] = doc.m_nHit;
  j["prizes"] = doc.m_strPrize;
  j["amounts"] = doc.m_strAmount;
  j["total"] = doc.m_strTotal;
  j["resultText"] = ToLf(doc.m_strResultText);
  return j;
}

std::string DownloadText(const ResultRequest& result) {
  std::string out = result.winningNumber + "\n";
  for (int kind = 0; kind < kPrizeKinds; ++kind) {
    out += std::string(kPrizeKindNames[kind]) + " " + result.prizeAmounts[kind] + "\n";
  }
  return out;
}

Json DownloadJson(const ResultRequest& result, bool withPrizes) {
  Json j;
  j["drawNumber"] = result.drawNumber;
  j["winningNumber"] = result.winningNumber;
  // Without prizes the key is missing altogether, not present with empty values.
  if (withPrizes) j["prizeAmounts"] = result.prizeAmounts;
  j["succeeded"] = result.succeeded;
  return j;
}

namespace {
// The map is keyed by the draw's numeric value, so the text goes through DrawValue first. A draw
// without an entry gives nullopt, which each list shows in its own way.
std::optional<std::string> DateOf(const std::map<int, int>& dates, const std::string& draw) {
  const auto it = dates.find(DrawValue(draw));
  if (it == dates.end()) return std::nullopt;
  return CalendarDateText(it->second);
}
}  // namespace

// A draw without a date ends its line after the winning number.
std::string DrawListText(const DrawDatabase& db, const std::map<int, int>& dates) {
  std::string out;
  for (size_t i = 0; i < db.size(); ++i) {
    out += db.drawNumbers[i] + " " + db.winningNumbers[i];
    if (const auto date = DateOf(dates, db.drawNumbers[i])) out += " " + *date;
    out += "\n";
  }
  return out;
}

Json DrawListJson(const DrawDatabase& db, const std::map<int, int>& dates) {
  // Starting from an explicit array makes an empty database print as [], where a default Json
  // would print null.
  Json draws = Json::array();
  Json days = Json::array();
  for (size_t i = 0; i < db.size(); ++i) {
    draws.push_back(Json::array({db.drawNumbers[i], db.winningNumbers[i]}));
    const auto date = DateOf(dates, db.drawNumbers[i]);
    // The null holds the place of a missing date, so dates[i] still belongs to draws[i].
    days.push_back(date ? Json(*date) : Json(nullptr));
  }
  return Json{{"draws", draws}, {"dates", days}};
}

// Each conflict is a [draw number, held, file] triple and each refused row a [row, reason] pair;
// both lists are [] when there are none.
Json ImportJson(const DrawImport& import) {
  Json conflicts = Json::array();
  for (const DrawConflict& c : import.conflicts) {
    conflicts.push_back(Json::array({c.drawNumber, c.held, c.file}));
  }
  Json refused = Json::array();
  for (const CsvRefusedRow& r : import.refused) refused.push_back(Json::array({r.row, r.reason}));
  return Json{{"added", import.added()},
              {"skipped", import.skipped},
              {"conflicts", conflicts},
              {"refused", refused},
              {"applied", import.applied}};
}

}  // namespace plimora::cli
