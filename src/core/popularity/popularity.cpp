#include "core/popularity/popularity.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numeric>

#include "core/common/message_format.h"
#include "core/popularity/messages.h"
#include "core/store/store.h"
#include "core/workbench/messages.h"

namespace plimora {
namespace {

std::optional<int> WeekdayOf(const std::map<int, int>& dates, int draw) {
  const auto found = dates.find(draw);
  if (found == dates.end()) return std::nullopt;
  const int ymd = found->second;
  const std::chrono::year_month_day day{std::chrono::year(ymd / 10000),
                                        std::chrono::month(static_cast<unsigned>(ymd / 100 % 100)),
                                        std::chrono::day(static_cast<unsigned>(ymd % 100))};
  if (!day.ok()) return std::nullopt;
  return static_cast<int>(std::chrono::weekday(std::chrono::sys_days(day)).c_encoding());
}

int NumberOf(const std::string& winning) { return std::stoi(winning); }

// One usable draw's popularity seen once: its straight winners over its neighbours' mean.
struct Ratio {
  size_t draw = 0;  // index into the draws given
  double ratio = 0;
};

bool SameDay(const PopularityDraw& a, const PopularityDraw& b) {
  return !a.weekday || !b.weekday || *a.weekday == *b.weekday;
}

// The ratios of the draws with winner counts among `draws` (ascending draw order), each against
// up to kNeighbours draws on each side with counts (same weekday when known) of the same set.
std::vector<Ratio> Ratios(const std::vector<PopularityDraw>& draws,
                          const std::vector<size_t>& usable) {
  std::vector<Ratio> ratios;
  ratios.reserve(usable.size());
  // A neighbour further than this many usable draws away is not "around" the draw any more.
  const size_t reach = static_cast<size_t>(kNeighbours) * 8;
  for (size_t u = 0; u < usable.size(); ++u) {
    const PopularityDraw& self = draws[usable[u]];
    double sum = 0;
    int count = 0;
    int left = 0;
    for (size_t step = 1; step <= reach && step <= u && left < kNeighbours; ++step) {
      const PopularityDraw& other = draws[usable[u - step]];
      if (!SameDay(self, other)) continue;
      sum += static_cast<double>(other.straightWinners);
      ++count;
      ++left;
    }
    int right = 0;
    for (size_t step = 1; step <= reach && u + step < usable.size() && right < kNeighbours;
         ++step) {
      const PopularityDraw& other = draws[usable[u + step]];
      if (!SameDay(self, other)) continue;
      sum += static_cast<double>(other.straightWinners);
      ++count;
      ++right;
    }
    if (count == 0 || sum <= 0) continue;
    ratios.push_back({usable[u], static_cast<double>(self.straightWinners) / (sum / count)});
  }
  return ratios;
}

// Solves the symmetric system a·x = b (n ≤ 6) by elimination with partial pivoting; a column
// with no information (a feature no draw had) gets 0.
template <size_t N>
std::array<double, N> Solve(std::array<std::array<double, N>, N> a, std::array<double, N> b) {
  std::array<bool, N> used{};
  for (size_t col = 0; col < N; ++col) {
    size_t pivot = col;
    for (size_t row = col + 1; row < N; ++row) {
      if (std::fabs(a[row][col]) > std::fabs(a[pivot][col])) pivot = row;
    }
    if (std::fabs(a[pivot][col]) < 1e-9) continue;
    std::swap(a[pivot], a[col]);
    std::swap(b[pivot], b[col]);
    used[col] = true;
    for (size_t row = 0; row < N; ++row) {
      if (row == col) continue;
      const double factor = a[row][col] / a[col][col];
      for (size_t k = col; k < N; ++k) a[row][k] -= factor * a[col][k];
      b[row] -= factor * b[col];
    }
  }
  std::array<double, N> x{};
  for (size_t i = 0; i < N; ++i) x[i] = used[i] ? b[i] / a[i][i] : 0.0;
  return x;
}

constexpr size_t kTerms = kPopularityFeatures + 1;

std::array<double, kTerms> Terms(int number) {
  const std::array<double, kPopularityFeatures> features = NumberFeatureValues(number);
  std::array<double, kTerms> terms{1.0};
  std::copy(features.begin(), features.end(), terms.begin() + 1);
  return terms;
}

double ModelValue(const std::array<double, kTerms>& coefficients, int number) {
  const std::array<double, kTerms> terms = Terms(number);
  const double value = std::inner_product(terms.begin(), terms.end(), coefficients.begin(), 0.0);
  // A number is never bought by nobody; the floor keeps every prize finite.
  return std::max(value, 0.05);
}

// The fit of one set of draws: every number's index, the model and its weight.
struct Fit {
  std::array<double, 1000> index{};
  std::array<int, 1000> seen{};
  std::array<double, 1000> sum{};  // of each number's ratios
  std::array<double, kTerms> coefficients{};
  double modelWeight = 0;
  double scale = 1;  // the factor that makes the indexes average 1.0
  std::vector<Ratio> ratios;

