#pragma once
// The texts only the ledger windows show: 購入記録, recording a purchase, sealing a forecast.

#include "gui/common/texts.h"

namespace plimora::gui::text::ledger {

inline constexpr const char* kCaption = "購入記録";
inline constexpr const char* kEntriesHeaders[10] = {
    "番号", "種類", "状態", "開催回", "賭け式", "口数", "購入金額", "当選金", "受取期限", "メモ"};
inline constexpr const char* kPurchase = "購入";
inline constexpr const char* kForecast = "封印予想";
/// "%1 点 × %2 口" — patterns and units per pattern.
inline constexpr const char* kUnitsFmt = "%1 点 × %2 口";
/// A deadline not known because the draw's date is not in the store.
inline constexpr const char* kDeadlineUnknown = "（抽選日未登録）";
inline constexpr const char* kClaimed = "受取済み";
/// The tips of a highlighted row.
inline constexpr const char* kUnclaimedTip =
    "未受取の当選金があります。受取期限までに受け取ってください。";
inline constexpr const char* kDeadlineNearTipFmt = "受取期限まであと %1 日です。";
inline constexpr const char* kDeadlinePassedTip = "受取期限を過ぎています。";

inline constexpr const char* kTotalsGroup = "集計";
inline constexpr const char* kByMonth = "月別";
inline constexpr const char* kByYear = "年別";
inline constexpr const char* kPeriodHeaders[5] = {"期間", "購入金額", "当選金", "収支", "回収率"};
/// Spent, won, net, return rate of the judged entries, pending entries.
inline constexpr const char* kTotalsFmt =
    "購入金額 %1 円　当選金 %2 円　収支 %3 円　回収率 %4　（未抽選 %5 件）";
inline constexpr const char* kNoRate = "―";
/// What the game returns on average, from the stored prizes; %1 a percentage.
inline constexpr const char* kMeanReturnFmt =
    "登録された賞金では、1 円あたりの平均的な払戻しは %1 円です（ストレートの平均賞金 ÷ 1000 ÷ "
    "200）。記録は当選の確率を変えません。";
inline constexpr const char* kMeanReturnUnknown =
    "賞金が登録されていないため、平均的な払戻しの線は描けません（データベースで賞金ファイルを取"
    "り込んでください）。記録は当選の確率を変えません。";
/// The sealed forecasts beside chance: judged, hits, the hits expected by chance (the sum of each
/// list's share of the 1,000 numbers), the one-sided p-value.
inline constexpr const char* kForecastsFmt =
    "封印予想：判定 %1 件、的中 %2 件（偶然なら平均 %3 件：各予想の買い目が当選数字 1,000 通り"
    "（ミニは下 2 桁 100 通り）のうち当たる割合の合計）、p 値 %4（偶然でこの件数以上当たる確率）。";
/// Sealed forecasts none of whose draws is judged yet; %1 how many.
inline constexpr const char* kForecastsPendingFmt =
    "封印予想 %1 件：まだ判定された回はありません。";
/// The budget, spent this month, left.
inline constexpr const char* kBudgetFmt = "月の予算 %1 円：今月 %2 円使い、残りは %3 円です。";
/// The budget, spent this month, how much over.
inline constexpr const char* kBudgetExceededFmt =
    "月の予算 %1 円を超えています：今月 %2 円使い、%3 円超過しています。";
inline constexpr const char* kNoBudget = "月の予算：なし";

inline constexpr const char* kChartTitle = "購入金額と当選金の累計";
inline constexpr const char* kSpentSeries = "購入金額の累計";
inline constexpr const char* kWonSeries = "当選金の累計";
inline constexpr const char* kMeanSeries = "平均的な払戻し";
/// An amount on the chart's axis: the unit on each label, so that no title is turned sideways.
inline constexpr const char* kYenTickFmt = "%1 円";
inline constexpr const char* kDayAxis = "日付";

inline constexpr const char* kJudge = "判定";
inline constexpr const char* kClaim = "受取済みにする";
inline constexpr const char* kUnclaim = "受取済みを取り消す";
inline constexpr const char* kVerify = "検証";
inline constexpr const char* kCopyHead = "コピー";
/// %1 the hash of the last sealed forecast.
inline constexpr const char* kChainHeadFmt =
    "鎖の先頭：%1（この値を他の人に渡しておくと、封印のあとで予想を消したり封印し直したりして"
    "いないことを示せます）";
/// The selected forecast: entry, draw, result, chance in %, seal time, hash.
inline constexpr const char* kForecastDetailFmt =
    "封印予想（記録 %1）第%2回：%3。偶然で当たる確率 %4 %。封印 %5、ハッシュ %6";
/// %1 the winning number.
inline constexpr const char* kForecastHitFmt = "的中（当せん番号 %1）";
inline constexpr const char* kForecastMissFmt = "外れ（当せん番号 %1）";
inline constexpr const char* kForecastNotDrawn = "未抽選";
/// %1 how many forecasts were checked.
inline constexpr const char* kChainIntactFmt =
    "封印予想 %1 件の鎖を検証しました。どの予想も封印したときのままです。";
inline constexpr const char* kRemove = "削除";
inline constexpr const char* kBudget = "予算...";
inline constexpr const char* kExport = "書き出し...";
inline constexpr const char* kExportFilter = "CSV ファイル (*.csv);;Excel ブック (*.xlsx)";
inline constexpr const char* kExportName = "購入記録.csv";
inline constexpr const char* kExported = "書き出しました。";
inline constexpr const char* kBudgetPrompt = "月の予算（円、0 でなし）：";
inline constexpr const char* kBudgetTitle = "月の予算";
inline constexpr const char* kRemoveQuestionFmt = "記録 %1 を削除しますか？";
inline constexpr const char* kNothingJudged = "新しく判定できる記録はありません。";
inline constexpr const char* kJudgedFmt = "%1 件の抽選を判定しました。";
/// One line per new win: entry, draw, winning number, amount.
inline constexpr const char* kNewWinFmt = "記録 %1　第%2回（%3）　%4 円";
inline constexpr const char* kNewWinsHeader = "当選がありました：";

// Recording a purchase and sealing a forecast.
inline constexpr const char* kRecordCaption = "この買い目を記録";
inline constexpr const char* kSealCaption = "予想として封印";
inline constexpr const char* kFirstDraw = "最初の開催回　第";
inline constexpr const char* kDraws = "継続回数";
inline constexpr const char* kUnits = "1点の口数";
inline constexpr const char* kUnitsSuffix = " 口";
inline constexpr const char* kBought = "購入日";
inline constexpr const char* kNote = "メモ";
/// Price × units × patterns × draws = cost.
inline constexpr const char* kCostFmt = "%1 円 × %2 口 × %3 点 × %4 回 ＝ %5 円";
inline constexpr const char* kSealExplanation =
    "封印した予想は、時刻とハッシュ値つきで記録され、あとから変更すると検証で分かります。"
    "抽選後に偶然と比べて判定します。";
inline constexpr const char* kRecordedFmt = "記録 %1 として保存しました。";

inline constexpr const char* kEntriesName = "購入と予想の記録";
inline constexpr const char* kTotalsName = "期間ごとの集計";
}  // namespace plimora::gui::text::ledger
