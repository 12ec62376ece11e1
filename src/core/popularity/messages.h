#pragma once
// Every text the popularity estimate gives back to whoever shows it.

namespace plimora::msg::popularity {

/// %1 the draws with winner counts given, %2 the fewest the estimate needs.
inline constexpr const char* kTooFewDrawsFmt =
    "当選口数のわかる抽選が %1 回しかありません（人気度の推定には %2 回以上必要です）。"
    "当選口数を含む賞金ファイルを取り込んでください。";

inline constexpr const char* kNotForMini =
    "申込タイプがミニのときは人気度による抽出はできません（ミニの賞金は推定していません）。";
/// %1 the largest count that still removes a pattern.
inline constexpr const char* kKeepCountFmt = "残す数は 1 から %1 までにしてください。";
inline constexpr const char* kNothingLeft =
    "その人気度以下のパターンはありません。すべてのパターンが除かれてしまいます。";

}  // namespace plimora::msg::popularity