  /// The index of `number` had one of its ratios, `ratio`, not been seen.
  double IndexWithout(int number, double ratio) const {
    const auto i = static_cast<size_t>(number);
    const double model = ModelValue(coefficients, number);
    return (sum[i] - ratio + modelWeight * model) / (seen[i] - 1 + modelWeight) * scale;
  }
};

Fit FitIndexes(const std::vector<PopularityDraw>& draws, const std::vector<size_t>& usable) {
  Fit fit;
  fit.ratios = Ratios(draws, usable);

  // The feature model by least squares over every ratio.
  std::array<std::array<double, kTerms>, kTerms> normal{};
  std::array<double, kTerms> right{};
  std::array<double, 1000>& sum = fit.sum;
  std::array<double, 1000> squares{};
  for (const Ratio& r : fit.ratios) {
    const int number = draws[r.draw].number;
    const std::array<double, kTerms> terms = Terms(number);
    for (size_t i = 0; i < kTerms; ++i) {
      for (size_t j = 0; j < kTerms; ++j) normal[i][j] += terms[i] * terms[j];
      right[i] += terms[i] * r.ratio;
    }
    sum[static_cast<size_t>(number)] += r.ratio;
    squares[static_cast<size_t>(number)] += r.ratio * r.ratio;
    ++fit.seen[static_cast<size_t>(number)];
  }
  fit.coefficients = Solve(normal, right);

  // Empirical Bayes: the noise of one ratio (within numbers) against the spread of the numbers'
  // true indexes around the model (between numbers, net of that noise).
  double within = 0;
  double withinDf = 0;
  double between = 0;
  double inverseCounts = 0;
  int numbersSeen = 0;
  for (int n = 0; n < 1000; ++n) {
    const int k = fit.seen[static_cast<size_t>(n)];
    if (k == 0) continue;
    const double mean = sum[static_cast<size_t>(n)] / k;
    within += squares[static_cast<size_t>(n)] - k * mean * mean;
    withinDf += k - 1;
    const double off = mean - ModelValue(fit.coefficients, n);
    between += off * off;
    inverseCounts += 1.0 / k;
    ++numbersSeen;
  }
  const double noise = withinDf > 0 ? within / withinDf : 1.0;
  const double spread =
      numbersSeen > 0 ? between / numbersSeen - noise * inverseCounts / numbersSeen : 0.0;
  // With no spread left beyond the noise the model stands alone; a floor keeps the weight finite.
  fit.modelWeight = noise / std::max(spread, noise * 1e-3);

  double total = 0;
  for (int n = 0; n < 1000; ++n) {
    const auto i = static_cast<size_t>(n);
    const double model = ModelValue(fit.coefficients, n);
    fit.index[i] = (sum[i] + fit.modelWeight * model) / (fit.seen[i] + fit.modelWeight);
    total += fit.index[i];
  }
  // 1.0 is the average number.
  fit.scale = 1000.0 / total;
  for (double& value : fit.index) value *= fit.scale;
  return fit;
}

// Orderings of a number's digits that are different numbers: 6, 3, or 1.
int Orderings(int number) {
  const int a = number / 100, b = number / 10 % 10, c = number % 10;
  if (a == b && b == c) return 1;
  if (a == b || b == c || a == c) return 3;
  return 6;
}

// A box combination is bought as its orderings are: the mean of their indexes.
std::array<double, 1000> BoxIndexes(const std::array<double, 1000>& index) {
  std::array<double, 1000> boxIndex{};
  for (int n = 0; n < 1000; ++n) {
    const int a = n / 100, b = n / 10 % 10, c = n % 10;
    const int orders[6][3] = {{a, b, c}, {a, c, b}, {b, a, c}, {b, c, a}, {c, a, b}, {c, b, a}};
    double sum = 0;
    for (const auto& o : orders) sum += index[static_cast<size_t>(o[0] * 100 + o[1] * 10 + o[2])];
    boxIndex[static_cast<size_t>(n)] = sum / 6.0;
  }
  return boxIndex;
}

// One draw's prize against the log of its number's index; `group` picks the intercept.
struct PrizeObservation {
  size_t group = 0;
  double logIndex = 0;
  double prize = 0;
};

// Fits E[prize] = exp(intercept[group] + exponent · logIndex) by Poisson pseudo-likelihood:
// Newton steps, halved while they lower the likelihood. Its equations make the fitted prizes sum
// to the paid ones in each group and weighted by logIndex, which a least-squares fit of the log
// prize (a median, not a mean) does not. Returns the intercepts, then the exponent; a group
// without observations keeps intercept 0.
template <size_t Groups>
std::array<double, Groups + 1> FitPrizeCurve(const std::vector<PrizeObservation>& observations) {
  constexpr size_t N = Groups + 1;
  std::array<double, N> theta{};
  std::array<double, Groups> sums{};
  std::array<int, Groups> counts{};
  for (const PrizeObservation& o : observations) {
    sums[o.group] += o.prize;
    ++counts[o.group];
  }
  for (size_t g = 0; g < Groups; ++g) {
    if (counts[g] > 0 && sums[g] > 0) theta[g] = std::log(sums[g] / counts[g]);
  }
  const auto likelihood = [&](const std::array<double, N>& t) {
    double value = 0;
    for (const PrizeObservation& o : observations) {
      const double eta = t[o.group] + t[Groups] * o.logIndex;
      value += o.prize * eta - std::exp(eta);
    }
    return value;
  };
  double current = likelihood(theta);
  for (int iteration = 0; iteration < 100; ++iteration) {
    std::array<std::array<double, N>, N> hessian{};
    std::array<double, N> gradient{};
    for (const PrizeObservation& o : observations) {
      const double mu = std::exp(theta[o.group] + theta[Groups] * o.logIndex);
      const double off = o.prize - mu;
      gradient[o.group] += off;
      gradient[Groups] += off * o.logIndex;
      hessian[o.group][o.group] += mu;
      hessian[o.group][Groups] += mu * o.logIndex;
      hessian[Groups][o.group] += mu * o.logIndex;
      hessian[Groups][Groups] += mu * o.logIndex * o.logIndex;
    }
    const std::array<double, N> step = Solve(hessian, gradient);
    double factor = 1.0;
    std::array<double, N> next{};
    double value = current;
    for (int halving = 0; halving < 30; ++halving, factor /= 2) {
      for (size_t i = 0; i < N; ++i) next[i] = theta[i] + factor * step[i];
      value = likelihood(next);
      if (value >= current) break;
    }
    if (value < current) break;
    double largest = 0;
    for (size_t i = 0; i < N; ++i) largest = std::max(largest, std::fabs(next[i] - theta[i]));
    theta = next;
    current = value;
    if (largest < 1e-10) break;
  }
  return theta;
}

// How the prizes responded to popularity: expected prize = exp(intercept) · index^exponent.
struct PrizeResponse {
  std::array<double, 3> straightIntercept{};  // six, three orderings, all alike
  double straightExponent = -1;
  std::array<double, 2> boxIntercept{};  // six orderings, three orderings
  std::array<bool, 2> boxKnown{};
  double boxExponent = -1;

