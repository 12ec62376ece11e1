#include "core/database/result_download.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>

#include "core/common/calendar_date.h"
#include "core/common/cp932.h"
#include "core/common/message_format.h"
#include "core/database/draw_database.h"
#include "core/database/messages.h"

namespace plimora {

LocalDate TodayLocal() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

int HeiseiYear(int calendarYear) { return calendarYear - 1988; }

LocalDate PageMonth(const LocalDate& today, int index) {
  // Months counted from January of year 0, so that stepping back over a year end is division.
  const int months = today.year * 12 + (today.month - 1) - index;
  return {months / 12, months % 12 + 1, 0};
}

std::vector<std::string> MonthPagePaths(const LocalDate& today) {
  std::vector<std::string> paths;
  // From the current month back to January of the previous era year.
  for (int index = 0;; ++index) {
    const LocalDate month = PageMonth(today, index);
    if (month.year < today.year - 1) break;
    char path[64];
    std::snprintf(path, sizeof path, "/numbers/num3-h%d%02d.html", HeiseiYear(month.year),
                  month.month);
    paths.emplace_back(path);
  }
  return paths;
}

namespace {

bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Byte length of the Shift-JIS character at `i` (a lead byte at the very end counts as one).
size_t CharLength(std::string_view s, size_t i) {
  return IsLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size() ? 2 : 1;
}

// Finds `needle` only where a character starts, so a trail byte never matches.
bool ContainsChar(std::string_view haystack, std::string_view needle) {
  for (size_t i = 0; i + needle.size() <= haystack.size(); i += CharLength(haystack, i)) {
    if (haystack.compare(i, needle.size(), needle) == 0) return true;
  }
  return false;
}

size_t FindChar(std::string_view haystack, std::string_view needle) {
  for (size_t i = 0; i + needle.size() <= haystack.size(); i += CharLength(haystack, i)) {
    if (haystack.compare(i, needle.size(), needle) == 0) return i;
  }
  return std::string_view::npos;
}

// The page keywords in the pages' own encoding, converted once.
struct Keywords {
  std::string units = Utf8ToCp932("口");
  std::string yen = Utf8ToCp932("円");
  std::string noWinner = Utf8ToCp932("該当なし");
  std::string drawPrefix = Utf8ToCp932("第");
  std::string drawSuffix = Utf8ToCp932("回");
};

const Keywords& PageKeywords() {
  static const Keywords keywords;
  return keywords;
}

// A draw's title of the caller's layout: "<B>第" or ">第", the draw number, "回</b>" or "回<".
struct TitleShape {
  std::string prefix;       // up to the draw number
  std::string afterNumber;  // what follows the draw number, beginning with "回"
};

TitleShape Title(DownloadVariant variant) {
  const Keywords& k = PageKeywords();
  if (variant == DownloadVariant::Workbench) return {"<B>" + k.drawPrefix, k.drawSuffix + "</b>"};
  return {">" + k.drawPrefix, k.drawSuffix + "<"};
}

// True when the raw line holds the title of some draw: the prefix, a draw number of at least
// one character without '<' or '>', then "回" and the rest of the title. A draw's block ends at
// the next draw's title, so nothing of another draw is ever taken for this one's.
bool HoldsDrawTitle(const TitleShape& title, std::string_view line) {
  // The prefix starts with '<' or '>', never a trail byte, so a plain byte search is exact.
  for (size_t at = line.find(title.prefix); at != std::string_view::npos;
       at = line.find(title.prefix, at + 1)) {
    // The characters up to the first '<' or '>': the draw number, then "回".
    const size_t number = at + title.prefix.size();
    size_t last = number;
    for (size_t i = number; i < line.size() && line[i] != '<' && line[i] != '>';
         i += CharLength(line, i)) {
      last = i;
    }
    if (last > number && line.substr(last).starts_with(title.afterNumber)) return true;
  }
  return false;
}

// The draw number as typed, in the pages' encoding. Throws EncodingError when Shift-JIS cannot
// write it (no page can then hold the draw).
std::string Marker(DownloadVariant variant, const std::string& drawNumber) {
  const TitleShape title = Title(variant);
  return title.prefix + Utf8ToCp932(drawNumber) + title.afterNumber;
}

// Hands out the body's lines: LF ends a line, CR bytes are dropped.
class LineReader {
 public:
  explicit LineReader(std::string_view body) : body_(body) {}

  bool Next(std::string_view& line) {
    if (pos_ >= body_.size()) return false;
    size_t end = body_.find('\n', pos_);
    if (end == std::string_view::npos) end = body_.size();
    line = body_.substr(pos_, end - pos_);
    pos_ = end + 1;
    if (line.find('\r') != std::string_view::npos) {
      clean_.clear();
      for (char c : line) {
        if (c != '\r') clean_.push_back(c);
      }
      line = clean_;
    }
    return true;
  }

