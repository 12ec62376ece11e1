#pragma once
// What players count in a winning number: its digit sum, its root sum, its odd/even and
// high/low patterns, its spread and whether its digits repeat. The theory beside the draws
// compares these with what a fair draw gives, and conditions on a list keep patterns by them,
// so both read one definition here.

#include <array>
#include <string>
#include <vector>

namespace plimora {

/// Hundreds, tens, ones (0-9 each).
using NumberDigits = std::array<int, 3>;

/// The features, in the order they are reported.
enum class NumberFeature { Sum, RootSum, OddEven, HighLow, Spread, Kind };
inline constexpr std::array<NumberFeature, 6> kNumberFeatures = {
    NumberFeature::Sum,     NumberFeature::RootSum, NumberFeature::OddEven,
    NumberFeature::HighLow, NumberFeature::Spread,  NumberFeature::Kind};

/// The digit sum, 0-27.
int DigitSum(const NumberDigits& d);
/// The digits summed until one digit remains: 0 only for 000, else 1-9.
int RootSum(const NumberDigits& d);
/// The largest digit minus the smallest, 0-9.
int Spread(const NumberDigits& d);

/// The category names of each kind: single (all different), double, triple.
inline constexpr std::array<const char*, 3> kKindNames = {"single", "double", "triple"};
/// 0 single, 1 double, 2 triple (the index into kKindNames).
int KindIndex(const NumberDigits& d);

/// The name of a feature as the command line and its JSON spell it: "sum", "rootSum", "oddEven",
/// "highLow", "spread", "kind".
const char* FeatureName(NumberFeature feature);
/// Every value the feature takes, in order: "0"-"27" for the sum, "OOO"…"EEE", "HHH"…"LLL",
/// "single", "double", "triple".
std::vector<std::string> FeatureCategories(NumberFeature feature);
/// The index of the number's value in FeatureCategories(feature).
int FeatureCategory(NumberFeature feature, const NumberDigits& d);

}  // namespace plimora
