#pragma once
// The texts of the windows. Words more than one window shows live here, once, in
// plimora::gui::text; each window folder keeps the rest in <folder>/<folder>_texts.h, in
// plimora::gui::text::<folder>. A sentence with values in it is one format string ("%1", "%2"
// filled in with QString::arg), never pieces glued together in code. The messages the core
// gives back live in core/<subsystem>/messages.h. tests/texts checks that no name is defined
// twice.

#include "core/common/messages.h"

namespace plimora::gui::text {

// Buttons.
inline constexpr const char* kOk = "OK";
inline constexpr const char* kCancel = "キャンセル";
inline constexpr const char* kClose = "閉じる";
inline constexpr const char* kStop = "中止";
/// The button that closes a window ("終了"), and the tip of the command that quits.
inline constexpr const char* kQuit = "終了";
inline constexpr const char* kExtract = "抽出";

// Draws and digits.
inline constexpr const char* kDrawNumber = "開催回";
inline constexpr const char* kWinningNumber = "当選数字";
inline constexpr const char* kWinningNumberLabel = "当選数字：";
/// Around a draw-number field: "第" [field] "回".
inline constexpr const char* kDrawPrefix = "第";
inline constexpr const char* kDrawSuffix = "回";
inline constexpr const char* kDigit = "数字";
using plimora::msg::kPositionNames;

// Units, groups and filters.
inline constexpr const char* kPieces = "個";
inline constexpr const char* kYen = "円";
inline constexpr const char* kState = "状態";
inline constexpr const char* kProgressGroup = "進行状況";
inline constexpr const char* kChanceBand = "偶然の95%範囲";
inline constexpr const char* kTextFileFilter = "テキストファイル(*.txt)";

/// A file that could not be opened; "%1" is the system's reason.
inline constexpr const char* kFileOpenFailedFmt = "ファイルオープン失敗\n%1";

/// The second line of a refusal while a job of the form is running.
inline constexpr const char* kRetryWhenDone =
    "処理が終わってから（パターン作成は「中止」で止めてから）、もう一度操作してください。";

// What a screen reader says of a chart: %1 its series' names joined by kListSeparator.
inline constexpr const char* kChartSeriesFmt = "系列：%1";
inline constexpr const char* kListSeparator = "、";

// What a screen reader calls the draw number and winning number edits.
inline constexpr const char* kDrawNumberName = "開催回";
inline constexpr const char* kWinningNumberName = "当選数字";
}  // namespace plimora::gui::text
