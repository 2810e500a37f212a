#pragma once
// What every side mode does the same way: its level rotation, the main level it reports, and the way
// back to the main scene (after its settlement, or at once when its own content is missing), and the
// green "+N" that rises beside the middle of the screen for what was just gained.
#include <string>

namespace engine {
class World;
}

namespace game {

class GameUI;

struct SideModeFlow {
  /// The main scene every side mode returns to.
  static constexpr const char* kMainScene = "GameScene";

  /// The mode level to play from the stored next level: `stored` itself when `levelMax` is 0, the
  /// first level when it is -1, else `stored` mod `levelMax`. A negative stored value plays the first.
  static int LevelIndex(int stored, int levelMax);
  /// The level text the modes report to analytics: the main level id (already advanced by the main
  /// settlement) in decimal.
  static std::string MainLevelText();
  /// Loads the main scene through the catalogue as the single scene, on the next frame (the caller may
  /// be a button or a coin of the scene that is left). The main level id is left as it is.
  static void ReturnToMainScene(engine::World& world);
  /// A mode that cannot be played (`what` of `mode` is missing): one error line saying so, then back to
  /// the main scene with the main level kept.
  static void GiveUpMissing(engine::World& world, const std::string& mode, const std::string& what);
  /// "+count" rising from just right of the screen's middle on `ui`.
  static void ShowGainTip(GameUI& ui, int count);
};

}  // namespace game