  double StraightReturn(int number, double index) const {
    return std::exp(straightIntercept[Kind(number)] + straightExponent * std::log(index)) / 1000.0 /
           static_cast<double>(kUnitPrice);
  }
  static size_t Kind(int number) {
    const int orderings = Orderings(number);
    return orderings == 6 ? 0 : orderings == 3 ? 1 : 2;
  }
  std::optional<double> BoxReturn(int number, double boxIndex) const {
    const int orderings = Orderings(number);
    const size_t k = orderings == 6 ? 0 : 1;
    if (orderings == 1 || !boxKnown[k]) return std::nullopt;
    return std::exp(boxIntercept[k] + boxExponent * std::log(boxIndex)) * orderings / 1000.0 /
           static_cast<double>(kUnitPrice);
  }
};

// The response fitted on the `priced` draws, each against its number's index under `fit` with
// the draw's own ratio left out (a draw without one is not in the fit: its index as it is).
PrizeResponse FitPrizeResponse(const std::vector<PopularityDraw>& draws,
                               const std::vector<size_t>& priced, const Fit& fit) {
  std::vector<double> own(draws.size(), std::nan(""));
  for (const Ratio& r : fit.ratios) own[r.draw] = r.ratio;
  const std::array<double, 1000> boxIndex = BoxIndexes(fit.index);
  std::vector<PrizeObservation> straight;
  std::vector<PrizeObservation> box;
  straight.reserve(priced.size());
  for (const size_t d : priced) {
    const int number = draws[d].number;
    const auto n = static_cast<size_t>(number);
    const double index = std::isnan(own[d]) ? fit.index[n] : fit.IndexWithout(number, own[d]);
    // Of the six orderings summed for the box index, 6 / orderings are the number itself.
    const int orderings = Orderings(number);
    const double boxOwn = boxIndex[n] + (index - fit.index[n]) / orderings;
    if (index > 0) {
      straight.push_back({PrizeResponse::Kind(number), std::log(index),
                          static_cast<double>(draws[d].prizes[PRIZE_STRAIGHT])});
    }
    if (orderings > 1 && draws[d].prizes[PRIZE_BOX] > 0 && boxOwn > 0) {
      box.push_back({orderings == 6 ? 0u : 1u, std::log(boxOwn),
                     static_cast<double>(draws[d].prizes[PRIZE_BOX])});
    }
  }
  PrizeResponse response;
  // All alike and two alike numbers are paid on their own level (a curve through the others
  // promised all alike numbers a quarter of what they paid); a kind no draw had takes the level
  // of all draws together.
  const std::array<double, 4> s = FitPrizeCurve<3>(straight);
  std::vector<PrizeObservation> together = straight;
  for (PrizeObservation& o : together) o.group = 0;  // one level for all kinds
  const std::array<double, 2> pooled = FitPrizeCurve<1>(together);
  std::array<bool, 3> seen{};
  for (const PrizeObservation& o : straight) seen[o.group] = true;
  for (size_t k = 0; k < 3; ++k) response.straightIntercept[k] = seen[k] ? s[k] : pooled[0];
  response.straightExponent = s[3];
  const std::array<double, 3> b = FitPrizeCurve<2>(box);
  for (const PrizeObservation& o : box) response.boxKnown[o.group] = true;
  response.boxIntercept = {b[0], b[1]};
  response.boxExponent = b[2];
  return response;
}

// Average ranks (ties share the mean of their places), 1-based.
std::vector<double> Ranks(const std::vector<double>& values) {
  std::vector<size_t> order(values.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return values[a] < values[b]; });
  std::vector<double> ranks(values.size());
  for (size_t i = 0; i < order.size();) {
    size_t j = i;
    while (j + 1 < order.size() && values[order[j + 1]] == values[order[i]]) ++j;
    const double rank = (static_cast<double>(i + j) / 2.0) + 1.0;
    for (size_t k = i; k <= j; ++k) ranks[order[k]] = rank;
    i = j + 1;
  }
  return ranks;
}

double Pearson(const std::vector<double>& x, const std::vector<double>& y) {
  const auto n = static_cast<double>(x.size());
  const double mx = std::accumulate(x.begin(), x.end(), 0.0) / n;
  const double my = std::accumulate(y.begin(), y.end(), 0.0) / n;
  double sxy = 0, sxx = 0, syy = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    sxy += (x[i] - mx) * (y[i] - my);
    sxx += (x[i] - mx) * (x[i] - mx);
    syy += (y[i] - my) * (y[i] - my);
  }
  return sxx > 0 && syy > 0 ? sxy / std::sqrt(sxx * syy) : 0.0;
}

