#include "core/workbench/document.h"

#include <utility>

#include "core/common/archive.h"
#include "core/common/file_io.h"
#include "core/workbench/judgement.h"

namespace plimora {
namespace {

// A file is refused, never corrected, when it holds a value the workbench would act on wrongly:
// a pattern digit outside 0-9 (keys, judgement and mark sheets index by digit), a bet type
// outside 0-3, a hit code outside 0-5 or a hit list whose length differs from the active list
// (the result report indexes the hit list by pattern number), or a negative count. A print
// setting outside the range its dialog allows is the exception: it only places marks, so it
// takes its default and the reader names it, rather than the whole file and its pattern lists
// being lost. Selection and option flags are kept as read: any non-zero value simply means
// "ticked". Bytes after the last field are ignored: no field is read from them.
[[noreturn]] void Refuse(const std::string& detail) {
  throw ArchiveError("ファイルの内容が正しくありません（" + detail + "）。");
}

void CheckRange(int64_t value, int64_t low, int64_t high, const std::string& field) {
  if (value < low || value > high) {
    Refuse(field + "の値 " + std::to_string(value) + " が範囲外です");
  }
}

void CheckDigit(int32_t digit, size_t number, const char* list) {
  if (digit < 0 || digit > 9) {
    Refuse(std::string(list) + "の" + std::to_string(number) + "番の数字 " + std::to_string(digit) +
           " が0～9の範囲外です");
  }
}

void Validate(const Document& d) {
  CheckRange(d.m_nBetType, BET_STRAIGHT, BET_MINI, "申込タイプ");
  CheckRange(d.m_nCountBefore, 0, INT32_MAX, "削減前の通り数");
  CheckRange(d.m_nCountAfter, 0, INT32_MAX, "通り数");
  for (int k = 0; k < kPrizeKinds; ++k) CheckRange(d.m_nHit[k], 0, INT32_MAX, "当選口数");

  for (size_t i = 0; i < d.m_patterns.size(); ++i) {
    const Pattern3& p = d.m_patterns[i];
    for (int32_t digit : {p.hundreds, p.tens, p.ones}) CheckDigit(digit, i + 1, "買い目");
  }
  for (size_t i = 0; i < d.m_miniPatterns.size(); ++i) {
    const Pattern2& p = d.m_miniPatterns[i];
    for (int32_t digit : {p.tens, p.ones}) CheckDigit(digit, i + 1, "ミニの買い目");
  }
  for (int32_t code : d.m_hitList) CheckRange(code, HIT_NONE, HIT_MINI, "判定結果");
  if (!d.m_hitList.empty() && d.m_hitList.size() != d.ActiveListLength()) {
    Refuse("判定結果の数 " + std::to_string(d.m_hitList.size()) + " が買い目の数 " +
           std::to_string(d.ActiveListLength()) + " と一致しません");
  }
}

void WritePatterns(ArchiveWriter& w, const PatternList3& patterns) {
  std::vector<int32_t> fields;
  fields.reserve(patterns.size() * 3);
  for (const Pattern3& p : patterns) fields.insert(fields.end(), {p.hundreds, p.tens, p.ones});
  w.WriteInt32Records(fields, 3);
}

void WritePatterns(ArchiveWriter& w, const PatternList2& patterns) {
  std::vector<int32_t> fields;
  fields.reserve(patterns.size() * 2);
  for (const Pattern2& p : patterns) fields.insert(fields.end(), {p.tens, p.ones});
  w.WriteInt32Records(fields, 2);
}

PatternList3 ReadPatterns3(ArchiveReader& r) {
  const std::vector<int32_t> f = r.ReadInt32Records(3);
  PatternList3 patterns(f.size() / 3);
  for (size_t i = 0; i < patterns.size(); ++i) patterns[i] = {f[3 * i], f[3 * i + 1], f[3 * i + 2]};
  return patterns;
}

PatternList2 ReadPatterns2(ArchiveReader& r) {
  const std::vector<int32_t> f = r.ReadInt32Records(2);
  PatternList2 patterns(f.size() / 2);
  for (size_t i = 0; i < patterns.size(); ++i) patterns[i] = {f[2 * i], f[2 * i + 1]};
  return patterns;
}

}  // namespace

void Document::DeleteContents() {
  m_patterns.clear();
  m_hitList.clear();
  m_miniPatterns.clear();
}

void Document::OnNewDocument(const PrintSettings& print) {
  DeleteContents();
  m_nSelect.fill(0);
  for (auto& prize : m_strPrize) prize.clear();
  m_nHit.fill(0);
  m_nCountBefore = 0;
  m_nCountAfter = 0;
  m_strPatternText.clear();
  m_strResultText.clear();
  // assign(1, '0') rather than = "0": GCC 12 -O3 raises a false -Wrestrict on the literal form.
  for (auto& amount : m_strAmount) amount.assign(1, '0');
  m_strTotal.assign(1, '0');
  m_strWinNumber.clear();
  SetPrintSettings(print);
  m_nPrintAdjustX = 0;
  m_nPrintAdjustY = 0;
  m_nBetType = BET_STRAIGHT;
  m_bKReduceBox = m_bKReduceSet = 0;
  m_bExcludeAll = m_bExcludeDouble = m_bExcludeSingle = 0;
}

PrintSettings Document::GetPrintSettings() const {
  return PrintSettings{PTY, PPX, PPY, BKU, BKE, NKU, NKE, BIN};
}

void Document::SetPrintSettings(const PrintSettings& print) {
  PTY = print.PTY;
  PPX = print.PPX;
  PPY = print.PPY;
  BKU = print.BKU;
  BKE = print.BKE;
  NKU = print.NKU;
  NKE = print.NKE;
  BIN = print.BIN;
}

size_t Document::ActiveListLength() const {
  return IsMiniActive() ? m_miniPatterns.size() : m_patterns.size();
}

std::vector<uint8_t> Document::Serialize() const {
  ArchiveWriter w;
  w.Reserve(256 + m_strPatternText.size() + m_strResultText.size() + m_patterns.size() * 12 +
            m_miniPatterns.size() * 8 + m_hitList.size() * 4);
  for (int32_t v : {PPX, PPY, m_nPrintAdjustX, m_nPrintAdjustY, PTY}) w.WriteInt32(v);
  w.WriteString(m_strPatternText);
  w.WriteString(m_strResultText);
  w.WriteInt32(m_nCountBefore);
  w.WriteInt32(m_nCountAfter);
  w.WriteString(m_strDrawNumber);
  for (const auto& prize : m_strPrize) w.WriteString(prize);
  for (int32_t hit : m_nHit) w.WriteInt32(hit);
  for (const auto& amount : m_strAmount) w.WriteString(amount);
  w.WriteString(m_strTotal);
  for (int32_t v : {BKU, BKE, NKU, NKE, BIN}) w.WriteInt32(v);
  for (int32_t flag : m_nSelect) w.WriteInt32(flag);
  w.WriteInt32(m_nBetType);
  for (int32_t v :
       {m_bKReduceBox, m_bKReduceSet, m_bExcludeAll, m_bExcludeDouble, m_bExcludeSingle}) {
    w.WriteInt32(v);
  }
  w.WriteString(m_strWinNumber);
  WritePatterns(w, m_patterns);
  WritePatterns(w, m_miniPatterns);
  w.WriteInt32Records(m_hitList, 1);
  return w.TakeBytes();
}

std::vector<ResetPrintSetting> Document::Deserialize(const std::vector<uint8_t>& bytes) {
  ArchiveReader r(bytes);
  Document d;
  for (int32_t* v : {&d.PPX, &d.PPY, &d.m_nPrintAdjustX, &d.m_nPrintAdjustY, &d.PTY}) {
    *v = r.ReadInt32();
  }
  d.m_strPatternText = r.ReadString();
  d.m_strResultText = r.ReadString();
  d.m_nCountBefore = r.ReadInt32();
  d.m_nCountAfter = r.ReadInt32();
  d.m_strDrawNumber = r.ReadString();
  for (auto& prize : d.m_strPrize) prize = r.ReadString();
  for (auto& hit : d.m_nHit) hit = r.ReadInt32();
  for (auto& amount : d.m_strAmount) amount = r.ReadString();
  d.m_strTotal = r.ReadString();
  for (int32_t* v : {&d.BKU, &d.BKE, &d.NKU, &d.NKE, &d.BIN}) *v = r.ReadInt32();
  for (auto& flag : d.m_nSelect) flag = r.ReadInt32();
  d.m_nBetType = r.ReadInt32();
  for (int32_t* v : {&d.m_bKReduceBox, &d.m_bKReduceSet, &d.m_bExcludeAll, &d.m_bExcludeDouble,
                     &d.m_bExcludeSingle}) {
    *v = r.ReadInt32();
  }
  d.m_strWinNumber = r.ReadString();
  d.m_patterns = ReadPatterns3(r);
  d.m_miniPatterns = ReadPatterns2(r);
  d.m_hitList = r.ReadInt32Records(1);
  Validate(d);
  PrintSettings print = d.GetPrintSettings();
  std::vector<ResetPrintSetting> reset = ResetOutOfRangePrintSettings(print);
  d.SetPrintSettings(print);
  *this = std::move(d);
  return reset;
}

void Document::SaveFile(const std::string& path) const { WriteFileAtomic(path, Serialize()); }

std::vector<ResetPrintSetting> Document::LoadFile(const std::string& path) {
  return Deserialize(ReadFileBytes(path));
}

void Document::ResetJudgement() {
  m_hitList.clear();
  m_strResultText.clear();
  for (auto& prize : m_strPrize) prize.clear();
  m_strWinNumber.clear();
  m_nHit.fill(0);
  RecalcAmounts();
}

void Document::RecalcAmounts() {
  Amounts a = ComputeAmounts(m_strPrize, m_nHit);
  m_strAmount = std::move(a.amounts);
  m_strTotal = std::move(a.total);
}

void Document::RefreshPatternText() {
  m_strPatternText = BuildPatternText(m_nBetType, m_patterns, m_miniPatterns);
  m_nCountAfter = static_cast<int32_t>(ActiveListLength());
}

}  // namespace plimora
