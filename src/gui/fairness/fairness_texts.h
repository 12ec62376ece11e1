#pragma once
// The texts only the fairness window shows.

#include "gui/common/texts.h"

namespace plimora::gui::text::fairness {

inline constexpr const char* kCaption = "公平性の検定";
inline constexpr const char* kRangeFrom = "第";
inline constexpr const char* kRangeTo = "回から第";
inline constexpr const char* kRangeEnd = "回まで";
inline constexpr const char* kRun = "検定";
inline constexpr const char* kTestsTab = "検定の結果";
inline constexpr const char* kTheoryTab = "理論値との比較";

// The verdict over the range: %1 first draw, %2 last draw, %3 how many numbers.
inline constexpr const char* kConsistentFmt =
    "第%1回〜第%2回の当選数字 %3 回分：公平な抽選と矛盾しません"
    "（12 の検定のどれにも偏りは見つかりませんでした。有意水準 1 %、時期ごとの検定と合わせて"
    " Holm の補正）";
inline constexpr const char* kSuspiciousFmt =
    "第%1回〜第%2回の当選数字 %3 回分：公平な抽選では起こりにくい偏りがあります"
    "（「偏りあり」の検定を見てください。有意水準 1 %、時期ごとの検定と合わせて Holm の補正）";

inline constexpr const char* kTestHeaders[7] = {
    "検定", "χ²", "自由度", "p値", "補正後のp値", "判定", "80 % の確率で見つかる偏り"};
/// What each test looks at, in the order of the core's tests.
inline constexpr const char* kTestNames[12] = {"百の位の数字の出方",
                                               "十の位の数字の出方",
                                               "一の位の数字の出方",
                                               "000〜999 の出方",
                                               "シングル・ダブル・オールの割合",
                                               "百の位の前回からの続き方",
                                               "十の位の前回からの続き方",
                                               "一の位の前回からの続き方",
                                               "3 つの数字の合計の分布",
                                               "百の位が前回と同じになる割合",
                                               "十の位が前回と同じになる割合",
                                               "一の位が前回と同じになる割合"};
inline constexpr const char* kBiasFound = "偏りあり";
inline constexpr const char* kNoBiasFound = "偏りは見つからない";
inline constexpr const char* kBiasFoundTip =
    "公平な抽選では、12 の検定と 10 の時期のどれかがここまで外れることは 100 回に 1 "
    "回もありません。";
/// How a p-value was obtained, after the p-value: %1 the fair histories simulated.
inline constexpr const char* kSimulatedFmt = "（模擬 %1 回）";
inline constexpr const char* kExact = "（正確）";
inline constexpr const char* kBound = "（上限）";
inline constexpr const char* kPValueTip =
    "どの区分にも 5 回以上が期待される検定は χ² 分布から、そうでない検定は同じ回数の公平な抽選を"
    "模擬して p値を求めます（模擬の回数を表示。毎回同じ乱数の種を使うので結果は変わりません）。"
    "前回と同じ数字の検定は二項分布から正確に求めます。模擬では届かないほど外れた値は、"
    "平均と分散から求めた上限（100 万分の 1 未満）を示します。";
/// The bias each test finds: %1 the probability in percent, %2 the fair one.
inline constexpr const char* kDigitBiasFmt = "ある数字が %1 %（公平なら %2 %）";
inline constexpr const char* kNumberBiasFmt = "ある番号が %1 %（公平なら %2 %）";
inline constexpr const char* kAllAlikeBiasFmt = "オールが %1 %（公平なら %2 %）";
inline constexpr const char* kTransitionBiasFmt = "ある数字の次にある数字が %1 %（公平なら %2 %）";
inline constexpr const char* kSum13BiasFmt = "合計 13 が %1 %（公平なら %2 %）";
inline constexpr const char* kRepeatBiasFmt = "前回と同じ数字が %1 %（公平なら %2 %）";
inline constexpr const char* kBiasNever = "この回数では見つけられません";
/// The detectable-bias line: %1 the numbers, %2 the probability in percent.
inline constexpr const char* kDetectableFmt =
    "%1 回分あれば、たとえばある位のある数字が 10 % ではなく %2 % の割合で出ている抽選は、"
    "80 % の確率で「偏りあり」と判定されます。これより小さい偏りは見逃すことがあります。";

inline constexpr const char* kEraGroup =
    "時期ごとの検定（範囲を 50 回以上ずつ最大 10 の時期に分け、各時期の 3 つの位の数字の出方を"
    "検定、上の 12 の検定と合わせて Holm の補正）";
inline constexpr const char* kEraSeries = "各期間の χ²（自由度 27）";
inline constexpr const char* kEraCritical = "この線を超えると「偏りあり」";
/// %1 the draws of the range, %2 the fewest draws an era holds, %3 twice that.
inline constexpr const char* kErasTooShortFmt =
    "この範囲は %1 回分のため、時期ごとの検定は行いません（1 つの時期に %2 回以上、2 つの時期から"
    "なので、%3 回以上の範囲で行います）。";
inline constexpr const char* kErasConsistent = "どの時期にも偏りは見つかりませんでした。";
/// %1 the eras flagged, "第A回〜第B回" joined by "、".
inline constexpr const char* kErasSuspiciousFmt = "偏りが見つかった時期：%1";
inline constexpr const char* kEraRangeFmt = "第%1回〜第%2回";
inline constexpr const char* kEraListSeparator = "、";

inline constexpr const char* kExplanation =
    "「公平な抽選と矛盾しない」とは、この範囲の当選数字に、上の検定で見つかる大きさの偏りが"
    "なかったということです。抽選が公平だと証明するものではなく、右端の列より小さい偏りは見逃す"
    "ことがあります。逆に、公平な抽選でも 100 回に 1 回ほどは「偏りあり」と出ます"
    "（12 の検定と各時期をまとめて 1 % 以下になるよう Holm の方法で補正しています）。"
    "どちらの結果も、次の当選数字を当てる手がかりにはなりません。";

// The theory tab.
inline constexpr const char* kFeatureLabel = "比べる特徴";
inline constexpr const char* kFeatures[6] = {"合計（0〜27）",
                                             "合計の一桁（1 桁になるまで足した数）",
                                             "奇数・偶数の並び",
                                             "大・小の並び（5〜9 が大）",
                                             "最大と最小の差（スプレッド）",
                                             "シングル・ダブル・オール"};
inline constexpr const char* kKinds[3] = {"シングル", "ダブル", "オール"};
/// Letters of the odd/even and high/low patterns as shown: O, E, H, L.
inline constexpr const char* kOdd = "奇";
inline constexpr const char* kEven = "偶";
inline constexpr const char* kHigh = "大";
inline constexpr const char* kLow = "小";
inline constexpr const char* kTheoryHeaders[5] = {"値", "理論上の確率", "期待される回数",
                                                  "実際の回数", "偶然の95%範囲"};
inline constexpr const char* kObservedSeries = "実際の回数";
inline constexpr const char* kExpectedSeries = "期待される回数（公平な抽選）";
inline constexpr const char* kCountAxis = "回数";
/// %1 χ², %2 df, %3 p, %4 p corrected over the six features (Holm).
inline constexpr const char* kFeatureConsistentFmt =
    "χ² = %1（自由度 %2）、p値 %3、6 つの特徴で補正した p値 %4：公平な抽選の理論値と矛盾しません。";
inline constexpr const char* kFeatureSuspiciousFmt =
    "χ² = %1（自由度 %2）、p値 %3、6 つの特徴で補正した p値 %4：理論値から外れています"
    "（補正後の p値が 0.01 未満）。";
/// %1 categories of this feature outside their 95 % range, %2 how many a fair draw leaves
/// outside on average; %3, %4 the same over all features; %5 how many categories in all.
inline constexpr const char* kOutsideFmt =
    "95 % 範囲の外：この特徴で %1 区分（公平な抽選でも平均 %2 区分）、全 %5 区分で %3 区分"
    "（公平な抽選でも平均 %4 区分）。いくつかの区分が外れるのは偶然でも起こることで、"
    "それを見て選んだ条件は、その後の抽選で確かめる必要があります。";

// What a screen reader calls the range, the tabs and the charts.
inline constexpr const char* kFromName = "開始の開催回";
inline constexpr const char* kToName = "終了の開催回";
inline constexpr const char* kTabsName = "表示する結果";
inline constexpr const char* kEraChartName = "時期ごとの χ²";
inline constexpr const char* kTheoryChartName = "実際の回数と理論値";
}  // namespace plimora::gui::text::fairness
