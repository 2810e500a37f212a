#pragma once
#include <iosfwd>
#include <memory>
#include <string>

#include "engine/core/Result.h"
#include "engine/input/InputSource.h"

namespace engine {

/// Writes raw pointer events as a frame-stamped input script (see ScriptedInput), so that a session
/// replays exactly: positions are written with as many digits as it takes to read back the same float.
class InputRecorder {
 public:
  /// Creates (or empties) `path` and writes a comment header.
  static Result<InputRecorder> Open(const std::string& path);
  /// Writes to a stream the caller keeps alive (tests, tools).
  explicit InputRecorder(std::ostream& out);

  InputRecorder(InputRecorder&&) noexcept;
  InputRecorder& operator=(InputRecorder&&) noexcept;
  ~InputRecorder();

  /// Appends one line `f<frame> <action> <finger> <x> <y>` and flushes it.
  void Record(int frame, const RawTouch& touch);
  /// The line Record writes, without the newline.
  static std::string FormatLine(int frame, const RawTouch& touch);
  /// False once a write has failed.
  bool ok() const;

 private:
  InputRecorder() = default;
  std::unique_ptr<std::ostream> owned_;
  std::ostream* out_ = nullptr;
};

}  // namespace engine