// The numbers by index, most popular first.
std::vector<int> ByIndex(const std::array<double, 1000>& index) {
  std::vector<int> numbers(1000);
  std::iota(numbers.begin(), numbers.end(), 0);
  std::stable_sort(numbers.begin(), numbers.end(), [&](int a, int b) {
    return index[static_cast<size_t>(a)] > index[static_cast<size_t>(b)];
  });
  return numbers;
}

PopularityValidation Validate(const std::vector<PopularityDraw>& draws,
                              const std::vector<size_t>& usable,
                              const std::vector<size_t>& priced) {
  const size_t half = usable.size() / 2;
  const std::vector<size_t> earlier(usable.begin(), usable.begin() + static_cast<long>(half));
  const std::vector<size_t> later(usable.begin() + static_cast<long>(half), usable.end());
  const Fit fit = FitIndexes(draws, earlier);
  PopularityValidation v;
  v.trainFirst = draws[earlier.front()].draw;
  v.trainLast = draws[earlier.back()].draw;
  v.testFirst = draws[later.front()].draw;
  v.testLast = draws[later.back()].draw;
  v.testDraws = static_cast<int>(later.size());

  std::vector<double> fitted;
  std::vector<double> seen;
  for (const Ratio& r : Ratios(draws, later)) {
    fitted.push_back(fit.index[static_cast<size_t>(draws[r.draw].number)]);
    seen.push_back(r.ratio);
  }
  v.rankCorrelation = fitted.empty() ? 0.0 : Pearson(Ranks(fitted), Ranks(seen));

  // The bottom and top 30 % of the 1,000 numbers by the earlier half's index.
  const std::vector<int> order = ByIndex(fit.index);
  std::array<int, 1000> group{};  // 1 most popular, -1 least popular
  for (size_t i = 0; i < 300; ++i) {
    group[static_cast<size_t>(order[i])] = 1;
    group[static_cast<size_t>(order[999 - i])] = -1;
  }
  double all = 0, least = 0, most = 0;
  int leastCount = 0, mostCount = 0;
  for (size_t d : later) {
    const auto prize = static_cast<double>(draws[d].prizes[PRIZE_STRAIGHT]);
    all += prize;
    const int g = group[static_cast<size_t>(draws[d].number)];
    if (g < 0) least += prize, ++leastCount;
    if (g > 0) most += prize, ++mostCount;
  }
  const double mean = all / static_cast<double>(later.size());
  v.leastPopularPrizeRatio = leastCount > 0 && mean > 0 ? least / leastCount / mean : 0.0;
  v.mostPopularPrizeRatio = mostCount > 0 && mean > 0 ? most / mostCount / mean : 0.0;

  // The returns the earlier half promises, against what the later half's draws paid.
  std::vector<size_t> pricedEarlier;
  std::vector<size_t> pricedLater;
  for (const size_t d : priced) {
    (draws[d].draw <= v.trainLast ? pricedEarlier : pricedLater).push_back(d);
  }
  const PrizeResponse response = FitPrizeResponse(draws, pricedEarlier, fit);
  std::array<double, 1000> promised{};
  for (size_t n = 0; n < 1000; ++n)
    promised[n] = response.StraightReturn(static_cast<int>(n), fit.index[n]);
  std::vector<int> byReturn(1000);
  std::iota(byReturn.begin(), byReturn.end(), 0);
  std::stable_sort(byReturn.begin(), byReturn.end(), [&](int a, int b) {
    return promised[static_cast<size_t>(a)] < promised[static_cast<size_t>(b)];
  });
  std::array<size_t, 1000> fifth{};
  for (size_t i = 0; i < 1000; ++i) fifth[static_cast<size_t>(byReturn[i])] = i / 200;
  for (const size_t d : pricedLater) {
    const auto n = static_cast<size_t>(draws[d].number);
    CalibrationFifth& f = v.calibration[fifth[n]];
    f.promised += promised[n];
    f.paid += static_cast<double>(draws[d].prizes[PRIZE_STRAIGHT]) / 1000.0 /
              static_cast<double>(kUnitPrice);
    ++f.draws;
  }
  for (CalibrationFifth& f : v.calibration) {
    if (f.draws == 0) continue;
    f.promised /= f.draws;
    f.paid /= f.draws;
  }
  return v;
}

}  // namespace

