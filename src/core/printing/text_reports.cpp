#include "core/printing/text_reports.h"

#include <cstdio>

#include "core/common/cp932.h"
#include "core/common/file_io.h"
#include "core/printing/messages.h"
#include "core/workbench/judgement.h"

namespace plimora {
namespace {

// printf into the end of `out`; the texts are the user's, so the size is measured first.
template <typename... Args>
void AppendFormat(std::string& out, const char* format, Args... args) {
  const int size = std::snprintf(nullptr, 0, format, args...);
  if (size <= 0) return;
  const size_t at = out.size();
  out.resize(at + static_cast<size_t>(size) + 1);
  std::snprintf(out.data() + at, static_cast<size_t>(size) + 1, format, args...);
  out.resize(at + static_cast<size_t>(size));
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
    AppendFormat(out, msg::kMoneyLineFmts[kind], doc.m_strPrize[kind].c_str(), doc.m_nHit[kind],
                 doc.m_strAmount[kind].c_str());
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
