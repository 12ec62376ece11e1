#pragma once
// A results server on 127.0.0.1 for the download tests: month pages by path (Shift-JIS bytes),
// 404 for every other page, with a count of the requests it saw.

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace plimora::gui::test {

class ResultServer {
 public:
  explicit ResultServer(std::map<std::string, std::string> pages) : pages_(std::move(pages)) {
    server_.Get(R"(/numbers/.*)", [this](const httplib::Request& req, httplib::Response& res) {
      const int number = ++requests_;
      if (onRequest) onRequest();
      if (hangFrom > 0 && number >= hangFrom) {
        std::unique_lock lock(mutex_);
        released_.wait(lock, [this] { return release_; });
      }
      const auto page = pages_.find(req.path);
      if (page == pages_.end()) {
        res.status = 404;
        res.set_content("<html>not found</html>", "text/html");
      } else {
        res.set_content(page->second, "text/html; charset=Shift_JIS");
      }
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() before the accept loop runs would be lost and the loop would never end.
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~ResultServer() {
    {
      std::lock_guard lock(mutex_);
      release_ = true;
    }
    released_.notify_all();
    server_.stop();
    thread_.join();
  }
  ResultServer(const ResultServer&) = delete;
  ResultServer& operator=(const ResultServer&) = delete;

  /// "127.0.0.1:port", the form of the results-host setting.
  std::string host() const { return "127.0.0.1:" + std::to_string(port_); }
  int requests() const { return requests_; }

  /// From the request with this number on (1-based; 0 = never) the answer is held back until
  /// the server is destroyed, like a server that stopped answering.
  std::atomic<int> hangFrom{0};
  /// Runs on the server's thread before each answer; set it before the first request.
  std::function<void()> onRequest;

 private:
  std::map<std::string, std::string> pages_;
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::atomic<int> requests_{0};
  std::mutex mutex_;
  std::condition_variable released_;
  bool release_ = false;
};

}  // namespace plimora::gui::test