const char* PopularityFeatureName(PopularityFeature feature) {
  switch (feature) {
    case PopularityFeature::Triple:
      return "triple";
    case PopularityFeature::Double:
      return "double";
    case PopularityFeature::Run:
      return "run";
    case PopularityFeature::Date:
      return "date";
    case PopularityFeature::Neighbours:
      return "neighbours";
  }
  return "";
}

std::array<double, kPopularityFeatures> NumberFeatureValues(int number) {
  const int a = number / 100, b = number / 10 % 10, c = number % 10;
  std::array<double, kPopularityFeatures> values{};
  const bool triple = a == b && b == c;
  values[0] = triple ? 1 : 0;
  values[1] = !triple && (a == b || b == c || a == c) ? 1 : 0;
  const bool up = b == a + 1 && c == b + 1;
  const bool down = b == a - 1 && c == b - 1;
  values[2] = up || down ? 1 : 0;
  // M/DD: a month 1-9 then a day that month has (29 February counts).
  static constexpr int kDays[10] = {0, 31, 29, 31, 30, 31, 30, 31, 31, 30};
  const int day = b * 10 + c;
  values[3] = a >= 1 && day >= 1 && day <= kDays[a] ? 1 : 0;
  values[4] = (std::abs(a - b) == 1 ? 1 : 0) + (std::abs(b - c) == 1 ? 1 : 0);
  return values;
}

