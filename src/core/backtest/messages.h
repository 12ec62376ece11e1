#pragma once
// Every user-visible text of the backtest that the core produces.

namespace plimora::msg::backtest {

inline constexpr const char* kNoTargets = "検証する開催回がデータベースにありません。";
inline constexpr const char* kTargetWithoutHistory =
    "最初の開催回は検証できません。それより前の当選データがないためです。";
inline constexpr const char* kBadTargetRange = "検証する開催回の範囲が正しくありません。";
inline constexpr const char* kBadWindow = "分析する回数は 1 以上にしてください。";

// The payouts file (each after "N 行目：" where it names a row).
inline constexpr const char* kPayoutsNoColumns =
    "見出しに開催回、当選数字と 5 種類の賞金（ストレート賞金、ボックス賞金、"
    "セット(ストレート)賞金、セット(ボックス)賞金、ミニ賞金）の列が必要です。";
/// A refused cell: %1 the column's name as in the header, %2 the value in 「」, %3 one of the
/// reasons below.
inline constexpr const char* kPayoutsCellFmt = "列「%1」の値%2：%3";
inline constexpr const char* kPayoutsBadDraw = "開催回は 1 以上の整数で書いてください。";
inline constexpr const char* kPayoutsBadWinning =
    "当選数字は 3 桁の数字（000～999）で書いてください。";
/// %1 the prize limit in yen.
inline constexpr const char* kPayoutsBadPrizeFmt =
    "賞金は 0 以上の整数で、%1 円以下にしてください（空欄は使えません）。";
inline constexpr const char* kPayoutsBadWinners =
    "口数は 0 以上、999,999,999 以下の整数で書いてください（空欄は不明として読みます）。";
inline constexpr const char* kPayoutsDuplicateDraw = "同じ開催回が 2 度あります。";
/// A row that ends before a column: %1 the column's name.
inline constexpr const char* kPayoutsMissingCellFmt = "列「%1」の値がありません。";
inline constexpr const char* kPayoutsEmpty = "賞金ファイルにデータがありません。";
/// The payouts and the database disagree on a draw's winning number: %1 the draw, %2 the file's
/// winning number in 「」, %3 the database's in 「」.
inline constexpr const char* kPayoutsMismatchFmt =
    "賞金ファイルの第 %1 回の当選数字%2がデータベースの%3と違います。";

// What a proposal really buys (%1 the lines, %2 the distinct bets, %3 the chance in percent,
// %4 that of as many random bets, given only when it differs).
inline constexpr const char* kProposalSummaryAsRandom =
    "%1 口 = %2 組合せ：当選確率 %3 %（無作為の %2 組合せと同じ）";
inline constexpr const char* kProposalSummaryBesideRandom =
    "%1 口 = %2 組合せ：当選確率 %3 %（無作為の %2 組合せなら %4 %）";
/// What the list costs for one draw (%1 yen), after the proposal line; %1 of the units text the
/// units bought of each pattern.
inline constexpr const char* kListCostFmt = "、代金 %1 円";
inline constexpr const char* kListUnitsFmt = "（各 %1 口）";
/// A list cut: %1 / %2 lines and combinations before, %3 / %4 after, %5 / %6 the chance in
/// percent before and after, %7 / %8 the cost in yen before and after.
inline constexpr const char* kCutSummaryFmt =
    "%1 口 = %2 組合せ → %3 口 = %4 組合せ：当選確率 %5 % → %6 %、代金 %7 円 → %8 円";

}  // namespace plimora::msg::backtest
