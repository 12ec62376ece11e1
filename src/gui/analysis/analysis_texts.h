#pragma once
// The texts only the analysis window, its charts and the frequency table show.

#include "gui/common/texts.h"

namespace plimora::gui::text::analysis {

inline constexpr const char* kCaption = "データ分析";
inline constexpr const char* kResultLabel = "分析結果：";
inline constexpr const char* kFrequencyTitle = "出目表";
inline constexpr const char* kRangeLabel = "分析の対象：";
inline constexpr const char* kRangeSuffix = "から現在までの結果";
inline constexpr const char* kAnalyseButton = "分析";
inline constexpr const char* kNote[3] = {"ソフトは予想時に", "この分析結果を使用して",
                                         "予想します。"};
inline constexpr const char* kTextButton = "テキストファイル";
inline constexpr const char* kCsvButton = "CSVファイル";
inline constexpr const char* kCsvFilter = "CSVファイル(*.csv)";

// Column headers of the lists.
inline constexpr const char* kCount = "出現回数";
inline constexpr const char* kRate = "出現率(%)";
inline constexpr const char* kPeriod = "周期";
inline constexpr const char* kLastSeen = "最後に出現した開催回";
/// Column 0 (and 14) of the hundreds, tens and ones lists, then of the mini list.
inline constexpr const char* kDigitHeaders[4] = {"数字（百）", "数字（十）", "数字（一）",
                                                 "数字（ミニ）"};
/// Columns 1 to 13 of a position list.
inline constexpr const char* kPositionHeaders[13] = {
    kCount,          kRate,         kPeriod,          "連続回数",    "連続率(%)",
    "オール（回）",  "オール率(%)", "ダブル（回）",   "ダブル率(%)", "シングル（回）",
    "シングル率(%)", kLastSeen,     "移行数字ベスト3"};
inline constexpr int kPositionWidths[15] = {70, 80, 80, 80, 80,  80,  80, 80,
                                            80, 80, 80, 80, 130, 100, 70};
/// The tip of the 出現率 column: the lists count every draw of the database, the chart only the
/// analysed ones.
inline constexpr const char* kRateTip =
    "出現回数を、データベースの全ての回（第1回から最新の回まで）の数で割った割合です。\n"
    "グラフの出現率は、分析した範囲の回の数で割った割合です。";
/// Columns 1 to 4 of the mini list.
inline constexpr const char* kMiniHeaders[4] = {kCount, kRate, kPeriod, kLastSeen};
inline constexpr int kMiniWidths[6] = {70, 80, 80, 80, 130, 70};

// The charts of the last analysis.
inline constexpr const char* kGraphButton = "グラフ";
inline constexpr const char* kChartsTitle = "分析グラフ";
inline constexpr const char* kOccurrenceTitle = "位ごとの数字の出現率（分析した回に対する割合）";
/// "%1" the first draw analysed, "%2" the last, "%3" how many draws.
inline constexpr const char* kChartRangeFmt = "分析した範囲：第%1回～第%2回（%3回）";
inline constexpr const char* kNoChartRange = "分析した範囲：なし";
inline constexpr const char* kTenPercent = "10%（どの数字も同じなら）";
inline constexpr const char* kMiniHeatTitle = "ミニ（下2桁）の出現率(%)：行が十の位、列が一の位";
/// A heat-map cell's tip; "%1" is how often the two digits came.
inline constexpr const char* kMiniTipFmt = "出現回数 %1 回";

// Frequency table.
inline constexpr const char* kGridLabels[4] = {"百の位：", "十の位：", "一の位：", "ミニ："};

// What a screen reader calls the lists and tables.
inline constexpr const char* kListNames[4] = {"百の位の分析結果", "十の位の分析結果",
                                              "一の位の分析結果", "ミニの分析結果"};
inline constexpr const char* kDrawsListName = "当選数字の一覧";
inline constexpr const char* kStartDrawName = "分析を始める開催回";
inline constexpr const char* kGridNames[4] = {"百の位の出現表", "十の位の出現表", "一の位の出現表",
                                              "ミニの出現表"};
inline constexpr const char* kMiniHeatName = "ミニの出現率";
}  // namespace plimora::gui::text::analysis
