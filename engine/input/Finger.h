#pragma once
#include "engine/core/Math.h"

namespace engine {

/// One finger on the screen, as seen during the frame in which its events are sent.
/// Positions are screen pixels with the origin at the lower left.
struct Finger {
  int index = 0;              ///< the raw finger number (0..kMaxFingers-1)
  bool down = false;          ///< went down this frame
  bool up = false;            ///< went up this frame
  Vec2 screenPosition{0.0f};  ///< where it is now (its last position on the up frame)
  Vec2 startScreenPosition{0.0f};
  Vec2 lastScreenPosition{0.0f};  ///< where it was at the previous frame; the down position on the down frame
  Vec2 screenDelta{0.0f};         ///< screenPosition - lastScreenPosition
  bool isOverGui = false;         ///< went down over UI; decided once, at the down event
  bool startedOverGui = false;    ///< same decision, kept under the name that reads as history
  float age = 0.0f;               ///< unscaled seconds since the down frame
};

}  // namespace engine
