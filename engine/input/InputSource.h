#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// Finger numbers run from 0 to kMaxFingers - 1.
inline constexpr int kMaxFingers = 10;

/// One pointer event as a platform (or a script) reports it.
struct RawTouch {
  int finger = 0;
  enum Phase { Down, Move, Up } phase = Down;
  Vec2 position{0.0f};  ///< screen pixels, origin lower left

  bool operator==(const RawTouch&) const = default;
};

/// The word a script uses for a phase: "down", "move" or "up".
inline std::string_view PhaseName(RawTouch::Phase phase) {
  switch (phase) {
    case RawTouch::Down:
      return "down";
    case RawTouch::Move:
      return "move";
    case RawTouch::Up:
      return "up";
  }
  return "?";
}

/// Something that produces raw pointer events once per frame (a window, a script).
class InputSource {
 public:
  virtual ~InputSource() = default;
  /// Appends to `out` the events that happened up to this frame, in the order they happened.
  virtual void Poll(int frame, double unscaledTime, std::vector<RawTouch>& out) = 0;
};

}  // namespace engine
