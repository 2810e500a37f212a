#pragma once
#include <iosfwd>
#include <memory>
#include <string>

#include "engine/core/Result.h"
#include "engine/input/InputSource.h"

namespace engine {

class OutputFile;

/// Writes raw pointer events as a frame-stamped input script (see ScriptedInput), so that a session
/// replays exactly: positions are written with as many digits as it takes to read back the same float.
class InputRecorder {
 public:
  /// Creates (or empties) `path`, never through a symbolic link, and writes a comment header.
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
  /// False once a write has failed (the first failure is logged).
  bool ok() const;
  /// The first failure, empty while none.
  std::string error() const;

 private:
  InputRecorder() = default;
  void Write(const std::string& text);

  std::unique_ptr<OutputFile> file_;
  std::ostream* out_ = nullptr;
};

}  // namespace engine
