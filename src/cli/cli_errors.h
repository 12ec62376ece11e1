#pragma once
// How a command ends when it does not succeed; RunCli turns each into its exit status.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "cli/cli_texts.h"
#include "core/common/error.h"
#include "core/common/message_format.h"

namespace plimora::cli {

/// kExitInternal (sysexits' EX_SOFTWARE) is a fault of this program, never of the input.
enum ExitCode : int {
  kExitOk = 0,
  kExitRefused = 1,
  kExitUsage = 2,
  kExitFileOrNetwork = 3,
  kExitInternal = 70,
};

/// The exit status of a command that ended with `error`.
inline int ExitCodeOf(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::Refused:
      return kExitRefused;
    case ErrorKind::Internal:
      return kExitInternal;
    default:
      return kExitFileOrNetwork;
  }
}

/// The program refused, with the application's own message (exit 1).
class Refusal : public Failure {
 public:
  explicit Refusal(const std::string& message) : Failure(ErrorKind::Refused, message) {}
};

/// Ends the command with the core's refusal, if it gave one.
inline void Refuse(const std::optional<std::string>& message) {
  if (message) throw Refusal(*message);
}

/// A refusal caused by one option's value: the application's message, then a line naming the
/// option, the value given and what is allowed.
[[noreturn]] inline void RefuseOption(const std::string& message, const std::string& option,
                                      const std::string& value, const std::string& allowed) {
  throw Refusal(message + "\n" + FillMessage(text::kRefusedOption, {option, value, allowed}));
}

/// "1から100まで".
inline std::string AllowedRange(int64_t min, int64_t max) {
  return FillMessage(text::kRange, {std::to_string(min), std::to_string(max)});
}

/// Unknown option, missing or malformed argument (exit 2).
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// A network failure reported by the download (exit 3, like a file error).
class NetworkError : public Failure {
 public:
  explicit NetworkError(const std::string& message) : Failure(ErrorKind::Network, message) {}
};

/// Ctrl-C or SIGTERM stopped the command (exit 128 + the signal's number, as a shell reports).
class Interrupted : public std::runtime_error {
 public:
  Interrupted(const std::string& message, int signal)
      : std::runtime_error(message), signal_(signal) {}
  int signal() const { return signal_; }

 private:
  int signal_;
};

}  // namespace plimora::cli
