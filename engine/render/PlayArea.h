#pragma once
// The part of a window the game draws in. The game is laid out for a phone held upright: a window
// wider than 9:16 keeps that shape, at the window's full height, in the middle, with bars at the
// sides, so the track, the HUD and the touch points are those of the phone.
#include "engine/core/Math.h"

namespace engine {

struct PlayArea {
  /// Lower-left corner in drawable pixels (origin lower left).
  glm::ivec2 origin{0, 0};
  glm::ivec2 size{0, 0};

  /// A drawable pixel as a point of the play area (outside it when on a bar).
  Vec2 FromDrawable(Vec2 p) const {
    return {p.x - static_cast<float>(origin.x), p.y - static_cast<float>(origin.y)};
  }
  bool Contains(Vec2 p) const {
    return p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(size.x) && p.y < static_cast<float>(size.y);
  }
};

/// The play area of a drawable of `size`: all of it when it is no wider than 9:16.
PlayArea PhonePlayArea(glm::ivec2 size);

}  // namespace engine
