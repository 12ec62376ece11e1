#pragma once
// Texts that more than one subsystem shows, each in one place.

namespace plimora::msg {

/// A winning number (or digit) that is not exactly the digits asked for.
inline constexpr const char* kDigitsNotEntered = "数字が正しく入力されていません。";

}  // namespace plimora::msg
