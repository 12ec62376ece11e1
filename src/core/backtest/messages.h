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
/// A refused cell: prefix + the column's name as in the header + middle + the value in 「」 +
/// "：" + one of the reasons below.
inline constexpr const char* kPayoutsCellPrefix = "列「";
inline constexpr const char* kPayoutsCellMiddle = "」の値";
inline constexpr const char* kPayoutsBadDraw = "開催回は 1 以上の整数で書いてください。";
inline constexpr const char* kPayoutsBadWinning =
    "当選数字は 3 桁の数字（000～999）で書いてください。";
/// prefix + the prize limit in yen + suffix.
inline constexpr const char* kPayoutsBadPrizePrefix = "賞金は 0 以上の整数で、";
inline constexpr const char* kPayoutsBadPrizeSuffix = " 円以下にしてください（空欄は使えません）。";
inline constexpr const char* kPayoutsDuplicateDraw = "同じ開催回が 2 度あります。";
/// A row that ends before a column: prefix + the column's name + suffix.
inline constexpr const char* kPayoutsMissingCellSuffix = "」の値がありません。";
inline constexpr const char* kPayoutsEmpty = "賞金ファイルにデータがありません。";
/// prefix + draw + file + the file's winning number in 「」 + database + the database's in 「」 +
/// suffix: the payouts and the database disagree on a draw's winning number.
inline constexpr const char* kPayoutsMismatchPrefix = "賞金ファイルの第 ";
inline constexpr const char* kPayoutsMismatchFile = " 回の当選数字";
inline constexpr const char* kPayoutsMismatchDatabase = "がデータベースの";
inline constexpr const char* kPayoutsMismatchSuffix = "と違います。";

// What a proposal really buys (%1 the lines, %2 the distinct bets, %3 the chance in percent,
// %4 that of as many random bets, given only when it differs).
inline constexpr const char* kProposalSummaryAsRandom =
    "%1 口 = %2 組合せ：当せん確率 %3 %（無作為の %2 組合せと同じ）";
inline constexpr const char* kProposalSummaryBesideRandom =
    "%1 口 = %2 組合せ：当せん確率 %3 %（無作為の %2 組合せなら %4 %）";

}  // namespace plimora::msg::backtest
