#pragma once
// Every user-visible text of the fairness tests and the theory that the core produces.

namespace plimora::msg::fairness {

inline constexpr const char* kRangeReversed = "開始の開催回が終了の開催回より後になっています。";
/// Too few winning numbers in the range: %1 how many, %2 the least the tests take.
inline constexpr const char* kTooFewDrawsFmt =
    "指定した範囲の当選数字は %1 回分です。検定には %2 回分以上が必要です。";

/// No draw yet after a sealed rule's seal: %1 the rule's id, %2 the seal's day in Japan.
inline constexpr const char* kNoDrawsAfterSealFmt =
    "封印した条件 %1 の封印日（日本時間 %2）より後の日付の抽選が、まだデータベースにありません。"
    "封印日の抽選は、封印より後でも数えません。";
/// After kNoDrawsAfterSealFmt when some draws have no date: %1 how many.
inline constexpr const char* kUndatedLeftOutFmt =
    "抽選日が記録ファイルにない %1 回は、封印より後か分からないため数えていません。";

}  // namespace plimora::msg::fairness
