#pragma once
// The workbench form's own labels and captions; the messages live in core/workbench/messages.h.

#include "gui/common/texts.h"

namespace plimora::gui::text::workbench {

// The generation and judgement panels are titled like their buttons (kGenerate, kJudge).
inline constexpr const char* kTitlePatterns = "パターン";

inline constexpr const char* kGroupBetType = "申込タイプ";
inline constexpr const char* kGroupReduction = "削減オプション";
inline constexpr const char* kGroupRandom = "ランダム数字選択";

// The bet-type radios are labelled by plimora::BetTypeLabel.
inline constexpr const char* kKReduce = "K削減";
inline constexpr const char* kExcludeAll = "オールは除外";
inline constexpr const char* kExcludeDouble = "ダブルは除外";
inline constexpr const char* kExcludeSingle = "シングルは除外";

inline constexpr const char* kRandom = "ランダム";
/// ランダム when the position already holds the wanted count: %1 the position, %2 the count.
inline constexpr const char* kRandomCountMetFmt =
    "%1はすでに %2 個選ばれています。選び直すときは、数字を外してから押してください。";

inline constexpr const char* kGenerate = "パターン作成";
inline constexpr const char* kReset = "リセット";
inline constexpr const char* kAddMode = "追加モード";

inline constexpr const char* kCountBeforeUnit = "通り（削減前）";
inline constexpr const char* kCountAfterUnit = "通り";
inline constexpr const char* kArrow = "⇒";
inline constexpr const char* kShowPatterns = "買い目";
inline constexpr const char* kShowResult = "結果";

inline constexpr const char* kUnitUnits = "口";
inline constexpr const char* kAxisExtract = "軸数字抽出";
inline constexpr const char* kUnitNumber = "番";
inline constexpr const char* kDelete = "削除";

/// Straight, box and mini share the bet type's label; the set bet has two halves.
inline constexpr const char* kSetStraight = "セットストレート";
inline constexpr const char* kSetBox = "セットボックス";
inline constexpr const char* kYenTimes = "円　×";
inline constexpr const char* kUnitsEquals = "口　＝";
inline constexpr const char* kTotal = "合計";
inline constexpr const char* kJudge = "結果判定";

inline constexpr const char* kMenuCopy = "コピー";
inline constexpr const char* kMenuSelectAll = "すべて選択";

// The axis-digit dialog.
inline constexpr const char* kAxisCaption = "軸数字設定";
inline constexpr const char* kAxisPrompt = "軸数字を入力してください。";
inline constexpr const char* kAxisHint = "それぞれの桁ごとに1個ずつ指定してください。";
inline constexpr const char* kAxisStart = "抽出開始";

// "条件で絞り込み…" (the dialog lives in gui/conditions).
inline constexpr const char* kFilterByConditions = "条件で絞り込み";
inline constexpr const char* kMenuFilterByConditions = "条件で絞り込み...";
/// The generation status when the dialog's conditions cut new lists: %1 the status.
inline constexpr const char* kGeneratedWithConditionsFmt = "%1（条件で絞り込み）";
/// The status after OK: %1 patterns left.
inline constexpr const char* kFilteredFmt = "条件で%1口に絞り込みました";

// Names a screen reader gives the form's controls that carry no text of their own.
/// %1 the position (百の位), %2 the digit.
inline constexpr const char* kDigitNameFmt = "%1 %2";
/// %1 the position.
inline constexpr const char* kRandomCountNameFmt = "%1 ランダムの個数";
inline constexpr const char* kStatusName = "状態";
inline constexpr const char* kCountBeforeName = "削減前の通り数";
inline constexpr const char* kCountAfterName = "削減後の通り数";
inline constexpr const char* kPatternTextName = "パターン";
inline constexpr const char* kDeleteNumberName = "削除する番号";
inline constexpr const char* kWantedName = "抽出する口数";
/// %1 the kind of prize (ストレート, ボックス...).
inline constexpr const char* kPrizeNameFmt = "%1 賞金";
inline constexpr const char* kHitCountNameFmt = "%1 当選口数";
inline constexpr const char* kAmountNameFmt = "%1 金額";
inline constexpr const char* kTotalName = "合計金額";

/// What a screen reader calls an axis digit's edit: %1 the position.
inline constexpr const char* kAxisEditNameFmt = "%1の軸数字";
}  // namespace plimora::gui::text::workbench
