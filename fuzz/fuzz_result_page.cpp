// Feeds arbitrary bytes to the result-page scanner, which reads what the network sends.
// Input: one byte choosing the variant, the draw number up to the first LF, then the page body.
// A found draw must carry three digits; a page not holding the draw must leave nothing behind;
// CR bytes must not change what a page holds; what is found for a draw must come from its own
// block, the lines between its title and the next draw's title.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/database/draw_database.h"
#include "core/database/result_download.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

void CheckScan(plimora::DownloadVariant variant, const plimora::PageScan& scan) {
  Check(scan.prizesFound >= 0 && scan.prizesFound <= 5);
  if (scan.found) {
    Check(plimora::IsWinningNumber(scan.winningNumber));
  } else {
    Check(scan.winningNumber.empty() && scan.prizesFound == 0);
  }
  if (variant == plimora::DownloadVariant::Database) Check(scan.prizesFound == 0);
  for (size_t i = static_cast<size_t>(scan.prizesFound); i < scan.prizeAmounts.size(); ++i) {
    Check(scan.prizeAmounts[i].empty());
  }
}

// The pages' bytes for the title of a draw written in ASCII digits.
constexpr std::string_view kWorkbenchPrefix = "<B>\x91\xE6";                // "<B>第"
constexpr std::string_view kWorkbenchSuffix = "\x89\xF1</b>";               // "回</b>"
constexpr std::string_view kDatabasePrefix = ">\x91\xE6";                   // ">第"
constexpr std::string_view kDatabaseSuffix = "\x89\xF1<";                   // "回<"
constexpr std::string_view kYen = "\x89\x7E";                               // "円"
constexpr std::string_view kNoWinner = "\x8A\x59\x93\x96\x82\xC8\x82\xB5";  // "該当なし"

bool IsAsciiDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// True when the line holds prefix, ASCII digits, suffix: a title of some draw in any reading.
bool HoldsDigitTitle(std::string_view line, std::string_view prefix, std::string_view suffix) {
  for (size_t at = line.find(prefix); at != std::string_view::npos;
       at = line.find(prefix, at + 1)) {
    size_t end = at + prefix.size();
    while (end < line.size() && line[end] >= '0' && line[end] <= '9') ++end;
    if (end > at + prefix.size() && line.substr(end).starts_with(suffix)) return true;
  }
  return false;
}

// For a draw written in ASCII digits: the winning number must be a line of the draw's block
// (after the first line holding its title, before the next line holding any draw's title), and
// there must be as many block lines naming a prize as prizes were found.
void CheckWithinBlock(plimora::DownloadVariant variant, std::string_view body,
                      const std::string& draw, const plimora::PageScan& scan) {
  if (!IsAsciiDigits(draw)) return;
  const bool workbench = variant == plimora::DownloadVariant::Workbench;
  const std::string_view prefix = workbench ? kWorkbenchPrefix : kDatabasePrefix;
  const std::string_view suffix = workbench ? kWorkbenchSuffix : kDatabaseSuffix;
  const std::string marker = std::string(prefix) + draw + std::string(suffix);

  std::vector<std::string_view> lines;
  for (size_t pos = 0; pos < body.size();) {
    size_t end = body.find('\n', pos);
    if (end == std::string_view::npos) end = body.size();
    lines.push_back(body.substr(pos, end - pos));
    pos = end + 1;
  }
  size_t title = 0;
  while (title < lines.size() && lines[title].find(marker) == std::string_view::npos) ++title;
  if (title == lines.size()) {
    Check(!scan.found);
    return;
  }
  bool numberInBlock = false;
  int prizeLines = 0;
  for (size_t i = title + 1; i < lines.size() && !HoldsDigitTitle(lines[i], prefix, suffix); ++i) {
    const std::string text = plimora::RemoveSpaces(plimora::StripTags(lines[i]));
    numberInBlock = numberInBlock || text == scan.winningNumber;
    if (text.find(kYen) != std::string::npos || text.find(kNoWinner) != std::string::npos) {
      ++prizeLines;
    }
  }
  if (scan.found) Check(numberInBlock);
  Check(scan.prizesFound <= prizeLines);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const auto variant =
      (data[0] & 1) != 0 ? plimora::DownloadVariant::Database : plimora::DownloadVariant::Workbench;
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const size_t lf = rest.find('\n');
  const std::string draw(rest.substr(0, lf));
  const std::string_view body =
      lf == std::string_view::npos ? std::string_view() : rest.substr(lf + 1);

  const plimora::PageScan scan = plimora::ScanResultPage(variant, body, draw);
  CheckScan(variant, scan);

  std::string withoutCr;
  for (char c : body) {
    if (c != '\r') withoutCr.push_back(c);
  }
  const plimora::PageScan plain = plimora::ScanResultPage(variant, withoutCr, draw);
  Check(plain.found == scan.found && plain.winningNumber == scan.winningNumber &&
        plain.prizesFound == scan.prizesFound && plain.prizeAmounts == scan.prizeAmounts);
  CheckWithinBlock(variant, withoutCr, draw, plain);

  // The line cleaners only ever remove bytes.
  const std::string stripped = plimora::StripTags(body);
  Check(stripped.size() <= body.size());
  const std::string spaced = plimora::RemoveSpaces(body);
  Check(spaced.find(' ') == std::string::npos && spaced.size() <= body.size());
  return 0;
}
