#pragma once
// The one way the core fails: an Error names what kind of failure it is (which decides how a
// front end reacts: a command's exit status, a warning or an error box) and carries the
// sentence the player reads. Functions that can refuse return Expected<T>; code deep in a
// reader that unwinds throws a Failure, whose error() is the same value.

#include <cassert>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>

namespace plimora {

enum class ErrorKind {
  Refused,  // the player asked for something the program will not do; nothing changed
  Damaged,  // a file or a stored row holds what its format cannot
  Busy,     // another program holds the file longer than we wait
  Newer,    // written by a newer version of this program
  Io,       // a file cannot be opened, read or written
  Network,  // a download failed
  Internal,  // a fault of this program, not of the player's input: asks for a report
};

struct Error {
  ErrorKind kind = ErrorKind::Refused;
  std::string message;  // the player's sentence (UTF-8), naming the file or value at fault
  bool operator==(const Error&) const = default;
};

/// An Error thrown: the base of every exception the core throws on purpose. Anything else that
/// reaches a front end is a fault of the program, not of the player's input.
class Failure : public std::runtime_error {
 public:
  explicit Failure(Error error) : std::runtime_error(error.message), error_(std::move(error)) {}
  Failure(ErrorKind kind, const std::string& message) : Failure(Error{kind, message}) {}
  const Error& error() const { return error_; }
  ErrorKind kind() const { return error_.kind; }

 private:
  Error error_;
};

/// A value or the Error that prevented it (std::expected's shape, kept small so every compiler
/// the project builds with has it).
template <typename T>
class [[nodiscard]] Expected {
 public:
  Expected(T value) : state_(std::in_place_index<0>, std::move(value)) {}  // NOLINT: implicit
  Expected(Error error) : state_(std::in_place_index<1>, std::move(error)) {}  // NOLINT

  bool has_value() const { return state_.index() == 0; }
  explicit operator bool() const { return has_value(); }

  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T&& operator*() && { return std::move(value()); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  T& value() & { return Get<0>(state_); }
  const T& value() const& { return Get<0>(state_); }
  const Error& error() const { return Get<1>(state_); }

  /// The value, or the error thrown as a Failure (for callers that unwind).
  T ValueOrThrow() && {
    if (!has_value()) throw Failure(error());
    return std::move(value());
  }

 private:
  template <size_t I, typename V>
  static auto& Get(V& state) {
    assert(state.index() == I);
    return *std::get_if<I>(&state);
  }
  std::variant<T, Error> state_;
};

/// Success or an Error, for work that has no value to hand back.
template <>
class [[nodiscard]] Expected<void> {
 public:
  Expected() = default;
  Expected(Error error) : error_(std::move(error)), failed_(true) {}  // NOLINT: implicit
  bool has_value() const { return !failed_; }
  explicit operator bool() const { return has_value(); }
  const Error& error() const {
    assert(failed_);
    return error_;
  }
  void ValueOrThrow() const {
    if (failed_) throw Failure(error_);
  }

 private:
  Error error_;
  bool failed_ = false;
};

/// What reached a front end from `thrown`: a Failure's own error, anything else Internal.
inline Error ErrorOf(const std::exception& thrown) {
  if (const auto* failure = dynamic_cast<const Failure*>(&thrown)) return failure->error();
  return Error{ErrorKind::Internal, thrown.what()};
}

/// A refusal (the most common error) in one call.
inline Error Refused(std::string message) { return Error{ErrorKind::Refused, std::move(message)}; }

}  // namespace plimora
