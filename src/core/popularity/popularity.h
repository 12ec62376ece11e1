#pragma once
// How popular each number 000-999 is with buyers, from the straight winner counts of past draws.
// Numbers 3 is pari-mutuel: a number many people buy shares its pool among many winners and pays
// less. Popularity never changes the chance to win; it changes what a win pays.
//
// The estimate:
//  1. Each draw's straight winners relative to its neighbours (up to kNeighbours draws on each
//     side, on the same weekday when the dates are known, as sales change over the years and by
//     weekday): the ratio is the drawn number's popularity seen once (1.0 = the average number).
//  2. A model of the features buyers favour (all alike, two alike, runs such as 123 / 321, dates
//     M/DD, digits next to each other), fitted by least squares on the ratios of all draws: every
//     number, seen or not, gets the model's value.
//  3. Each number's index: its own ratios shrunk toward the model by empirical Bayes (the weight
//     of the model is the noise of one ratio over the spread of the numbers around the model, so
//     a number seen in few draws keeps close to the model).
//  4. How the prize responds to the index, measured rather than assumed: the expected prize is
//     fitted as scale × index^exponent (straight, a scale each for numbers of six and three
//     orderings and all alike; box against the mean index of the orderings, a scale for three
//     and for six orderings), by Poisson pseudo-likelihood so that the fitted
//     prizes add up to the paid ones overall and along the index. Each draw's own ratio is left
//     out of the index it is fitted against, as a later draw's is.
// Draws with no straight winner count (0 or not known) are left out of steps 1-3: the published
// files have none before draw 163. Their prizes still count in step 4 and in the mean return
// (every draw with a straight prize from the first draw with counts on).

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/backtest/payouts.h"
#include "core/workbench/lottery.h"
#include "core/common/error.h"

