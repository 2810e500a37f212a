/*
 * Carries expected failures back to the caller as return values instead of exceptions. Result
 * holds either a value or a message, while Status reports success or a message alone. Callers test
 * ok() before using the value, since access is guarded only by an assert.
 */
#pragma once
#include <cassert>
#include <optional>
#include <string>
#include <utility>

namespace engine {

/// A value or a located error message for bad data (never for programming mistakes).
template <class T>
class Result {
 public:
  // Implicit, so a function can return a plain T as success.
  Result(T value) : value_(std::move(value)) {}
  static Result Fail(std::string message) {
    Result r;
    r.error_ = std::move(message);
    return r;
  }

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }
  const std::string& error() const { return error_; }

  T& value() {
    assert(ok());
    return *value_;
  }
  const T& value() const {
    assert(ok());
    return *value_;
  }
  T* operator->() { return &value(); }
  T& operator*() { return value(); }

 private:
  // Private because it builds a Result with no value, which counts as failed; Fail then adds the
  // message.
  Result() = default;
  std::optional<T> value_;
  std::string error_;
};

/// Success or a located error message.
class Status {
 public:
  Status() = default;
  static Status Fail(std::string message) {
    Status s;
    s.failed_ = true;
    s.error_ = std::move(message);
    return s;
  }
  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  const std::string& error() const { return error_; }

 private:
  // A separate flag, so a failure with an empty message still counts as one.
  bool failed_ = false;
  std::string error_;
};

}  // namespace engine
