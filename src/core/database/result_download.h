#pragma once
// The result download: walks the monthly result pages of the results server from the current
// month back to January of the previous era year and scans each page, as raw Shift-JIS bytes,
// for one draw's winning number, its five prizes and its date, as far as the page holds them.

#include <array>
#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/worker.h"

namespace plimora {

/// Which caller's title marker to look for (the two page layouts differ).
enum class DownloadVariant { Workbench, Database };

struct LocalDate {
  int year = 0;   // calendar year, e.g. 2004
  int month = 0;  // 1-12
  int day = 0;    // 1-31
};

/// Today in local time.
LocalDate TodayLocal();

/// The era year used in page names: calendarYear − 1988 (2004 → 16).
int HeiseiYear(int calendarYear);

/// The page paths to try, newest first: the current month back to January of the previous era
/// year ("/numbers/num3-h%d%02d.html").
std::vector<std::string> MonthPagePaths(const LocalDate& today);

/// The calendar year and month (day 0) of page `index` of MonthPagePaths(today).
LocalDate PageMonth(const LocalDate& today, int index);

/// Where a running search is, for the window that started it: the index into
/// MonthPagePaths(today) of the page being asked for, -1 before the first. Written by the
/// worker, read by the window's timer.
class SearchProgress {
 public:
  void SetPage(int index) { page_.store(index, std::memory_order_relaxed); }
  int Page() const { return page_.load(std::memory_order_relaxed); }

 private:
  std::atomic<int> page_{-1};
};

/// Removes every "<"…">" (the first "<" through the first ">" after it), multibyte-aware on
/// Shift-JIS bytes. An unclosed "<" is removed with the rest of the line.
std::string StripTags(std::string_view line);

/// Removes every ASCII space; full-width spaces stay.
std::string RemoveSpaces(std::string_view line);

/// The outcome of one download.
struct ResultRequest {
  std::string drawNumber;
  std::string winningNumber;
  std::array<std::string, 5> prizeAmounts;  // UTF-8; straight, box, set-straight, set-box, mini
  int prizesFound = 0;                       // how many of prizeAmounts the page gave
  std::string drawDate;                      // "YYYY-MM-DD" when the draw's block dates it
  bool succeeded = false;
  bool autoUpdate = false;  // carried for the database dialog's update chain
  bool cancelled = false;   // ended by the stop flag; nothing to report to the user
  std::string error;        // UTF-8 text for an error box when the network failed, else ""
};

/// What one page held.
struct PageScan {
  bool found = false;         // the marker and a winning-number line were both on the page
  std::string winningNumber;  // three digits '0'-'9' when found, else empty
  std::array<std::string, 5> prizeAmounts;  // UTF-8
  int prizesFound = 0;
  std::string drawDate;  // "YYYY-MM-DD" of the first date line of the block ("H16.1.20"), or ""
};

/// "YYYY-MM-DD" of a page's date text: an era date "H16.1.20" (Heisei) or "R7.3.4" (Reiwa), or
/// a calendar date "2025/3/4"; nullopt for anything else or a day the calendar lacks.
std::optional<std::string> ReadPageDate(std::string_view text);

/// Scans one page body (raw Shift-JIS bytes; LF ends a line, CR bytes are dropped).
PageScan ScanResultPage(DownloadVariant variant, std::string_view body,
                        const std::string& drawNumber);

struct DownloadSettings {
  std::string host;  // "host" or "host:port" (port 80 by default); empty = not configured
  long connectTimeoutSeconds = 15;
  long lowSpeedSeconds = 30;  // a transfer slower than 1 byte/s for this long is abandoned
  // A page not received whole within this time is abandoned: a server trickling a few bytes a
  // second never trips the low-speed limit.
  std::chrono::milliseconds pageTimeout{60'000};
  // The whole month walk of one search ends within this time, however many pages it asks for.
  std::chrono::milliseconds searchTimeout{300'000};
};

/// Why a results host cannot be used (one Japanese sentence), or nullopt when it can: a host
/// name or IPv4 address (letters, digits, '-', '.', '_') or a bracketed IPv6 address, optionally
/// followed by ":port" (1-65535). The one check of the settings, the dialogs and the command line.
std::optional<std::string> ResultsHostProblem(const std::string& host);

/// One whole search (the month walk, the GETs, the scanning). Blocking: run it on a worker.
/// Cancellable through `cancel` (checked between pages and during transfers); a cancelled
/// search ends with succeeded = false and cancelled = true. A page or a search that runs out of
/// time ends with a network error. `progress`, when given, follows the page being asked for.
ResultRequest DownloadDrawResult(DownloadVariant variant, const std::string& drawNumber,
                                 const DownloadSettings& settings, const LocalDate& today,
                                 const StopFlag& cancel, SearchProgress* progress = nullptr);

/// Initialises libcurl once; call from main() before any thread starts.
void InitNetworking();

}  // namespace plimora
