// Feeds arbitrary bytes to the result-page scanner, which reads what the network sends.
// Input: one byte choosing the variant, the draw number up to the first LF, then the page body.
// A found draw must carry three digits; a page not holding the draw must leave nothing behind;
// CR bytes must not change what a page holds.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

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

  // The line cleaners only ever remove bytes.
  const std::string stripped = plimora::StripTags(body);
  Check(stripped.size() <= body.size());
  const std::string spaced = plimora::RemoveSpaces(body);
  Check(spaced.find(' ') == std::string::npos && spaced.size() <= body.size());
  return 0;
}
