#pragma once

namespace game {

/// Impact pulses for the game; the one way game code reaches the haptics service. Without running
/// services (tools, bare tests) a pulse does nothing.
class GameHaptics {
 public:
  static void LightImpact();
  static void MediumImpact();
};

}  // namespace game