 private:
  std::string_view body_;
  size_t pos_ = 0;
  std::string clean_;
};

std::string CleanLine(std::string_view line) { return RemoveSpaces(StripTags(line)); }

}  // namespace

std::string StripTags(std::string_view line) {
  std::string out;
  out.reserve(line.size());
  for (size_t i = 0; i < line.size();) {
    const size_t len = CharLength(line, i);
    if (len == 1 && line[i] == '<') {
      // Skip through the first ">" after the "<"; an unclosed tag runs to the end of the line.
      size_t j = i + 1;
      while (j < line.size() && !(line[j] == '>' && CharLength(line, j) == 1)) {
        j += CharLength(line, j);
      }
      i = j < line.size() ? j + 1 : line.size();
      continue;
    }
    out.append(line.substr(i, len));
    i += len;
  }
  return out;
}

std::string RemoveSpaces(std::string_view line) {
  std::string out;
  out.reserve(line.size());
  for (char c : line) {
    if (c != ' ') out.push_back(c);
  }
  return out;
}

std::optional<std::string> ReadPageDate(std::string_view text) {
  int eraStart = 0;
  if (text.starts_with('H')) eraStart = 1988;
  if (text.starts_with('R')) eraStart = 2018;
  if (eraStart == 0) {
    const std::optional<int> date = ReadCalendarDate(text);
    if (!date) return std::nullopt;
    return CalendarDateText(*date);
  }
  // Era year, month and day: one or two digits each, separated by '.'.
  int parts[3] = {0, 0, 0};
  size_t i = 1;
  for (int part = 0; part < 3; ++part) {
    int digits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && digits < 3; ++i, ++digits) {
      parts[part] = parts[part] * 10 + (text[i] - '0');
    }
    if (digits == 0 || digits > 2) return std::nullopt;
    if (part < 2) {
      if (i >= text.size() || text[i] != '.') return std::nullopt;
      ++i;
    }
  }
  if (i != text.size() || parts[0] == 0) return std::nullopt;
  const std::optional<int> date = ReadCalendarDate(std::to_string(eraStart + parts[0]) + "/" +
                                                   std::to_string(parts[1]) + "/" +
                                                   std::to_string(parts[2]));
  if (!date) return std::nullopt;
  return CalendarDateText(*date);
}

PageScan ScanResultPage(DownloadVariant variant, std::string_view body,
                        const std::string& drawNumber) {
  PageScan scan;
  const Keywords& k = PageKeywords();
  std::string marker;
  try {
    marker = Marker(variant, drawNumber);
  } catch (const EncodingError&) {
    return scan;
  }
  LineReader reader(body);
  std::string_view line;

  // Title: the marker in the raw line, tags included. The marker starts with '<' or '>', which
  // are never trail bytes, so a plain byte search is exact.
  bool titleFound = false;
  while (!titleFound && reader.Next(line)) titleFound = line.find(marker) != std::string_view::npos;
  if (!titleFound) return scan;

  // Winning number: the first cleaned line of exactly three bytes that names no units and no
  // date, within the draw's own block. Unless those bytes are three digits (">>>", a 3-byte
  // "1等"), the page does not hold the draw; so does a block that ends at the next draw's title
  // without such a line (a result not out yet, "12", "１２３") and a page that ends first.
  const TitleShape title = Title(variant);
  // The block's first date line dates the draw; both layouts put it before the number.
  const auto noteDate = [&scan](const std::string& text) {
    if (scan.drawDate.empty()) scan.drawDate = ReadPageDate(text).value_or("");
  };
  while (reader.Next(line)) {
    if (HoldsDrawTitle(title, line)) return scan;
    const std::string text = CleanLine(line);
    noteDate(text);
    if (ContainsChar(text, k.units) || ContainsChar(text, "H")) continue;
    if (text.size() != 3) continue;
    if (!IsWinningNumber(text)) return scan;
    scan.winningNumber = text;  // ASCII digits read the same in both encodings
    scan.found = true;
    break;
  }
  if (!scan.found) {
    scan.drawDate.clear();
    return scan;
  }

  // Prizes: up to five from the draw's own block, in either layout (a database page that lists
  // only the numbers has none); a block or page that ends early leaves the rest empty.
  while (scan.prizesFound < 5 && reader.Next(line) && !HoldsDrawTitle(title, line)) {
    const std::string text = CleanLine(line);
    std::string prize;
    const size_t yen = FindChar(text, k.yen);
    if (yen != std::string_view::npos) {
      prize = text.substr(0, yen);
    } else if (ContainsChar(text, k.noWinner)) {
      prize = text;
    } else {
      continue;
    }
    try {
      scan.prizeAmounts[static_cast<size_t>(scan.prizesFound)] = Cp932ToUtf8(prize);
    } catch (const EncodingError&) {
      // Left empty: an unreadable amount must not shift the later prizes into its place.
    }
    ++scan.prizesFound;
  }
  return scan;
}

