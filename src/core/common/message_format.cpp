/*
 * Expands numbered placeholders in a single scan of the format, appending values straight to the
 * output.
 */
#include "core/common/message_format.h"

namespace plimora {

std::string FillMessage(std::string_view format, std::initializer_list<std::string_view> values) {
  std::string text;
  text.reserve(format.size());
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size() && format[i + 1] >= '1' && format[i + 1] <= '9') {
      const size_t n = static_cast<size_t>(format[i + 1] - '1');
      // With two values, %3 gives n = 2 and stays literal; %10 reads as %1 followed by 0.
      if (n < values.size()) {
        text += *(values.begin() + n);
        ++i;
        continue;
      }
    }
    text += format[i];
  }
  return text;
}

}  // namespace plimora