std::vector<PopularityDraw> PopularityDraws(const PayoutTable& payouts,
                                            const std::map<int, int>& dates) {
  std::vector<PopularityDraw> draws;
  draws.reserve(payouts.size());
  for (const auto& [draw, payout] : payouts) {
    PopularityDraw d;
    d.draw = draw;
    d.number = NumberOf(payout.winningNumber);
    d.prizes = payout.prizes;
    d.straightWinners = payout.winners[PRIZE_STRAIGHT].value_or(0);
    d.weekday = WeekdayOf(dates, draw);
    draws.push_back(d);
  }
  return draws;
}

std::vector<PopularityDraw> PopularityDraws(const std::vector<StoredPayout>& payouts,
                                            const std::map<int, int>& dates) {
  std::vector<PopularityDraw> draws;
  draws.reserve(payouts.size());
  for (const StoredPayout& payout : payouts) {
    PopularityDraw d;
    d.draw = payout.draw;
    d.number = NumberOf(payout.winningNumber);
    d.prizes = payout.prizes;
    d.straightWinners = payout.winners[PRIZE_STRAIGHT].value_or(0);
    d.weekday = WeekdayOf(dates, payout.draw);
    draws.push_back(d);
  }
  std::sort(draws.begin(), draws.end(),
            [](const PopularityDraw& a, const PopularityDraw& b) { return a.draw < b.draw; });
  return draws;
}

