#pragma once
// The texts only the popularity windows show: 人気度 and 人気の番号を除く.

#include "gui/common/texts.h"

namespace plimora::gui::text::popularity {

inline constexpr const char* kCaption = "人気度";
inline constexpr const char* kAvoidCaption = "人気の番号を除く";
/// What popularity is and is not, under the map.
inline constexpr const char* kWhatItIs =
    "人気度は当選の確率を変えません。どの数字も当選確率は 1/1000 です。多くの人が買う数字は、"
    "当選したときに賞金を多くの人で分けるため少なくなり、買う人の少ない数字は多くなります。";
/// %1 draws used, %2 first draw, %3 last draw, %4 mean return per yen, %5 draws priced, %6 / %7
/// the fitted exponents of the straight and box prize.
inline constexpr const char* kSourceFmt =
    "第%2回から第%3回までの当選口数のわかる %1 回から推定しました。ストレート 1 枚の平均的な払戻し"
    "は 1 円あたり %4 円です（賞金のわかる %5 回）。賞金は人気度の %6 乗に比例して変わりました"
    "（ボックスは %7 乗。人気度に反比例なら -1 乗）。";
/// %1-%2 the earlier half, %3-%4 the later half, %5 rank correlation, %6 / %7 prize ratios.
inline constexpr const char* kValidationFmt =
    "確かめ方：第%1～%2回だけで推定し、推定に使っていない第%3～%4回で採点しました。"
    "人気度と実際の当選口数の順位相関は %5 でした（0 なら無関係、1 なら完全に一致）。"
    "人気が低いとされた 30 % の数字が出た回のストレート賞金は平均の %6 倍、"
    "人気が高いとされた 30 % では %7 倍でした。";
/// Above the five lines of the calibration.
inline constexpr const char* kCalibrationHeader =
    "前半だけで推定したストレートの期待払戻し（1 円あたり）と、後半の回に実際に払われた額を、"
    "期待払戻しの低い順に 1,000 の数字を 5 等分して比べました：";
/// %1 the fifth (1-5), %2 promised, %3 paid, %4 the later draws in it.
inline constexpr const char* kCalibrationLineFmt = "%1：推定 %2 円　実際 %3 円（%4 回）";
inline constexpr const char* kNoValidation =
    "当選口数のわかる回が少ないため、推定を確かめられません。数字は目安にとどめてください。";
/// The tooltip of one number: number, index, draws seen, straight and box return per yen.
inline constexpr const char* kTipFmt =
    "%1\n人気度 %2（1.0 が平均）\n当選口数のわかる回で出た回数 %3%4\n"
    "1 円あたりの期待払戻し：ストレート %5 円、%6";
/// The box part of the tooltip, %1 its return per yen; or the words for a number not sold so.
inline constexpr const char* kTipBoxFmt = "ボックス %1 円";
inline constexpr const char* kTipBoxNotSold = "ボックスは発売なし（3 つとも同じ数字）";
inline constexpr const char* kFromModel = "（特徴のモデルによる推定）";
inline constexpr const char* kNotSold = "―";
/// Under the maps: what a map's rows and columns are.
inline constexpr const char* kAxesNote =
    "各マップの行は十の位（上から 0〜9）、列は一の位（左から 0〜9）";
/// Above each map: its hundreds digit.
inline constexpr const char* kBlockFmt = "百の位 %1";
inline constexpr const char* kLegendLow = "人気が低い（当選時の賞金が多い）";
inline constexpr const char* kLegendHigh = "人気が高い（賞金が少ない）";
inline constexpr const char* kMostHeader = "人気の高い数字";
inline constexpr const char* kLeastHeader = "人気の低い数字";
/// One line of the top lists: number, index.
inline constexpr const char* kTopLineFmt = "%1　%2";
inline constexpr const char* kNoStore =
    "賞金と当選口数が登録されていません。データベースの「CSV取込」または "
    "plimora-cli db import で賞金ファイル（data/numbers3-payouts.csv など）を取り込んでください。";

// 人気の番号を除く.
inline constexpr const char* kKeepLeast = "人気の低いパターンだけを残す";
inline constexpr const char* kKeepCount = "残す数";
inline constexpr const char* kDropAbove = "人気度がこの値を超えるパターンを除く";
inline constexpr const char* kMaxIndex = "人気度の上限";
/// %1 patterns now, %2 kept, %3 return now, %4 return after.
inline constexpr const char* kPreviewFmt =
    "%1 パターン → %2 パターン　1 円あたりの期待払戻し %3 円 → %4 円（当選の確率は変わりません）";
/// The workbench's status after applying: %1 kept, %2 / %3 return before / after.
inline constexpr const char* kAppliedFmt =
    "人気の番号を除きました：%1 パターン（払戻し %2 → %3 円/円）";

// What a screen reader calls the maps and how it reads them.
inline constexpr const char* kMapName = "人気度マップ";
inline constexpr const char* kMapDescription =
    "百の位ごとの 10 × 10 のマップ。行が十の位、列が一の位。青は買う人が少なく、赤は多い数字です。"
    "右の一覧に人気の高い数字と低い数字があります。";
inline constexpr const char* kKeepCountName = "残す口数";
inline constexpr const char* kMaxIndexName = "人気度の上限";
}  // namespace plimora::gui::text::popularity
