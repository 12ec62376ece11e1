#pragma once
// The command line's own Japanese texts: the line after a refusal that names the option, the
// value given and what is allowed (%N placeholders, see core/common/message_format.h).

namespace plimora::cli::text {

/// "plimora-cli: --counts 6,3,5: 百の位は0から5まで" (%1 the option, %2 the value, %3 what is
/// allowed).
inline constexpr const char* kRefusedOption = "plimora-cli: %1 %2: %3";
inline constexpr const char* kRange = "%1から%2まで";
/// %1 a position (百の位 …), %2 and %3 its range.
inline constexpr const char* kPositionRange = "%1は%2から%3まで";
inline constexpr const char* kPositionNames[3] = {"百の位", "十の位", "一の位"};
/// %1 the prize limit of the kind in yen.
inline constexpr const char* kPrizeAllowed = "数字とカンマだけで、%1円まで";
inline constexpr const char* kWinningAllowed = "3桁の数字（000から999）";
inline constexpr const char* kNoListToCut = "リストが%1口なので、これより少なくできません";

}  // namespace plimora::cli::text