namespace {

// `price` false leaves the returns out (0, none): a caller that only ranks by the index is spared
// the prize fit.
PopularityReport Estimate(const std::vector<PopularityDraw>& draws, bool validate, bool price) {
  std::vector<size_t> usable;
  for (size_t i = 0; i < draws.size(); ++i) {
    if (draws[i].straightWinners > 0 && draws[i].prizes[PRIZE_STRAIGHT] > 0) usable.push_back(i);
  }
  if (usable.size() < static_cast<size_t>(kMinimumPopularityDraws)) {
    throw PopularityError(
        FillMessage(msg::popularity::kTooFewDrawsFmt,
                    {std::to_string(usable.size()), std::to_string(kMinimumPopularityDraws)}));
  }
  const Fit fit = FitIndexes(draws, usable);
  PopularityReport report;
  report.drawsUsed = static_cast<int>(usable.size());
  report.firstDraw = draws[usable.front()].draw;
  report.lastDraw = draws[usable.back()].draw;
  report.coefficients = fit.coefficients;
  report.modelWeight = fit.modelWeight;

  // Every prize from the first draw with counts on, counts known or not.
  std::vector<size_t> priced;
  for (size_t i = 0; i < draws.size(); ++i) {
    if (draws[i].draw >= report.firstDraw && draws[i].prizes[PRIZE_STRAIGHT] > 0) {
      priced.push_back(i);
    }
  }
  double prizeSum = 0;
  for (const size_t d : priced) prizeSum += static_cast<double>(draws[d].prizes[PRIZE_STRAIGHT]);
  report.drawsPriced = static_cast<int>(priced.size());
  report.lastPricedDraw = draws[priced.back()].draw;
  report.meanReturn =
      prizeSum / static_cast<double>(priced.size()) / 1000.0 / static_cast<double>(kUnitPrice);

  const PrizeResponse response = price ? FitPrizeResponse(draws, priced, fit) : PrizeResponse{};
  if (price) {
    report.straightExponent = response.straightExponent;
    report.boxExponent = response.boxExponent;
  }
  const std::array<double, 1000> boxIndex = BoxIndexes(fit.index);
  for (int n = 0; n < 1000; ++n) {
    const auto i = static_cast<size_t>(n);
    NumberPopularity& p = report.numbers[i];
    p.number = n;
    p.index = fit.index[i];
    p.draws = fit.seen[i];
    p.fromModel = fit.seen[i] == 0;
    p.boxIndex = boxIndex[i];
    if (!price) continue;
    p.straightReturn = response.StraightReturn(n, p.index);
    p.boxReturn = response.BoxReturn(n, p.boxIndex);
  }
  if (validate && usable.size() >= 2 * static_cast<size_t>(kMinimumPopularityDraws)) {
    report.validation = Validate(draws, usable, priced);
  }
  return report;
}

}  // namespace

PopularityReport EstimatePopularity(const std::vector<PopularityDraw>& draws, bool validate) {
  return Estimate(draws, validate, true);
}

namespace {
int NumberOf(const Pattern3& p) { return p.hundreds * 100 + p.tens * 10 + p.ones; }
}  // namespace

double PatternPopularity(const PopularityReport& report, int32_t betType, const Pattern3& pattern) {
  const NumberPopularity& p = report.numbers[static_cast<size_t>(NumberOf(pattern))];
  return betType == BET_STRAIGHT ? p.index : p.boxIndex;
}

