#pragma once
// The texts only the conditions dialog shows.

#include "gui/common/texts.h"

namespace plimora::gui::text::conditions {

inline constexpr const char* kCaption = "条件で絞り込み";
inline constexpr const char* kSumLabel = "合計（各桁の和）";
inline constexpr const char* kRootSumLabel = "合計の一桁（1 桁になるまで足した数）";
inline constexpr const char* kOddEvenLabel = "奇数（O）・偶数（E）の並び";
inline constexpr const char* kHighLowLabel = "大（H：5〜9）・小（L：0〜4）の並び";
inline constexpr const char* kSpreadLabel = "最大と最小の差";
inline constexpr const char* kKindLabel = "種類";
inline constexpr const char* kKindLabels[3] = {"シングル", "ダブル", "オール"};
inline constexpr const char* kRangeTilde = "〜";
inline constexpr const char* kUseForGeneration = "パターン作成にもこの条件を使う";

/// A range typed the wrong way round: %1 the range's name, %2 low, %3 high as used.
inline constexpr const char* kRangeSwappedFmt = "%1は %2〜%3 として使います（範囲が逆でした）。";
inline constexpr const char* kSumName = "合計";
inline constexpr const char* kSpreadName = "最大と最小の差";
/// No number meets the conditions: OK would cut the list to nothing.
inline constexpr const char* kNothingKept =
    "条件に合う数字がありません。OK を押す前に条件をゆるめてください。";
/// %1 kept, %2 its percentage.
inline constexpr const char* kKeptNumbersFmt = "残る数字：%1 / 1000（%2 %）";
/// %1 patterns of the current list that remain, %2 the list's length.
inline constexpr const char* kKeptPatternsFmt = "今のリストで残るパターン：%1 / %2 口";

inline constexpr const char* kAuditLabel = "過去の抽選で確かめる：直近";
inline constexpr const char* kAuditDraws = "回";
inline constexpr const char* kAuditNoDraws =
    "データベースに当選数字がないため、過去の抽選では確かめられません。";
/// %1 draws, %2 the share of their winning numbers kept, %3 the share of the numbers kept.
inline constexpr const char* kAuditSameFmt =
    "この条件は過去 %1 回の当選数字の %2 % を残しました。無作為に選んだ %3 % と同じです。";
inline constexpr const char* kAuditMoreFmt =
    "この条件は過去 %1 回の当選数字の %2 % を残しました。無作為に選んだ %3 % より多く、"
    "偶然では起こりにくい差です。それでも次の抽選の当たりやすさは変わりません。";
inline constexpr const char* kAuditLessFmt =
    "この条件は過去 %1 回の当選数字の %2 % を残しました。無作為に選んだ %3 % より少なく、"
    "偶然では起こりにくい差です。";
/// %1 winners kept, %2 what chance keeps, %3 the p-value.
inline constexpr const char* kAuditDetailFmt =
    "残した当選数字 %1 回（偶然なら平均 %2 回）、p 値 %3（偶然でこの回数以上を残す確率）";
/// After the audit's detail: what the p-value is worth.
inline constexpr const char* kAuditFixedBefore =
    "この p 値が意味を持つのは、これらの抽選より前に決めていた条件だけです。理論値との比較などで"
    "これらの抽選を見てから選んだ条件は、偶然の偏りを拾っているかもしれません。下の「この条件を"
    "封印」で封印し、その後の抽選で確かめてください。";
// The honest test: a rule sealed before the draws it is counted on.
inline constexpr const char* kSealGroup = "封印した条件で確かめる（その後の抽選だけを数えます）";
inline constexpr const char* kSealButton = "この条件を封印";
inline constexpr const char* kSealChoice = "封印：";
inline constexpr const char* kUseSealButton = "この封印の条件にする";
/// A rule in the list: %1 its id, %2 when sealed (UTC), %3 its conditions.
inline constexpr const char* kSealItemFmt = "%1：%2 封印　%3";
inline constexpr const char* kNoSeals =
    "封印した条件はまだありません。条件を封印すると、その後の抽選だけで正直に確かめられます。";
/// Sealed: %1 the rule's id, %2 the time (UTC), %3 the conditions, %4 its hash, %5 the chain's
/// head.
inline constexpr const char* kSealedFmt =
    "条件を封印しました（封印 %1、%2）。\n条件：%3\nハッシュ：%4\n鎖の先頭：%5\n"
    "鎖の先頭を控えておくと、封印が後から消されていないことを示せます。";
/// The audit of a sealed rule: %1 its id, %2 the seal's day in Japan, %3 the draws counted,
/// %4 the winners kept, %5 what chance keeps over the same draws, %6 the p-value.
inline constexpr const char* kSealedAuditFmt =
    "封印 %1 の後（封印日 %2 より後の日付）の抽選 %3 回で、この条件は当選数字を %4 回残しました"
    "（同じ回を偶然で数えると平均 %5 回）。p 値 %6。封印より後の抽選だけを数えた、正直な"
    "（サンプル外の）検証です。";
/// After kSealedAuditFmt: %1 draws of the seal's day, %2 draws without a date, left out.
inline constexpr const char* kSealedLeftOutFmt =
    "封印日の抽選 %1 回（抽選日に時刻がないため）と、抽選日のない %2 回は数えていません。";
inline constexpr const char* kNoChance =
    "条件は数字の当たりやすさを変えません。過去に偶然より多く残したかどうかを示すだけです。";

// What a screen reader calls a range's two spin boxes: %1 the condition (合計).
inline constexpr const char* kRangeLowNameFmt = "%1 の下限";
inline constexpr const char* kRangeHighNameFmt = "%1 の上限";
inline constexpr const char* kAuditDrawsName = "確かめる直近の回数";
}  // namespace plimora::gui::text::conditions
