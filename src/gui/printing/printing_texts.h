#pragma once
// Texts only the printing windows show, exactly as the program shows them.

#include "gui/common/texts.h"

namespace plimora::gui::text::printing {

// Print settings dialog.
inline constexpr const char* kPrintSettingsCaption = "印刷設定";
inline constexpr const char* kOrientationGroup = "マークシートの向き";
inline constexpr const char* kPortrait = "縦";
inline constexpr const char* kLandscape = "横";
inline constexpr const char* kPositionGroup = "印刷位置の設定";
inline constexpr const char* kShiftX = "全体の印刷位置を左右にずらす（0.1mm単位）";
inline constexpr const char* kShiftXHint = "（正の値は右へ、負の値は左へ）";
inline constexpr const char* kShiftY = "全体の印刷位置を上下にずらす（0.1mm単位）";
inline constexpr const char* kShiftYHint = "（正の値は下へ、負の値は上へ）";
inline constexpr const char* kOptionsGroup = "印刷オプション";
inline constexpr const char* kPrintUnits = "各口数を印刷する";
inline constexpr const char* kPrintContinuation = "継続回数を印刷する";
inline constexpr const char* kPrintIndex = "インデックス（ページ番号とパターン番号）を印刷する";
inline constexpr const char* kRestoreDefaults = "デフォルトに戻す";

// What a screen reader calls the settings typed with arrows, and the arrows: %1 the setting.
inline constexpr const char* kShiftXName = "左右のずれ";
inline constexpr const char* kShiftYName = "上下のずれ";
inline constexpr const char* kUnitCountName = "印刷する口数";
inline constexpr const char* kContinuationCountName = "印刷する継続回数";
inline constexpr const char* kUpNameFmt = "%1 を増やす";
inline constexpr const char* kDownNameFmt = "%1 を減らす";
}  // namespace plimora::gui::text::printing