double PatternReturn(const PopularityReport& report, int32_t betType, const Pattern3& pattern) {
  const NumberPopularity& p = report.numbers[static_cast<size_t>(NumberOf(pattern))];
  switch (betType) {
    case BET_STRAIGHT:
      return p.straightReturn;
    case BET_BOX:
      return p.boxReturn.value_or(0.0);
    case BET_SET:
      return p.boxReturn ? (p.straightReturn + *p.boxReturn) / 2.0 : 0.0;
    default:
      return 0.0;
  }
}

std::optional<double> ListReturn(const PopularityReport& report, int32_t betType,
                                 const PatternList3& patterns) {
  if (patterns.empty() || betType == BET_MINI) return std::nullopt;
  double sum = 0;
  for (const Pattern3& p : patterns) sum += PatternReturn(report, betType, p);
  return sum / static_cast<double>(patterns.size());
}

AvoidPopularResult AvoidPopular(const PopularityReport& report, int32_t betType,
                                const PatternList3& patterns, AvoidPopularMode mode, int count,
                                double maxIndex) {
  namespace m = msg::popularity;
  AvoidPopularResult result;
  if (betType == BET_MINI) {
    result.error = m::kNotForMini;
    return result;
  }
  if (patterns.empty()) {
    result.error = msg::kCreatePatterns;
    return result;
  }
  std::vector<bool> keep(patterns.size(), false);
  if (mode == AvoidPopularMode::KeepLeastPopular) {
    if (count < 1 || static_cast<size_t>(count) >= patterns.size()) {
      result.error = FillMessage(m::kKeepCountFmt, {std::to_string(patterns.size() - 1)});
      if (patterns.size() < 2) result.error = msg::kCreatePatterns;
      return result;
    }
    std::vector<size_t> order(patterns.size());
    std::iota(order.begin(), order.end(), 0);
    // Least popular first; among equals the earlier pattern.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
      return PatternPopularity(report, betType, patterns[a]) <
             PatternPopularity(report, betType, patterns[b]);
    });
    for (size_t i = 0; i < static_cast<size_t>(count); ++i) keep[order[i]] = true;
  } else {
    for (size_t i = 0; i < patterns.size(); ++i) {
      keep[i] = PatternPopularity(report, betType, patterns[i]) <= maxIndex;
    }
  }
  for (size_t i = 0; i < patterns.size(); ++i) {
    if (keep[i]) result.kept.push_back(patterns[i]);
  }
  if (result.kept.empty()) result.error = m::kNothingLeft;
  if (result.error) result.kept.clear();
  return result;
}

std::function<PatternList3(int, int32_t, const PatternList3&)> AvoidPopularNarrowing(
    std::vector<PopularityDraw> draws, double maxIndex) {
  std::sort(draws.begin(), draws.end(),
            [](const PopularityDraw& a, const PopularityDraw& b) { return a.draw < b.draw; });
  auto shared = std::make_shared<const std::vector<PopularityDraw>>(std::move(draws));
  return [shared, maxIndex](int drawValue, int32_t betType, const PatternList3& proposal) {
    const auto end =
        std::lower_bound(shared->begin(), shared->end(), drawValue,
                         [](const PopularityDraw& d, int value) { return d.draw < value; });
    const std::vector<PopularityDraw> before(shared->begin(), end);
    PopularityReport report;
    try {
      report = Estimate(before, false, false);  // ranks by the index only
    } catch (const PopularityError&) {
      return proposal;  // too few earlier draws with counts to say anything
    }
    // Nothing left is a purchase of nothing that draw, not a refusal.
    return AvoidPopular(report, betType, proposal, AvoidPopularMode::DropAboveIndex, 0, maxIndex)
        .kept;
  };
}

std::vector<int> NumbersByPopularity(const PopularityReport& report) {
  std::array<double, 1000> index{};
  for (size_t i = 0; i < 1000; ++i) index[i] = report.numbers[i].index;
  return ByIndex(index);
}

}  // namespace plimora
