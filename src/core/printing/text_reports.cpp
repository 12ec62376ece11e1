#include "core/printing/text_reports.h"

#include <cstdarg>
#include <cstdio>

#include "core/common/cp932.h"
#include "core/common/file_io.h"
#include "core/printing/messages.h"
#include "core/workbench/judgement.h"

namespace plimora {
namespace {

// printf into the end of `out`; the texts are the user's, so the size is measured first. The
// format attribute has the compiler check every call's arguments against its format constant.
[[gnu::format(printf, 2, 3)]] void AppendFormat(std::string& out, const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  const int size = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  if (size > 0) {
    const size_t at = out.size();
    out.resize(at + static_cast<size_t>(size) + 1);
    std::vsnprintf(out.data() + at, static_cast<size_t>(size) + 1, format, again);
    out.resize(at + static_cast<size_t>(size));
  }
  va_end(again);
}

}  // namespace

std::string BuildPurchaseReport(const Document& doc) {
  const size_t n = doc.ActiveListLength();
  std::string out = "\r\n";
  AppendFormat(out, msg::kPurchaseTitleFmt, doc.m_strDrawNumber.c_str());
  AppendFormat(out, msg::kPurchaseCountFmt, static_cast<int>(n),
               FormatAmount(static_cast<int64_t>(n) * 200).c_str());
  out += BuildPatternText(doc.m_nBetType, doc.m_patterns, doc.m_miniPatterns);
  return out;
}

std::string BuildResultReport(const Document& doc) {
  std::string out = "\r\n";
  AppendFormat(out, msg::kResultTitleFmt, doc.m_strDrawNumber.c_str());
  AppendFormat(out, msg::kWinningNumberFmt, doc.m_strWinNumber.c_str());
  out += msg::kMoneyHeader;
  for (int kind = 0; kind < kPrizeKinds; ++kind) {
    AppendFormat(out, msg::kMoneyLineFmt, msg::kMoneyLineNames[kind], doc.m_strPrize[kind].c_str(),
                 doc.m_nHit[kind], doc.m_strAmount[kind].c_str());
  }
  AppendFormat(out, msg::kMoneyTotalFmt, doc.m_strTotal.c_str());
  // Empty until a judgement has filled the hit list.
  out += BuildResultText(doc.m_nBetType, doc.m_patterns, doc.m_miniPatterns, doc.m_hitList);
  return out;
}

std::string ReportFileBytes(std::string_view report) { return Utf8ToCp932(report); }

void WriteReportFile(const std::string& path, std::string_view report) {
  WriteFileAtomic(path, ReportFileBytes(report));
}

}  // namespace plimora
