/*
 * Measures a three-digit number in six ways and sorts it into a category for each. FeatureCategory
 * returns an index and FeatureCategories lists the names at those indexes, so their order must
 * stay in step, as must the bit order of PositionBits and LetterPatterns. Everything is computed
 * from the arguments alone.
 */
#include "core/workbench/number_features.h"

#include <algorithm>

namespace plimora {
namespace {

/// A pattern's index: each position a bit, 0 when `isFirst` holds for its digit, hundreds most
/// significant.
template <typename Predicate>
int PositionBits(const NumberDigits& d, Predicate isFirst) {
  int index = 0;
  // With IsOdd, 345 gives the bits 0, 1, 0 and so index 2, which LetterPatterns names "OEO".
  for (const int digit : d) index = index * 2 + (isFirst(digit) ? 0 : 1);
  return index;
}

bool IsOdd(int digit) { return digit % 2 == 1; }
bool IsHigh(int digit) { return digit >= 5; }

/// The eight patterns of two letters in the order PositionBits numbers them.
std::vector<std::string> LetterPatterns(char first, char second) {
  std::vector<std::string> patterns;
  for (int index = 0; index < 8; ++index) {
    std::string p;
    // Bit 2 is taken first so that the hundreds letter leads: index 6 is binary 110 and becomes
    // "EEO".
    for (int bit = 2; bit >= 0; --bit) p += (index >> bit & 1) != 0 ? second : first;
    patterns.push_back(p);
  }
  return patterns;
}

std::vector<std::string> Numbers(int last) {
  std::vector<std::string> values;
  // The end is inclusive, so Numbers(27) has 28 entries and each value sits at its own index.
  for (int v = 0; v <= last; ++v) values.push_back(std::to_string(v));
  return values;
}

}  // namespace

int DigitSum(const NumberDigits& d) { return d[0] + d[1] + d[2]; }

int RootSum(const NumberDigits& d) {
  const int sum = DigitSum(d);
  // Shifting by one before and after the remainder maps multiples of nine to 9 instead of 0: a sum
  // of 18 gives 1 + 17 % 9 = 9.
  return sum == 0 ? 0 : 1 + (sum - 1) % 9;
}

int Spread(const NumberDigits& d) {
  const auto [low, high] = std::minmax_element(d.begin(), d.end());
  return *high - *low;
}

int KindIndex(const NumberDigits& d) {
  // 112 has one equal pair and 777 has three; exactly two cannot occur, because two equal pairs
  // force the third.
  const int alike = (d[0] == d[1]) + (d[1] == d[2]) + (d[0] == d[2]);
  return alike == 0 ? 0 : alike == 1 ? 1 : 2;  // three equal pairs when all are alike
}

const char* FeatureName(NumberFeature feature) {
  switch (feature) {
    case NumberFeature::Sum:
      return "sum";
    case NumberFeature::RootSum:
      return "rootSum";
    case NumberFeature::OddEven:
      return "oddEven";
    case NumberFeature::HighLow:
      return "highLow";
    case NumberFeature::Spread:
      return "spread";
    case NumberFeature::Kind:
      return "kind";
  }
  return "";
}

std::vector<std::string> FeatureCategories(NumberFeature feature) {
  switch (feature) {
    case NumberFeature::Sum:
      return Numbers(27);
    case NumberFeature::RootSum:
      return Numbers(9);
    case NumberFeature::OddEven:
      return LetterPatterns('O', 'E');
    case NumberFeature::HighLow:
      return LetterPatterns('H', 'L');
    case NumberFeature::Spread:
      return Numbers(9);
    case NumberFeature::Kind:
      return {kKindNames.begin(), kKindNames.end()};
  }
  return {};
}

int FeatureCategory(NumberFeature feature, const NumberDigits& d) {
  switch (feature) {
    case NumberFeature::Sum:
      return DigitSum(d);
    case NumberFeature::RootSum:
      return RootSum(d);
    case NumberFeature::OddEven:
      return PositionBits(d, IsOdd);
    case NumberFeature::HighLow:
      return PositionBits(d, IsHigh);
    case NumberFeature::Spread:
      return Spread(d);
    case NumberFeature::Kind:
      return KindIndex(d);
  }
  return 0;
}

}  // namespace plimora
