#include "core/database/result_download.h"

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <future>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include "core/common/cp932.h"
#include "core/database/messages.h"

namespace plimora {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(PLIMORA_FIXTURES_DIR) + "/download/" + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_FALSE(text.str().empty()) << name;
  return Utf8ToCp932(text.str());
}

// Page lines from UTF-8 texts, in the pages' encoding.
std::string Page(std::initializer_list<std::string> lines) {
  std::string body;
  for (const auto& line : lines) body += line + "\n";
  return Utf8ToCp932(body);
}

std::string WithCrLf(const std::string& body) {
  std::string out;
  for (char c : body) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

TEST(MonthPagesTest, WalkBackToJanuaryOfThePreviousYear) {
  EXPECT_EQ(HeiseiYear(2004), 16);
  struct Case {
    LocalDate today;
    size_t pages;
    const char* first;
    const char* second;
    const char* last;
  };
  for (const Case& c : {Case{{2004, 1, 20}, 13, "h1601", "h1512", "h1501"},
                        Case{{2004, 12, 31}, 24, "h1612", "h1611", "h1501"},
                        Case{{2010, 6, 1}, 18, "h2206", "h2205", "h2101"}}) {
    const std::vector<std::string> paths = MonthPagePaths(c.today);
    ASSERT_EQ(paths.size(), c.pages) << c.first;
    EXPECT_EQ(paths[0], std::string("/numbers/num3-") + c.first + ".html");
    EXPECT_EQ(paths[1], std::string("/numbers/num3-") + c.second + ".html");
    EXPECT_EQ(paths.back(), std::string("/numbers/num3-") + c.last + ".html");
  }
}

TEST(MonthPagesTest, PageMonthStepsBackOverTheYearEnd) {
  struct Case {
    int index;
    int year;
    int month;
  };
  for (const Case& c : {Case{0, 2004, 1}, Case{1, 2003, 12}, Case{12, 2003, 1}, Case{13, 2002, 12},
                        Case{25, 2001, 12}}) {
    const LocalDate month = PageMonth({2004, 1, 20}, c.index);
    EXPECT_EQ(month.year, c.year) << c.index;
    EXPECT_EQ(month.month, c.month) << c.index;
  }
}

TEST(ResultsHostTest, HostOrHostAndPort) {
  for (const char* good : {"results.example.jp", "127.0.0.1:8080", "my-host_2", "h:1", "h:65535",
                           "[::1]", "[::1]:80"}) {
    EXPECT_EQ(ResultsHostProblem(good), std::nullopt) << good;
  }
  for (const char* bad : {"", ":80", "h:", "h:0", "h:65536", "h:8o", "h:80:81", "http://h", "h/x",
                          "user@h", "h x", "[::1", "[]", "[::1]x", "[::1]:", "日本.jp"}) {
    EXPECT_NE(ResultsHostProblem(bad), std::nullopt) << bad;
  }
  // Each refusal says what is wrong.
  const std::vector<std::pair<std::string, const char*>> reasons = {
      {"127.0.0.1:", msg::db::kHostPortMissing},
      {"[::1]:", msg::db::kHostPortMissing},
      {"127.0.0.1:0", msg::db::kHostPortOutOfRange},
      {"h:99999", msg::db::kHostPortOutOfRange},
      {"h:123456", msg::db::kHostPortOutOfRange},
      {"h:-1", msg::db::kHostPortOutOfRange},
      {":80", msg::db::kHostNameMissing},
      {"user@h", msg::db::kHostBadCharacters},
      {"[::1", msg::db::kHostBadIpv6},
  };
  for (const auto& [host, reason] : reasons) {
    EXPECT_EQ(ResultsHostProblem(host), std::optional<std::string>(reason)) << host;
  }
  EXPECT_EQ(ResultsHostProblem("127.0.0.1:8080"), std::nullopt);
}

TEST(LineCleaningTest, StripTagsAndRemoveSpaces) {
  const std::vector<std::pair<std::string, std::string>> strip = {
      {"<td>4</td>", "4"},
      {"<td><b>123</b></td>", "123"},
      {"<font color=\"red\">94,100円</font>", "94,100円"},
      {"no tags", "no tags"},
      {"a<b", "a"},         // an unclosed tag runs to the end of the line
      {"a>b<c>d", "a>bd"},  // a stray '>' before the first tag stays
      {"<<x>>y", ">y"},
      {"", ""},
  };
  for (const auto& [line, expected] : strip) {
    EXPECT_EQ(Cp932ToUtf8(StripTags(Utf8ToCp932(line))), expected) << line;
  }
  // A lead byte at the end of a line is kept, not read past.
  EXPECT_EQ(StripTags("<b>x</b>\x82"), "x\x82");

  EXPECT_EQ(RemoveSpaces(" 1 2 3 "), "123");
  EXPECT_EQ(Cp932ToUtf8(RemoveSpaces(Utf8ToCp932("9\u30000 8"))), "9\u300008");
}

TEST(ScanResultPageTest, WorkbenchPageGivesNumberAndPrizes) {
  const std::string page = Fixture("workbench_month.html");
  for (const std::string& body : {page, WithCrLf(page)}) {
    const PageScan scan = ScanResultPage(DownloadVariant::Workbench, body, "1746");
    ASSERT_TRUE(scan.found);
    // Skipped before it: "H16.1.20", the 3-byte "1口" and "H16" lines.
    EXPECT_EQ(scan.winningNumber, "908");
    EXPECT_EQ(scan.prizesFound, 5);
    EXPECT_EQ(scan.prizeAmounts,
              (std::array<std::string, 5>{"94,100", "該当なし", "47,050", "7,800", "9,200"}));
  }
}

TEST(ScanResultPageTest, MarkersDependOnVariantAndExactDrawText) {
  const std::string workbench = Fixture("workbench_month.html");
  const std::string database = Fixture("database_month.html");
  struct Case {
    DownloadVariant variant;
    const std::string* body;
    std::string draw;
    std::string winning;  // "" = not found
  };
  const std::vector<Case> cases = {
      {DownloadVariant::Database, &database, "1746", "908"},
      {DownloadVariant::Database, &database, "1745", "123"},
      {DownloadVariant::Workbench, &database, "1746", ""},
      {DownloadVariant::Workbench, &workbench, "1747", "456"},
      {DownloadVariant::Database, &workbench, "1746", "908"},  // ">第1746回<" is inside the title
      {DownloadVariant::Database, &database, "01746", ""},
      {DownloadVariant::Database, &database, "746", ""},
      {DownloadVariant::Workbench, &workbench, "01746", ""},
      {DownloadVariant::Workbench, &workbench, "1748", ""},
  };
  for (const Case& c : cases) {
    const PageScan scan = ScanResultPage(c.variant, *c.body, c.draw);
    EXPECT_EQ(scan.found, !c.winning.empty()) << c.draw;
    EXPECT_EQ(scan.winningNumber, c.winning) << c.draw;
    // The database layout's page lists the numbers only; the workbench's page has prizes,
    // which either variant reads from the draw's block.
    if (c.body == &database) {
      EXPECT_EQ(scan.prizesFound, 0);
    }
    if (c.body == &workbench && c.draw == "1746") {
      EXPECT_EQ(scan.prizesFound, 5);
    }
  }
  // Case matters: a lower-case <b> title is not the workbench marker.
  EXPECT_FALSE(
      ScanResultPage(DownloadVariant::Workbench, Page({"<b>第1746回</b>", "908"}), "1746").found);
  // A typed draw number is compared in the pages' encoding, whatever its characters.
  EXPECT_EQ(ScanResultPage(DownloadVariant::Database, Page({">第１７４６回<", "908"}), "１７４６")
                .winningNumber,
            "908");
  EXPECT_FALSE(ScanResultPage(DownloadVariant::Database, database, "\xF0\x9F\x98\x80").found);
}

TEST(ScanResultPageTest, TheBlocksDateLineDatesTheDraw) {
  const std::string workbench = Fixture("workbench_month.html");
  const std::string database = Fixture("database_month.html");
  EXPECT_EQ(ScanResultPage(DownloadVariant::Workbench, workbench, "1746").drawDate, "2004-01-20");
  EXPECT_EQ(ScanResultPage(DownloadVariant::Database, database, "1745").drawDate, "2004-01-19");
  EXPECT_EQ(ScanResultPage(DownloadVariant::Database, database, "1746").drawDate, "2004-01-20");
  // Draw 1745's block has no date line: none is borrowed from another block.
  EXPECT_EQ(ScanResultPage(DownloadVariant::Workbench, workbench, "1745").drawDate, "");
  const std::vector<std::pair<std::string, std::string>> dates = {
      {"H16.1.20", "2004-01-20"}, {"R7.3.4", "2025-03-04"}, {"2025/3/4", "2025-03-04"},
      {"H16", ""},                {"H16.2.30", ""},         {"H16.1.20.", ""},
      {"H.1.2", ""},              {"H123.1.2", ""},         {"X16.1.20", ""},
  };
  for (const auto& [text, expected] : dates) {
    EXPECT_EQ(ReadPageDate(text).value_or(""), expected) << text;
  }
}

TEST(ScanResultPageTest, PagesEndingEarly) {
  // The title without a winning number: the page does not hold the draw.
  EXPECT_FALSE(ScanResultPage(DownloadVariant::Workbench,
                              Page({"<B>第1746回</b>", "H16.1.20", "1口"}), "1746")
                   .found);
  // Fewer than five prizes: the draw is found, the missing prizes stay empty.
  const PageScan scan =
      ScanResultPage(DownloadVariant::Workbench, Fixture("workbench_month.html"), "1745");
  ASSERT_TRUE(scan.found);
  EXPECT_EQ(scan.winningNumber, "123");
  EXPECT_EQ(scan.prizesFound, 1);
  EXPECT_EQ(scan.prizeAmounts, (std::array<std::string, 5>{"1,000", "", "", "", ""}));
  // The last line without LF still counts.
  std::string noFinalLf = Page({"<B>第1746回</b>"}) + "987";
  EXPECT_EQ(ScanResultPage(DownloadVariant::Workbench, noFinalLf, "1746").winningNumber, "987");
}

TEST(ScanResultPageTest, AWinningNumberIsThreeDigitsOrThePageDoesNotHoldTheDraw) {
  // The first 3-byte line after the title decides, even when digits follow on a later line.
  for (const std::string& line : {std::string(">>>"), std::string("1等"), std::string("<b>12a</b>"),
                                  std::string(" 1 2 x "), std::string("-12"), std::string("1.2")}) {
    for (DownloadVariant variant : {DownloadVariant::Workbench, DownloadVariant::Database}) {
      const std::string title =
          variant == DownloadVariant::Workbench ? "<B>第1746回</b>" : "<td>第1746回</td>";
      const PageScan scan = ScanResultPage(variant, Page({title, line, "908", "94,100円"}), "1746");
      EXPECT_FALSE(scan.found) << line;
      EXPECT_EQ(scan.winningNumber, "") << line;
      EXPECT_EQ(scan.prizesFound, 0) << line;
    }
  }
  // Bytes that are no text at all.
  EXPECT_FALSE(ScanResultPage(DownloadVariant::Database,
                              Utf8ToCp932(">第1746回<\n") + "\x81\xFF\x80\n908\n", "1746")
                   .found);
}

TEST(ScanResultPageTest, ADrawWithoutANumberIsNotFoundWhateverTheNextDrawHolds) {
  // The draw whose result is not out yet heads the page; the draw before it follows.
  const std::string pending = Fixture("pending_month.html");
  for (DownloadVariant variant : {DownloadVariant::Workbench, DownloadVariant::Database}) {
    const PageScan missing = ScanResultPage(variant, pending, "1748");
    EXPECT_FALSE(missing.found);
    EXPECT_EQ(missing.winningNumber, "");
    EXPECT_EQ(missing.prizesFound, 0);
    EXPECT_EQ(ScanResultPage(variant, pending, "1747").winningNumber, "456");
  }
  EXPECT_EQ(ScanResultPage(DownloadVariant::Workbench, pending, "1747").prizeAmounts,
            (std::array<std::string, 5>{"91,000", "15,100", "53,000", "7,500", "該当なし"}));

  // Winning cells that are no three-digit number, in a block followed by another draw's block.
  for (const std::string& cell :
       {std::string(""), std::string("12"), std::string("1234"), std::string("１２３"),
        std::string(" 1 2 "), std::string("<b> </b>")}) {
    for (DownloadVariant variant : {DownloadVariant::Workbench, DownloadVariant::Database}) {
      const bool workbench = variant == DownloadVariant::Workbench;
      const auto title = [&](const std::string& draw) {
        return workbench ? "<tr><th><B>第" + draw + "回</b></th></tr>"
                         : "<td>第" + draw + "回</td>";
      };
      const std::string page =
          Page({title("1747"), "<td>H16.1.21</td>", "<td>" + cell + "</td>", "<td>円</td>",
                title("1746"), "<td>H16.1.20</td>", "<td>908</td>", "<td>94,100円</td>"});
      const PageScan scan = ScanResultPage(variant, page, "1747");
      EXPECT_FALSE(scan.found) << "[" << cell << "]";
      EXPECT_EQ(scan.winningNumber, "") << "[" << cell << "]";
      EXPECT_EQ(scan.prizesFound, 0) << "[" << cell << "]";
      EXPECT_EQ(ScanResultPage(variant, page, "1746").winningNumber, "908") << "[" << cell << "]";
    }
  }
}

TEST(ScanResultPageTest, PrizesEndAtTheNextDrawsTitle) {
  // Two prizes in the draw's own block: the next draw's prizes are never taken as the rest.
  const PageScan scan = ScanResultPage(DownloadVariant::Workbench,
                                       Page({"<B>第1747回</b>", "456", "91,000円", "該当なし",
                                             "<B>第1746回</b>", "908", "1円", "2円", "3円"}),
                                       "1747");
  ASSERT_TRUE(scan.found);
  EXPECT_EQ(scan.prizesFound, 2);
  EXPECT_EQ(scan.prizeAmounts, (std::array<std::string, 5>{"91,000", "該当なし", "", "", ""}));
  // A title the page writes with other text in it is still another draw's title; text that
  // only looks like part of one is not.
  EXPECT_EQ(ScanResultPage(
                DownloadVariant::Database,
                Page({"<td>第1747回</td>", "<td>12</td>", "<td>第１７４６回</td>", "<td>908</td>"}),
                "1747")
                .found,
            false);
  EXPECT_EQ(ScanResultPage(DownloadVariant::Database,
                           Page({"<td>第1747回</td>", "<td>第回</td>", "<td>次回</td>",
                                 "<td>第1回目</td>", "<td>908</td>"}),
                           "1747")
                .winningNumber,
            "908");
}

TEST(ScanResultPageTest, KeywordsNeverMatchOnATrailByte) {
  // "ォ" is 83 48: its trail byte is an "H", yet the line is a 3-byte line without "H", so it is
  // the winning-number line, and not a number: the "908" after it is never reached.
  const PageScan number =
      ScanResultPage(DownloadVariant::Workbench, Page({"<B>第1746回</b>", "ォ1", "908"}), "1746");
  EXPECT_FALSE(number.found);
  // "ｉ~" is 82 89 7E, and "円" is 89 7E: the line holds no "円" and is no prize.
  const PageScan prizes = ScanResultPage(
      DownloadVariant::Workbench,
      Page({"<B>第1746回</b>", "908", "ｉ~", "94,100円", "2円", "3円", "4円", "5円", "6円"}),
      "1746");
  EXPECT_EQ(prizes.prizeAmounts, (std::array<std::string, 5>{"94,100", "2", "3", "4", "5"}));
}

// A results server on 127.0.0.1: serves the pages it is given, 404 for every other month page,
// and records the paths and user agents it saw.
class ResultServer {
 public:
  struct Reply {
    int status = 200;
    std::string body;
  };

  ResultServer() {
    server_.Get(R"(/numbers/.*)", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      paths_.push_back(req.path);
      agents_.push_back(req.get_header_value("User-Agent"));
      const auto it = replies_.find(req.path);
      if (it == replies_.end()) {
        res.status = 404;
        res.set_content("<html>Not Found</html>\n", "text/html");
        return;
      }
      res.status = it->second.status;
      if (res.status == 302) res.set_header("Location", "http://127.0.0.1:1/elsewhere");
      res.set_content(it->second.body, "text/html; charset=Shift_JIS");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() is ignored until the accept loop runs; connections made meanwhile wait in the
    // backlog, so this only matters for a server that is stopped unused.
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~ResultServer() {
    server_.stop();
    thread_.join();
  }

  void Serve(const std::string& page, Reply reply) {
    std::lock_guard lock(mutex_);
    replies_["/numbers/num3-" + page + ".html"] = std::move(reply);
  }
  std::string host() const { return "127.0.0.1:" + std::to_string(port_); }
  std::vector<std::string> paths() const {
    std::lock_guard lock(mutex_);
    return paths_;
  }
  std::vector<std::string> agents() const {
    std::lock_guard lock(mutex_);
    return agents_;
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::map<std::string, Reply> replies_;
  std::vector<std::string> paths_;
  std::vector<std::string> agents_;
};

// A socket that takes connections into its backlog and never answers.
class SilentServer {
 public:
  SilentServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), len) != 0 || ::listen(fd_, 4) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
      ADD_FAILURE() << "cannot listen on 127.0.0.1";
    }
    port_ = ntohs(addr.sin_port);
  }
  ~SilentServer() {
    if (accepted_ >= 0) ::close(accepted_);
    ::close(fd_);
  }
  /// Blocks until a client has connected.
  void AcceptOne() { accepted_ = ::accept(fd_, nullptr, nullptr); }
  std::string host() const { return "127.0.0.1:" + std::to_string(port_); }

 private:
  int fd_ = -1;
  int accepted_ = -1;
  int port_ = 0;
};

