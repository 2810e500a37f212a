#pragma once
// What the run scene's blade, size gates and hair strands need of that scene's controller, which
// implements it; each looks it up and skips the call when the scene has none.

namespace game {

/// The run scene's score and tips.
class RunSceneTips {
 public:
  virtual ~RunSceneTips() = default;
  /// Credits `furCount` cut strands and shows the gain.
  virtual void ShowTips(int furCount) = 0;
};

}  // namespace game
