/*
 * Turns script text into a checked list of events and hands them out frame by frame. Load reads a
 * file and passes its text to Parse, which stops at the first bad line and returns an error
 * instead of a partial script. Poll can therefore copy touches out without checking them again.
 * Its position in the list, next_, moves forward until Rewind resets it, so each event fires once
 * per run.
 */
#include "engine/input/ScriptedInput.h"

#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <type_traits>

#include "engine/core/FloatChars.h"

namespace engine {
namespace {

// Frame times are sums of floating-point steps; without a little slack an event at 0.1 s could miss
// the frame whose accumulated time reads 0.09999999999999999.
constexpr double kTimeSlack = 1e-6;

// Runs of spaces and tabs count as one separator, and blanks at either end give no empty field.
// The views point into the caller's text, which must outlive them.
std::vector<std::string_view> SplitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) fields.push_back(line.substr(start, i - start));
  }
  return fields;
}

// Whole-token parse: trailing characters make it fail.
template <class T>
bool ParseWhole(std::string_view text, T& value) {
  if (text.empty()) return false;
  if constexpr (std::is_floating_point_v<T>) {
    // The finite check turns away inf and nan, which would break the ordering comparisons on
    // times.
    return FloatFromChars(text, value) && std::isfinite(value);
  } else {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so "12x" parses as 12 but leaves end
    // short of the token's end and is refused.
    return ec == std::errc() && end == text.data() + text.size();
  }
}

// Compares against PhaseName, the same words the recorder writes, so both sides stay in step. On
// no match phase is left untouched.
bool ParseAction(std::string_view text, RawTouch::Phase& phase) {
  for (RawTouch::Phase p : {RawTouch::Down, RawTouch::Move, RawTouch::Up}) {
    if (text == PhaseName(p)) {
      phase = p;
      return true;
    }
  }
  return false;
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

}  // namespace

Result<ScriptedInput> ScriptedInput::Load(const std::string& path) {
  std::error_code ec;
  // A folder opens and reads as an empty script; say what is wrong instead.
  if (std::filesystem::is_directory(path, ec)) {
    return Result<ScriptedInput>::Fail("input script '" + path + "': is a folder, not a file");
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) return Result<ScriptedInput>::Fail("input script '" + path + "': cannot open file");
  std::ostringstream text;
  text << file.rdbuf();
  if (file.bad()) return Result<ScriptedInput>::Fail("input script '" + path + "': cannot read file");
  return Parse(text.str(), path);
}