namespace plimora {

struct StoredPayout;

/// One draw as the estimate reads it.
struct PopularityDraw {
  int draw = 0;
  int number = 0;  // the winning number, 0-999
  std::array<int64_t, kPrizeKinds> prizes{};
  int64_t straightWinners = 0;  // 0: not known
  std::optional<int> weekday;   // 0 Sunday - 6 Saturday, when the date is known
};

/// The draws of a payouts table, with weekdays from `dates` (draw → yyyymmdd) where known.
std::vector<PopularityDraw> PopularityDraws(const PayoutTable& payouts,
                                            const std::map<int, int>& dates = {});
std::vector<PopularityDraw> PopularityDraws(const std::vector<StoredPayout>& payouts,
                                            const std::map<int, int>& dates = {});

/// The features of the model, in the order of PopularityModel::coefficients after the intercept.
enum class PopularityFeature { Triple, Double, Run, Date, Neighbours };
inline constexpr int kPopularityFeatures = 5;
/// "all alike", … for reports.
const char* PopularityFeatureName(PopularityFeature feature);
/// The feature values of a number: 0/1 flags, and for Neighbours the count (0-2) of adjacent
/// positions whose digits differ by one.
std::array<double, kPopularityFeatures> NumberFeatureValues(int number);

struct NumberPopularity {
  int number = 0;
  double index = 1.0;               // 1.0 = bought as often as the average number
  int draws = 0;                    // draws with winner counts in which it was drawn
  bool fromModel = true;            // no draw of its own: the model's value
  double straightReturn = 0;        // expected prize back per yen of a straight ticket
  std::optional<double> boxReturn;  // the same for a box ticket (none for all alike)
  double boxIndex = 1.0;            // the mean index of its orderings: how its box is bought
};

/// One fifth of the 1,000 numbers by the straight return the earlier half predicts, scored on
/// the later half's priced draws whose number is in it.
struct CalibrationFifth {
  double promised = 0;  // mean predicted straight return per yen of those draws' numbers
  double paid = 0;      // mean straight prize of those draws / 1000 / 200
  int draws = 0;
};

struct PopularityValidation {
  int trainFirst = 0, trainLast = 0;  // draw numbers of the earlier half
  int testFirst = 0, testLast = 0;    // and of the later half
  int testDraws = 0;
  double rankCorrelation = 0;         // Spearman: fitted index vs each later draw's ratio
  double leastPopularPrizeRatio = 0;  // mean straight prize of the bottom 30 % / mean of all
  double mostPopularPrizeRatio = 0;   // the same for the top 30 %
  /// Lowest predicted return first; scored on every priced draw after trainLast.
  std::array<CalibrationFifth, 5> calibration{};
};

struct PopularityReport {
  std::array<NumberPopularity, 1000> numbers{};
  int drawsUsed = 0;  // draws with winner counts
  int firstDraw = 0, lastDraw = 0;
  int drawsPriced = 0;  // draws with a straight prize from firstDraw on, counts known or not
  int lastPricedDraw = 0;
  double meanReturn = 0;  // mean straight prize / 1000 / 200 over the draws priced
  /// The fitted prize ∝ index^exponent: straight, and box against the orderings' mean index
  /// (-1 would be a prize falling as 1/popularity).
  double straightExponent = 0;
  double boxExponent = 0;
  double modelWeight = 0;  // draws' worth of weight the model gets in each index
  std::array<double, kPopularityFeatures + 1> coefficients{};  // intercept, then the features
  std::optional<PopularityValidation> validation;              // needs enough draws on both halves
};

/// The refusal when too few draws carry winner counts (kMinimumDraws).
class PopularityError : public Failure {
 public:
  explicit PopularityError(const std::string& message) : Failure(ErrorKind::Refused, message) {}
};
inline constexpr int kMinimumPopularityDraws = 100;
/// Neighbours on each side a draw's ratio is measured against.
inline constexpr int kNeighbours = 10;

/// Estimates every number's popularity, with the validation on the earlier and later halves.
/// Throws PopularityError when fewer than kMinimumPopularityDraws draws carry winner counts.
/// `validate` false leaves the validation out (a caller refitting for every draw).
PopularityReport EstimatePopularity(const std::vector<PopularityDraw>& draws, bool validate = true);

/// The backtest's narrowing for --avoid-popular: for a target, popularity fitted on the draws
/// of `draws` before it only, then every proposed pattern above `maxIndex` dropped; the proposal
/// unchanged while fewer than kMinimumPopularityDraws earlier draws carry counts.
std::function<PatternList3(int, int32_t, const PatternList3&)> AvoidPopularNarrowing(
    std::vector<PopularityDraw> draws, double maxIndex);

/// The numbers by index, most popular first (ties by number).
std::vector<int> NumbersByPopularity(const PopularityReport& report);

/// How popular a pattern is under a bet type: straight its number's index, box and set the
/// mean index of its orderings (how its combination is bought).
double PatternPopularity(const PopularityReport& report, int32_t betType, const Pattern3& pattern);
/// The expected prize back per yen of one ticket: straight, box, or set (half of each; a set
/// is 100 yen straight and 100 yen box). 0 for what is not sold (box and set of all alike).
double PatternReturn(const PopularityReport& report, int32_t betType, const Pattern3& pattern);
/// The mean PatternReturn over a list; nullopt for an empty list or the mini bet (the mini
/// prize is not modelled).
std::optional<double> ListReturn(const PopularityReport& report, int32_t betType,
                                 const PatternList3& patterns);

/// 「人気の番号を除く」: keep the `count` least popular patterns of the list, or drop every
/// pattern above `maxIndex`; the kept ones stay in their order.
enum class AvoidPopularMode { KeepLeastPopular, DropAboveIndex };
struct AvoidPopularResult {
  PatternList3 kept;
  std::optional<std::string> error;  // the refusal, nothing kept
};
AvoidPopularResult AvoidPopular(const PopularityReport& report, int32_t betType,
                                const PatternList3& patterns, AvoidPopularMode mode, int count,
                                double maxIndex);

}  // namespace plimora
