/*
 * Parses date texts strictly into yyyymmdd integers and formats those integers back. Each number
 * is taken off the front of a view, so whatever remains after the day makes the text invalid. The
 * UTC conversion sends its first ten characters through the same parser and moves on a day only
 * when the nine-hour shift crosses midnight.
 */
#include "core/common/calendar_date.h"

#include <charconv>
#include <chrono>

namespace plimora {
namespace {

// Reads digits (at least `minDigits`, at most `maxDigits`) from the front of `text`.
std::optional<unsigned> TakeNumber(std::string_view& text, size_t minDigits, size_t maxDigits) {
  size_t n = 0;
  while (n < text.size() && n < maxDigits && text[n] >= '0' && text[n] <= '9') ++n;
  // A digit left over after maxDigits fails the read, so "19941/10/7" is refused instead of being
  // read as 1994. On failure `text` is not advanced.
  if (n < minDigits || (n < text.size() && text[n] >= '0' && text[n] <= '9')) return std::nullopt;
  unsigned value = 0;
  std::from_chars(text.data(), text.data() + n, value);
  text.remove_prefix(n);
  return value;
}

}  // namespace

std::optional<int> ReadCalendarDate(std::string_view text) {
  const auto year = TakeNumber(text, 4, 4);
  if (!year || text.empty() || (text.front() != '/' && text.front() != '-')) return std::nullopt;
  const char separator = text.front();
  text.remove_prefix(1);
  const auto month = TakeNumber(text, 1, 2);
  if (!month || text.empty() || text.front() != separator) return std::nullopt;
  text.remove_prefix(1);
  const auto day = TakeNumber(text, 1, 2);
  if (!day || !text.empty()) return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year(static_cast<int>(*year)),
                                         std::chrono::month(*month), std::chrono::day(*day)};
  // The digit counts let month 0 or April 31 through; ok() applies real month lengths and leap
  // years.
  if (!date.ok()) return std::nullopt;
  return static_cast<int>(*year * 10000 + *month * 100 + *day);
}

std::string CalendarDateText(int yyyymmdd) {
  std::string out = "0000-00-00";
  // Fills digits from right to left, ending just before `end`, and stops at value 0 so the
  // template's zeros pad the rest: day 7 gives "07". The year must fit four digits, or the index
  // would run below zero.
  const auto put = [&out](size_t end, int value) {
    for (size_t i = end; value > 0; value /= 10) out[--i] = static_cast<char>('0' + value % 10);
  };
  put(4, yyyymmdd / 10000);
  put(7, yyyymmdd / 100 % 100);
  put(10, yyyymmdd % 100);
  return out;
}

std::optional<int> JapanDayOf(const std::string& utc) {
  if (utc.size() != 20 || utc[10] != 'T' || utc[19] != 'Z') return std::nullopt;
  const std::optional<int> day = ReadCalendarDate(utc.substr(0, 10));
  const char a = utc[11], b = utc[12];
  if (!day || a < '0' || a > '2' || b < '0' || b > '9') return std::nullopt;
  const int hour = (a - '0') * 10 + (b - '0');
  if (hour > 23) return std::nullopt;
  if (hour + 9 < 24) return *day;
  // Past 15:00 UTC it is already the next day in Japan.
  using namespace std::chrono;
  // Going through sys_days carries the extra day over month and year ends: 20231231 becomes
  // 20240101.
  const year_month_day next{
      sys_days{year_month_day{year(*day / 10000), month(static_cast<unsigned>(*day / 100 % 100)),
                              std::chrono::day(static_cast<unsigned>(*day % 100))}} +
      days{1}};
  return static_cast<int>(next.year()) * 10000 + static_cast<int>(unsigned(next.month())) * 100 +
         static_cast<int>(unsigned(next.day()));
}

}  // namespace plimora
