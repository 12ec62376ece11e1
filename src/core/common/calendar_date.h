#pragma once
// Dates as the history files write them ("1994/10/7", "1994-10-07"), read into one number
// (19941007) that costs a CSV row nothing, and written in the one form the store keeps
// ("1994-10-07").

#include <optional>
#include <string>
#include <string_view>

namespace plimora {

/// yyyymmdd for a real calendar date written as year, month and day separated by '/' or '-'
/// (one or two digits for month and day); nullopt for anything else, 2023/2/29 included.
std::optional<int> ReadCalendarDate(std::string_view text);

/// "YYYY-MM-DD" of a date ReadCalendarDate returned.
std::string CalendarDateText(int yyyymmdd);

/// The day in Japan (UTC+9, the calendar the draws are dated in) of a moment written
/// "YYYY-MM-DDTHH:MM:SSZ" in UTC, as yyyymmdd; nullopt when the text is no such moment.
std::optional<int> JapanDayOf(const std::string& utc);

}  // namespace plimora
