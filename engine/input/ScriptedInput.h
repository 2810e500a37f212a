#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/input/InputSource.h"

namespace engine {

/// Pointer events read from a text script, for headless runs, tests and replays.
///
/// One event a line: `<when> <action> <finger> <x> <y>`, for example `f12 move 0 360.0 200.5` or
/// `1.5s down 0 100 200`. `#` starts a comment; blank lines are ignored.
/// - `<when>` is `f<N>` (fires on the first polled frame >= N; the first frame is 1) or `<S>s`
///   (fires on the first polled frame whose unscaled time is >= S seconds).
/// - `<action>` is `down`, `move` or `up`; `<finger>` is 0..9; `<x> <y>` are pixels, origin lower left.
///
/// Events fire strictly in file order: an event fires on the first frame on which its own condition
/// holds and every earlier line has fired. Frame and time events may be mixed in one file; each kind
/// must be in non-decreasing order among the lines of that kind.
class ScriptedInput final : public InputSource {
 public:
  struct Event {
    enum class Trigger { Frame, Time };
    Trigger trigger = Trigger::Frame;
    int frame = 0;       ///< for Trigger::Frame
    double seconds = 0;  ///< for Trigger::Time
    RawTouch touch;
    int line = 0;  ///< line number in the source, from 1
  };

  /// Reads and parses a script file; errors name the file and line.
  static Result<ScriptedInput> Load(const std::string& path);
  /// Parses script text; `nameForErrors` stands for the file in error messages.
  static Result<ScriptedInput> Parse(std::string_view text, std::string_view nameForErrors);

  void Poll(int frame, double unscaledTime, std::vector<RawTouch>& out) override;

  const std::vector<Event>& Events() const { return events_; }
  /// True once every event has fired.
  bool Finished() const { return next_ == events_.size(); }
  /// Starts again from the first event.
  void Rewind() { next_ = 0; }

 private:
  std::vector<Event> events_;
  size_t next_ = 0;
};

}  // namespace engine
