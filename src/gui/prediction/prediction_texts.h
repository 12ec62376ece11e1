#pragma once
// Texts only the three prediction windows show; their messages come from the core
// (core/prediction/messages.h).

#include "gui/common/texts.h"

namespace plimora::gui::text::prediction {

inline constexpr const char* kDigitPredictionCaption = "数字予想";
inline constexpr const char* kPatternPredictionCaption = "パターン予想";
inline constexpr const char* kPredictionExtractionCaption = "予想データによる抽出";

/// OK pressed while a job of the form is still filling the lists the prediction would replace;
/// "%1" is text::kRetryWhenDone.
inline constexpr const char* kApplyWhileBusyFmt =
    "処理中のため、予想結果をフォームに反映できませんでした。\n%1";

inline constexpr const char* kOptionsGroup = "予想オプション";
inline constexpr const char* kResultLabel = "予想結果：";
inline constexpr const char* kPatternsLabel = "パターン：";

inline constexpr const char* kExcludePrevious = "前回の数字は除外する";
inline constexpr const char* kExcludeFrequentDigits = "出現回数が多い数字を除外する";
inline constexpr const char* kExcludeRareDigits = "出現回数が少ない数字を除外する";
inline constexpr const char* kExcludeFrequentItems = "出現回数が多いものを除外する";
inline constexpr const char* kExcludeRareItems = "出現回数が少ないものを除外する";
inline constexpr const char* kPredictCountLabel = "予想数字数：";
inline constexpr const char* kPatternCountLabel = "予想パターン数：";
inline constexpr const char* kExtractCountLabel = "抽出パターン数：";

/// Column headers of the marks list: the digit, then hundreds, tens, ones.
inline constexpr const char* kMarkColumns[4] = {kDigit, kPositionNames[0], kPositionNames[1],
                                                kPositionNames[2]};

inline constexpr const char* kPredictButton = "予想";
inline constexpr const char* kStopPredictionButton = "予想停止";
inline constexpr const char* kApplyPredictionButton = "予想を適用して終了";
inline constexpr const char* kApplyExtractionButton = "適用して終了";

// What a screen reader calls the controls without a text of their own.
inline constexpr const char* kPredictedDrawName = "予想する開催回";
inline constexpr const char* kMarksName = "数字の予想";
inline constexpr const char* kResultName = "予想結果";
inline constexpr const char* kExtractCountName = "抽出する口数";
inline constexpr const char* kPatternsName = "パターン";
}  // namespace plimora::gui::text::prediction
