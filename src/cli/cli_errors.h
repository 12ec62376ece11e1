#pragma once
// How a command ends when it does not succeed; RunCli turns each into its exit status.

#include <stdexcept>
#include <string>

namespace plimora::cli {

enum ExitCode : int { kExitOk = 0, kExitRefused = 1, kExitUsage = 2, kExitFileOrNetwork = 3 };

/// The program refused, with the application's own message (exit 1).
class Refusal : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Unknown option, missing or malformed argument (exit 2).
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// A network failure reported by the download (exit 3, like a file error).
class NetworkError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace plimora::cli
