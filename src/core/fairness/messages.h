#pragma once
// Every user-visible text of the fairness tests and the theory that the core produces.

namespace plimora::msg::fairness {

inline constexpr const char* kRangeReversed = "開始の開催回が終了の開催回より後になっています。";
/// Too few winning numbers in the range: %1 how many, %2 the least the tests take.
inline constexpr const char* kTooFewDrawsFmt =
    "指定した範囲の当選数字は %1 回分です。検定には %2 回分以上が必要です。";

}  // namespace plimora::msg::fairness
