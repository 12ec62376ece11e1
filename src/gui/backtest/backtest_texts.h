/*
 * Supplies the wording of the backtest window as C strings, from labels and tooltips to summary
 * rows and chart titles. Names ending in Fmt hold the places %1 and %2 for values put in at run
 * time, so a rewording must keep them. Some labels are fragments that make one sentence with the
 * input fields between them, and rows that begin with a full-width space belong to an earlier row.
 */
#pragma once
// The texts only the backtest window shows.

#include "gui/common/texts.h"
#include "gui/prediction/prediction_texts.h"

namespace plimora::gui::text::backtest {

inline constexpr const char* kCaption = "予想の検証";
inline constexpr const char* kKindGroup = "検証する予想";
/// The database changed while the window was open; %1 the last draw the window holds.
inline constexpr const char* kOutOfDateFmt =
    "データベースが変わりました。この画面は開いたときの抽せん結果（第%1回まで）で検証します。"
    "新しい結果で検証するには、データ分析をやり直してから開き直してください。";
// Both kinds take the captions of the prediction texts, so a rename there shows here as well.
inline constexpr const char* kDigitsKind = prediction::kDigitPredictionCaption;
inline constexpr const char* kPatternsKind = prediction::kPatternPredictionCaption;
inline constexpr const char* kDigitCounts = "予想数字数";
inline constexpr const char* kPatternCount = "予想パターン数";
inline constexpr const char* kBetType = "賭け式";
inline constexpr const char* kRangeGroup = "検証の範囲";
// Three pieces of one sentence around two draw numbers: with 101 and 200 it reads 第101回から第200回まで.
// Reword them together.
inline constexpr const char* kTargetsFrom = "検証する開催回　第";
inline constexpr const char* kTargetsTo = "回から第";
inline constexpr const char* kTargetsEnd = "回まで";
inline constexpr const char* kFromFirst = "毎回、第1回から分析する";
// Runs on into kWindowEnd after the number of draws, as in 直前の 100 回だけを分析する.
inline constexpr const char* kWindow = "毎回、直前の";
inline constexpr const char* kWindowEnd = "回だけを分析する";
inline constexpr const char* kPayouts = "賞金ファイル（任意）";
inline constexpr const char* kBrowse = "参照...";
inline constexpr const char* kAvoidPopular = "人気の番号を除いた予想も比べる　人気度の上限";
inline constexpr const char* kAuditConditions = "条件で絞り込みの条件も同じ回で検証する";
inline constexpr const char* kAuditConditionsTip =
    "「条件で絞り込み」で最後に選んだ条件が、検証する回の当選数字をどれだけ残したかを、\n"
    "条件が残す数字の割合から偶然に期待される数と比べます。";
inline constexpr const char* kNoConditionsTip =
    "「条件で絞り込み」で条件を選ぶと、その条件を同じ回で検証できます。";
// The 1000 is fixed text in the format below; 250 numbers kept reads "250 / 1000（25 %）". The last
// percent sign has no digit after it, so QString::arg leaves it alone.
inline constexpr const char* kConditionsKept = "条件が残す数字";
/// %1 of the 1,000 numbers, %2 percent.
inline constexpr const char* kConditionsKeptFmt = "%1 / 1000（%2 %）";
inline constexpr const char* kConditionsWinners = "条件が残した当選数字";
/// %1 kept of %2 winning numbers.
inline constexpr const char* kConditionsWinnersFmt = "%1 / %2";
// The expected count follows from the share of numbers kept: conditions that keep 250 of 1,000
// should keep 10 of 40 winning numbers by chance, and 12 kept would be a ratio of 1.2.
inline constexpr const char* kConditionsExpected = "　偶然で期待される数";
// The suffix （条件） tells this row and the next from kRatio and kPValue, which speak of the
// prediction.
inline constexpr const char* kConditionsRatio = "　期待値との比（条件）";
inline constexpr const char* kConditionsPValue = "　p値（条件）";
inline constexpr const char* kAvoidNoCounts =
    "人気度の推定に使う当選口数がありません。当選口数を含む賞金ファイルを指定するか、"
    "データベースの「CSV取込」で取り込んでください。";
inline constexpr const char* kAvoidPopularTip =
    "各回の予想から、その回より前の当選口数で推定した人気度が上限を超えるパターンを除き、\n"
    "除く前の予想と並べて的中と金額を集計します。当選の確率は上がりません。\n"
    "当選したときの賞金が増えるかどうかを、過去の抽選で確かめます。";
// Qt's filter syntax: ";;" parts the entries and the parentheses hold the patterns, so only the
// words before them are free to change.
inline constexpr const char* kPayoutsFilter = "CSV ファイル (*.csv);;すべてのファイル (*)";
inline constexpr const char* kStart = "検証開始";
inline constexpr const char* kSummaryHeaders[2] = {"項目", "値"};

// The summary rows.
inline constexpr const char* kTargets = "検証した回数";
inline constexpr const char* kTargetRange = "検証した開催回";
inline constexpr const char* kHits = "的中回数";
inline constexpr const char* kExpected = "偶然で期待される的中回数";
inline constexpr const char* kRatio = "期待値との比";
inline constexpr const char* kPValue = "p値（偶然でこれ以上当たる確率）";
inline constexpr const char* kRandomHits = "ランダム予想の的中回数";
inline constexpr const char* kPricedTargets = "金額を集計した回数（賞金の分かる回）";
inline constexpr const char* kPricedRange = "金額を集計した開催回";
// The price is part of the text and does not follow a price changed elsewhere.
inline constexpr const char* kCost = "購入金額（1口200円）";
inline constexpr const char* kWon = "当選金額";
inline constexpr const char* kNet = "収支";
inline constexpr const char* kReturnRate = "回収率";
inline constexpr const char* kRandomWon = "ランダム予想の当選金額";
inline constexpr const char* kSeed = "乱数の種";
// The indented rows below do not say which prediction they count, so they must stay under this
// one.
inline constexpr const char* kAvoidedHits = "人気の番号を除いた予想の的中回数";
inline constexpr const char* kAvoidedExpected = "　同じ口数で偶然に期待される的中回数";
inline constexpr const char* kAvoidedCost = "　購入金額";
inline constexpr const char* kAvoidedWon = "　当選金額";
inline constexpr const char* kAvoidedReturnRate = "　回収率";
// Tooltips of the summary rows that need a word of explanation.
inline constexpr const char* kRatioTip =
    "的中回数を、偶然で期待される的中回数で割った値です。\n"
    "1 より大きければ偶然より多く当たり、1 より小さければ偶然より少なく当たりました。";
inline constexpr const char* kPValueTip =
    "予想がまったく役に立たず、偶然だけで当たるとしたときに、\n"
    "この回数以上当たる確率です。小さいほど偶然では起こりにくい結果で、\n"
    "0.05（5 %）より小さければ「偶然とは言いにくい」とされます。";
// Names an option of the command-line tool, so the two must change together. The same seed repeats
// a result only with the same settings.
inline constexpr const char* kSeedTip =
    "同じ点数の数字の順と、比べるためのランダム予想を決める乱数の出発点です。\n"
    "同じ種と同じ設定で検証すれば、同じ結果がもう一度得られます\n"
    "（plimora-cli backtest --seed）。";
inline constexpr const char* kStopped = "中止（終わった回だけを集計）";
inline constexpr const char* kFinished = "完了";

// The chart; its axes are titled text::kDrawNumber and kHits, its band text::kChanceBand.
inline constexpr const char* kChartTitle = "累積的中回数と偶然の期待値";
// Series names also reach screen readers where describeChart lists a chart's series.
inline constexpr const char* kHitSeries = "的中（累積）";
inline constexpr const char* kExpectedSeries = "偶然の期待値";

inline constexpr const char* kSummaryName = "検証結果の一覧";
}  // namespace plimora::gui::text::backtest
