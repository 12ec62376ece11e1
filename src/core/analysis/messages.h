#pragma once
// Every user-visible text of the analysis, its exports and the frequency table that the core
// produces.

namespace plimora::msg::analysis {

inline constexpr const char* kStartDrawNotFound = "指定した開催回のデータが見つかりませんでした。";
/// An analysis of an empty database: how to fill it instead of a bare "not found".
inline constexpr const char* kDatabaseEmpty =
    "データベースに当選数字がありません。\n"
    "「データベース」→「管理」の「自動更新」で当選数字をダウンロードするか、\n"
    "「CSV取込…」で当選数字の履歴を取り込んでから分析してください。";
inline constexpr const char* kExportError = "エラーが発生しました。";

/// Cell of the best-3 column: "1:[%d]　2:[%d]　3:[%d]", or this for a digit never seen.
inline constexpr const char* kBest3None = "1:[-]　2:[-]　3:[-]";
inline constexpr const char* kMark = "●";

// Text report.
/// The title: %1 the start draw.
inline constexpr const char* kTitleFmt = "第%1回から現在までのデータの分析結果\n\n";
/// Column header of each position section (the positions differ only in the section name).
inline constexpr const char* kTextPositionColumns =
    "数字　出現回数　出現率（%）　周期　連続回数　連続率（%）"
    "　最後に出現した開催回　　　移行数字ベスト3\n";
inline constexpr const char* kTextClassHeader =
    "数字　オール（回）　オール率（%）　ダブル（回）　ダブル率（%）"
    "　シングル（回）　シングル率（%）\n";
inline constexpr const char* kTextMiniColumns =
    "数字　出現回数　出現率（%）　周期　　最後に出現した開催回\n";

// CSV.
/// Section names of both exports: hundreds, tens, ones, mini.
inline constexpr const char* kSections[4] = {"＜百の位＞\n", "\n＜十の位＞\n", "\n＜一の位＞\n",
                                             "\n＜ミニ＞\n"};
inline constexpr const char* kCsvPositionHeader =
    "数字,出現回数,出現率（%）,周期,連続回数,連続率（%）,オール（回）,オール率（%）,ダブル（回）,"
    "ダブル率（%）,シングル（回）,シングル率（%）,最後に出現した開催回,移行数字ベスト3\n";
inline constexpr const char* kCsvMiniColumns =
    "数字,出現回数,出現率（%）,周期,最後に出現した開催回\n";

// Frequency table.
inline constexpr const char* kFrequencyCsvHeader = "開催回,百の位,十の位,一の位,ミニ\n";

}  // namespace plimora::msg::analysis