void InitNetworking() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

namespace {

// Loopback never goes through a proxy; the user's own exceptions are kept.
std::string NoProxyList() {
  std::string list = "127.0.0.1,localhost,::1";
  for (const char* name : {"no_proxy", "NO_PROXY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') {
      list += ',';
      list += value;
      break;
    }
  }
  return list;
}

// Pages are small; a body this large is not a result page and is not read further.
constexpr size_t kMaxBodyBytes = 32u << 20;

struct Transfer {
  std::string body;
  const StopFlag* cancel = nullptr;
  bool tooLarge = false;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const size_t n = size * count;
  if (transfer->body.size() + n > kMaxBodyBytes) {
    transfer->tooLarge = true;
    return 0;
  }
  transfer->body.append(data, n);
  return n;
}

int OnTransferProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<Transfer*>(user)->cancel->Requested() ? 1 : 0;
}

struct EasyHandle {
  CURL* curl = curl_easy_init();
  ~EasyHandle() {
    if (curl != nullptr) curl_easy_cleanup(curl);
  }
};

// What went wrong, in words a user can act on; libcurl's own text follows as the detail.
const char* NetworkErrorSentence(CURLcode code) {
  switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return msg::db::kNetworkCannotResolveFmt;
    case CURLE_COULDNT_CONNECT:
      return msg::db::kNetworkCannotConnectFmt;
    case CURLE_OPERATION_TIMEDOUT:
      return msg::db::kNetworkTimedOutFmt;
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
      return msg::db::kNetworkConnectionLostFmt;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_BAD_CONTENT_ENCODING:
      return msg::db::kNetworkBadReplyFmt;
    default:
      return msg::db::kNetworkErrorFmt;
  }
}

std::string NetworkError(const std::string& host, const char* sentence, const std::string& detail) {
  return FillMessage(sentence, {host}) + FillMessage(msg::db::kNetworkErrorDetailFmt, {detail});
}

bool IsEndOfSearch(long status) {
  return status == 301 || status == 302 || status == 303 || status == 401;
}

}  // namespace

std::optional<std::string> ResultsHostProblem(const std::string& host) {
  std::string_view name = host;
  std::optional<std::string_view> port;
  if (name.starts_with('[')) {
    const auto close = name.find(']');
    if (close == std::string_view::npos || close == 1) return msg::db::kHostBadIpv6;
    for (char c : name.substr(1, close - 1)) {
      if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') {
        return msg::db::kHostBadIpv6;
      }
    }
    const std::string_view rest = name.substr(close + 1);
    if (!rest.empty() && !rest.starts_with(':')) return msg::db::kHostBadIpv6;
    if (!rest.empty()) port = rest.substr(1);
  } else {
    const auto colon = name.find(':');
    if (colon != std::string_view::npos) {
      port = name.substr(colon + 1);
      name = name.substr(0, colon);
    }
    if (name.empty()) return msg::db::kHostNameMissing;
    for (char c : name) {
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.' && c != '_') {
        return msg::db::kHostBadCharacters;
      }
    }
  }
  if (!port) return std::nullopt;
  // Without this check "host:" would quietly mean port 80 and "host:99999" would fail in
  // libcurl with a message about the URL.
  if (port->empty()) return msg::db::kHostPortMissing;
  if (port->size() > 5) return msg::db::kHostPortOutOfRange;
  int value = 0;
  for (char c : *port) {
    if (c < '0' || c > '9') return msg::db::kHostPortOutOfRange;
    value = value * 10 + (c - '0');
  }
  if (value < 1 || value > 65535) return msg::db::kHostPortOutOfRange;
  return std::nullopt;
}

