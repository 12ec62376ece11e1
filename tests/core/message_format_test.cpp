#include "core/common/message_format.h"

#include <gtest/gtest.h>

namespace plimora {
namespace {

TEST(MessageFormatTest, FillsEachPlaceholderOnce) {
  struct Case {
    const char* format;
    std::initializer_list<std::string_view> values;
    const char* expected;
  } cases[] = {
      {"%1 口 = %2 組合せ（無作為の %2 組合せ）",
       {"20", "9"},
       "20 口 = 9 組合せ（無作為の 9 組合せ）"},
      // a value holding a placeholder is not filled again
      {"%1/%2", {"%2", "b"}, "%2/b"},
      // a percent sign of the text, and a placeholder without a value, stay
      {"%1 %（%3）", {"4.3"}, "4.3 %（%3）"},
      {"100%", {}, "100%"},
  };
  for (const Case& c : cases) EXPECT_EQ(FillMessage(c.format, c.values), c.expected) << c.format;
}

}  // namespace
}  // namespace plimora
