#pragma once
// The workbench document: everything the workbench produces plus the mark-sheet print settings,
// and its *.plm file (71 fields in the shared archive encoding, no header).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/common/print_settings.h"
#include "core/workbench/lottery.h"

namespace plimora {

class Document {
 public:
  DigitSelection m_nSelect{};
  std::vector<int32_t> m_hitList;
  std::string m_strPatternText;
  std::string m_strResultText;
  PatternList3 m_patterns;
  PatternList2 m_miniPatterns;
  int32_t m_nCountBefore = 0;
  int32_t m_nCountAfter = 0;
  int32_t PPX = 0;
  int32_t PPY = 0;
  int32_t m_nPrintAdjustX = 0;
  int32_t m_nPrintAdjustY = 0;
  int32_t PTY = 0;
  int32_t BKU = 0;
  int32_t BKE = 0;
  int32_t NKU = 2;
  int32_t NKE = 2;
  int32_t BIN = 1;
  std::string m_strWinNumber;
  std::array<int32_t, kPrizeKinds> m_nHit{};
  std::string m_strDrawNumber;
  std::array<std::string, kPrizeKinds> m_strPrize;
  std::array<std::string, kPrizeKinds> m_strAmount;
  std::string m_strTotal;
  int32_t m_bKReduceBox = 0;
  int32_t m_bKReduceSet = 0;
  int32_t m_bExcludeAll = 0;
  int32_t m_bExcludeDouble = 0;
  int32_t m_bExcludeSingle = 0;
  int32_t m_nBetType = BET_STRAIGHT;

  /// Empties the pattern lists and the hit list.
  void DeleteContents();
  /// New-document defaults; the print settings come from the settings file. The draw number
  /// is kept: a new document starts with the previous one's.
  void OnNewDocument(const PrintSettings& print);

  PrintSettings GetPrintSettings() const;
  void SetPrintSettings(const PrintSettings& print);

  /// True under the mini bet; the mini list is then the active list.
  bool IsMiniActive() const { return m_nBetType == BET_MINI; }
  size_t ActiveListLength() const;
  /// Units (口) bought of each pattern: the mark sheet's units when it prints them (BKU set:
  /// NKU), otherwise 1.
  int32_t UnitsPerPattern() const { return BKU != 0 ? NKU : 1; }

  /// Serialises every field in file order (texts UTF-8 → CP932). Throws EncodingError when a
  /// text cannot be held in CP932.
  std::vector<uint8_t> Serialize() const;
  /// Reads a whole file's bytes. Throws ArchiveError for a damaged, truncated or out-of-range
  /// file (the message names the field); `*this` is untouched then. Bytes after the last field
  /// are ignored. A print setting outside its range takes its default: the settings reset so
  /// are returned, for the caller to name them to the user.
  std::vector<ResetPrintSetting> Deserialize(const std::vector<uint8_t>& bytes);

  /// Atomic save. Throws FileError / EncodingError.
  void SaveFile(const std::string& path) const;
  /// Reads the file into a fresh document and only then replaces `*this`; returns the print
  /// settings reset as Deserialize does. Throws FileError / ArchiveError.
  std::vector<ResetPrintSetting> LoadFile(const std::string& path);

  // Judgement area as data operations (the form mirrors them in its controls).
  /// Empties hit list, result text, prizes and winning number; hit counts 0; amounts "0".
  void ResetJudgement();
  /// Amounts and total from the prize texts and hit counts.
  void RecalcAmounts();
  /// Rebuilds m_strPatternText and m_nCountAfter from the active list.
  void RefreshPatternText();
};

}  // namespace plimora
