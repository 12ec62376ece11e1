#pragma once
// Every text the popularity estimate gives back to whoever shows it.

namespace plimora::msg::popularity {

/// %1 the draws with winner counts given, %2 the fewest the estimate needs.
inline constexpr const char* kTooFewDrawsFmt =
    "当選口数のわかる抽選が %1 回しかありません（人気度の推定には %2 回以上必要です）。"
    "当選口数を含む賞金ファイルを取り込んでください。";

}  // namespace plimora::msg::popularity