// Answers every month page with 200 and a body that arrives two bytes per `interval` (fast
// enough for any low-speed limit) and ends after `length`; it holds no draw.
class TrickleServer {
 public:
  TrickleServer(std::chrono::milliseconds interval, std::chrono::milliseconds length) {
    server_.Get(R"(/numbers/.*)", [=, this](const httplib::Request&, httplib::Response& res) {
      {
        std::lock_guard lock(mutex_);
        ++requests_;
      }
      const auto end = std::chrono::steady_clock::now() + length;
      res.set_chunked_content_provider("text/html", [=, this](size_t, httplib::DataSink& sink) {
        std::unique_lock lock(mutex_);
        if (stopping_.wait_for(lock, interval, [this] { return stopped_; }) ||
            std::chrono::steady_clock::now() >= end) {
          sink.done();
          return true;
        }
        return sink.write("<p", 2);  // false once the client has gone: the reply ends
      });
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~TrickleServer() {
    {
      std::lock_guard lock(mutex_);
      stopped_ = true;
    }
    stopping_.notify_all();
    server_.stop();
    thread_.join();
  }
  std::string host() const { return "127.0.0.1:" + std::to_string(port_); }
  int requests() {
    std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::condition_variable stopping_;
  bool stopped_ = false;
  int requests_ = 0;
};

class DownloadTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The loopback server must be reached directly whatever the machine's proxy settings.
    for (const char* name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"})
      ::unsetenv(name);
    InitNetworking();
  }

  ResultRequest Download(DownloadVariant variant, const std::string& draw, const std::string& host,
                         LocalDate today = {2004, 1, 20}) {
    DownloadSettings settings;
    settings.host = host;
    settings.connectTimeoutSeconds = 5;
    settings.lowSpeedSeconds = 1;
    return DownloadDrawResult(variant, draw, settings, today, stop_);
  }

  StopFlag stop_;
};

TEST_F(DownloadTest, FindsTheDrawOnTheCurrentMonth) {
  ResultServer server;
  server.Serve("h1601", {200, WithCrLf(Fixture("workbench_month.html"))});
  const ResultRequest result = Download(DownloadVariant::Workbench, "1746", server.host());
  EXPECT_TRUE(result.succeeded);
  EXPECT_TRUE(result.error.empty());
  EXPECT_EQ(result.drawNumber, "1746");
  EXPECT_EQ(result.winningNumber, "908");
  EXPECT_EQ(result.prizeAmounts[1], "該当なし");
  EXPECT_EQ(result.prizeAmounts[4], "9,200");
  EXPECT_EQ(server.paths(), std::vector<std::string>{"/numbers/num3-h1601.html"});
  EXPECT_EQ(server.agents(), std::vector<std::string>{"ResultDL"});
}

TEST_F(DownloadTest, WalksTheWholeWindowNewestFirst) {
  struct Case {
    LocalDate today;
    const char* servedPage;  // nullptr: the draw is on no page
    bool found;
    size_t requests;
  };
  for (const Case& c :
       {Case{{2004, 1, 20}, "h1501", true, 13},  // the oldest page of the window
        Case{{2004, 1, 20}, nullptr, false, 13}, Case{{2004, 12, 5}, nullptr, false, 24},
        Case{{2004, 12, 5}, "h1609", true, 4},
        Case{{2004, 1, 20}, "h1412", false, 13}}) {  // just outside the window
    ResultServer server;
    if (c.servedPage != nullptr) server.Serve(c.servedPage, {200, Fixture("database_month.html")});
    const ResultRequest result =
        Download(DownloadVariant::Database, "1746", server.host(), c.today);
    EXPECT_EQ(result.succeeded, c.found)
        << c.today.month << " " << (c.servedPage ? c.servedPage : "");
    EXPECT_TRUE(result.error.empty()) << result.error;
    std::vector<std::string> expected = MonthPagePaths(c.today);
    expected.resize(c.requests);
    EXPECT_EQ(server.paths(), expected);
  }
}

TEST_F(DownloadTest, StatusCodesThatEndOrContinueTheSearch) {
  struct Case {
    int status;
    bool found;
    size_t requests;
  };
  // The draw sits on the third page; the second page answers with the status under test.
  for (const Case& c :
       {Case{301, false, 2}, Case{302, false, 2}, Case{303, false, 2}, Case{401, false, 2},
        Case{404, true, 3}, Case{500, true, 3}, Case{200, true, 3}}) {
    ResultServer server;
    server.Serve("h1512", {c.status, Page({"<html>", "</html>"})});
    server.Serve("h1511", {200, Fixture("database_month.html")});
    const ResultRequest result = Download(DownloadVariant::Database, "1746", server.host());
    EXPECT_EQ(result.succeeded, c.found) << c.status;
    EXPECT_TRUE(result.error.empty()) << c.status << ": " << result.error;
    EXPECT_EQ(server.paths().size(), c.requests) << c.status;
  }
}

TEST_F(DownloadTest, ProgressFollowsThePageAskedFor) {
  struct Case {
    const char* servedPage;  // nullptr: the draw is on no page
    int lastPage;
  };
  for (const Case& c : {Case{"h1601", 0}, Case{"h1511", 2}, Case{nullptr, 12}}) {
    ResultServer server;
    if (c.servedPage != nullptr) server.Serve(c.servedPage, {200, Fixture("database_month.html")});
    DownloadSettings settings;
    settings.host = server.host();
    SearchProgress progress;
    EXPECT_EQ(progress.Page(), -1);
    const ResultRequest result = DownloadDrawResult(DownloadVariant::Database, "1746", settings,
                                                    {2004, 1, 20}, stop_, &progress);
    EXPECT_EQ(result.succeeded, c.servedPage != nullptr);
    EXPECT_EQ(progress.Page(), c.lastPage);
    EXPECT_EQ(server.paths().size(), static_cast<size_t>(c.lastPage + 1));
  }
}

TEST_F(DownloadTest, A404PageIsStillScanned) {
  ResultServer server;
  server.Serve("h1601", {404, Fixture("database_month.html")});
  const ResultRequest result = Download(DownloadVariant::Database, "1745", server.host());
  EXPECT_TRUE(result.succeeded);
  EXPECT_EQ(result.winningNumber, "123");
}

TEST_F(DownloadTest, UnreachableServersEndWithAJapaneseErrorThenLibcurlsText) {
  SilentServer silent;  // accepts, never answers: the low-speed limit ends the transfer
  int closedPort = 0;
  {
    SilentServer closed;
    closedPort = std::stoi(closed.host().substr(10));
  }
  const std::vector<std::pair<std::string, std::string>> cases = {
      {silent.host(), " から時間内に応答がありませんでした。"},
      {"127.0.0.1:" + std::to_string(closedPort),
       " に接続できませんでした。ホスト名とポート番号、サーバーが動いていることを確かめてください"
       "。"},
  };
  for (const auto& [host, sentence] : cases) {
    const ResultRequest result = Download(DownloadVariant::Workbench, "1746", host);
    EXPECT_FALSE(result.succeeded) << host;
    EXPECT_FALSE(result.cancelled) << host;
    const std::string japanese = "結果サーバー " + host + sentence + "\n詳細: ";
    ASSERT_THAT(result.error, ::testing::StartsWith(japanese)) << result.error;
    // libcurl's own words follow, for whoever has to look into it.
    EXPECT_GT(result.error.size(), japanese.size()) << host;
  }
}

TEST_F(DownloadTest, SlowServersRunOutOfTime) {
  using std::chrono::milliseconds;
  struct Case {
    const char* name;
    milliseconds pageLength;  // how long the server takes over each page
    milliseconds pageTimeout;
    milliseconds searchTimeout;
    std::string detail;  // expected in the error; "" for libcurl's own time-out text
    int maxRequests;
  };
  const std::vector<Case> cases = {
      // A page that would trickle on for seconds ends at its own limit.
      {"page", milliseconds(3000), milliseconds(300), milliseconds(60'000), "", 1},
      // Pages that each end in time, but thirteen of them take longer than the whole search may.
      {"search", milliseconds(250), milliseconds(5000), milliseconds(700),
       "応答が遅すぎるため、1 秒で検索を打ち切りました。", 4},
  };
  for (const Case& c : cases) {
    TrickleServer server(milliseconds(50), c.pageLength);
    DownloadSettings settings;
    settings.host = server.host();
    settings.lowSpeedSeconds = 1;
    settings.pageTimeout = c.pageTimeout;
    settings.searchTimeout = c.searchTimeout;
    const ResultRequest result =
        DownloadDrawResult(DownloadVariant::Database, "1746", settings, {2004, 1, 20}, stop_);
    EXPECT_FALSE(result.succeeded) << c.name;
    EXPECT_FALSE(result.cancelled) << c.name;
    EXPECT_THAT(result.error, HasSubstr("結果サーバー " + server.host())) << c.name;
    if (c.detail.empty()) {
      EXPECT_THAT(result.error, Not(HasSubstr("秒で検索を打ち切りました"))) << c.name;
    } else {
      EXPECT_THAT(result.error, HasSubstr(c.detail)) << c.name;
    }
    EXPECT_LE(server.requests(), c.maxRequests) << c.name;
  }
}

TEST_F(DownloadTest, MissingOrUnsafeHostSettingsNeverReachTheNetwork) {
  ResultServer server;
  EXPECT_EQ(Download(DownloadVariant::Workbench, "1746", "").error, msg::db::kNoResultsHost);
  for (const std::string& host :
       {"user@" + server.host(), server.host() + "/other", server.host() + "?x", std::string("a b"),
        std::string("127.0.0.1:"), std::string("127.0.0.1:99999")}) {
    const ResultRequest result = Download(DownloadVariant::Workbench, "1746", host);
    EXPECT_FALSE(result.succeeded) << host;
    EXPECT_EQ(result.error, "結果サーバーの設定 \"" + host + "\" は正しくありません。" +
                                *ResultsHostProblem(host) +
                                "plimorasys.ini の [DL] セクションの resultsHost にはホスト名（必要"
                                "ならホスト名:ポート番号）だけを書いてください。");
  }
  EXPECT_TRUE(server.paths().empty());
}

TEST_F(DownloadTest, CancelStopsASearch) {
  {
    ResultServer server;
    stop_.Request();
    const ResultRequest result = Download(DownloadVariant::Workbench, "1746", server.host());
    EXPECT_TRUE(result.cancelled);
    EXPECT_FALSE(result.succeeded);
    EXPECT_TRUE(server.paths().empty());
    stop_.Reset();
  }
  // During a transfer that would otherwise wait a minute for a silent server.
  SilentServer silent;
  DownloadSettings settings;
  settings.host = silent.host();
  settings.lowSpeedSeconds = 60;
  auto pending = std::async(std::launch::async, [&] {
    return DownloadDrawResult(DownloadVariant::Workbench, "1746", settings, {2004, 1, 20}, stop_);
  });
  silent.AcceptOne();
  stop_.Request();
  const ResultRequest result = pending.get();
  EXPECT_TRUE(result.cancelled);
  EXPECT_TRUE(result.error.empty());
}

}  // namespace
}  // namespace plimora