namespace {

/// Why the download cannot ask `host`, in the words the download reports; nullopt when it can.
std::optional<std::string> HostRefusal(const std::string& host) {
  if (host.empty()) return std::string(msg::db::kNoResultsHost);
  if (auto problem = ResultsHostProblem(host)) {
    return FillMessage(msg::db::kBadResultsHostFmt, {host, *problem});
  }
  return std::nullopt;
}

/// How fetching one page ended.
enum class PageEnd {
  Body,         // the page is in the session's body
  Cancelled,    // the stop flag was set
  EndOfSearch,  // a redirect or an authentication request: the pages moved
  Failed,       // a network error or the search's time ran out (PageFetch::error)
};

struct PageFetch {
  PageEnd end = PageEnd::Body;
  std::string error;  // for Failed
};

/// One libcurl handle over the month pages of a search: the options every page shares, the
/// body of the last page, and the time limit of the whole search.
class PageSession {
 public:
  PageSession(const DownloadSettings& settings, const StopFlag& cancel)
      : settings_(settings),
        noProxy_(NoProxyList()),
        deadline_(Clock::now() + settings.searchTimeout) {
    transfer_.cancel = &cancel;
    CURL* curl = easy_.curl;
    if (curl == nullptr) return;
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "ResultDL");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_NOPROXY, noProxy_.c_str());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, settings.connectTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, settings.lowSpeedSeconds);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText_);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer_);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnTransferProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer_);
  }
  PageSession(const PageSession&) = delete;
  PageSession& operator=(const PageSession&) = delete;

  bool Ready() const { return easy_.curl != nullptr; }
  const std::string& Body() const { return transfer_.body; }

  PageFetch Fetch(const std::string& path) {
    CURL* curl = easy_.curl;
    // Each page gets its own limit, cut short by what is left of the whole search.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now());
    if (left.count() <= 0) return SearchTimedOut();
    const bool searchLimits = left < settings_.pageTimeout;
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS,
                     static_cast<long>(std::max<long long>(
                         1, (searchLimits ? left : settings_.pageTimeout).count())));
    const std::string url = "http://" + settings_.host + path;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    transfer_.body.clear();
    errorText_[0] = '\0';
    const CURLcode code = curl_easy_perform(curl);
    if (code == CURLE_ABORTED_BY_CALLBACK) return {PageEnd::Cancelled, {}};
    // A connection time-out can come first; only the end of the search's own time counts here.
    if (code == CURLE_OPERATION_TIMEDOUT && searchLimits &&
        Clock::now() + std::chrono::milliseconds(100) >= deadline_) {
      return SearchTimedOut();
    }
    if (code == CURLE_WRITE_ERROR && transfer_.tooLarge) {
      return Failed(msg::db::kNetworkBadReplyFmt, url + ": " + msg::db::kPageTooLarge);
    }
    if (code != CURLE_OK) {
      return Failed(NetworkErrorSentence(code),
                    errorText_[0] != '\0' ? errorText_ : curl_easy_strerror(code));
    }
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    return {IsEndOfSearch(status) ? PageEnd::EndOfSearch : PageEnd::Body, {}};
  }

 private:
  using Clock = std::chrono::steady_clock;

  PageFetch Failed(const char* sentence, const std::string& detail) const {
    return {PageEnd::Failed, NetworkError(settings_.host, sentence, detail)};
  }
  PageFetch SearchTimedOut() const {
    const long long seconds = (settings_.searchTimeout.count() + 999) / 1000;  // rounded up
    return Failed(msg::db::kNetworkTimedOutFmt,
                  FillMessage(msg::db::kSearchTimedOutFmt, {std::to_string(seconds)}));
  }

  const DownloadSettings& settings_;
  const std::string noProxy_;  // libcurl keeps the pointer, not a copy
  const Clock::time_point deadline_;
  EasyHandle easy_;
  Transfer transfer_;
  char errorText_[CURL_ERROR_SIZE] = {};
};

}  // namespace

ResultRequest DownloadDrawResult(DownloadVariant variant, const std::string& drawNumber,
                                 const DownloadSettings& settings, const LocalDate& today,
                                 const StopFlag& cancel, SearchProgress* progress) {
  ResultRequest request;
  request.drawNumber = drawNumber;
  if (auto refusal = HostRefusal(settings.host)) {
    request.error = *refusal;
    return request;
  }
  InitNetworking();
  PageSession session(settings, cancel);
  if (!session.Ready()) {
    request.error = NetworkError(settings.host, msg::db::kNetworkErrorFmt, "curl_easy_init");
    return request;
  }
  const std::vector<std::string> paths = MonthPagePaths(today);
  for (size_t page = 0; page < paths.size(); ++page) {
    if (cancel.Requested()) {
      request.cancelled = true;
      return request;
    }
    if (progress != nullptr) progress->SetPage(static_cast<int>(page));
    PageFetch fetch = session.Fetch(paths[page]);
    switch (fetch.end) {
      case PageEnd::Cancelled:
        request.cancelled = true;
        return request;
      case PageEnd::Failed:
        request.error = std::move(fetch.error);
        return request;
      case PageEnd::EndOfSearch:
        return request;
      case PageEnd::Body:
        break;
    }
    PageScan scan = ScanResultPage(variant, session.Body(), drawNumber);
    if (scan.found) {
      request.winningNumber = std::move(scan.winningNumber);
      request.prizeAmounts = std::move(scan.prizeAmounts);
      request.prizesFound = scan.prizesFound;
      request.drawDate = std::move(scan.drawDate);
      request.succeeded = true;
      return request;
    }
  }
  return request;
}

}  // namespace plimora
