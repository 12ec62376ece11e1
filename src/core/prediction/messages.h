#pragma once
// Every user-visible text of the three predictions that the core produces.

namespace plimora::msg::prediction {

inline constexpr const char* kEnterThisDraw = "今回の開催回を入力してください。";
/// The extraction asks for the draw number with a line break after the request.
inline constexpr const char* kEnterThisDrawAgain = "今回の開催回を入力してください。\r\n";
inline constexpr const char* kDecideDigitCount = "予想数字数を決めてください。";
inline constexpr const char* kDecidePatternCount = "予想パターン数を決めてください。";
inline constexpr const char* kDecideExtractCount = "抽出パターン数を決めてください。";
inline constexpr const char* kResultAlreadyOut =
    "すでに結果が出ています。\r\n現時点でのデータを元に予想しますので\r\n"
    "過去の予想は意味がありません。";
inline constexpr const char* kInvalidData = "入力されたデータは正しくありません。";
inline constexpr const char* kNoPreviousDraw = "前回のデータがありません。";
inline constexpr const char* kPredictionDone = "予想完了。";
inline constexpr const char* kExtractionDone = "抽出完了。";
/// A prediction needs at least one stored draw and a finished analysis of them.
inline constexpr const char* kNoDraws = "当選データがありません。";
inline constexpr const char* kNoStatistics = "分析結果がありません。データ分析を実行してください。";

/// Marks of the proposed digits: the favourite, the two rivals, the long shots.
inline constexpr const char* kMarkFavourite = "本命◎";
inline constexpr const char* kMarkRival = "対抗○";
inline constexpr const char* kMarkLongShot = "穴▲";

}  // namespace plimora::msg::prediction
