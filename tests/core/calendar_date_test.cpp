/*
 * Checks that dates written as year, month and day with one kind of separator, slash or hyphen,
 * are read, and that impossible or malformed ones are refused.
 */
#include "core/common/calendar_date.h"

#include <gtest/gtest.h>

namespace plimora {
namespace {

TEST(CalendarDateTest, ReadsTheHistoryFilesFormsAndRefusesTheRest) {
  const struct {
    const char* text;
    const char* date;  // nullptr: refused
  } cases[] = {
      {"1994/10/7", "1994-10-07"}, {"1994-10-07", "1994-10-07"}, {"2024/2/29", "2024-02-29"},
      {"2023/2/29", nullptr},      {"2024/13/1", nullptr},       {"2024/0/1", nullptr},
      {"2024/1/32", nullptr},      {"2024/1-1", nullptr},        {"94/10/7", nullptr},
      {"1994/10/7 ", nullptr},     {"1994/100/7", nullptr},      {"", nullptr},
  };
  for (const auto& c : cases) {
    const std::optional<int> read = ReadCalendarDate(c.text);
    if (c.date == nullptr) {
      EXPECT_EQ(read, std::nullopt) << c.text;
    } else {
      ASSERT_TRUE(read.has_value()) << c.text;
      // The number is compared through its text form, which is zero-padded: 2024/2/29 comes back
      // as 2024-02-29.
      EXPECT_EQ(CalendarDateText(*read), c.date) << c.text;
    }
  }
}

}  // namespace
}  // namespace plimora