Result<ScriptedInput> ScriptedInput::Parse(std::string_view text, std::string_view nameForErrors) {
  ScriptedInput script;
  // Holds the line number of the finger's down. Lines count from 1, so 0 is free to mean up and
  // the number can be quoted in an error.
  std::array<int, kMaxFingers> downSinceLine{};  // 0 = finger is up
  // The latest line of each kind, for the order check: its event, its <when> text.
  struct Latest {
    const char* kind;
    Event event;
    // A view into text rather than into a per-line copy, so it is still valid when a later line's
    // error quotes it.
    std::string_view when;
    bool seen = false;
  };
  Latest latestFrame{"frame"}, latestTime{"time"};
  int lineNumber = 0;

  size_t pos = 0;
  // The <= allows one last pass with an empty line when the text ends in a newline; pos then
  // becomes size + 1 and the loop ends. Empty text takes the same single pass and gives an empty
  // script.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNumber;

    if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    // Files with CRLF line ends leave a '\r' here, which would otherwise stick to the y field and
    // make its number fail.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::vector<std::string_view> fields = SplitFields(line);
    if (fields.empty()) continue;

    auto fail = [&](const std::string& what) {
      return Result<ScriptedInput>::Fail("input script '" + std::string(nameForErrors) + "' line " +
                                         std::to_string(lineNumber) + ": " + what);
    };

    if (fields.size() != 5) {
      return fail("expected 5 fields '<when> <action> <finger> <x> <y>', got " +
                  std::to_string(fields.size()));
    }

    Event event;
    event.line = lineNumber;
    std::string_view when = fields[0];
    // The size check sends a bare "f" to the general error below, since there is no number left to
    // parse.
    if (when.size() > 1 && when.front() == 'f') {
      event.trigger = Event::Trigger::Frame;
      if (!ParseWhole(when.substr(1), event.frame) || event.frame < 1) {
        return fail("bad frame " + Quoted(when) + " (frames count from f1)");
      }
    } else if (when.size() > 1 && when.back() == 's') {
      event.trigger = Event::Trigger::Time;
      if (!ParseWhole(when.substr(0, when.size() - 1), event.seconds) || event.seconds < 0) {
        return fail("bad time " + Quoted(when) + " (expected seconds >= 0 such as 1.5s)");
      }
    } else {
      return fail("bad event time " + Quoted(when) +
                  " (expected a frame such as f12 or seconds such as 1.5s)");
    }

    if (!ParseAction(fields[1], event.touch.phase)) {
      return fail("unknown action " + Quoted(fields[1]) + " (expected down, move or up)");
    }
    if (!ParseWhole(fields[2], event.touch.finger)) {
      return fail("bad finger " + Quoted(fields[2]) + " (expected a whole number 0.." +
                  std::to_string(kMaxFingers - 1) + ")");
    }
    if (event.touch.finger < 0 || event.touch.finger >= kMaxFingers) {
      return fail("finger " + std::to_string(event.touch.finger) + " out of range 0.." +
                  std::to_string(kMaxFingers - 1));
    }
    if (!ParseWhole(fields[3], event.touch.position.x)) return fail("bad number for x: " + Quoted(fields[3]));
    if (!ParseWhole(fields[4], event.touch.position.y)) return fail("bad number for y: " + Quoted(fields[4]));

    bool isFrame = event.trigger == Event::Trigger::Frame;
    Latest& latest = isFrame ? latestFrame : latestTime;
    // Frames are compared with frames and seconds with seconds, and equal values pass. After f10,
    // 1.5s and f12, a line at 1.2s fails against 1.5s, whatever the frame lines say.
    if (latest.seen && (isFrame ? event.frame < latest.event.frame : event.seconds < latest.event.seconds)) {
      return fail(std::string(latest.kind) + " " + std::string(when) + " comes before " +
                  std::string(latest.when) + " on line " + std::to_string(latest.event.line));
    }

    // A reference, so the changes below update the finger's entry for the following lines.
    int& since = downSinceLine[event.touch.finger];
    std::string action = Quoted(PhaseName(event.touch.phase));
    std::string finger = "finger " + std::to_string(event.touch.finger);
    if (event.touch.phase == RawTouch::Down) {
      if (since != 0) {
        return fail(action + " for " + finger + " which is already down (since line " +
                    std::to_string(since) + ")");
      }
      since = lineNumber;
    } else {
      if (since == 0) return fail(action + " for " + finger + " which is not down");
      // A move leaves the finger down. A script may also end with fingers still down, as nothing
      // checks for it after the loop.
      if (event.touch.phase == RawTouch::Up) since = 0;
    }

    script.events_.push_back(event);
    latest.event = event;
    latest.when = when;
    latest.seen = true;
  }
  return script;
}

void ScriptedInput::Poll(int frame, double unscaledTime, std::vector<RawTouch>& out) {
  while (next_ < events_.size()) {
    const Event& e = events_[next_];
    // Uses >= so that skipped frames lose nothing: an f12 event first polled on frame 14 fires
    // then.
    bool due = e.trigger == Event::Trigger::Frame ? frame >= e.frame : unscaledTime + kTimeSlack >= e.seconds;
    // Stopping at the first event that is not due keeps file order: with 2s on one line and f1 on
    // the next, the f1 event waits for the two seconds as well.
    if (!due) break;
    out.push_back(e.touch);
    ++next_;
  }
}

}  // namespace engine
