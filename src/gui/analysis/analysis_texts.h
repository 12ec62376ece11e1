#pragma once
// The texts only the analysis window and the frequency table show.

namespace plimora::gui::analysis_text {

inline constexpr const char* kAnalysisTitle = "データ分析";
inline constexpr const char* kResultLabel = "分析結果：";
inline constexpr const char* kWinningLabel = "当選数字：";
inline constexpr const char* kFrequencyButton = "出目表";
inline constexpr const char* kRangeLabel = "分析の対象：";
inline constexpr const char* kDrawPrefix = "第";
inline constexpr const char* kDrawSuffix = "回";
inline constexpr const char* kRangeSuffix = "から現在までの結果";
inline constexpr const char* kAnalyseButton = "分析";
inline constexpr const char* kNote[3] = {"ソフトは予想時に", "この分析結果を使用して",
                                         "予想します。"};
inline constexpr const char* kProgressGroup = "進行状況";
inline constexpr const char* kTextButton = "テキストファイル";
inline constexpr const char* kCsvButton = "CSVファイル";
inline constexpr const char* kCloseButton = "終了";
inline constexpr const char* kTextFilter = "テキストファイル(*.txt)";
inline constexpr const char* kCsvFilter = "CSVファイル(*.csv)";

/// Column 0 (and 14) of the hundreds, tens and ones lists, then of the mini list.
inline constexpr const char* kDigitHeaders[4] = {"数字（百）", "数字（十）", "数字（一）",
                                                 "数字（ミニ）"};
/// Columns 1 to 13 of a position list.
inline constexpr const char* kPositionHeaders[13] = {
    "出現回数",       "出現率(%)",      "周期",          "連続回数",
    "連続率(%)",      "オール（回）",   "オール率(%)",   "ダブル（回）",
    "ダブル率(%)",    "シングル（回）", "シングル率(%)", "最後に出現した開催回",
    "移行数字ベスト3"};
inline constexpr int kPositionWidths[15] = {70, 80, 80, 80, 80,  80,  80, 80,
                                            80, 80, 80, 80, 130, 100, 70};
/// Columns 1 to 4 of the mini list.
inline constexpr const char* kMiniHeaders[4] = {"出現回数", "出現率(%)", "周期",
                                                "最後に出現した開催回"};
inline constexpr int kMiniWidths[6] = {70, 80, 80, 80, 130, 70};
inline constexpr const char* kDrawColumn = "開催回";
inline constexpr const char* kWinningColumn = "当選数字";

// The charts of the last analysis.
inline constexpr const char* kGraphButton = "グラフ";
inline constexpr const char* kChartsTitle = "分析グラフ";
inline constexpr const char* kOccurrenceTitle = "位ごとの数字の出現率（分析した回に対する割合）";
/// prefix + first draw + middle + last draw + count prefix + count + suffix.
inline constexpr const char* kChartRange[4] = {"分析した範囲：第", "回～第", "回（", "回）"};
inline constexpr const char* kNoChartRange = "分析した範囲：なし";
inline constexpr const char* kChanceBand = "偶然の95%範囲";
inline constexpr const char* kPositionNames[3] = {"百の位", "十の位", "一の位"};
inline constexpr const char* kTenPercent = "10%（どの数字も同じなら）";
inline constexpr const char* kDigitAxis = "数字";
inline constexpr const char* kRateAxis = "出現率(%)";
inline constexpr const char* kMiniHeatTitle = "ミニ（下2桁）の出現率(%)：行が十の位、列が一の位";
/// prefix + count + suffix: a heat-map cell's tip.
inline constexpr const char* kMiniTipPrefix = "出現回数 ";
inline constexpr const char* kMiniTipSuffix = " 回";

// Frequency table.
inline constexpr const char* kFrequencyTitle = "出目表";
inline constexpr const char* kGridLabels[4] = {"百の位：", "十の位：", "一の位：", "ミニ："};

}  // namespace plimora::gui::analysis_text
