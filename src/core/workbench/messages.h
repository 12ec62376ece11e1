/*
 * Holds the workbench's refusals, status lines and result headings as compile-time constants, with
 * no logic of its own. The arrays are read by position, so their order is part of their meaning,
 * and texts containing %d are format strings that need one int argument.
 */
#pragma once
// Every user-visible text of the workbench, in one place, exactly as the program shows it.

#include "core/common/messages.h"

namespace plimora::msg {

inline constexpr const char* kDigitsNotSelected = "数字が正しく選択されていません。";
inline constexpr const char* kCreatePatterns = "パターンを作成してください。";
inline constexpr const char* kInvalidNumber = "入力された数値は正しくありません。";
inline constexpr const char* kFewerUnits = "作成されたパターン数より少ない口数を入力してください。";
inline constexpr const char* kAxisNotForMini = "申込タイプがミニのときは軸数字抽出はできません。";
inline constexpr const char* kSpecifyAxis = "軸数字を指定してください。";
inline constexpr const char* kAxisNotUsed =
    "パターン作成に使用していない数字は軸数字に指定できません。";

// "条件で絞り込み": the refusals, and what each condition option takes.
inline constexpr const char* kFilterNotForMini =
    "申込タイプがミニのときは条件で絞り込みはできません。";
inline constexpr const char* kNoPatternMeets = "条件に合うパターンがありません。";
inline constexpr const char* kConditionInvalid = "条件の指定が正しくありません。";
// The upper end 27 is the digit sum of 999, the largest that three digits can give.
inline constexpr const char* kSumAllowed = "0から27までの範囲（例：10-17）";
inline constexpr const char* kRootSumAllowed = "0から9までの数字をカンマで区切って（例：1,5,9）";
inline constexpr const char* kOddEvenAllowed =
    "O（奇数）とE（偶数）の3文字をカンマで区切って（例：OOE,EEE）";
// The split between 4 and 5 is the one IsHigh uses, so the two must change together.
inline constexpr const char* kHighLowAllowed =
    "H（5から9）とL（0から4）の3文字をカンマで区切って（例：HLL）";
inline constexpr const char* kSpreadAllowed = "0から9までの範囲（例：3-9）";
inline constexpr const char* kKindAllowed = "single、double、tripleをカンマで区切って";

/// Bet type labels in the order of BetType.
inline constexpr const char* kBetLabels[4] = {"ストレート", "ボックス", "セット", "ミニ"};

inline constexpr const char* kStatusSelectDigits = "数字を選択してください";
inline constexpr const char* kStatusGenerating = "パターン作成中";
inline constexpr const char* kStatusGenerated = "パターン作成終了";
inline constexpr const char* kStatusExtractingFmt = "%d口抽出中";
inline constexpr const char* kStatusExtractedFmt = "%d口抽出完了";
inline constexpr const char* kStatusDeletedFmt = "%d番を削除しました";
inline constexpr const char* kStatusJudged = "結果判定終了";

// The order is that of PrizeKind. Each header opens with a line break of its own, which leaves a
// blank line after a section that already ended its last line.
inline constexpr const char* kSectionHeaders[5] = {"\r\n<ストレート>\r\n", "\r\n<ボックス>\r\n",
                                                   "\r\n<セットストレート>\r\n",
                                                   "\r\n<セットボックス>\r\n", "\r\n<ミニ>\r\n"};
// The line end is included, so the next header can follow directly.
inline constexpr const char* kNone = "なし\r\n";

}  // namespace plimora::msg
